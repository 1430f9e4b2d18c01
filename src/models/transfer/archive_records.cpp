/*
 * Turns the bytes of one JSON entry into typed records, one item per list element and in the same
 * order. Each list reader first parses the whole entry, where a fault throws, and then judges the
 * elements one by one, where a fault is kept in the item instead. Kinds stored as objects share
 * Fields, which is built anew for each element: require runs first, the reads follow, and item
 * gives the verdict. Courses are stored as lists and are judged by hand. No state outlives a call.
 */
#include "models/transfer/archive_records.h"

#include "models/transfer/transfer_error.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>
#include <limits>

namespace archive_records {

namespace {

QJsonDocument parse(const QString &entry, const QByteArray &json)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Zero bytes are not valid JSON either, so an entry that is present but empty fails here,
    // while TransferArchive gives a missing entry the text of an empty list.
    if (error.error != QJsonParseError::NoError)
        throw TransferError(QStringLiteral("%1 is not valid JSON: %2 at offset %3")
                                .arg(entry, error.errorString())
                                .arg(error.offset));
    return document;
}

QJsonArray parse_list(const QString &entry, const QByteArray &json)
{
    const QJsonDocument document = parse(entry, json);
    if (!document.isArray())
        throw TransferError(QStringLiteral("%1 does not hold a list").arg(entry));
    return document.array();
}

// A JSON number that is a whole number within the given range.
template<typename Int>
std::optional<Int> whole_number(const QJsonValue &value)
{
    // A number written as a string, such as "5", is refused rather than converted, and so is the
    // undefined value that a missing key yields.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Whole numbers beyond 2^53 are not exact in a double; no id or verse number comes near.
    const double limit = std::min(double(std::numeric_limits<Int>::max()), 9007199254740992.0);
    // The range is checked before the cast because converting a double that does not fit is
    // undefined behaviour. For int the limit is 2147483647, for qint64 it is 2^53. The limit is
    // symmetric, so the lowest int, -2147483648, is refused as well. 2.0 passes as 2, while 2.5
    // fails because trunc gives 2.
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > limit)
        return std::nullopt;
    return Int(number);
}

// Reads the fields of one object element. The first field that is missing makes the element a
// failing one; otherwise the first field of the wrong type makes it a skipped one.
class Fields
{
public:
    // The position counts from 1, as it is printed in the log. An element that is not an object
    // leaves m_object empty, and the problem set here stops the later reads from looking into it.
    Fields(const QString &what, int position, const QJsonValue &element)
        : m_what(what), m_position(position), m_object(element.toObject())
    {
        if (!element.isObject())
            m_problem = QStringLiteral("it is not a JSON object");
    }

    void require(std::initializer_list<const char *> names)
    {
        // An element that is not an object must stay a skipped one. Without this return its empty
        // m_object would lack the first key, and the element would end the import instead.
        if (!m_problem.isEmpty())
            return;
        for (const char *name : names) {
            if (!m_object.contains(QLatin1String(name))) {
                m_failure = QStringLiteral("Missing key '%1' in %2 %3 of the file")
                                .arg(QLatin1String(name), m_what)
                                .arg(m_position);
                // A missing key fills both strings: m_problem makes the later reads return early,
                // and m_failure tells item that this is a failure and not a skip.
                m_problem = m_failure;
                return;
            }
        }
    }

    template<typename Int>
    Int number(const char *name)
    {
        // The first problem is kept and later ones are not looked for. The 0 returned is a filler
        // that reaches no caller, since item drops the record once a problem is set.
        if (!m_problem.isEmpty())
            return 0;
        const std::optional<Int> value = whole_number<Int>(m_object.value(QLatin1String(name)));
        if (!value)
            m_problem = QStringLiteral("'%1' is not a whole number").arg(QLatin1String(name));
        return value.value_or(0);
    }

    QString text(const char *name)
    {
        if (!m_problem.isEmpty())
            return {};
        const QJsonValue value = m_object.value(QLatin1String(name));
        if (!value.isString())
            m_problem = QStringLiteral("'%1' is not a text").arg(QLatin1String(name));
        return value.toString();
    }

    // A field that only adds to the record: missing or of another type, it reads as false.
    bool optional_flag(const char *name) const
    {
        const QJsonValue value = m_object.value(QLatin1String(name));
        // Only a JSON true counts; 1 or "true" reads as false and sets no problem, so the record
        // is kept.
        return value.isBool() && value.toBool();
    }

    // The element as a record, or the line that skips it.
    template<typename Record>
    ArchiveItem<Record> item(Record record) const
    {
        if (m_problem.isEmpty())
            return {std::move(record), {}, {}};
        // Must be tested before the skip line is built, because a failure sets m_problem too and
        // would otherwise be logged as a mere skip.
        if (!m_failure.isEmpty())
            return {std::nullopt, {}, m_failure};
        return {std::nullopt,
                QStringLiteral("Skipped %1 %2: %3").arg(m_what).arg(m_position).arg(m_problem),
                {}};
    }

private:
    // A non-empty m_problem means there is no record. Whenever m_failure is set, m_problem holds
    // the same text.
    QString m_what;
    int m_position;
    QJsonObject m_object;
    QString m_problem;
    QString m_failure;
};

} // namespace

