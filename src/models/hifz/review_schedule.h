#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// One grade of a page as the store keeps it: 1 = again (forgotten), 2 = hard, 3 = good, 4 = easy,
// at a local date and time. Kept as the day and the time of the clock rather than a QDateTime,
// whose local times each cost a look at the system's time zone: a store holds tens of thousands.
struct PageGrade
{
    QDate day;
    QTime time;
    int grade = 0;

    PageGrade() = default;
    PageGrade(const QDate &day, const QTime &time, int grade) : day(day), time(time), grade(grade)
    {
    }
    PageGrade(const QDateTime &at, int grade) : day(at.date()), time(at.time()), grade(grade) { }
    QDateTime at() const { return QDateTime(day, time); }
};
using PageGrades = QVector<PageGrade>;

// Where a page stands after its grades (FSRS-5 with the published default weights, no fuzz):
// the same grades on the same days always give the same dates.
struct CardSchedule
{
    int reviews = 0; // 0: never graded, and the fields below mean nothing
    double stability = 0; // days
    double difficulty = 0; // 1 to 10
    int last_grade = 0;
    QDate last_review;
    int interval = 0; // days from the last review to the next
    QDate due;
};

namespace review_schedule {

constexpr double default_retention = 0.90;
constexpr double min_retention = 0.70;
constexpr double max_retention = 0.97;
constexpr int max_interval = 36500;

// The preferences key of the desired retention, shared by the window and the command line.
inline QString retention_setting()
{
    return QStringLiteral("hifz/retention");
}
// The retention a stored value means: the default when it is none or no number.
double retention_of(const QVariant &stored);

// A retention outside 0.70 to 0.97 (or not a number) is taken to the nearest end of the range, or
// to the default when it is no number at all.
double valid_retention(double retention);

// Whether a grade is one of 1 to 4.
inline bool valid_grade(int grade)
{
    return grade >= 1 && grade <= 4;
}

// The chance of recall after `days` days at stability `stability`.
double retrievability(double days, double stability);
// Days until the chance of recall falls to `retention`, unrounded.
double interval(double retention, double stability);
// The first difficulty of a card graded `grade` (clamped to 1..10).
double initial_difficulty(int grade);

// The card after one more grade on `day` (a calendar day not before the last review); the first
// grade when `card.reviews` is 0. A grade outside 1 to 4 leaves the card as it is.
CardSchedule after_grade(const CardSchedule &card, int grade, const QDate &day, double retention);
// The order of grades: by their local date and time as written (the clock's, as the student
// saw it), which is also far cheaper than comparing instants.
bool earlier(const PageGrade &a, const PageGrade &b);

// The card after all its grades, in the order of their times (the grades are sorted here).
CardSchedule replay(PageGrades grades, double retention);
// The same for grades already in time order (see sort_in_time_order), which are not sorted again.
CardSchedule replay_in_order(const PageGrades &grades, double retention);
void sort_in_time_order(PageGrades &grades);
// The same after each grade: element i is the card after the first i + 1 grades in time order.
QVector<CardSchedule> replay_steps(PageGrades grades, double retention);

// The chance of recall on `day` (a graded card; days before the last review count as 0).
double retrievability_on(const CardSchedule &card, const QDate &day);

} // namespace review_schedule
