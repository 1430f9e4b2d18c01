#include "models/transfer/archive_importer.h"

#include "models/database/db_error.h"
#include "models/database/db_import_batch.h"
#include "models/database/db_manager.h"
#include "models/database/disk_full.h"
#include "models/search_engine.h"
#include "models/transfer/archive_json.h"
#include "models/transfer/transfer_archive.h"
#include "models/transfer/transfer_error.h"

#include <QHash>
#include <QPair>
#include <QStringList>

#include <exception>

namespace {

// Both error types carry their text as a QString, so they are asked for it first; what() is the
// fallback, read as UTF-8.
QString failure_text(const std::exception &e)
{
    if (const auto *transfer = dynamic_cast<const TransferError *>(&e))
        return transfer->message();
    if (const auto *store = dynamic_cast<const DbError *>(&e))
        return store->message();
    return QString::fromUtf8(e.what());
}

} // namespace

ArchiveImporter::ArchiveImporter(DbManager &store, const SearchEngine &corpus,
                                 TransferProgress progress)
    : m_store(store), m_corpus(corpus), m_progress(std::move(progress))
{
}

bool ArchiveImporter::run(TransferKind kind, const QString &path)
{
    try {
        // Only a failure to open the archive is reported by this overload's catch. The other run
        // catches and logs the import's own std::exception failures, so "Import failed" appears
        // once for one failure.
        const TransferArchive archive = TransferArchive::open_file(path, kind);
        return run(kind, archive);
    } catch (const std::exception &e) {
        m_progress.line(QStringLiteral("Import failed: ") + failure_text(e));
    }
    return false;
}

bool ArchiveImporter::run(TransferKind kind, const TransferArchive &archive)
{
    try {
        archive.check_sizes(kind);
        import_steps(kind, read_entries(kind, archive));
        m_progress.line(QStringLiteral("Import completed successfully"));
        return true;
    } catch (const std::exception &e) {
        m_progress.line(QStringLiteral("Import failed: ") + failure_text(e));
    }
    return false;
}

ArchiveImporter::Entries ArchiveImporter::read_entries(TransferKind kind,
                                                       const TransferArchive &archive)
{
    Entries entries;
    for (TransferKind step : transfer_kind::covered(kind)) {
        switch (step) {
        case TransferKind::Courses:
            if (archive.contains(archive_json::courses_entry()))
                entries.courses = archive.courses();
            break;
        case TransferKind::Notes:
            if (archive.contains(archive_json::notes_entry()))
                entries.notes = archive.notes();
            break;
        case TransferKind::Bookmarks:
            if (archive.contains(archive_json::bookmarks_entry()))
                entries.bookmarks = archive.bookmarks();
            break;
        case TransferKind::Pinned:
            // Verses without their groups (or groups without verses) mean nothing here.
            if (archive.contains(archive_json::pinned_groups_entry())
                && archive.contains(archive_json::pinned_verses_entry())) {
                entries.groups = archive.pinned_groups();
                entries.verses = archive.pinned_verses();
            }
            break;
        case TransferKind::All:
            break;
        }
    }
    if (kind == TransferKind::All)
        entries.hifz = archive.hifz();
    return entries;
}

void ArchiveImporter::import_steps(TransferKind kind, const Entries &entries)
{
    for (TransferKind step : transfer_kind::covered(kind)) {
        switch (step) {
        case TransferKind::Courses:
            if (entries.courses)
                import_courses(*entries.courses);
            break;
        case TransferKind::Notes:
            if (entries.notes)
                import_notes(*entries.notes);
            break;
        case TransferKind::Bookmarks:
            if (entries.bookmarks)
                import_bookmarks(*entries.bookmarks);
            break;
        case TransferKind::Pinned:
            if (entries.groups && entries.verses)
                import_pinned(*entries.groups, *entries.verses, kind == TransferKind::All);
            break;
        case TransferKind::All:
            break;
        }
    }
    if (entries.hifz)
        import_hifz(*entries.hifz);
}

// One transaction of its own: the merge keeps each review once, so an import that failed here
// can simply be run again.
void ArchiveImporter::import_hifz(const archive_hifz::Read &hifz)
{
    m_progress.line(QStringLiteral("Importing memorization data..."));
    const HifzMergeCounts counts = m_store.merge_hifz(hifz.cards, hifz.grades);
    m_progress.line(QStringLiteral("Added %1 memorized pages and %2 reviews; %3 reviews replaced "
                                   "by later ones")
                        .arg(counts.cards_added)
                        .arg(counts.grades_added)
                        .arg(counts.grades_replaced));
    const int skipped = hifz.skipped + counts.skipped;
    if (skipped > 0)
        m_progress.line(QStringLiteral("Skipped %1 memorization records that are no page or grade")
                            .arg(skipped));
}

QString ArchiveImporter::step_noun(TransferKind step)
{
    // Gives the wording for messages to the reader, as in "Nothing of the pinned verses was
    // stored."; the other kinds use their key as it is.
    return step == TransferKind::Pinned ? QStringLiteral("pinned verses")
                                        : transfer_kind::key(step);
}

