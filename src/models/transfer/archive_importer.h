#pragma once

#include "models/transfer/transfer_kind.h"
#include "models/transfer/transfer_progress.h"

class DbManager;
class SearchEngine;
class TransferArchive;

// Merges an export archive into the store, kind by kind in the order courses, notes, bookmarks,
// pinned verses, without adding what it can tell is there already:
// - courses whose entries equal a stored course's are skipped, the others added under a free
//   title ("{title} (1)", "{title} (2)" ... when the title is taken);
// - notes are added unless the verse has a note with the same text;
// - every bookmark is set again (it becomes the verse's newest);
// - groups are created when no group has their name, and only created groups take their verses.
// Records for verses the text does not hold, and records whose fields have the wrong type, are
// skipped with a line that names them. Each step writes in one transaction with a savepoint per
// record, so a failure keeps what the earlier steps and records stored.
class ArchiveImporter
{
public:
    ArchiveImporter(DbManager &store, const SearchEngine &corpus, TransferProgress progress);

    // Logs every line from the first step to "Import completed successfully" or
    // "Import failed: {error}"; returns whether the import succeeded. Never throws.
    bool run(TransferKind kind, const QString &path);
    // The same over an archive that is already open and tested.
    bool run(TransferKind kind, const TransferArchive &archive);

private:
    void import_steps(TransferKind kind, const TransferArchive &archive);
    void import_courses(const TransferArchive &archive);
    void import_notes(const TransferArchive &archive);
    void import_bookmarks(const TransferArchive &archive);
    void import_pinned(const TransferArchive &archive);
    bool verse_exists(int surah, int ayah) const;
    QString missing_verse(const QString &what, int position, int surah, int ayah) const;

    DbManager &m_store;
    const SearchEngine &m_corpus;
    TransferProgress m_progress;
};
