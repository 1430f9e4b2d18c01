/*
 * Turns a program's help text into scdoc source and sets it into a page template. parse_help
 * splits the text into usage lines and titled sections of entries, from which synopsis and
 * sections make their markup. The command names found in those sections then select the blocks
 * that parse_examples has read from a separate text. fill_template joins the three results into
 * the page. Nothing is remembered between calls: each step hands its result on as a value.
 */
#include "man_page.h"

#include <QRegularExpression>

namespace man_page {

namespace {

// Counts blanks only, so parse_help turns tabs into four blanks before it asks.
int indent_of(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

// A help text's entry reads as a sentence in the manual: capital first letter, final stop.
QString sentence(const QString &text)
{
    QString out = text.trimmed();
    if (out.isEmpty())
        return out;
    if (out.at(0).isLower())
        out[0] = out.at(0).toUpper();
    // "list the verses" becomes "List the verses."; a text that already ends in one of these marks
    // keeps its ending.
    if (!QStringLiteral(".:!?").contains(out.back()))
        out += QLatin1Char('.');
    return out;
}

// Joins a wrapped description with single blanks. An entry whose term stood alone on its line gets
// its first text this way.
void append_text(HelpEntry &entry, const QString &more)
{
    if (more.isEmpty())
        return;
    entry.text = entry.text.isEmpty() ? more : entry.text + QLatin1Char(' ') + more;
}

} // namespace

// Works line by line with two pieces of state: the section being filled and the indent at which
// its entries begin. Indentation alone tells headings, entries and continuation lines apart.
HelpText parse_help(const QString &help)
{
    // A single blank belongs to the term, two or more end it: "--limit N   Show N results" splits
    // into "--limit N" and "Show N results".
    static const QRegularExpression gap(QStringLiteral(" {2,}"));
    HelpText out;
    HelpSection *section = nullptr;
    int entry_indent = -1;
    for (const QString &raw : help.split(QLatin1Char('\n'))) {
        const QString line = QString(raw).replace(QLatin1Char('\t'), QStringLiteral("    "));
        const QString body = line.trimmed();
        if (body.isEmpty())
            continue;
        const int indent = indent_of(line);
        // Must come before the heading test, since a line with nothing but "Usage:" also ends in a
        // colon and would open a section.
        if (indent == 0 && body.startsWith(QStringLiteral("usage:"), Qt::CaseInsensitive)) {
            out.usage << body.mid(6).trimmed();
            continue;
        }
        if (indent == 0 && body.endsWith(QLatin1Char(':'))) {
            out.sections.append({body.chopped(1).trimmed(), {}});
            // Taken anew after each append, because growing the list may move its elements and
            // leave an older pointer dangling.
            section = &out.sections.last();
            entry_indent = -1;
            continue;
        }
        if (!section) {
            // Before the first section: a second synopsis line, or words about the program.
            if (!out.usage.isEmpty() && indent > 0)
                out.usage << body;
            continue;
        }
        // An unindented line inside a section is running text, kept as an entry with an empty
        // term; sections prints it as a paragraph.
        if (indent == 0) {
            section->entries.append({QString(), body});
            continue;
        }
        // The first indented line of a section sets the entry indent. If that is 2, a later line
        // indented by 26 continues the last entry, while one indented by 2 starts another.
        if (entry_indent < 0)
            entry_indent = indent;
        if (indent > entry_indent && !section->entries.isEmpty()) {
            append_text(section->entries.last(), body);
            continue;
        }
        const QRegularExpressionMatch split = gap.match(body);
        if (split.hasMatch())
            section->entries.append(
                {body.left(split.capturedStart()), body.mid(split.capturedEnd())});
        else
            section->entries.append({body, QString()});
    }
    return out;
}

// The first word of a term is the name, so "search QUERY" gives "search". Running text has an
// empty term and drops out, and a repeated name is kept once, in its first place.
QStringList command_names(const HelpText &help)
{
    QStringList names;
    for (const HelpSection &section : help.sections) {
        if (!section.title.contains(QStringLiteral("command"), Qt::CaseInsensitive))
            continue;
        for (const HelpEntry &entry : section.entries) {
            const QString name = entry.term.section(QLatin1Char(' '), 0, 0);
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    }
    return names;
}

// Lines before the first header are dropped. If a name occurs twice, the later block replaces the
// earlier one.
QMap<QString, QString> parse_examples(const QString &text)
{
    // The bracket must stand in the first column with nothing but white space after it: "[search]"
    // is a header, "[search] text" is an ordinary line.
    static const QRegularExpression header(QStringLiteral("^\\[([^\\]]+)\\]\\s*$"));
    QMap<QString, QString> blocks;
    QString name;
    QStringList lines;
    const auto flush = [&] {
        if (!name.isEmpty())
            blocks.insert(name, lines.join(QLatin1Char('\n')).trimmed());
        lines.clear();
    };
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            flush();
            name = m.captured(1).trimmed();
        } else if (!name.isEmpty()) {
            lines << line;
        }
    }
    // The last block has no header after it to store it.
    flush();
    return blocks;
}

// Backslash, '*' and '_' are markup in scdoc, so "a_b" has to be written as "a\_b" to print
// unchanged.
QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('*') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Long options become bold and words in capitals underlined. With first_word_bold, "search --limit
// N" becomes "*search* *--limit* _N_".
QString format_term(const QString &term, bool first_word_bold)
{
    static const QRegularExpression token(
        QStringLiteral("(--[A-Za-z0-9][A-Za-z0-9-]*)|\\b([A-Z][A-Z0-9]*)\\b"));
    QString out;
    int at = 0;
    if (first_word_bold) {
        const int end = term.indexOf(QLatin1Char(' '));
        // Matching starts after the first word, so that word is not marked a second time.
        at = end < 0 ? term.size() : end;
        out = QLatin1Char('*') + escape(term.left(at)) + QLatin1Char('*');
    }
    auto it = token.globalMatch(term, at);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += escape(term.mid(at, m.capturedStart() - at));
        // The first group is filled only when the option alternative matched.
        const QChar mark = m.capturedLength(1) > 0 ? QLatin1Char('*') : QLatin1Char('_');
        out += mark + escape(m.captured()) + mark;
        at = m.capturedEnd();
    }
    return out + escape(term.mid(at));
}