// One step's writing: one transaction, committed also when a record fails so that the records
// before it stay; the step's end is reported either way, since the store may have changed. The
// step's lines are held back until its records are committed: a line never says "Added" of a
// record that a failed commit (a full disk, first of all) took back.
template<typename Work>
void ArchiveImporter::write_step(TransferKind step, Work work)
{
    QStringList lines;
    // From here until it is reset, step_line appends to this local list. Work must therefore log
    // through step_line, not m_progress, or its lines would show before the commit.
    m_step_lines = &lines;
    std::exception_ptr failure;
    bool opened = false;
    bool committed = false;
    try {
        DbImportBatch batch(m_store);
        // Set only once the batch exists. If its construction throws, nothing was written, so
        // neither the "Nothing of the" line nor step_finished follows, and the failure goes
        // straight to the caller.
        opened = true;
        try {
            work(batch);
        } catch (...) {
            // The exception is kept rather than let through, so that control still reaches the
            // commit. If record 5 of 8 throws, records 1 to 4 are committed, their lines are
            // shown, and the failure is thrown again at the end.
            failure = std::current_exception();
        }
        batch.commit();
        committed = true;
    } catch (...) {
        // The failure that ended the step is the one to report, not the commit's after it.
        if (!failure)
            failure = std::current_exception();
    }
    // The list dies with this call, so the pointer must be cleared before anything can throw out
    // of the method.
    m_step_lines = nullptr;
    if (committed) {
        for (const QString &line : qAsConst(lines))
            m_progress.line(line);
    } else if (opened) {
        // Rethrowing is how the type of a stored exception is examined. A full disk replaces the
        // failure with a text that names the step; another std::exception stays as it is and gets
        // an extra line before it. The held lines are dropped in both cases.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            if (is_disk_full(e))
                failure = std::make_exception_ptr(TransferError(disk_full_text(step_noun(step))));
            else
                m_progress.line(
                    QStringLiteral("Nothing of the %1 was stored.").arg(step_noun(step)));
        } catch (...) {
        }
    }
    // The batch has gone out of scope by now, so the callback runs with the transaction over. The
    // callback is optional and is tested before the call.
    if (opened && m_progress.step_finished)
        m_progress.step_finished(step);
    // Thrown last, so that the lines of the stored records come before the "Import failed" line
    // that run writes.
    if (failure)
        std::rethrow_exception(failure);
}

void ArchiveImporter::step_line(const QString &line) const
{
    // Outside write_step there is no list, and the line is shown at once.
    if (m_step_lines)
        m_step_lines->append(line);
    else
        m_progress.line(line);
}

// Whether the item holds a record; logs the line of a skipped one, and ends the step at one
// that lacks a field (the records before it are stored).
template<typename Record>
bool ArchiveImporter::readable(const ArchiveItem<Record> &item) const
{
    // The throw leaves the work lambda, and write_step then commits what came before. A skipped
    // item only yields false, and the caller goes on with the next one.
    if (!item.failure.isEmpty())
        throw TransferError(item.failure);
    if (!item.record)
        step_line(item.skipped);
    return item.record.has_value();
}

bool ArchiveImporter::verse_exists(int surah, int ayah) const
{
    // Verses count from 1, so ayah 0 and negative numbers are refused, while the last verse of the
    // surah is accepted.
    return ayah >= 1 && ayah <= m_corpus.get_verse_count(surah);
}

QString ArchiveImporter::missing_verse(const QString &what, int position, int surah, int ayah) const
{
    // The position counts from 1 within the entry. The third note, for verse 2:300, gives "Skipped
    // note 3: there is no verse 2:300", since surah 2 has 286 verses.
    return QStringLiteral("Skipped %1 %2: there is no verse %3:%4")
        .arg(what)
        .arg(position)
        .arg(surah)
        .arg(ayah);
}

void ArchiveImporter::import_courses(const ArchiveItems<ArchivedCourse> &courses)
{
    m_progress.line(QStringLiteral("Importing courses..."));
    write_step(TransferKind::Courses, [&](DbImportBatch &batch) {
        for (const ArchiveItem<ArchivedCourse> &item : courses) {
            if (!readable(item))
                continue;
            const ArchivedCourse &course = *item.record;
            // Entry lists compare by their canonical text, whatever the titles.
            if (batch.items_exist(course.items)) {
                step_line(
                    QStringLiteral("Skipped duplicate content course: '%1'").arg(course.title));
                continue;
            }
            const QSet<QString> titles = batch.course_titles();
            QString title = course.title;
            for (int counter = 1; titles.contains(title); ++counter)
                title = QStringLiteral("%1 (%2)").arg(course.title).arg(counter);
            batch.record([&] { batch.add_course(title, course.items); });
            step_line(QStringLiteral("Added new course: '%1'").arg(title));
        }
    });
}

