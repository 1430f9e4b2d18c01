/*
 * One group as get_pinned_groups lists it, without its verses.
 */
#pragma once

#include <QString>
#include <QVector>

struct PinnedGroupRecord
{
    qint64 id = 0;
    QString name;
    bool active = false;
};

using PinnedGroupRecords = QVector<PinnedGroupRecord>;
