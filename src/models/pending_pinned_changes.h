#pragma once

#include <QJsonArray>
#include <QPair>
#include <QStringList>
#include <QVector>

class DbManager;

// One change to a pinned group that the reader made but has not saved yet.
struct PinnedChange
{
    enum class Kind { remove, reorder };

    Kind kind = Kind::remove;
    qint64 group_id = 0;
    // remove: the verse taken out of the group
    int surah = 0;
    int ayah = 0;
    // reorder: the whole order of the group's listed verses after the move
    QVector<QPair<int, int>> order;

    bool operator==(const PinnedChange &other) const
    {
        return kind == other.kind && group_id == other.group_id && surah == other.surah
            && ayah == other.ayah && order == other.order;
    }
};

// The removals and moves of pinned verses that wait for "Save Changes", kept in the order
// they were made and written to the store in that order. Writing them twice is harmless (a
// verse removed again is simply absent, an order set again is the same order), so after a
// failure half way the whole list is kept and can be written again.
class PendingPinnedChanges
{
public:
    void add_remove(qint64 group_id, int surah, int ayah);
    void add_reorder(qint64 group_id, const QVector<QPair<int, int>> &order);

    bool isEmpty() const { return m_changes.isEmpty(); }
    int size() const { return m_changes.size(); }
    void clear() { m_changes.clear(); }
    const QVector<PinnedChange> &changes() const { return m_changes; }
    // "2 removals", "1 move", "1 removal and 3 moves" for the closing question; empty when
    // nothing waits.
    QStringList unsaved_parts() const;

    // Writes every change to the store in order. Throws DbError on the first change the store
    // refuses; the list itself is never changed here.
    void apply(DbManager &db) const;

private:
    QVector<PinnedChange> m_changes;
};

// The changes as the recovery folder keeps them, and back: [{"kind": "remove", "group_id",
// "surah", "ayah"}, {"kind": "reorder", "group_id", "order": [[surah, ayah], …]}]. Entries
// that are not changes are dropped on reading.
QJsonArray pinned_changes_to_json(const QVector<PinnedChange> &changes);
QVector<PinnedChange> pinned_changes_from_json(const QJsonArray &array);