void ArchiveImporter::import_notes(const ArchiveItems<ArchivedNote> &notes)
{
    m_progress.line(QStringLiteral("Importing notes..."));
    write_step(TransferKind::Notes, [&](DbImportBatch &batch) {
        for (int i = 0; i < notes.size(); ++i) {
            const ArchiveItem<ArchivedNote> &item = notes.at(i);
            if (!readable(item))
                continue;
            const ArchivedNote &note = *item.record;
            if (!verse_exists(note.surah, note.ayah)) {
                step_line(missing_verse(QStringLiteral("note"), i + 1, note.surah, note.ayah));
                continue;
            }
            // A note of the verse with exactly this text is the same note.
            if (batch.note_exists(note.surah, note.ayah, note.content))
                continue;
            batch.record([&] { batch.add_note(note.surah, note.ayah, note.content); });
            step_line(QStringLiteral("Added note for %1:%2").arg(note.surah).arg(note.ayah));
        }
    });
}

void ArchiveImporter::import_bookmarks(const ArchiveItems<ArchivedBookmark> &bookmarks)
{
    m_progress.line(QStringLiteral("Importing bookmarks..."));
    write_step(TransferKind::Bookmarks, [&](DbImportBatch &batch) {
        for (int i = 0; i < bookmarks.size(); ++i) {
            const ArchiveItem<ArchivedBookmark> &item = bookmarks.at(i);
            if (!readable(item))
                continue;
            const ArchivedBookmark &bookmark = *item.record;
            if (!verse_exists(bookmark.surah, bookmark.ayah)) {
                step_line(missing_verse(QStringLiteral("bookmark"), i + 1, bookmark.surah,
                                        bookmark.ayah));
                continue;
            }
            // An existing bookmark of the verse makes way for one with the current time.
            batch.record([&] { batch.add_bookmark(bookmark.surah, bookmark.ayah); });
            step_line(
                QStringLiteral("Added bookmark for %1:%2").arg(bookmark.surah).arg(bookmark.ayah));
        }
    });
}

void ArchiveImporter::import_pinned(const ArchiveItems<ArchivedGroup> &groups,
                                    const ArchiveItems<ArchivedPinnedVerse> &verses,
                                    bool carry_active)
{
    m_progress.line(QStringLiteral("Importing pinned verses data..."));
    write_step(TransferKind::Pinned, [&](DbImportBatch &batch) {
        // Archived group id -> the store's group that takes its verses: the group created for
        // it, or the group that has its name already (a new store's own "Default", first of
        // all). Pins are never overwritten, so merging loses nothing: a same-named group gains
        // the archived verses it lacks, in the archive's order, and keeps its own.
        QHash<qint64, qint64> target;
        // Store group id -> name and verses added, for the groups merged into.
        QHash<qint64, QString> merged_names;
        QHash<qint64, int> merged_added;
        QVector<qint64> merged_order;
        // The store's group that takes the archive's active one, and its name. An archive of a
        // store with two active groups marks both; the older (lower id) wins, as in the store.
        std::optional<QPair<qint64, QString>> active;
        std::optional<qint64> active_archived_id;
        for (const ArchiveItem<ArchivedGroup> &item : groups) {
            if (!readable(item))
                continue;
            const ArchivedGroup &group = *item.record;
            batch.record([&] {
                std::optional<qint64> taker = batch.create_pinned_group(group.name);
                if (taker) {
                    target.insert(group.id, *taker);
                } else if ((taker = batch.pinned_group_id(group.name))) {
                    target.insert(group.id, *taker);
                    if (!merged_names.contains(*taker)) {
                        merged_names.insert(*taker, group.name);
                        merged_order.append(*taker);
                    }
                }
                if (taker && group.active
                    && (!active_archived_id || group.id < *active_archived_id)) {
                    active = qMakePair(*taker, group.name);
                    active_archived_id = group.id;
                }
            });
        }
        for (int i = 0; i < verses.size(); ++i) {
            const ArchiveItem<ArchivedPinnedVerse> &item = verses.at(i);
            if (!readable(item))
                continue;
            const ArchivedPinnedVerse &verse = *item.record;
            const auto group = target.constFind(verse.group_id);
            if (group == target.constEnd())
                continue;
            if (!verse_exists(verse.surah, verse.ayah)) {
                step_line(
                    missing_verse(QStringLiteral("pinned verse"), i + 1, verse.surah, verse.ayah));
                continue;
            }
            const qint64 group_id = group.value();
            batch.record([&] {
                if (batch.add_pinned_verse(verse.surah, verse.ayah, group_id)
                    && merged_names.contains(group_id))
                    ++merged_added[group_id];
            });
        }
        for (qint64 group_id : qAsConst(merged_order)) {
            const int added = merged_added.value(group_id);
            step_line(QStringLiteral("Added %1 pinned verses to the existing group '%2'")
                          .arg(added)
                          .arg(merged_names.value(group_id)));
        }
        if (carry_active && active) {
            batch.record([&] {
                if (batch.set_active_group(active->first))
                    step_line(QStringLiteral("The active group is now '%1'").arg(active->second));
            });
        }
    });
}
