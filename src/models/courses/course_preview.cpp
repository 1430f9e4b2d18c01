/*
 * Builds the short and long previews of course entries. The short one picks a format by the
 * entry's kind and needs only a function for chapter names; the long ones ask the search engine
 * for verses and join one line per verse, with translations in between when given. Text is cut
 * through left_characters, which agrees with character_count on what one character is.
 */
#include "models/courses/course_preview.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_text_export.h"
#include "models/search_engine.h"
#include "models/translations/translation.h"

#include <algorithm>

namespace {

// Counted in characters of the text itself; the added dots come on top.
constexpr int kPreviewLength = 30;

QString first_line(const QString &text)
{
    const int end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end);
}

} // namespace

int character_count(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character, so its second half is skipped: "a", an emoji and "b"
        // are four UTF-16 units but count as 3. An unpaired surrogate counts as one.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString left_characters(const QString &text, int count)
{
    // i is a UTF-16 offset while taken counts characters. Two characters of "a", an emoji and "b"
    // end at offset 3. A count of zero or less gives an empty text, and one beyond the end gives
    // the whole text.
    int i = 0;
    for (int taken = 0; taken < count && i < text.size(); ++taken) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i);
}

QString course_entry_preview(const QJsonValue &value, const ChapterName &chapter_name)
{
    const std::optional<QJsonObject> entry = course_entry_object(value);
    if (!entry)
        return {};
    const QJsonObject fields = course_entry_fields(*entry);
    const QString kind = course_entry_kind(fields);
    if (kind == QLatin1String("note")) {
        const QString content = course_string(fields.value(QStringLiteral("content")));
        // Trimming comes before the cut, so leading spaces do not use up the 30 characters.
        return QStringLiteral("...")
            + left_characters(first_line(content).trimmed(), kPreviewLength);
    }
    if (kind == QLatin1String("ayah")) {
        const std::optional<VerseRange> range = course_verse_range(fields);
        if (!range)
            return {};
        const QString verses = range->start == range->end
            ? QStringLiteral("الآية %1").arg(range->start)
            : QStringLiteral("الآيات %1 - %2").arg(range->start).arg(range->end);
        // The two-argument arg() fills both places in one pass, so a percent sign in a chapter
        // name is not taken for a placeholder. chapter_name must hold a function, as calling an
        // empty one throws.
        return QStringLiteral("سورة %1  %2").arg(chapter_name(range->surah), verses);
    }
    if (kind == QLatin1String("search"))
        return QStringLiteral("بحث: ") + course_string(fields.value(QStringLiteral("query")));
    return {};
}

QString note_row_preview(const QString &text)
{
    const QString preview = left_characters(first_line(text), kPreviewLength);
    // The length is that of the whole text, not of the first line. A first line of 10 characters
    // and a second of 25 make 36 with the line feed, so the dots appear although the first line is
    // uncut.
    return character_count(text) > kPreviewLength ? preview + QStringLiteral("...") : preview;
}

namespace {

QString verse_line(const QString &text, const QString &chapter, int ayah)
{
    return text + QStringLiteral(" (") + chapter + QLatin1Char(' ') + QString::number(ayah)
        + QLatin1Char(')');
}

void add_translation(QStringList &lines, const Translation *translation, int surah, int ayah)
{
    if (!translation)
        return;
    const QString text = translation->text(surah, ayah);
    // A verse without a translation adds no line, which keeps blank lines out of the preview.
    if (!text.isEmpty())
        lines << text;
}

} // namespace

VerseResults course_range_verses(const VerseRange &range, const SearchEngine &engine)
{
    // With seven verses in the surah, 0 to 300 becomes 1 to 7, while 8 to 9 becomes 8 to 7 and
    // gives an empty result.
    const int first = std::max(range.start, 1);
    const int last = std::min(range.end, engine.get_verse_count(range.surah));
    if (first > last)
        return {};
    return engine.search_by_surah_ayah(range.surah, first, last);
}

QString verse_range_preview(const VerseRange &range, const SearchEngine &engine,
                            const Translation *translation)
{
    const VerseResults verses = course_range_verses(range, engine);
    // One lookup is enough here, as a range lies within a single surah; search results can span
    // several and look the name up per row.
    const QString chapter = engine.get_chapter_name(range.surah);
    QStringList lines;
    lines.reserve(verses.size());
    for (const VerseResult &verse : verses) {
        lines << verse_line(verse.text_uthmani, chapter, verse.ayah);
        add_translation(lines, translation, verse.surah, verse.ayah);
    }
    return lines.join(QLatin1Char('\n'));
}

QString search_preview(const QString &query, const SearchEngine &engine,
                       const Translation *translation)
{
    const SearchEngine::SearchResult found = engine.search_verses(query);
    QStringList lines;
    lines.reserve(found.rows.size());
    for (const VerseResult &row : found.rows) {
        lines << verse_line(strip_markup(row.text_uthmani), engine.get_chapter_name(row.surah),
                            row.ayah);
        add_translation(lines, translation, row.surah, row.ayah);
    }
    return lines.join(QLatin1Char('\n'));
}
