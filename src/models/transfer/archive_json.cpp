/*
 * Builds the JSON text of each archive entry from records that the store has already delivered.
 * Each function drives its own JsonWriter from the opening bracket to the closing one and returns
 * the bytes, so no state is shared between calls. Members come out in the order of the calls, and
 * an empty list still gives a valid entry.
 */
#include "models/transfer/archive_json.h"

#include "utils/json_writer.h"

namespace archive_json {

QByteArray courses(const CourseSummaries &courses)
{
    JsonWriter out;
    out.begin_array();
    // Each course is an array of exactly three values. The reader in archive_records refuses
    // another length, so adding a value here would make it skip every course.
    for (const CourseSummary &course : courses) {
        // The entries go out as parsed from their stored text; the writer sorts object keys.
        out.begin_array().value(course.id).value(course.title).value(QJsonValue(course.items));
        out.end_array();
    }
    out.end_array();
    return out.data();
}

QByteArray notes(const NoteRecords &notes)
{
    JsonWriter out;
    out.begin_array();
    for (const NoteRecord &note : notes) {
        // A note without a surah or ayah is written with 0 in its place. The importer finds no
        // verse 0:0 and skips such a note with a line.
        out.begin_object()
            .member(QStringLiteral("id"), note.id)
            .member(QStringLiteral("surah"), note.surah.value_or(0))
            .member(QStringLiteral("ayah"), note.ayah.value_or(0))
            .member(QStringLiteral("content"), note.content)
            .member(QStringLiteral("created"), note.created)
            .end_object();
    }
    out.end_array();
    return out.data();
}

QByteArray bookmarks(const BookmarkRecords &bookmarks)
{
    JsonWriter out;
    out.begin_array();
    for (const BookmarkRecord &bookmark : bookmarks) {
        // On import only surah and ayah are read back; the timestamp and the name are extra
        // information in the file.
        out.begin_object()
            .member(QStringLiteral("surah"), bookmark.surah)
            .member(QStringLiteral("ayah"), bookmark.ayah)
            .member(QStringLiteral("timestamp"), bookmark.timestamp)
            .member(QStringLiteral("surah_name"), bookmark.surah_name)
            .end_object();
    }
    out.end_array();
    return out.data();
}

QByteArray pinned_groups(const PinnedGroupRecords &groups)
{
    JsonWriter out;
    out.begin_array();
    for (const PinnedGroupRecord &group : groups) {
        // The id matters only inside the archive: it is what the group_id of a pinned verse refers
        // to. The active flag is not read back.
        out.begin_object()
            .member(QStringLiteral("id"), group.id)
            .member(QStringLiteral("name"), group.name)
            .member(QStringLiteral("active"), group.active)
            .end_object();
    }
    out.end_array();
    return out.data();
}

QByteArray pinned_verses(const PinnedVersesInGroups &verses)
{
    JsonWriter out;
    out.begin_array();
    for (const PinnedVerseInGroup &verse : verses) {
        // group_id must equal an id written by pinned_groups, or the importer leaves the verse
        // out.
        out.begin_object()
            .member(QStringLiteral("id"), verse.id)
            .member(QStringLiteral("surah"), verse.surah)
            .member(QStringLiteral("ayah"), verse.ayah)
            .member(QStringLiteral("group_id"), verse.group_id)
            .member(QStringLiteral("timestamp"), verse.timestamp)
            .member(QStringLiteral("group_name"), verse.group_name)
            .end_object();
    }
    out.end_array();
    return out.data();
}

QByteArray manifest(const QStringList &types, const QString &created)
{
    JsonWriter out(JsonWriter::Escaping::Ascii);
    // key() leaves the object waiting for a value, which the array that follows supplies; nothing
    // may be written between them.
    out.begin_object().member(QStringLiteral("version"), 1).key(QStringLiteral("types"));
    out.begin_array();
    for (const QString &type : types)
        out.value(type);
    out.end_array();
    out.member(QStringLiteral("created"), created)
        .member(QStringLiteral("source"), source_tag())
        .end_object();
    return out.data();
}

} // namespace archive_json
