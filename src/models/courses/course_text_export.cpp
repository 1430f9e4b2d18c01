/*
 * Turns a course into plain text in two steps. course_text_lines walks the entries and appends
 * lines through one helper per kind, marking translations as verbatim; course_text then spaces the
 * parentheses of the other lines and joins them all. The steps stay apart because the spacing
 * depends on that mark, which is lost once the lines are joined. The finished text goes to
 * write_course_text.
 */
#include "models/courses/course_text_export.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_preview.h"
#include "models/search_engine.h"
#include "models/translations/translation.h"
#include "models/translations/translation_line.h"
#include "utils/atomic_write.h"

namespace {

const QString kSearchRule(72, QLatin1Char('='));

void add_line(CourseTextLines &lines, const QString &text)
{
    // Not verbatim, so course_text will space the parentheses of this line.
    lines.append({text, false});
}

void add_note(CourseTextLines &lines, const QJsonObject &fields)
{
    // split() gives at least one piece even for empty content, so first() is valid and an empty
    // note becomes a lone bullet. "a" and "b" on two lines become "● a" and "b" indented by two
    // spaces.
    const QStringList pieces
        = course_string(fields.value(QStringLiteral("content"))).split(QLatin1Char('\n'));
    add_line(lines, QStringLiteral("● ") + pieces.first().trimmed());
    for (int i = 1; i < pieces.size(); ++i)
        add_line(lines, QStringLiteral("  ") + pieces.at(i).trimmed());
}

void add_verses(CourseTextLines &lines, const QJsonObject &fields, const SearchEngine &engine,
                const Translation *translation)
{
    const std::optional<VerseRange> range = course_verse_range(fields);
    if (!range)
        return;
    // The range is first limited to verses that exist; when none are left the entry adds no line
    // of its own.
    const VerseResults verses = course_range_verses(*range, engine);
    if (verses.isEmpty())
        return;
    QString line = QStringLiteral("★ ﴿");
    for (const VerseResult &verse : verses)
        line += strip_markup(verse.text_uthmani) + QStringLiteral(" (")
            + QString::number(verse.ayah) + QStringLiteral(")•  ");
    const QString range_info = range->start == range->end
        ? QStringLiteral("آية %1").arg(range->start)
        : QStringLiteral("الآيات %1-%2").arg(range->start).arg(range->end);
    line += QStringLiteral("﴾ (%1 %2)").arg(engine.get_chapter_name(range->surah), range_info);
    add_line(lines, line);
    if (translation) {
        // Asks for the verses actually found, so a range running past the end of the surah is not
        // looked up beyond it.
        const QString translated
            = translation_line(*translation, range->surah, verses.first().ayah, verses.last().ayah);
        if (!translated.isEmpty())
            lines.append({translated, true});
    }
}

void add_search(CourseTextLines &lines, const QJsonObject &fields, const SearchEngine &engine,
                const Translation *translation)
{
    const QString query = course_string(fields.value(QStringLiteral("query")));
    add_line(lines, kSearchRule);
    add_line(lines, QStringLiteral("بحث عن : ") + query);
    add_line(lines, kSearchRule);
    add_line(lines, QString());
    const SearchEngine::SearchResult found = engine.search_verses(query);
    for (const VerseResult &row : found.rows) {
        const QString line = strip_markup(row.text_uthmani) + QStringLiteral(" (")
            + engine.get_chapter_name(row.surah) + QStringLiteral(" آية ")
            + QString::number(row.ayah) + QStringLiteral(")");
        // No translation at all and a translation lacking this verse both end as an empty text and
        // take the first branch below.
        const QString translated = translation ? translation->text(row.surah, row.ayah) : QString();
        if (translated.isEmpty()) {
            // The line feed goes on the last line of the result, and course_text adds another when
            // joining, which leaves an empty line before the next result.
            add_line(lines, line + QLatin1Char('\n'));
        } else {
            add_line(lines, line);
            lines.append({translated + QLatin1Char('\n'), true});
        }
    }
}

} // namespace

QString strip_markup(const QString &text)
{
    // Text without "<" has nothing to remove and is returned without a rebuild.
    if (!text.contains(QLatin1Char('<')))
        return text;
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('<')) {
            // Looks for the closing ">" but stops at a line feed, so "a<b>c</b>" gives "ac", while
            // a "<" with no ">" on its line is kept as ordinary text.
            int close = i + 1;
            while (close < text.size() && text.at(close) != QLatin1Char('>')
                   && text.at(close) != QLatin1Char('\n'))
                ++close;
            if (close < text.size() && text.at(close) == QLatin1Char('>')) {
                i = close + 1;
                continue;
            }
        }
        // Reached for ordinary characters and for an unclosed "<"; only that one character is
        // copied, and scanning goes on right after it.
        out += text.at(i);
        ++i;
    }
    return out;
}

CourseTextLines course_text_lines(const QString &title, const QJsonArray &items,
                                  const SearchEngine &engine, const Translation *translation)
{
    // Values that are no entry at all are left out, separators included.
    QVector<QJsonObject> entries;
    // Filtering comes first so that the separator test below counts real entries only.
    for (const QJsonValue &item : items) {
        if (const std::optional<QJsonObject> entry = course_entry_object(item))
            entries.append(*entry);
    }
    CourseTextLines lines;
    add_line(lines, QStringLiteral("درس: ") + title);
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject fields = entries.at(i).value(QStringLiteral("user_data")).toObject();
        const QJsonValue type = fields.value(QStringLiteral("type"));
        // Only a missing or null type falls back to a note; other values go through course_string
        // and must match a kind below.
        const QString kind
            = type.isUndefined() || type.isNull() ? QStringLiteral("note") : course_string(type);
        if (kind == QLatin1String("note"))
            add_note(lines, fields);
        else if (kind == QLatin1String("ayah"))
            add_verses(lines, fields, engine, translation);
        else if (kind == QLatin1String("search"))
            add_search(lines, fields, engine, translation);
        // An entry that added no lines, such as one of unknown kind, is still followed by its
        // empty separator line unless it is the last.
        if (i + 1 < entries.size())
            add_line(lines, QString());
    }
    return lines;
}

QString course_text(const CourseTextLines &lines)
{
    QString text;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        const CourseTextLine &line = lines.at(i);
        if (line.verbatim) {
            text += line.text;
            continue;
        }
        QString spaced = line.text;
        // Existing spaces are kept, so "a (2)" becomes "a", two spaces, "( 2 )" and a trailing
        // space. Neither replacement inserts the character the other looks for, so their order
        // does not matter.
        spaced.replace(QLatin1Char('('), QStringLiteral(" ( "));
        spaced.replace(QLatin1Char(')'), QStringLiteral(" ) "));
        text += spaced;
    }
    return text;
}

std::optional<QString> write_course_text(const QString &path, const QString &text)
{
    // An empty optional means success; a value is the error text.
    return write_text_file_atomically(path, text);
}
