/*
 * Reads, builds and compares the JSON entries of a course without changing the values passed in.
 * Reading goes in steps: course_entry_object() unwraps the stored value, course_entry_fields()
 * picks the object holding its details, and course_entry_kind() or course_verse_range() interprets
 * that. The builders put their details under `user_data` through item_with(), so what they write
 * can be read back the same way. The comparison functions set the rows on screen against the
 * stored entries position by position.
 */
#include "models/courses/course_entry.h"

#include "models/courses/note_recovery.h"
#include "models/unsaved_work.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

std::optional<QJsonObject> course_entry_object(const QJsonValue &entry)
{
    if (entry.isObject())
        return entry.toObject();
    if (!entry.isString())
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(entry.toString().toUtf8(), &error);
    // Valid JSON text that holds an array parses without error, so the object test is needed too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QJsonObject course_entry_fields(const QJsonObject &entry)
{
    const QJsonValue data = entry.value(QStringLiteral("data"));
    // An empty `data` object must not hide the details in `user_data`, hence the second test.
    if (data.isObject() && !data.toObject().isEmpty())
        return data.toObject();
    return entry.value(QStringLiteral("user_data")).toObject();
}

QString course_entry_kind(const QJsonObject &fields)
{
    const QJsonValue type = fields.value(QStringLiteral("type"));
    // An explicit null counts as missing, while a number or other non-string type gives the empty
    // kind.
    if (type.isUndefined() || type.isNull())
        return QStringLiteral("ayah");
    return course_string(type);
}

bool is_note_entry(const QJsonValue &entry)
{
    const std::optional<QJsonObject> object = course_entry_object(entry);
    // Looks at the top level only: an entry whose type is "note" just inside `user_data` is not
    // recognised, which is why new_note_item() writes the type in both places.
    return object && object->value(QStringLiteral("type")) == QLatin1String("note");
}

std::optional<int> course_int(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 2.0 passes and 2.5 fails, since its floor is 2. The range is tested before the cast because
    // converting a double that does not fit an int is undefined behaviour.
    if (std::floor(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}

QString course_string(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

std::optional<VerseRange> course_verse_range(const QJsonObject &fields)
{
    const std::optional<int> surah = course_int(fields.value(QStringLiteral("surah")));
    const std::optional<int> start = course_int(fields.value(QStringLiteral("start")));
    if (!surah || !start || *surah == 0 || *start == 0)
        return std::nullopt;
    // With start 5, a missing or fractional end gives 5-5, an end of 3 is raised to 5-5, and an
    // end of 7 gives 5-7.
    const int end = course_int(fields.value(QStringLiteral("end"))).value_or(*start);
    return VerseRange{*surah, *start, end < *start ? *start : end};
}

namespace {

QJsonObject item_with(const QString &text, const QJsonObject &user_data)
{
    QJsonObject item;
    // Only a null string leaves the `text` key out; an empty but non-null one would still be
    // written.
    if (!text.isNull())
        item.insert(QStringLiteral("text"), text);
    item.insert(QStringLiteral("user_data"), user_data);
    return item;
}

} // namespace

QJsonObject verse_range_item(const VerseRange &range)
{
    // Surah 2 from 5 to 5 reads "Surah 2: Ayah 5", and from 5 to 7 "Surah 2: Ayah 5-7".
    const QString text = range.start == range.end
        ? QStringLiteral("Surah %1: Ayah %2").arg(range.surah).arg(range.start)
        : QStringLiteral("Surah %1: Ayah %2-%3").arg(range.surah).arg(range.start).arg(range.end);
    QJsonObject user_data;
    user_data.insert(QStringLiteral("type"), QStringLiteral("ayah"));
    user_data.insert(QStringLiteral("surah"), range.surah);
    user_data.insert(QStringLiteral("start"), range.start);
    user_data.insert(QStringLiteral("end"), range.end);
    return item_with(text, user_data);
}

QJsonObject search_item(const QString &query)
{
    QJsonObject user_data;
    user_data.insert(QStringLiteral("type"), QStringLiteral("search"));
    user_data.insert(QStringLiteral("query"), query);
    return item_with(QStringLiteral("Search: ") + query, user_data);
}

QString new_note_placeholder()
{
    return QStringLiteral("New note - click to edit");
}

QString note_text_for_editing(const QString &stored)
{
    // The match is exact, so a note that merely contains the placeholder among other words keeps
    // its text.
    return stored == new_note_placeholder() ? QString() : stored;
}

QJsonObject new_note_item(const QString &timestamp, const QString &note_id)
{
    QJsonObject user_data;
    user_data.insert(QStringLiteral("type"), QStringLiteral("note"));
    user_data.insert(QStringLiteral("content"), QString());
    user_data.insert(QStringLiteral("timestamp"), timestamp);
    user_data.insert(QStringLiteral("note_id"), note_id.isEmpty() ? new_note_id() : note_id);
    // A note has no text; it carries its kind at the top level as well.
    QJsonObject item = item_with(QString(), user_data);
    item.insert(QStringLiteral("type"), QStringLiteral("note"));
    return item;
}

bool course_has_search(const QJsonArray &items, const QString &query)
{
    for (const QJsonValue &value : items) {
        const std::optional<QJsonObject> entry = course_entry_object(value);
        if (!entry)
            continue;
        const QJsonObject user_data = entry->value(QStringLiteral("user_data")).toObject();
        // Only `user_data` is consulted, not `data`, and the query must match exactly, including
        // case.
        if (user_data.value(QStringLiteral("type")) == QLatin1String("search")
            && user_data.value(QStringLiteral("query")) == query)
            return true;
    }
    return false;
}

namespace {

QJsonValue member_or_empty(const QJsonObject &entry, const QString &key)
{
    const QJsonValue value = entry.value(key);
    // A missing key thus equals a stored {}, whereas an explicit null still differs from both.
    return value.isUndefined() ? QJsonValue(QJsonObject()) : value;
}

} // namespace

bool course_entries_differ(const QJsonArray &rows, const QJsonArray &stored)
{
    if (rows.size() != stored.size())
        return true;
    const QString user_data = QStringLiteral("user_data");
    const QString data = QStringLiteral("data");
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonValue row = rows.at(i);
        const QJsonValue kept = stored.at(i);
        // An object and a string holding the same JSON text count as different here, because
        // strings are not unwrapped.
        if (!row.isObject() || !kept.isObject()) {
            if (row != kept)
                return true;
            continue;
        }
        const QJsonObject a = row.toObject();
        const QJsonObject b = kept.toObject();
        // Other top-level keys, such as `text` and `type`, are left out of the comparison, so a
        // difference in them alone is no change.
        if (member_or_empty(a, user_data) != member_or_empty(b, user_data)
            || member_or_empty(a, data) != member_or_empty(b, data))
            return true;
    }
    return false;
}

QStringList course_unsaved_parts(bool title_changed, const QJsonArray &rows,
                                 const QJsonArray &stored)
{
    // With different sizes the positions no longer pair up, so the rows are not compared and no
    // edited notes are counted.
    bool list_changed = rows.size() != stored.size();
    int notes = 0;
    if (!list_changed) {
        for (int i = 0; i < rows.size(); ++i) {
            // Wrapping each pair in one-element arrays applies the whole-course test to a single
            // row, so both functions agree on what a change is.
            if (!course_entries_differ(QJsonArray{rows.at(i)}, QJsonArray{stored.at(i)}))
                continue;
            // The same note (not another one moved here) with another text.
            if (is_note_entry(rows.at(i)) && is_note_entry(stored.at(i))
                && note_identity(rows.at(i)) == note_identity(stored.at(i)))
                ++notes;
            else
                list_changed = true;
        }
    }
    QStringList parts;
    if (title_changed)
        parts << QStringLiteral("title");
    if (list_changed)
        parts << QStringLiteral("list");
    if (notes > 0)
        parts << counted(notes, QStringLiteral("note"), QStringLiteral("notes"));
    return parts;
}
