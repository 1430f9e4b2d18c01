/*
 * Keeps named groups of pinned verses and the verses in them. Where a group id is optional,
 * leaving it out means the active group, which group_or_active finds before the caller opens its
 * own connection. The active and by-group verse listings differ only in filter and sort order and
 * share pinned_verses. Each write runs in one transaction that counts only once commit is reached,
 * so a DbRowGone thrown midway undoes the statements before it. Refusals a caller can expect, such
 * as a taken name or no active group, come back as an empty optional or false.
 */
#include "models/database/db_manager.h"

#include "models/database/db_error.h"
#include "models/database/db_row_gone.h"

#include <QSqlQuery>

using Mode = DbConnection::Mode;

namespace {

// Callers throw through this while their connection is open and not yet committed, which is what
// takes back their earlier statements. Being noreturn, it lets them go on without an else branch.
[[noreturn]] void group_gone(qint64 group_id)
{
    throw DbRowGone(QStringLiteral("The pinned group %1 is no longer in the store").arg(group_id));
}

} // namespace

// Gives an empty optional for a taken name. A new group starts inactive, so pins made without a
// group id go on to the group that was active before; set_active_group has to be called to switch.
std::optional<qint64> DbManager::create_pinned_group(const QString &name)
{
    // Taken names are looked up first (in the same transaction) rather than left to the unique
    // constraint, since an ignored insert would still use up an id.
    DbConnection db(m_path, options(Mode::Write, true));
    if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pinned_groups WHERE name = ?)"),
                  {DbConnection::text(name)})
            .toBool()) {
        return std::nullopt;
    }
    const QSqlQuery query
        = db.exec(QStringLiteral("INSERT INTO pinned_groups (name, active) VALUES (?, 0)"),
                  {DbConnection::text(name)});
    const qint64 id = query.lastInsertId().toLongLong();
    db.commit();
    return id;
}

// An id that is already gone passes without an error. If the deleted group was the active one, no
// other is made active here, and calls that leave the group id out then find none until
// set_active_group is called.
void DbManager::delete_pinned_group(qint64 group_id)
{
    // With foreign keys on, the group's verses go with it.
    DbConnection db(m_path, options(Mode::Write, true));
    db.exec(QStringLiteral("DELETE FROM pinned_groups WHERE id = ?"), {group_id});
    db.commit();
}

bool DbManager::rename_pinned_group(qint64 group_id, const QString &new_name)
{
    DbConnection db(m_path, options(Mode::Write));
    // The group's own row is left out of the search, so renaming a group to the name it already
    // has succeeds. The name is checked before the id: a group that has gone gives false if the
    // new name is taken and throws DbRowGone if it is free.
    if (db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pinned_groups"
                                 " WHERE name = ? AND id <> ?)"),
                  {DbConnection::text(new_name), group_id})
            .toBool()) {
        return false;
    }
    const QSqlQuery query
        = db.exec(QStringLiteral("UPDATE pinned_groups SET name = ? WHERE id = ?"),
                  {DbConnection::text(new_name), group_id});
    if (query.numRowsAffected() == 0)
        group_gone(group_id);
    db.commit();
    return true;
}

PinnedGroupRecords DbManager::get_pinned_groups() const
{
    DbConnection db = read();
    QSqlQuery query = db.exec(QStringLiteral("SELECT id, name, active FROM pinned_groups"
                                             " ORDER BY created DESC, id DESC"));
    PinnedGroupRecords groups;
    while (query.next()) {
        groups.append({query.value(0).toLongLong(), query.value(1).toString(),
                       query.value(2).toLongLong() != 0});
    }
    db.commit();
    return groups;
}

void DbManager::set_active_group(qint64 group_id)
{
    DbConnection db(m_path, options(Mode::Write));
    // The old mark is cleared first so that one group at most is active afterwards. If group 3 is
    // active and group 9 is asked for but gone, this statement clears 3, the next one matches no
    // row, and the exception restores 3.
    db.exec(QStringLiteral("UPDATE pinned_groups SET active = 0"));
    const QSqlQuery query
        = db.exec(QStringLiteral("UPDATE pinned_groups SET active = 1 WHERE id = ?"), {group_id});
    // Rolled back: the group that was active stays so.
    if (query.numRowsAffected() == 0)
        group_gone(group_id);
    db.commit();
}

std::optional<qint64> DbManager::get_active_group_id() const
{
    // Start-up seeding can leave two active groups; the older one wins.
    DbConnection db = read();
    // With groups 2 and 5 both active this gives 2. When no group is active there is no row, and
    // the invalid QVariant becomes an empty optional below.
    const QVariant id = db.scalar(
        QStringLiteral("SELECT id FROM pinned_groups WHERE active = 1 ORDER BY id LIMIT 1"));
    db.commit();
    if (!id.isValid()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

// A given id is passed on unchecked, so it may name a group that no longer exists; callers that
// care must look it up themselves, as add_pinned_verse does. The result is empty only if no id was
// given and no group is active.
std::optional<qint64> DbManager::group_or_active(std::optional<qint64> group_id) const
{
    return group_id ? group_id : get_active_group_id();
}

bool DbManager::is_pinned(int surah, int ayah, std::optional<qint64> group_id) const
{
    group_id = group_or_active(group_id);
    if (!group_id) {
        return false;
    }
    DbConnection db = read();
    const bool pinned = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pinned_verses"
                                                 " WHERE surah = ? AND ayah = ? AND group_id = ?)"),
                                  {surah, ayah, *group_id})
                            .toBool();
    db.commit();
    return pinned;
}