QString synopsis(const HelpText &help)
{
    QStringList lines;
    for (const QString &line : help.usage)
        lines << format_term(line, true);
    return lines.join(QStringLiteral("\n\n"));
}

QString sections(const HelpText &help)
{
    QStringList parts;
    for (const HelpSection &section : help.sections) {
        // The same test as in command_names, so the sections whose terms start in bold are the
        // ones that examples looks up.
        const bool commands
            = section.title.contains(QStringLiteral("command"), Qt::CaseInsensitive);
        parts << QStringLiteral("# ") + section.title.toUpper();
        for (const HelpEntry &entry : section.entries) {
            // An entry takes one of three forms: a plain paragraph, a term alone, or a term with
            // its text on the next line, indented by a tab.
            if (entry.term.isEmpty())
                parts << escape(sentence(entry.text));
            else if (entry.text.isEmpty())
                parts << format_term(entry.term, commands);
            else
                parts << format_term(entry.term, commands) + QStringLiteral("\n\t")
                        + escape(sentence(entry.text));
        }
    }
    return parts.join(QStringLiteral("\n\n"));
}

// Blocks follow the order of the commands in the help, and a block for a name the help lacks is
// left out. They go in unescaped, so they may hold scdoc markup. missing may be null.
QString examples(const HelpText &help, const QMap<QString, QString> &blocks, QStringList *missing)
{
    QStringList parts;
    for (const QString &name : command_names(help)) {
        if (blocks.contains(name))
            parts << blocks.value(name);
        else if (missing)
            *missing << name;
    }
    return parts.join(QStringLiteral("\n\n"));
}

// page is a copy, changed in place. Even if the template lacks @EXAMPLES@, examples still runs and
// fills missing.
QString fill_template(QString page, const HelpText &help, const QMap<QString, QString> &blocks,
                      QStringList *missing)
{
    return page.replace(QStringLiteral("@SYNOPSIS@"), synopsis(help))
        .replace(QStringLiteral("@SECTIONS@"), sections(help))
        .replace(QStringLiteral("@EXAMPLES@"), examples(help, blocks, missing));
}

} // namespace man_page
