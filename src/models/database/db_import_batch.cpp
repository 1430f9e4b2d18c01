/*
 * Runs the inserts, updates and lookups of an import over a single connection whose write
 * transaction opens in the constructor and ends with commit(). Work passed to record() runs
 * between begin_record() and end_record(), or undo_record() when it throws, so one failed record
 * does not cost the others. Lookups see rows added earlier in the same batch, before anything is
 * committed. Note texts and the bookmark count are cached in memory, so they must change together
 * with the tables. Destroying the batch without commit() rolls everything back.
 */
#include "models/database/db_import_batch.h"

#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/database/disk_full.h"
#include "utils/json_writer.h"

#include <QSqlQuery>

namespace {

QString writable_path(const DbManager &store)
{
    // Called while m_db is being initialized, so a read-only store is refused before a connection
    // is opened. The code "8" is SQLITE_READONLY, as in DbManager::options.
    if (store.read_only())
        throw DbError(store_read_only_text(), QStringLiteral("8"));
    return store.db_path();
}

} // namespace

DbImportBatch::DbImportBatch(const DbManager &store)
    : m_db(writable_path(store),
           DbConnection::Options{DbConnection::Mode::Write, true, store.busy_timeout()})
{
}

void DbImportBatch::begin_record()
{
    // One name serves for every record because the previous savepoint is always released before
    // the next begins.
    m_db.exec(QStringLiteral("SAVEPOINT import_record"));
}

void DbImportBatch::end_record()
{
    // Merges the record into the surrounding transaction; it reaches the disk only with commit().
    m_db.exec(QStringLiteral("RELEASE import_record"));
}

void DbImportBatch::undo_record()
{
    // After some failures SQLite has already rolled the whole transaction back; the commit
    // that follows then reports it.
    try {
        m_db.exec(QStringLiteral("ROLLBACK TO import_record"));
        // ROLLBACK TO undoes the changes but leaves the savepoint open, so it still has to be
        // released.
        m_db.exec(QStringLiteral("RELEASE import_record"));
    } catch (...) {
    }
    // Both caches may include rows that were just undone. Emptied, they are read again from the
    // table at the next use.
    m_bookmarks.reset();
    m_notes.reset();
}

void DbImportBatch::commit()
{
    m_db.commit();
}

namespace {

quint64 verse_key(int surah, int ayah)
{
    // Surah 2, ayah 255 gives 2 * 4294967296 + 255 = 8589934847. The cast to quint32 keeps a
    // negative ayah from spilling its sign bits into the surah's half.
    return (quint64(quint32(surah)) << 32) | quint32(ayah);
}

} // namespace

bool DbImportBatch::note_exists(int surah, int ayah, const QString &content)
{
    if (!m_notes) {
        QHash<quint64, QSet<QString>> notes;
        QSqlQuery query = m_db.exec(QStringLiteral("SELECT surah, ayah, content FROM notes"));
        while (query.next())
            notes[verse_key(query.value(0).toInt(), query.value(1).toInt())].insert(
                query.value(2).toString());
        m_notes = std::move(notes);
    }
    // Exact equality, as the store compares: no trimming, no normalization.
    return m_notes->value(verse_key(surah, ayah)).contains(content);
}

qint64 DbImportBatch::add_note(int surah, int ayah, const QString &content)
{
    const QSqlQuery query
        = m_db.exec(QStringLiteral("INSERT INTO notes (surah, ayah, content) VALUES (?, ?, ?)"),
                    {surah, ayah, DbConnection::text(content)});
    // If the texts are not loaded yet, nothing is lost: the first note_exists() reads this row
    // from the table.
    if (m_notes)
        (*m_notes)[verse_key(surah, ayah)].insert(content);
    return query.lastInsertId().toLongLong();
}

bool DbImportBatch::items_exist(const QJsonArray &items)
{
    // Compares text, not structure: it matches because add_course() stores entries through the
    // same canonical writer.
    return m_db
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM courses WHERE items = ?)"),
                {QString::fromLatin1(JsonWriter::canonical(items))})
        .toBool();
}

