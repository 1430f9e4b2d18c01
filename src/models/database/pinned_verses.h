#pragma once

#include "models/database/pinned_verse_record.h"
#include "models/verse_span.h"

#include <QObject>

class DbManager;

// The verses of the active pinned group, the one place the program reads them from: the rows
// are painted and measured by the copy kept here, and the rows on top of a list are read in
// the group's order. `changed` says the copy changed, so that the list can be drawn again.
class PinnedVerses final : public QObject
{
    Q_OBJECT

public:
    // The store must outlive this. Nothing is read until reload().
    explicit PinnedVerses(DbManager &store, QObject *parent = nullptr);

    bool contains(const VerseRef &verse) const;
    // The copy: the group's verses as the store lists them, later pins at the end.
    const PinnedVerseRecords &records() const { return m_records; }
    // The group's verses in the group's order, read from the store; none when it fails (a
    // failing store costs the pinned rows, not the list the user asked for).
    PinnedVerseRecords ordered() const;

    // After the verse was pinned in the store: the copy gains it.
    void add(const VerseRef &verse, const QString &timestamp);
    // After the verse was unpinned in the store: the copy loses it.
    void drop(const VerseRef &verse);
    // Reads the copy again; true when it changed (and `changed` was signalled). Throws what the
    // store throws, the copy then kept.
    bool reload();

signals:
    // The verses or their order changed; nothing is said for a call that changed nothing.
    void changed();

private:
    DbManager &m_store;
    PinnedVerseRecords m_records;
    // The group's order as last read, to tell a reordering from no change.
    QVector<VerseRef> m_order;
};