// True means that the verse is in the group afterwards, whether it was added now or was there
// already. False means that there was no group to put it in.
bool DbManager::add_pinned_verse(int surah, int ayah, std::optional<qint64> group_id)
{
    group_id = group_or_active(group_id);
    if (!group_id) {
        return false;
    }
    DbConnection db(m_path, options(Mode::Write, true));
    // Looked up in the same transaction, so that a gone group is told apart from a store that
    // fails; a verse already in the group is left as it is.
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pinned_groups WHERE id = ?)"),
                   {*group_id})
             .toBool()) {
        return false;
    }
    // The six values fill the placeholders in order: three for the new row, three for the
    // duplicate check. Position 0 puts a new verse at the head of the ordered listing: after a
    // reorder to 0, 1, 2 it ties with the first verse and wins by its later timestamp.
    db.exec(QStringLiteral("INSERT INTO pinned_verses (surah, ayah, group_id, position)"
                           " SELECT ?, ?, ?, 0 WHERE NOT EXISTS (SELECT 1 FROM pinned_verses"
                           " WHERE surah = ? AND ayah = ? AND group_id = ?)"),
            {surah, ayah, *group_id, surah, ayah, *group_id});
    db.commit();
    return true;
}

// False means only that no group could be determined. A verse that was not pinned still gives
// true, since the wanted state is reached either way.
bool DbManager::remove_pinned_verse(int surah, int ayah, std::optional<qint64> group_id)
{
    group_id = group_or_active(group_id);
    if (!group_id) {
        return false;
    }
    DbConnection db(m_path, options(Mode::Write, true));
    db.exec(QStringLiteral("DELETE FROM pinned_verses"
                           " WHERE surah = ? AND ayah = ? AND group_id = ?"),
            {surah, ayah, *group_id});
    db.commit();
    return true;
}

// The condition is pasted into the SQL as it stands, without the word WHERE, so it must be fixed
// text from the code; anything that comes from outside belongs in values, which are bound. It can
// refer to the verse as v and to its group as g.
PinnedVerseRecords DbManager::pinned_verses(const QString &where, const QVariantList &values,
                                            bool ordered) const
{
    // Verses pinned in the same second are ranked by row id, newest first.
    const QString sql = QStringLiteral("SELECT v.surah, v.ayah, v.timestamp, v.position"
                                       " FROM pinned_verses v"
                                       " JOIN pinned_groups g ON g.id = v.group_id WHERE ")
        % where
        % (ordered ? QStringLiteral(" ORDER BY v.position ASC, v.timestamp DESC, v.id DESC")
                   : QStringLiteral(" ORDER BY v.timestamp DESC, v.id DESC"));
    DbConnection db = read();
    QSqlQuery query = db.exec(sql, values);
    PinnedVerseRecords verses;
    while (query.next()) {
        PinnedVerseRecord verse;
        verse.surah = query.value(0).toInt();
        verse.ayah = query.value(1).toInt();
        verse.timestamp = query.value(2).toString();
        // The column is selected in both cases, so that the indexes stay the same, but it is
        // handed on only where it decided the order.
        if (ordered) {
            verse.position = query.value(3).toInt();
        }
        verses.append(verse);
    }
    db.commit();
    return verses;
}

PinnedVerseRecords DbManager::get_active_pinned_verses() const
{
    return pinned_verses(QStringLiteral("g.active = 1"), {}, false);
}

PinnedVerseRecords DbManager::get_active_pinned_verses_ordered() const
{
    return pinned_verses(QStringLiteral("g.active = 1"), {}, true);
}

PinnedVerseRecords DbManager::get_pinned_verses_by_group_ordered(qint64 group_id) const
{
    return pinned_verses(QStringLiteral("v.group_id = ?"), {group_id}, true);
}

void DbManager::reorder_pinned_verses(qint64 group_id, const QVector<QPair<int, int>> &new_order)
{
    DbConnection db(m_path, options(Mode::Write));
    // A verse of the order that has left the group since has no place to keep; a group that
    // has gone takes the whole order with it, which the caller must hear of.
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pinned_groups WHERE id = ?)"),
                   {group_id})
             .toBool())
        group_gone(group_id);
    // The index in the list becomes the position: {(2, 255), (1, 1)} stores 0 and 1. A verse of
    // the group that is missing from the list keeps its old position, a pair listed twice ends
    // with the later one, and an empty list changes nothing.
    for (int position = 0; position < new_order.size(); ++position) {
        db.exec(QStringLiteral("UPDATE pinned_verses SET position = ?"
                               " WHERE group_id = ? AND surah = ? AND ayah = ?"),
                {position, group_id, new_order.at(position).first, new_order.at(position).second});
    }
    db.commit();
}

// Lists the verses of every group, active or not, so a verse pinned in two groups appears twice,
// each time with its own row id and group name.
PinnedVersesInGroups DbManager::get_all_pinned_verses() const
{
    DbConnection db = read();
    QSqlQuery query
        = db.exec(QStringLiteral("SELECT v.id, v.surah, v.ayah, v.group_id, v.timestamp, g.name"
                                 " FROM pinned_verses v JOIN pinned_groups g ON g.id = v.group_id"
                                 " ORDER BY v.id"));
    PinnedVersesInGroups verses;
    while (query.next()) {
        PinnedVerseInGroup verse;
        verse.id = query.value(0).toLongLong();
        verse.surah = query.value(1).toInt();
        verse.ayah = query.value(2).toInt();
        verse.group_id = query.value(3).toLongLong();
        verse.timestamp = query.value(4).toString();
        verse.group_name = query.value(5).toString();
        verses.append(verse);
    }
    db.commit();
    return verses;
}
