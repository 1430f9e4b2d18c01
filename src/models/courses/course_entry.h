#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// How the course dialogs read an entry of a course. Entries are kept as the JSON values they
// were stored as, so keys nobody reads survive every round trip; these functions only look.

// The entry as an object: the object itself, or a string holding the JSON text of an object
// (older archives carry such strings). Nothing for anything else.
std::optional<QJsonObject> course_entry_object(const QJsonValue &entry);

// The object an entry's fields are read from: its `data` object when that is present and not
// empty, else its `user_data` object (empty when missing or not an object).
QJsonObject course_entry_fields(const QJsonObject &entry);

// The kind of an entry read through course_entry_fields(): its `type`, "ayah" when missing.
// A `type` that is not a string reads as an empty kind, which no reader knows.
QString course_entry_kind(const QJsonObject &fields);

// True when the entry carries "note" as its top-level `type` (what note editing looks at).
bool is_note_entry(const QJsonValue &entry);

// A whole number read from a JSON value; nothing for strings, fractions, booleans and absent
// values, so a hand-edited entry never turns text into a verse number.
std::optional<int> course_int(const QJsonValue &value);

// A string read from a JSON value; the empty text for anything that is not a string.
QString course_string(const QJsonValue &value);

// The verses an entry names: surah and first verse present and not zero. The last verse
// defaults to the first, and one below the first reads as the first, so a range is never empty.
struct VerseRange
{
    int surah = 0;
    int start = 0;
    int end = 0;

    int count() const { return end - start + 1; }
    bool operator==(const VerseRange &other) const
    {
        return surah == other.surah && start == other.start && end == other.end;
    }
};
std::optional<VerseRange> course_verse_range(const QJsonObject &fields);

// The entries the main window and the course manager write.
QJsonObject verse_range_item(const VerseRange &range);
QJsonObject search_item(const QString &query);
// A new note carries a unique `note_id` in its data (a fresh one unless given): recovery files
// are named by it.
// Its text is empty: the editor shows new_note_placeholder() in its place until the reader
// types.
QJsonObject new_note_item(const QString &timestamp, const QString &note_id = {});
QString new_note_placeholder();
// The text of a note as the reader sees and edits it: the stored text, except that the
// placeholder older versions stored as a new note's real text reads as no text.
QString note_text_for_editing(const QString &stored);

// True when the list already holds a search entry for exactly this query.
bool course_has_search(const QJsonArray &items, const QString &query);

// The course manager's change test: true when the rows differ from the stored entries in
// number, or in the `user_data` or `data` object of some row (absent counts as empty). Rows or
// stored entries that are not objects are compared whole.
bool course_entries_differ(const QJsonArray &rows, const QJsonArray &stored);

// The unsaved parts of a course in the manager, as the closing question names them: "title"
// when the title changed, "list" when entries were added, removed, moved or changed, and
// "N notes" for the notes whose text changed in place (row by row against the stored
// entries, when no entry was added or removed). Empty when nothing differs.
QStringList course_unsaved_parts(bool title_changed, const QJsonArray &rows,
                                 const QJsonArray &stored);
