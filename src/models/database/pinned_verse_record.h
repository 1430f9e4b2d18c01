#pragma once

#include <QString>
#include <QVector>

#include <optional>

// A pinned verse of one group. `position` is filled only by the ordered listings.
struct PinnedVerseRecord
{
    int surah = 0;
    int ayah = 0;
    QString timestamp; // SQLite timestamp text, UTC
    std::optional<int> position;
};

using PinnedVerseRecords = QVector<PinnedVerseRecord>;

// A pinned verse with its group, as the listing of every group's verses gives it.
struct PinnedVerseInGroup
{
    qint64 id = 0;
    int surah = 0;
    int ayah = 0;
    qint64 group_id = 0;
    QString timestamp;
    QString group_name;
};

using PinnedVersesInGroups = QVector<PinnedVerseInGroup>;
