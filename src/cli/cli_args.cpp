/*
 * Holds the argument checks that the command modules share, so that wrong input gives the same
 * wording in all of them. The checks return quietly or throw UsageError, which leaves the caller
 * free to use the values without testing them again.
 */
#include "cli/cli_args.h"

#include "cli/cli_usage_error.h"
#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "models/translations/translation.h"

#include <algorithm>
#include <limits>

namespace cli_args {

// Trims blanks, takes off one sign, and builds the value digit by digit.
int parse_number(const QString &text, const QString &what)
{
    QStringView digits = QStringView(text).trimmed();
    // U+2212 is the typographic minus sign, accepted beside the ASCII hyphen.
    const bool negative = digits.startsWith(u'-') || digits.startsWith(QChar(0x2212));
    if (negative)
        digits = digits.mid(1);
    // The test for emptiness is needed because all_of is true for no characters, and a lone "-"
    // would then read as 0.
    const bool number = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return c.category() == QChar::Number_DecimalDigit;
    });
    if (!number)
        throw UsageError(QStringLiteral("%1 must be a whole number, not \"%2\"").arg(what, text));
    // The sum is capped at 2147483648, one above the largest int, so ten times it still fits in 64
    // bits and the smallest int can be reached. 99999999999 stops at the cap and gives 2147483647;
    // with a minus sign it gives -2147483648.
    qint64 value = 0;
    for (const QChar c : digits)
        value = qMin<qint64>(value * 10 + c.digitValue(),
                             qint64(std::numeric_limits<int>::max()) + 1);
    if (negative)
        return int(qMax<qint64>(-value, std::numeric_limits<int>::min()));
    return int(qMin<qint64>(value, std::numeric_limits<int>::max()));
}

// Both limits are inclusive: "where 2 255" has three positionals, so n is 2.
void expect_positional(const CliOptions &options, int min, int max)
{
    const int n = options.positional.size() - 1; // the command itself comes first
    if (n < min || n > max)
        throw UsageError(
            QStringLiteral("wrong number of arguments for \"%1\"").arg(options.positional.first()));
}

void expect_query(const QString &query, bool in_translation)
{
    if (in_translation ? Translation::is_empty_query(query) : SearchEngine::is_empty_query(query))
        throw UsageError(QStringLiteral(
            "the query is empty: give letters to search for, not only operators or blanks"));
}

void check(const std::pair<bool, QString> &verdict)
{
    if (!verdict.first)
        throw UsageError(verdict.second);
}

QString data_folder_or_default(const QString &data_folder)
{
    return data_folder.isEmpty() ? DbManager::default_folder() : data_folder;
}

// Goes by presence, so an option given an empty value, as in "--juz=", counts as given.
QStringList given_values(const CliOptions &options, const QStringList &names)
{
    QStringList given;
    for (const QString &name : names) {
        if (options.values.contains(name))
            given << name;
    }
    return given;
}

} // namespace cli_args
