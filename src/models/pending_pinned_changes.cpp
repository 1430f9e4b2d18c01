/*
 * Queues edits to pinned groups in memory, replays them on the database, and converts them to and
 * from JSON. The add methods append without checking or merging, so the list is a plain log whose
 * order matters: a reorder describes its group as it stood after the changes before it. apply
 * leaves the log as it is, so the caller has to clear it once the writing has succeeded.
 */
#include "models/pending_pinned_changes.h"

#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/database/db_row_gone.h"
#include "models/unsaved_work.h"

#include <QJsonObject>

#include <algorithm>

void PendingPinnedChanges::add_remove(qint64 group_id, int surah, int ayah)
{
    PinnedChange change;
    change.kind = PinnedChange::Kind::remove;
    change.group_id = group_id;
    change.surah = surah;
    change.ayah = ayah;
    m_changes.append(change);
}

void PendingPinnedChanges::add_reorder(qint64 group_id, const QVector<QPair<int, int>> &order)
{
    PinnedChange change;
    change.kind = PinnedChange::Kind::reorder;
    change.group_id = group_id;
    change.order = order;
    m_changes.append(change);
}

// Each change is its own call to the store, so an exception that leaves the loop keeps the earlier
// changes handed over and skips the later ones. Only DbRowGone from a reorder is swallowed.
void PendingPinnedChanges::apply(DbManager &db) const
{
    for (const PinnedChange &change : m_changes) {
        if (change.kind == PinnedChange::Kind::reorder) {
            try {
                db.reorder_pinned_verses(change.group_id, change.order);
            } catch (const DbRowGone &) {
                // The group was removed since (with its verses): there is nothing left to
                // order, and the changes after this one still apply.
            }
            continue;
        }
        // A store that fails throws its own reason; a verse or group removed since needs
        // nothing more.
        db.remove_pinned_verse(change.surah, change.ayah, change.group_id);
    }
}

QStringList PendingPinnedChanges::unsaved_parts() const
{
    const auto removals
        = std::count_if(m_changes.begin(), m_changes.end(),
                        [](const PinnedChange &c) { return c.kind == PinnedChange::Kind::remove; });
    // Whatever is not a removal counts as a move, so a third kind would be reported as one. Two
    // removals and a reorder give two parts, one for each kind.
    const int moves = m_changes.size() - int(removals);
    QStringList parts;
    if (removals > 0)
        parts << counted(int(removals), QStringLiteral("removal"), QStringLiteral("removals"));
    if (moves > 0)
        parts << counted(moves, QStringLiteral("move"), QStringLiteral("moves"));
    return parts;
}

// Writes only the fields that belong to the kind; the others come back with their defaults, so a
// change built by the add methods still compares equal after a round trip if its ids are positive.
QJsonArray pinned_changes_to_json(const QVector<PinnedChange> &changes)
{
    QJsonArray array;
    for (const PinnedChange &change : changes) {
        QJsonObject object{{QStringLiteral("group_id"), change.group_id}};
        if (change.kind == PinnedChange::Kind::remove) {
            object.insert(QStringLiteral("kind"), QStringLiteral("remove"));
            object.insert(QStringLiteral("surah"), change.surah);
            object.insert(QStringLiteral("ayah"), change.ayah);
        } else {
            object.insert(QStringLiteral("kind"), QStringLiteral("reorder"));
            QJsonArray order;
            for (const auto &verse : change.order)
                order.append(QJsonArray{verse.first, verse.second});
            object.insert(QStringLiteral("order"), order);
        }
        array.append(object);
    }
    return array;
}

QVector<PinnedChange> pinned_changes_from_json(const QJsonArray &array)
{
    QVector<PinnedChange> changes;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        const QString kind = object.value(QStringLiteral("kind")).toString();
        PinnedChange change;
        // Read through a variant because ids are 64 bits wide and toInt() would give 0 for one
        // beyond the range of int. A missing or unreadable id also becomes 0 and is dropped below,
        // as is an entry that is not an object.
        change.group_id = object.value(QStringLiteral("group_id")).toVariant().toLongLong();
        if (change.group_id <= 0)
            continue;
        if (kind == QStringLiteral("remove")) {
            change.kind = PinnedChange::Kind::remove;
            change.surah = object.value(QStringLiteral("surah")).toInt();
            change.ayah = object.value(QStringLiteral("ayah")).toInt();
            if (change.surah <= 0 || change.ayah <= 0)
                continue;
        } else if (kind == QStringLiteral("reorder")) {
            change.kind = PinnedChange::Kind::reorder;
            for (const QJsonValue &verse : object.value(QStringLiteral("order")).toArray())
                change.order.append(
                    qMakePair(verse.toArray().at(0).toInt(), verse.toArray().at(1).toInt()));
        } else {
            // An unknown kind is dropped rather than read as the default, which is a removal.
            continue;
        }
        changes.append(change);
    }
    return changes;
}
