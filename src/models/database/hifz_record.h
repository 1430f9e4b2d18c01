#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

// A page the student memorizes, since when (local time).
struct HifzCardRecord
{
    int page = 0;
    QDateTime added;
};
using HifzCardRecords = QVector<HifzCardRecord>;

// One grade of a page (1 to 4) at a local time; `recorded` is when it was written.
struct HifzGradeRecord
{
    int page = 0;
    QDateTime reviewed;
    int grade = 0;
    QDateTime recorded;
};
using HifzGradeRecords = QVector<HifzGradeRecord>;

// The same as the schedule reads it, for every grade of the store at once: the day and the time
// of the clock, without the cost of a QDateTime each.
struct HifzReview
{
    int page = 0;
    QDate day;
    QTime time;
    int grade = 0;
};
using HifzReviews = QVector<HifzReview>;

// What merging an archive's cards and grades did.
struct HifzMergeCounts
{
    int cards_added = 0;
    int grades_added = 0;
    int grades_replaced = 0; // the archive's review of the same page and time was the later
    int skipped = 0; // pages, grades or times that are no such thing
};

namespace hifz_record {

// The pages of the print the store's cards and grades belong to.
constexpr int page_count = 604;
// Local times as stored: "2026-03-01T09:05:07".
QString time_text(const QDateTime &time);
// Nothing valid for a text that is no such time (milliseconds, ".250", may follow).
QDateTime time_of(const QString &text);
// The same as a day and a time; false (and both left invalid) for a text that is no such time.
bool read_time(const QString &text, QDate &day, QTime &time);

} // namespace hifz_record
