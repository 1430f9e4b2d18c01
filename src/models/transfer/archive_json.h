#pragma once

#include "models/database/bookmark_record.h"
#include "models/database/course_record.h"
#include "models/database/note_record.h"
#include "models/database/pinned_group_record.h"
#include "models/database/pinned_verse_record.h"

#include <QByteArray>
#include <QStringList>

// The entries of an export archive and their exact JSON texts: members in the order given,
// ", " between items, ": " after keys, no indentation; the data entries in UTF-8 with the
// Arabic unescaped, the manifest in pure ASCII. Times from the store pass as the store keeps
// them.
namespace archive_json {

// Entry names, in the order they appear in an archive.
inline QString courses_entry()
{
    return QStringLiteral("courses.json");
}
inline QString notes_entry()
{
    return QStringLiteral("notes.json");
}
inline QString bookmarks_entry()
{
    return QStringLiteral("bookmarks.json");
}
inline QString pinned_groups_entry()
{
    return QStringLiteral("pinned_groups.json");
}
inline QString pinned_verses_entry()
{
    return QStringLiteral("pinned_verses.json");
}
inline QString manifest_entry()
{
    return QStringLiteral("manifest.json");
}
// The tag every archive carries in its manifest.
inline QString source_tag()
{
    return QStringLiteral("Velmora");
}

// [[id, "title", [entries with sorted keys]], ...]
QByteArray courses(const CourseSummaries &courses);
// [{"id": 1, "surah": 2, "ayah": 255, "content": "...", "created": "..."}, ...]
QByteArray notes(const NoteRecords &notes);
// [{"surah": 2, "ayah": 255, "timestamp": "...", "surah_name": "..."}, ...]
QByteArray bookmarks(const BookmarkRecords &bookmarks);
// [{"id": 1, "name": "Default", "active": true}, ...]
QByteArray pinned_groups(const PinnedGroupRecords &groups);
// [{"id": 1, "surah": 11, "ayah": 1, "group_id": 1, "timestamp": "...", "group_name": "..."}]
QByteArray pinned_verses(const PinnedVersesInGroups &verses);
// {"version": 1, "types": [...], "created": "...", "source": "Velmora"}
QByteArray manifest(const QStringList &types, const QString &created);

} // namespace archive_json
