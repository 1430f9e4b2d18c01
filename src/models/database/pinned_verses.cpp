/*
 * Holds the active group's pinned verses in memory and signals when they change. m_records and
 * m_order carry the same verses, so add, drop and reload change both before they emit changed().
 * Only reload and ordered read the store; add and drop touch the memory alone.
 */
#include "models/database/pinned_verses.h"

#include "models/database/db_manager.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace {

QVector<VerseRef> refs_of(const PinnedVerseRecords &records)
{
    QVector<VerseRef> refs;
    refs.reserve(records.size());
    for (const PinnedVerseRecord &record : records)
        refs.append({record.surah, record.ayah});
    return refs;
}

} // namespace

PinnedVerses::PinnedVerses(DbManager &store, QObject *parent) : QObject(parent), m_store(store) { }

bool PinnedVerses::contains(const VerseRef &verse) const
{
    return std::any_of(m_records.begin(), m_records.end(), [&](const PinnedVerseRecord &record) {
        return record.surah == verse.surah && record.ayah == verse.ayah;
    });
}

// A failed read is logged and looks like an empty list to the caller, whereas reload lets the
// exception through.
PinnedVerseRecords PinnedVerses::ordered() const
{
    try {
        return m_store.get_active_pinned_verses_ordered();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error reading the pinned verses:" << e.what();
        return {};
    }
}

void PinnedVerses::add(const VerseRef &verse, const QString &timestamp)
{
    if (contains(verse))
        return;
    PinnedVerseRecord record;
    record.surah = verse.surah;
    record.ayah = verse.ayah;
    record.timestamp = timestamp;
    m_records.append(record);
    m_order.append(verse);
    emit changed();
}

void PinnedVerses::drop(const VerseRef &verse)
{
    const auto gone
        = std::remove_if(m_records.begin(), m_records.end(), [&](const PinnedVerseRecord &record) {
              return record.surah == verse.surah && record.ayah == verse.ayah;
          });
    // Nothing matched, so listeners are not told.
    if (gone == m_records.end())
        return;
    m_records.erase(gone, m_records.end());
    m_order.removeAll(verse);
    emit changed();
}

bool PinnedVerses::reload()
{
    // Both reads finish before a member is touched, so an exception from either leaves the old
    // lists whole.
    PinnedVerseRecords records = m_store.get_active_pinned_verses();
    QVector<VerseRef> order = refs_of(m_store.get_active_pinned_verses_ordered());
    // Only verses and their order are compared; a changed timestamp alone is taken over without a
    // signal.
    const bool same = refs_of(records) == refs_of(m_records) && order == m_order;
    m_records = std::move(records);
    m_order = std::move(order);
    if (!same)
        emit changed();
    return !same;
}
