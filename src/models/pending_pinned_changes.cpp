#include "models/pending_pinned_changes.h"

#include "models/database/db_error.h"
#include "models/database/db_manager.h"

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

void PendingPinnedChanges::apply(DbManager &db) const
{
    for (const PinnedChange &change : m_changes) {
        if (change.kind == PinnedChange::Kind::reorder) {
            db.reorder_pinned_verses(change.group_id, change.order);
            continue;
        }
        // The store reports a failed removal by false (its own message goes to the log).
        if (!db.remove_pinned_verse(change.surah, change.ayah, change.group_id)) {
            throw DbError(QStringLiteral("the verse %1:%2 could not be removed from its group")
                              .arg(change.surah)
                              .arg(change.ayah));
        }
    }
}
