#pragma once

#include "models/transfer/archive_hifz.h"
#include "models/transfer/archive_records.h"
#include "models/transfer/transfer_kind.h"
#include "models/transfer/zip_reader.h"

// An archive of the reader's data opened for an import, with its manifest tested in the
// import's order: the manifest must be there, come from this program, and name the kind that
// is imported (a full backup takes whatever the archive holds). The data entries are read and
// parsed one at a time, when their step asks for them.
//
// Nothing here touches the store, so an archive from any hand can be opened and read through
// these functions alone.
class TransferArchive
{
public:
    // Throws TransferError with the text that follows "Import failed: ".
    static TransferArchive open_file(const QString &path, TransferKind kind);
    static TransferArchive from_bytes(const QByteArray &bytes, TransferKind kind);

    bool contains(const QString &entry) const { return m_zip.contains(entry); }
    // The data entries an import of the kind reads.
    static QStringList entries_of(TransferKind kind);
    // Checks the declared sizes of those entries, one by one and together, before any is read.
    // Throws TransferError.
    void check_sizes(TransferKind kind) const { m_zip.check_sizes(entries_of(kind)); }

    // The entry's records; an entry that is missing reads as an empty list. Throw TransferError.
    ArchiveItems<ArchivedCourse> courses() const;
    ArchiveItems<ArchivedNote> notes() const;
    ArchiveItems<ArchivedBookmark> bookmarks() const;
    ArchiveItems<ArchivedGroup> pinned_groups() const;
    ArchiveItems<ArchivedPinnedVerse> pinned_verses() const;
    // The memorization entries of a full archive; nothing for an archive without them.
    std::optional<archive_hifz::Read> hifz() const;

private:
    TransferArchive(ZipReader zip, TransferKind kind);
    QByteArray entry(const QString &name) const;

    ZipReader m_zip;
};