QSet<QString> DbImportBatch::course_titles()
{
    QSet<QString> titles;
    QSqlQuery query = m_db.exec(QStringLiteral("SELECT title FROM courses"));
    while (query.next())
        titles.insert(query.value(0).toString());
    return titles;
}

qint64 DbImportBatch::add_course(const QString &title, const QJsonArray &items)
{
    const QSqlQuery query
        = m_db.exec(QStringLiteral("INSERT INTO courses (title, items, created, modified)"
                                   " VALUES (?, ?, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"),
                    {DbConnection::text(title), QString::fromLatin1(JsonWriter::canonical(items))});
    return query.lastInsertId().toLongLong();
}

void DbImportBatch::add_bookmark(int surah, int ayah)
{
    if (!m_bookmarks)
        m_bookmarks = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toLongLong();
    // Can remove several rows or none, hence the subtraction of the affected count. Bookmarking a
    // verse again with the table exactly at the limit gives -1 + 1, so no cut follows.
    const QSqlQuery removed = m_db.exec(
        QStringLiteral("DELETE FROM bookmarks WHERE surah = ? AND ayah = ?"), {surah, ayah});
    *m_bookmarks -= removed.numRowsAffected();
    m_db.exec(QStringLiteral("INSERT INTO bookmarks (surah, ayah) VALUES (?, ?)"), {surah, ayah});
    *m_bookmarks += 1;
    if (*m_bookmarks > DbManager::bookmark_limit) {
        // The same cut as add_bookmark's: newest time first, the newest row first within one
        // second, so the bookmark just added always stays.
        const QSqlQuery cut = m_db.exec(
            QStringLiteral("DELETE FROM bookmarks WHERE id NOT IN (SELECT id FROM bookmarks"
                           " ORDER BY timestamp DESC, id DESC LIMIT ?)"),
            {DbManager::bookmark_limit});
        *m_bookmarks -= cut.numRowsAffected();
    }
}

std::optional<qint64> DbImportBatch::create_pinned_group(const QString &name)
{
    // Names are unique in the table; asking first turns a duplicate into an empty result instead
    // of a constraint error.
    if (m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pinned_groups WHERE name = ?)"),
                    {DbConnection::text(name)})
            .toBool())
        return std::nullopt;
    const QSqlQuery query
        = m_db.exec(QStringLiteral("INSERT INTO pinned_groups (name, active) VALUES (?, 0)"),
                    {DbConnection::text(name)});
    return query.lastInsertId().toLongLong();
}

std::optional<qint64> DbImportBatch::pinned_group_id(const QString &name)
{
    const QVariant id = m_db.scalar(QStringLiteral("SELECT id FROM pinned_groups WHERE name = ?"),
                                    {DbConnection::text(name)});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

bool DbImportBatch::add_pinned_verse(int surah, int ayah, qint64 group_id)
{
    // The first three values are inserted and the last three feed the check. A verse already in
    // the group yields no row to insert, so the affected count is 0. Foreign keys are on, so an
    // unknown group raises DbError.
    const QSqlQuery query = m_db.exec(
        QStringLiteral("INSERT INTO pinned_verses (surah, ayah, group_id, position)"
                       " SELECT ?, ?, ?, 0 WHERE NOT EXISTS (SELECT 1 FROM pinned_verses"
                       " WHERE surah = ? AND ayah = ? AND group_id = ?)"),
        {surah, ayah, group_id, surah, ayah, group_id});
    return query.numRowsAffected() > 0;
}

bool DbImportBatch::set_active_group(qint64 group_id)
{
    // The second test looks for a row whose flag differs from the wanted state. With group 1
    // active and group 2 requested, both rows differ, so the update runs; requested again, none
    // differs and the result is false.
    if (m_db.scalar(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM pinned_groups WHERE id = ?)"
                                   " OR NOT EXISTS (SELECT 1 FROM pinned_groups"
                                   " WHERE (active = 1) <> (id = ?))"),
                    {group_id, group_id})
            .toBool())
        return false;
    // One statement sets the chosen group to 1 and the rest to 0, so no moment has two active
    // groups.
    m_db.exec(QStringLiteral("UPDATE pinned_groups SET active = (id = ?)"), {group_id});
    return true;
}
