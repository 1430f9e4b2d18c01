#pragma once

#include "models/database/db_connection.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QString>

#include <optional>

class DbManager;

// The store's write operations an import uses, run in one write transaction for a whole run of
// records instead of one connection and one commit per record, which would take minutes for a
// few thousand notes. Each operation keeps the rule of the DbManager operation of the same name.
// Each record's changes go into a savepoint of their own: a record that fails leaves nothing of
// itself, and committing after the failure keeps the records before it.
class DbImportBatch
{
public:
    // Takes the write lock at once (waiting up to the store's busy timeout). Throws DbError.
    explicit DbImportBatch(const DbManager &store);

    // Runs one record's changes in a savepoint; an exception rolls that savepoint back and
    // passes on. Throws DbError.
    template<typename Work>
    void record(Work &&work)
    {
        begin_record();
        try {
            work();
        } catch (...) {
            undo_record();
            throw;
        }
        end_record();
    }
    void commit();

    // Notes
    bool note_exists(int surah, int ayah, const QString &content);
    qint64 add_note(int surah, int ayah, const QString &content);
    // Courses
    bool items_exist(const QJsonArray &items);
    QSet<QString> course_titles();
    // A new course with the current creation and change times; returns its id.
    qint64 add_course(const QString &title, const QJsonArray &items);
    // Bookmarks: the verse's older bookmark makes way, and only the newest
    // DbManager::bookmark_limit remain.
    void add_bookmark(int surah, int ayah);
    // Pinned groups and verses
    std::optional<qint64> create_pinned_group(const QString &name);
    // The id of the group of that name, if there is one.
    std::optional<qint64> pinned_group_id(const QString &name);
    // Adds the verse to the group unless it is there already; true when it was added.
    bool add_pinned_verse(int surah, int ayah, qint64 group_id);
    // Makes the group the only active one; false when it was already that (or is gone).
    bool set_active_group(qint64 group_id);

private:
    void begin_record();
    void end_record();
    void undo_record();

    DbConnection m_db;
    // Bookmarks in the table, counted once and then kept up to date, so that the cap is applied
    // only when an import goes past it.
    std::optional<qint64> m_bookmarks;
    // The notes' texts by verse (surah << 32 | ayah), read once and then kept up to date: asking
    // the table for each imported note costs a walk over all notes of its verse, which for a
    // hundred thousand notes on a few verses takes minutes.
    std::optional<QHash<quint64, QSet<QString>>> m_notes;
};
