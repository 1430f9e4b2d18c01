// The waiting removals and moves kept in the recovery folder when the program ends without
// asking, and put back at the next start.
#include "views/dialogs/pinned/pinned_verses_dialog.h"

#include <QListWidget>

// Builds at most one record, whatever number of groups the waiting changes touch. unsaved_work()
// is asked first because last() below needs a list that is not empty.
QVector<RecoveredWork> PinnedVersesDialog::recovery_work() const
{
    const std::optional<UnsavedWork> work = unsaved_work();
    if (!work)
        return {};
    // The group of the latest change is the one shown again after a restore. Changes of other
    // groups travel in the same list, each with its own group_id.
    const qint64 group = pending_changes.changes().last().group_id;
    return {RecoveredWork{
        QStringLiteral("pinned"),
        QString::number(group),
        unsaved_work_text({*work}),
        {},
        {{QStringLiteral("group_id"), group},
         {QStringLiteral("changes"), pinned_changes_to_json(pending_changes.changes())}},
        {},
        {}}};
}

bool PinnedVersesDialog::restore_recovered_work(const RecoveredWork &work)
{
    const QVector<PinnedChange> changes
        = pinned_changes_from_json(work.data.value(QStringLiteral("changes")).toArray());
    const qint64 group = work.data.value(QStringLiteral("group_id")).toVariant().toLongLong();
    // Changes already waiting are not mixed with recovered ones. This and the group check come
    // before the lists are touched, so a false return leaves the dialog as it was.
    if (changes.isEmpty() || !pending_changes.isEmpty())
        return false;
    QListWidgetItem *group_item = nullptr;
    for (int row = 0; row < group_list->count(); ++row) {
        if (group_list->item(row)->data(Qt::UserRole).toLongLong() == group)
            group_item = group_list->item(row);
    }
    if (!group_item)
        return false;
    group_list->setCurrentItem(group_item);
    // Loaded explicitly, since choosing a row that is already current emits no signal. Both calls
    // must precede the replay, because selecting a group drops unsaved changes.
    load_verses(group);
    // The changes are made again as the reader made them: the listed group shows them, and
    // all wait for "Save Changes".
    for (const PinnedChange &change : changes) {
        if (change.kind == PinnedChange::Kind::remove) {
            pending_changes.add_remove(change.group_id, change.surah, change.ayah);
            const int row = change.group_id == group
                ? verse_items.indexOf(qMakePair(change.surah, change.ayah))
                : -1;
            if (row >= 0) {
                // takeItem() hands the item over, so it is deleted here. verse_list and
                // verse_items must lose the same row to stay parallel.
                delete verse_list->takeItem(row);
                verse_items.removeAt(row);
            }
            continue;
        }
        pending_changes.add_reorder(change.group_id, change.order);
        if (change.group_id != group)
            continue;
        // Each target position is filled from the front. With A B C listed and the order C A B,
        // target 0 moves C from row 2 to row 0, and targets 1 and 2 are then already right.
        for (int target = 0; target < change.order.size(); ++target) {
            const int row = verse_items.indexOf(change.order.at(target));
            if (row < 0 || row == target || target >= verse_items.size())
                continue;
            verse_list->insertItem(target, verse_list->takeItem(row));
            verse_items.move(row, target);
        }
    }
    return true;
}
