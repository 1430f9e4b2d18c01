#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

#include <optional>

// The records of an archive's data entries as an import reads them: only the fields the import
// uses. A record whose fields have the wrong JSON type is not read but kept as the log line
// that says why it is skipped; a record that lacks a field is kept as the error that ends the
// import when it is reached, so that the records before it are still stored. An entry that is
// not a JSON list fails as a whole (TransferError), as a damaged archive must.
struct ArchivedCourse
{
    QString title;
    QJsonArray items;
};

struct ArchivedNote
{
    int surah = 0;
    int ayah = 0;
    QString content;
};

struct ArchivedBookmark
{
    int surah = 0;
    int ayah = 0;
};

struct ArchivedGroup
{
    qint64 id = 0;
    QString name;
    // The group was the active one when the archive was made (false when the field is missing
    // or not a JSON bool: the group and its verses are still read).
    bool active = false;
};

struct ArchivedPinnedVerse
{
    int surah = 0;
    int ayah = 0;
    qint64 group_id = 0;
};

// One element of an entry, in file order: the record, or the log line of its skipping, or the
// error that ends the import at it.
template<typename Record>
struct ArchiveItem
{
    std::optional<Record> record;
    QString skipped;
    QString failure;
};

template<typename Record>
using ArchiveItems = QVector<ArchiveItem<Record>>;

namespace archive_records {

// Each takes the entry's name (for the error texts) and its bytes. Throws TransferError.
ArchiveItems<ArchivedCourse> courses(const QString &entry, const QByteArray &json);
ArchiveItems<ArchivedNote> notes(const QString &entry, const QByteArray &json);
ArchiveItems<ArchivedBookmark> bookmarks(const QString &entry, const QByteArray &json);
ArchiveItems<ArchivedGroup> pinned_groups(const QString &entry, const QByteArray &json);
ArchiveItems<ArchivedPinnedVerse> pinned_verses(const QString &entry, const QByteArray &json);
// The manifest as an object. Throws TransferError.
QJsonObject manifest(const QString &entry, const QByteArray &json);

} // namespace archive_records
