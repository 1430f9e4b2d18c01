#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Turns the command line's own --help text into the sections of its manual page (scdoc source),
// so that a new command or option shows up in the manual without anyone editing it.
namespace man_page {

struct HelpEntry
{
    QString term; // "search QUERY [--surah N]", or empty for a free paragraph
    QString text; // what it does, continuation lines joined by single spaces
};

struct HelpSection
{
    QString title; // "commands", "options", ...
    QList<HelpEntry> entries;
};

struct HelpText
{
    QStringList usage; // each "usage:" line without that word
    QList<HelpSection> sections;
};

// Reads help text laid out as usage lines, then sections: a title line ending in ":" at the left
// margin, entries indented under it with the term and its text separated by two or more blanks,
// and deeper indented lines continuing the text of the entry above.
HelpText parse_help(const QString &help);

// The names of the commands: the first word of each entry of every section whose title holds
// "command".
QStringList command_names(const HelpText &help);

// Examples keyed by command: a line "[name]" starts the block of that command; the block's lines
// are scdoc source, kept as written.
QMap<QString, QString> parse_examples(const QString &text);

// scdoc source with its markup characters made literal.
QString escape(const QString &text);
// A term with its command name and options in bold and its placeholders (words in capitals) in
// underline.
QString format_term(const QString &term, bool first_word_bold);

QString synopsis(const HelpText &help);
QString sections(const HelpText &help);
// The example blocks of the commands the help lists, in its order; commands without a block are
// added to `missing`.
QString examples(const HelpText &help, const QMap<QString, QString> &blocks, QStringList *missing);

// Fills @SYNOPSIS@, @SECTIONS@ and @EXAMPLES@ of a page template.
QString fill_template(QString page, const HelpText &help, const QMap<QString, QString> &blocks,
                      QStringList *missing);

} // namespace man_page
