#pragma once

#include "models/hifz/page_state.h"
#include "models/hifz/review_schedule.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QVector>

#include <array>
#include <optional>

class DbManager;

// A page as the student sees it on a given day.
struct PageStatus
{
    int page = 0;
    PageState state = PageState::NotMemorized;
    bool memorized = false; // added, or graded at least once
    QDateTime added; // invalid when never added
    CardSchedule card; // card.reviews is 0 for a page never graded
    // The day the page is next due: its card's due date, or the day it was added while it has
    // no grade; invalid for a page not memorized.
    QDate due;
    int days_overdue = 0; // days from `due` to the day asked about, 0 when not due
    // The chance of recall on the day, 0 to 1; none for a page never graded.
    std::optional<double> strength;
    int days_since_review = -1; // -1 for a page never graded
};

// How many pages are in each state.
struct StateCounts
{
    std::array<int, page_state::state_count> by_state{}; // by int(PageState)
    int of(PageState state) const { return by_state[size_t(state)]; }
    int memorized() const { return total - by_state[0]; }
    int total = 0;
};

// The schedule of every page of the mushaf, computed from the stored cards and grades. Each page
// is computed when its grades are set, so asking about a day is only a comparison of dates.
class HifzBoard
{
public:
    explicit HifzBoard(int page_count = 604, double retention = review_schedule::default_retention);
    // Every card and grade of the store. Throws DbError.
    static HifzBoard load(const DbManager &store, int page_count = 604,
                          double retention = review_schedule::default_retention);

    int page_count() const { return m_pages.size(); }
    double retention() const { return m_retention; }
    // Pages out of range (1 to page_count()) are ignored by the setters.
    void set_added(int page, const QDateTime &added);
    // The page's grades in any order; its card is recomputed from them.
    void set_grades(int page, const PageGrades &grades);
    const PageGrades &grades(int page) const;
    const CardSchedule &card(int page) const;

    // Nothing for a page out of range.
    std::optional<PageStatus> status(int page, const QDate &day) const;
    PageState state(int page, const QDate &day) const;
    // The pages due on the day or before it, most overdue first, then in page order.
    QVector<PageStatus> due(const QDate &day) const;
    StateCounts counts(const QDate &day) const;
    // The counts of the pages of each juz: element j - 1 for juz j, from the juz of each page
    // (by page - 1, see hifz_pages::juz_of_pages).
    QVector<StateCounts> counts_by_juz(const QVector<int> &juz_of_pages, const QDate &day) const;
    // Reviews (grades) on each day from `first` to `last`, days without any left out.
    QMap<QDate, int> reviews_per_day(const QDate &first, const QDate &last) const;
    // The days in a row with at least one review that end on `day`, or on the day before when
    // there is none on `day` yet (a streak is not broken before the day is over).
    int streak(const QDate &day) const;

private:
    struct Page
    {
        QDateTime added;
        PageGrades grades;
        CardSchedule card;
    };

    QVector<Page> m_pages;
    double m_retention;
};
