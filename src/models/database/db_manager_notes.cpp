/*
 * Reads and writes the notes on verses in the SQLite store. Each method opens one connection for
 * itself, runs its statements and commits last, so an exception on the way out discards whatever
 * was written before it. Reads go through read() and copy the rows into plain values; writes open
 * the file in write mode. A single note is addressed by its row id, while a verse's whole set of
 * notes is addressed by surah and ayah.
 */
#include "models/database/db_manager.h"

#include "models/database/db_row_gone.h"

#include <QSqlQuery>

using Mode = DbConnection::Mode;

// Notes made in the same second are ordered by row id, newest first, so that listings are
// stable from one call to the next.

NoteRecords DbManager::get_notes(int surah, int ayah) const
{
    DbConnection db = read();
    QSqlQuery query = db.exec(QStringLiteral("SELECT id, content, created FROM notes"
                                             " WHERE surah = ? AND ayah = ?"
                                             " ORDER BY created DESC, id DESC"),
                              {surah, ayah});
    NoteRecords notes;
    while (query.next()) {
        NoteRecord note;
        note.id = query.value(0).toLongLong();
        note.content = query.value(1).toString();
        note.created = query.value(2).toString();
        notes.append(note);
    }
    db.commit();
    return notes;
}

NoteRecords DbManager::get_all_notes() const
{
    DbConnection db = read();
    QSqlQuery query = db.exec(QStringLiteral("SELECT id, surah, ayah, content, created FROM notes"
                                             " ORDER BY created DESC, id DESC"));
    NoteRecords notes;
    while (query.next()) {
        NoteRecord note;
        note.id = query.value(0).toLongLong();
        note.surah = query.value(1).toInt();
        note.ayah = query.value(2).toInt();
        note.content = query.value(3).toString();
        note.created = query.value(4).toString();
        notes.append(note);
    }
    db.commit();
    return notes;
}

// The insert leaves out created, so that column takes the table's own default.
qint64 DbManager::add_note(int surah, int ayah, const QString &content)
{
    DbConnection db(m_path, options(Mode::Write));
    const QSqlQuery query
        = db.exec(QStringLiteral("INSERT INTO notes (surah, ayah, content) VALUES (?, ?, ?)"),
                  {surah, ayah, DbConnection::text(content)});
    // SQLite keeps the last inserted id per connection, so it is read here, before anything else
    // is inserted over db.
    const qint64 id = query.lastInsertId().toLongLong();
    db.commit();
    return id;
}

void DbManager::update_note(qint64 note_id, const QString &content)
{
    // An edited note counts as new in every ordering.
    DbConnection db(m_path, options(Mode::Write));
    // CURRENT_TIMESTAMP is UTC in whole seconds. Of two notes made at 10:00:00 and 10:05:00,
    // editing the first at 10:07:00 puts it on top of the listings.
    const QSqlQuery query = db.exec(
        QStringLiteral("UPDATE notes SET content = ?, created = CURRENT_TIMESTAMP WHERE id = ?"),
        {DbConnection::text(content), note_id});
    // SQLite counts the rows matched, even when the text stays the same, so zero means that the id
    // is gone and not that nothing changed.
    if (query.numRowsAffected() == 0)
        throw DbRowGone(QStringLiteral("The note %1 is no longer in the store").arg(note_id));
    db.commit();
}

// A note that is already gone gives false instead of an exception, unlike in update_note.
bool DbManager::delete_note(qint64 note_id)
{
    DbConnection db(m_path, options(Mode::Write));
    const QSqlQuery query = db.exec(QStringLiteral("DELETE FROM notes WHERE id = ?"), {note_id});
    const bool deleted = query.numRowsAffected() > 0;
    db.commit();
    return deleted;
}

void DbManager::delete_all_notes(int surah, int ayah)
{
    DbConnection db(m_path, options(Mode::Write));
    db.exec(QStringLiteral("DELETE FROM notes WHERE surah = ? AND ayah = ?"), {surah, ayah});
    db.commit();
}

// Both statements share one transaction, so a failed insert leaves the old notes in place. A verse
// with three notes ends with one, or with none if the content is empty. Ids read before the call
// no longer stand for the verse's notes.
void DbManager::replace_notes(int surah, int ayah, const QString &content)
{
    DbConnection db(m_path, options(Mode::Write));
    db.exec(QStringLiteral("DELETE FROM notes WHERE surah = ? AND ayah = ?"), {surah, ayah});
    if (!content.isEmpty()) {
        db.exec(QStringLiteral("INSERT INTO notes (surah, ayah, content) VALUES (?, ?, ?)"),
                {surah, ayah, content});
    }
    db.commit();
}

// The whole content is compared: a note "abc" is not found by "ab".
bool DbManager::note_exists(int surah, int ayah, const QString &content) const
{
    DbConnection db = read();
    const bool exists = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM notes"
                                                 " WHERE surah = ? AND ayah = ? AND content = ?)"),
                                  {surah, ayah, DbConnection::text(content)})
                            .toBool();
    db.commit();
    return exists;
}

QSet<int> DbManager::ayahs_with_notes(int surah) const
{
    DbConnection db = read();
    // DISTINCT gives one row for a verse with several notes.
    QSqlQuery query
        = db.exec(QStringLiteral("SELECT DISTINCT ayah FROM notes WHERE surah = ?"), {surah});
    QSet<int> ayahs;
    while (query.next())
        ayahs.insert(query.value(0).toInt());
    db.commit();
    return ayahs;
}

bool DbManager::has_note(int surah, int ayah) const
{
    DbConnection db = read();
    const bool exists = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM notes"
                                                 " WHERE surah = ? AND ayah = ?)"),
                                  {surah, ayah})
                            .toBool();
    db.commit();
    return exists;
}
