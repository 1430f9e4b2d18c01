#pragma once

#include "models/transfer/archive_hifz.h"
#include "models/transfer/archive_records.h"
#include "models/transfer/transfer_kind.h"
#include "models/transfer/transfer_progress.h"

#include <QStringList>

#include <functional>
#include <optional>

class DbManager;
class SearchEngine;
class TransferArchive;

// Merges an export archive into the store, kind by kind in the order courses, notes, bookmarks,
// pinned verses (and, from a full archive, the memorization), without adding what it can tell is
// there already:
// - courses whose entries equal a stored course's are skipped, the others added under a free
//   title ("{title} (1)", "{title} (2)" ... when the title is taken);
// - notes are added unless the verse has a note with the same text;
// - every bookmark is set again (it becomes the verse's newest);
// - groups are created when no group has their name; a group whose name the store has already
//   takes the archived verses it lacks (the log says how many), so a full backup brought into a
//   new store keeps the verses of its "Default";
// - memorized pages and their reviews are merged without lowering what the store holds (see
//   DbManager::merge_hifz).
// Records for verses the text does not hold, and records whose fields have the wrong type, are
// skipped with a line that names them; a record that lacks a field ends the import there. Each
// step writes in one transaction with a savepoint per
// record, so a failure keeps what the earlier steps and records stored. An archive that is
// refused as a whole (entries past the size limits, an entry that is not a JSON list) is refused
// before the first step writes anything: every entry is checked and parsed first.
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
    // The records of the entries an import reads, parsed before the first step writes.
    struct Entries
    {
        std::optional<ArchiveItems<ArchivedCourse>> courses;
        std::optional<ArchiveItems<ArchivedNote>> notes;
        std::optional<ArchiveItems<ArchivedBookmark>> bookmarks;
        std::optional<ArchiveItems<ArchivedGroup>> groups;
        std::optional<ArchiveItems<ArchivedPinnedVerse>> verses;
        std::optional<archive_hifz::Read> hifz;
    };
    static Entries read_entries(TransferKind kind, const TransferArchive &archive);
    void import_steps(TransferKind kind, const Entries &entries);
    void import_courses(const ArchiveItems<ArchivedCourse> &courses);
    void import_notes(const ArchiveItems<ArchivedNote> &notes);
    void import_bookmarks(const ArchiveItems<ArchivedBookmark> &bookmarks);
    // A full archive also carries which group was active; a pinned-only import leaves the
    // store's active group as the reader chose it.
    void import_pinned(const ArchiveItems<ArchivedGroup> &groups,
                       const ArchiveItems<ArchivedPinnedVerse> &verses, bool carry_active);
    void import_hifz(const archive_hifz::Read &hifz);
    template<typename Work>
    void write_step(TransferKind step, Work work);
    // A line of the running step, held back until the step's records are committed.
    void step_line(const QString &line) const;
    static QString step_noun(TransferKind step);
    template<typename Record>
    bool readable(const ArchiveItem<Record> &item) const;
    bool verse_exists(int surah, int ayah) const;
    QString missing_verse(const QString &what, int position, int surah, int ayah) const;

    DbManager &m_store;
    const SearchEngine &m_corpus;
    TransferProgress m_progress;
    QStringList *m_step_lines = nullptr;
};
