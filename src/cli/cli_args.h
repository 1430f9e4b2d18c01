#pragma once

#include <QMap>
#include <QStringList>

#include <utility>

// A command line as nurvelo-cli reads it, and the checks every command makes of its arguments.
// Each check throws UsageError with the message that ends the command with exit status 2.
struct CliOptions
{
    QStringList positional; // the command first
    QMap<QString, QString> values; // --name VALUE
    QStringList flags; // --name
};

namespace cli_args {

// A number in ASCII or Arabic-Indic digits, with a minus sign or none. A number out of the
// range of int saturates: the check of the command's range then names the range, for -1 as for
// 31 or for 99999999999.
int parse_number(const QString &text, const QString &what);
// Between `min` and `max` arguments after the command.
void expect_positional(const CliOptions &options, int min, int max);
// A query that searches for nothing would list every verse.
void expect_query(const QString &query, bool in_translation);
// Refuses with the verdict's message when it is a refusal.
void check(const std::pair<bool, QString> &verdict);
// The folder --data names, the program's own data folder for none.
QString data_folder_or_default(const QString &data_folder);
// Those of `names` the command line gives a value, in the order of `names`.
QStringList given_values(const CliOptions &options, const QStringList &names);

} // namespace cli_args
