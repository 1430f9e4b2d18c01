#pragma once

#include "models/courses/course_entry.h"

#include <QPair>
#include <QVector>

// Cuts selected verses into course entries: grouped by surah, the surahs in the order in which
// they first occur, and within a surah the sorted verse numbers cut into runs of consecutive
// numbers. A verse selected twice (a pinned copy and its own row) gives two one-verse runs.
QVector<VerseRange> group_verse_runs(const QVector<QPair<int, int>> &verses);