ArchiveItems<ArchivedCourse> courses(const QString &entry, const QByteArray &json)
{
    const QJsonArray list = parse_list(entry, json);
    ArchiveItems<ArchivedCourse> items;
    items.reserve(list.size());
    for (const QJsonValue &element : list) {
        const QJsonArray course = element.toArray();
        // A course is a list of exactly three: id, title, items. The size is tested before at(1)
        // is read. [7, "A"] is skipped here, while [7, "A", "x"] passes and is skipped below,
        // where the title is known and can be named. A malformed course is a skip in either case,
        // not a failure that ends the import.
        if (!element.isArray() || course.size() != 3 || !course.at(1).isString()) {
            items.append({std::nullopt, QStringLiteral("Invalid course format - skipping"), {}});
            continue;
        }
        const QString title = course.at(1).toString();
        if (!course.at(2).isArray()) {
            items.append(
                {std::nullopt,
                 QStringLiteral("Invalid items format in course '%1' - skipping").arg(title),
                 {}});
            continue;
        }
        // The archived id is never used: an imported course is a new course.
        items.append({ArchivedCourse{title, course.at(2).toArray()}, {}, {}});
    }
    return items;
}

ArchiveItems<ArchivedNote> notes(const QString &entry, const QByteArray &json)
{
    const QJsonArray list = parse_list(entry, json);
    ArchiveItems<ArchivedNote> items;
    items.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        Fields fields(QStringLiteral("note"), i + 1, list.at(i));
        // Must come before the reads: without it a missing key would look like a wrong type and
        // merely skip the note. A first element {"surah": 2, "content": "x"} gives the failure
        // "Missing key 'ayah' in note 1 of the file".
        fields.require({"surah", "ayah", "content"});
        ArchivedNote note;
        note.surah = fields.number<int>("surah");
        note.ayah = fields.number<int>("ayah");
        note.content = fields.text("content");
        // Types are all that was tested, so a surah of 0 or 999 still makes a record. The verdict
        // is taken after the last read, so that a problem in any field counts.
        items.append(fields.item(std::move(note)));
    }
    return items;
}

ArchiveItems<ArchivedBookmark> bookmarks(const QString &entry, const QByteArray &json)
{
    const QJsonArray list = parse_list(entry, json);
    ArchiveItems<ArchivedBookmark> items;
    items.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        Fields fields(QStringLiteral("bookmark"), i + 1, list.at(i));
        fields.require({"surah", "ayah"});
        ArchivedBookmark bookmark;
        bookmark.surah = fields.number<int>("surah");
        bookmark.ayah = fields.number<int>("ayah");
        items.append(fields.item(bookmark));
    }
    return items;
}

ArchiveItems<ArchivedGroup> pinned_groups(const QString &entry, const QByteArray &json)
{
    const QJsonArray list = parse_list(entry, json);
    ArchiveItems<ArchivedGroup> items;
    items.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        Fields fields(QStringLiteral("pinned group"), i + 1, list.at(i));
        // 'active' is left out of the required names because listing it would turn an archive
        // without the field into a failing one.
        fields.require({"id", "name"});
        ArchivedGroup group;
        group.id = fields.number<qint64>("id");
        group.name = fields.text("name");
        group.active = fields.optional_flag("active");
        items.append(fields.item(std::move(group)));
    }
    return items;
}

ArchiveItems<ArchivedPinnedVerse> pinned_verses(const QString &entry, const QByteArray &json)
{
    const QJsonArray list = parse_list(entry, json);
    ArchiveItems<ArchivedPinnedVerse> items;
    items.reserve(list.size());
    for (int i = 0; i < list.size(); ++i) {
        Fields fields(QStringLiteral("pinned verse"), i + 1, list.at(i));
        fields.require({"surah", "ayah", "group_id"});
        ArchivedPinnedVerse verse;
        verse.surah = fields.number<int>("surah");
        verse.ayah = fields.number<int>("ayah");
        // Read as qint64, like the id of a pinned group, so that the two can be matched. Whether
        // such a group exists is not tested here, as the groups are in another entry.
        verse.group_id = fields.number<qint64>("group_id");
        items.append(fields.item(verse));
    }
    return items;
}

QJsonObject manifest(const QString &entry, const QByteArray &json)
{
    const QJsonDocument document = parse(entry, json);
    // The keys inside are not looked at here; the TransferArchive constructor tests those it
    // needs.
    if (!document.isObject())
        throw TransferError(QStringLiteral("%1 does not hold a JSON object").arg(entry));
    return document.object();
}

} // namespace archive_records
