#include "models/pending_pinned_changes.h"

#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/database/db_row_gone.h"
#include "models/unsaved_work.h"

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
        // The store reports a failed removal by false (its own message goes to the log).
        if (!db.remove_pinned_verse(change.surah, change.ayah, change.group_id)) {
            throw DbError(QStringLiteral("the verse %1:%2 could not be removed from its group")
                              .arg(change.surah)
                              .arg(change.ayah));
        }
    }
}

QStringList PendingPinnedChanges::unsaved_parts() const
{
    const auto removals
        = std::count_if(m_changes.begin(), m_changes.end(),
                        [](const PinnedChange &c) { return c.kind == PinnedChange::Kind::remove; });
    const int moves = m_changes.size() - int(removals);
    QStringList parts;
    if (removals > 0)
        parts << counted(int(removals), QStringLiteral("removal"), QStringLiteral("removals"));
    if (moves > 0)
        parts << counted(moves, QStringLiteral("move"), QStringLiteral("moves"));
    return parts;
}
