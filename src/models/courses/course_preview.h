#pragma once

#include "models/verse_result.h"

#include <QJsonValue>
#include <QString>

#include <functional>

// The one-line preview painted for each entry of a course, and the display text of a note row.
// Lengths count characters (code points), not UTF-16 units.

// The surah name for a number ("Unknown Chapter" outside the text, as the corpus answers).
using ChapterName = std::function<QString(int)>;

// Note: "..." and the trimmed first line of its content, at most 30 characters of it.
// Verse range: "سورة {chapter}  الآية {start}" or "سورة {chapter}  الآيات {start} - {end}".
// Search: "بحث: {query}". Anything else, and a value that is not an entry: the empty text.
QString course_entry_preview(const QJsonValue &entry, const ChapterName &chapter_name);

// The first line of a note's text cut to 30 characters, with "..." when the whole text is
// longer than that; the row of an edited note shows "Note: " and this.
QString note_row_preview(const QString &text);

// The first `count` characters of a text, never splitting a surrogate pair.
QString left_characters(const QString &text, int count);
int character_count(const QString &text);

class SearchEngine;
class Translation;
struct VerseRange;

// The verses of a range that the text holds. A range running past the surah's end (or a hand-
// edited one of a million verses) gives only the verses that exist, never empty rows.
QVector<VerseResult> course_range_verses(const VerseRange &range, const SearchEngine &engine);

// The preview pane of a verse range: one line per verse, "{text_uthmani} ({chapter} {ayah})".
// With a translation, each verse's line is followed by its translation as a line of its own
// (none for a verse the translation does not hold).
QString verse_range_preview(const VerseRange &range, const SearchEngine &engine,
                            const Translation *translation = nullptr);
// The preview pane of a search: one line per result, its Uthmani text without markup,
// "{text} ({chapter} {ayah})"; with a translation, followed by the result's translation.
QString search_preview(const QString &query, const SearchEngine &engine,
                       const Translation *translation = nullptr);
