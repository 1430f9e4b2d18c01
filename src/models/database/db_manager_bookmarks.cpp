/*
 * Keeps the list of bookmarked verses: adding, testing, listing, restoring and deleting. Adding
 * deletes a verse's old row first and restoring inserts only where the verse has none, so both
 * keep a verse to one row. Both also end by trimming the table to the newest rows, in the same
 * transaction as their inserts.
 */
#include "models/database/db_manager.h"

#include "models/search_engine.h"

#include <QSqlQuery>

using Mode = DbConnection::Mode;

void DbManager::add_bookmark(int surah, int ayah)
{
    DbConnection db(m_path, options(Mode::Write));
    // Deleting first gives a verse that is bookmarked again a new row, so it moves to the top of
    // the list instead of keeping its old place.
    db.exec(QStringLiteral("DELETE FROM bookmarks WHERE surah = ? AND ayah = ?"), {surah, ayah});
    db.exec(QStringLiteral("INSERT INTO bookmarks (surah, ayah) VALUES (?, ?)"), {surah, ayah});
    // Bookmarks of the same second are ranked by row id, so the one just added always stays.
    db.exec(QStringLiteral("DELETE FROM bookmarks WHERE id NOT IN"
                           " (SELECT id FROM bookmarks ORDER BY timestamp DESC, id DESC LIMIT ?)"),
            {bookmark_limit});
    db.commit();
}

bool DbManager::has_bookmark(int surah, int ayah) const
{
    DbConnection db = read();
    const bool exists = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM bookmarks"
                                                 " WHERE surah = ? AND ayah = ?)"),
                                  {surah, ayah})
                            .toBool();
    db.commit();
    return exists;
}

BookmarkRecords DbManager::get_all_bookmarks(const SearchEngine &engine) const
{
    DbConnection db = read();
    QSqlQuery query = db.exec(QStringLiteral("SELECT surah, ayah, timestamp FROM bookmarks"
                                             " ORDER BY timestamp DESC, id DESC"));
    BookmarkRecords bookmarks;
    while (query.next()) {
        BookmarkRecord bookmark;
        bookmark.surah = query.value(0).toInt();
        bookmark.ayah = query.value(1).toInt();
        bookmark.timestamp = query.value(2).toString();
        bookmarks.append(bookmark);
    }
    db.commit();
    // Chapter names are looked up after the commit, so the read transaction is not held open while
    // the engine works.
    for (BookmarkRecord &bookmark : bookmarks) {
        bookmark.surah_name = engine.get_chapter_name(bookmark.surah);
    }
    return bookmarks;
}

void DbManager::restore_bookmarks(const BookmarkRecords &bookmarks)
{
    DbConnection db(m_path, options(Mode::Write));
    for (const BookmarkRecord &bookmark : bookmarks) {
        // An entry with an empty time gets the present one: NULLIF turns '' into NULL and COALESCE
        // then takes CURRENT_TIMESTAMP.
        db.exec(QStringLiteral("INSERT INTO bookmarks (surah, ayah, timestamp)"
                               " SELECT ?, ?, COALESCE(NULLIF(?, ''), CURRENT_TIMESTAMP)"
                               " WHERE NOT EXISTS"
                               " (SELECT 1 FROM bookmarks WHERE surah = ? AND ayah = ?)"),
                {bookmark.surah, bookmark.ayah, bookmark.timestamp, bookmark.surah, bookmark.ayah});
    }
    // With 2500 newer bookmarks stored, an older one restored above is removed again here.
    db.exec(QStringLiteral("DELETE FROM bookmarks WHERE id NOT IN"
                           " (SELECT id FROM bookmarks ORDER BY timestamp DESC, id DESC LIMIT ?)"),
            {bookmark_limit});
    db.commit();
}

bool DbManager::delete_bookmark(int surah, int ayah)
{
    DbConnection db(m_path, options(Mode::Write));
    const QSqlQuery query = db.exec(
        QStringLiteral("DELETE FROM bookmarks WHERE surah = ? AND ayah = ?"), {surah, ayah});
    // COMMIT changes no rows, so the count read after it is still that of the DELETE.
    db.commit();
    return query.numRowsAffected() > 0;
}
