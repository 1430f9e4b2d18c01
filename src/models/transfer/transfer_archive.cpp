/*
 * Joins the ZIP reader to the record parsers. Construction reads the manifest and compares it with
 * the kind asked for, so an object that exists has passed that test. After that each accessor
 * fetches its entries from m_zip and parses them anew; nothing is cached, and a second call
 * repeats the work. Construction does not add up the sizes of the data entries: a caller that
 * wants their sum limited calls check_sizes before the accessors, since a read checks a single
 * entry.
 */
#include "models/transfer/transfer_archive.h"

#include "models/transfer/archive_json.h"
#include "models/transfer/transfer_error.h"

#include <QJsonArray>
#include <QJsonObject>

TransferArchive TransferArchive::open_file(const QString &path, TransferKind kind)
{
    return TransferArchive(ZipReader::open_file(path), kind);
}

TransferArchive TransferArchive::from_bytes(const QByteArray &bytes, TransferKind kind)
{
    return TransferArchive(ZipReader::from_bytes(bytes), kind);
}

TransferArchive::TransferArchive(ZipReader zip, TransferKind kind) : m_zip(std::move(zip))
{
    // Goes through m_zip because the parameter zip has been moved from and no longer holds the
    // archive. The manifest passes the same size checks as any entry that is read.
    const std::optional<QByteArray> manifest_bytes = m_zip.read(archive_json::manifest_entry());
    if (!manifest_bytes)
        throw TransferError(QStringLiteral("Invalid file format - missing manifest"));
    const QJsonObject manifest
        = archive_records::manifest(archive_json::manifest_entry(), *manifest_bytes);
    // A manifest without 'source' yields an undefined value, which equals no string, so it ends in
    // this error too.
    if (manifest.value(QStringLiteral("source")) != QJsonValue(archive_json::source_tag()))
        throw TransferError(QStringLiteral("Invalid file format - unrecognized source"));
    // Leaves before 'types' is looked at, so a full import also accepts a manifest that has no
    // such list.
    if (kind == TransferKind::All)
        return;
    const QString key = transfer_kind::key(kind);
    if (!manifest.contains(QStringLiteral("types")))
        throw TransferError(QStringLiteral("The manifest has no 'types'"));
    const QJsonValue types = manifest.value(QStringLiteral("types"));
    if (!types.isArray())
        throw TransferError(QStringLiteral("The manifest's 'types' is not a list"));
    // Compares whole JSON strings, so the key must match exactly, including its case.
    if (!types.toArray().contains(QJsonValue(key)))
        throw TransferError(
            QStringLiteral("Selected import type (%1) not present in file").arg(key));
}

QStringList TransferArchive::entries_of(TransferKind kind)
{
    QStringList names;
    for (TransferKind step : transfer_kind::covered(kind)) {
        switch (step) {
        case TransferKind::Courses:
            names << archive_json::courses_entry();
            break;
        case TransferKind::Notes:
            names << archive_json::notes_entry();
            break;
        case TransferKind::Bookmarks:
            names << archive_json::bookmarks_entry();
            break;
        case TransferKind::Pinned:
            // Pinned data spans two entries, and both count towards the sizes that check_sizes
            // adds up.
            names << archive_json::pinned_groups_entry() << archive_json::pinned_verses_entry();
            break;
        case TransferKind::All:
            break;
        }
    }
    // The memorization entries belong to no single kind, so the loop above cannot add them; they
    // are named for a full transfer alone.
    if (kind == TransferKind::All)
        names << archive_hifz::cards_entry() << archive_hifz::grades_entry();
    return names;
}

QByteArray TransferArchive::entry(const QString &name) const
{
    // The substitute parses as an empty list, so a missing entry gives no records and no error. It
    // stands in for absence alone: an entry that is present but refused or damaged still throws
    // from read.
    return m_zip.read(name).value_or(QByteArrayLiteral("[]"));
}

ArchiveItems<ArchivedCourse> TransferArchive::courses() const
{
    return archive_records::courses(archive_json::courses_entry(),
                                    entry(archive_json::courses_entry()));
}

ArchiveItems<ArchivedNote> TransferArchive::notes() const
{
    return archive_records::notes(archive_json::notes_entry(), entry(archive_json::notes_entry()));
}

ArchiveItems<ArchivedBookmark> TransferArchive::bookmarks() const
{
    return archive_records::bookmarks(archive_json::bookmarks_entry(),
                                      entry(archive_json::bookmarks_entry()));
}

ArchiveItems<ArchivedGroup> TransferArchive::pinned_groups() const
{
    return archive_records::pinned_groups(archive_json::pinned_groups_entry(),
                                          entry(archive_json::pinned_groups_entry()));
}

ArchiveItems<ArchivedPinnedVerse> TransferArchive::pinned_verses() const
{
    return archive_records::pinned_verses(archive_json::pinned_verses_entry(),
                                          entry(archive_json::pinned_verses_entry()));
}

std::optional<archive_hifz::Read> TransferArchive::hifz() const
{
    // One of the two entries is enough to go on; the other then reads as an empty list. The test
    // has to use contains, because entry hides whether an entry was there.
    if (!contains(archive_hifz::cards_entry()) && !contains(archive_hifz::grades_entry()))
        return std::nullopt;
    return archive_hifz::read(entry(archive_hifz::cards_entry()),
                              entry(archive_hifz::grades_entry()));
}
