/*
 * Keeps one entry for each page in a vector indexed by page - 1 and answers questions about any
 * day from it. load() fills the entries through the two setters, and set_grades() replays a page's
 * grades into its card, so the card and the grades change together. status() derives a state from
 * the card and the day, and state(), due() and the counts rest on it. reviews_per_day() and
 * streak() read the grades themselves and ignore the cards.
 */
#include "models/hifz/hifz_board.h"

#include "models/database/db_manager.h"

#include <QSet>

#include <algorithm>

namespace page_state {

const char *key(PageState state)
{
    switch (state) {
    case PageState::NotMemorized:
        return "not-memorized";
    case PageState::Learning:
        return "learning";
    case PageState::Strong:
        return "strong";
    case PageState::Due:
        return "due";
    case PageState::Overdue:
        return "overdue";
    case PageState::Forgotten:
        return "forgotten";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

} // namespace page_state

// A negative count gives an empty board, on which every page is out of range. The retention is
// brought into range here once: 0.5 becomes 0.70.
HifzBoard::HifzBoard(int page_count, double retention)
    : m_pages(std::max(0, page_count)), m_retention(review_schedule::valid_retention(retention))
{
}

HifzBoard HifzBoard::load(const DbManager &store, int page_count, double retention)
{
    HifzBoard board(page_count, retention);
    for (const HifzCardRecord &card : store.get_hifz_cards())
        board.set_added(card.page, card.added);
    // Grades are gathered by page first, so that each page is sorted and replayed once rather than
    // again for every grade.
    QVector<PageGrades> grades(board.page_count());
    for (const HifzReview &review : store.get_hifz_reviews()) {
        // This index is not guarded by the setters, so a stored page out of range has to be
        // dropped here.
        if (review.page >= 1 && review.page <= board.page_count())
            grades[review.page - 1].append({review.day, review.time, review.grade});
    }
    for (int page = 1; page <= board.page_count(); ++page) {
        if (!grades.at(page - 1).isEmpty())
            board.set_grades(page, grades.at(page - 1));
    }
    return board;
}

void HifzBoard::set_added(int page, const QDateTime &added)
{
    if (page >= 1 && page <= page_count())
        m_pages[page - 1].added = added;
}

void HifzBoard::set_grades(int page, const PageGrades &grades)
{
    if (page < 1 || page > page_count())
        return;
    Page &entry = m_pages[page - 1];
    entry.grades = grades;
    // The sort has to come first: replay_in_order() trusts the order it is given.
    review_schedule::sort_in_time_order(entry.grades);
    entry.card = review_schedule::replay_in_order(entry.grades, m_retention);
}

const PageGrades &HifzBoard::grades(int page) const
{
    // Static because a reference is returned: it must outlive the call for a page out of range.
    static const PageGrades none;
    return page >= 1 && page <= page_count() ? m_pages.at(page - 1).grades : none;
}

const CardSchedule &HifzBoard::card(int page) const
{
    static const CardSchedule none;
    return page >= 1 && page <= page_count() ? m_pages.at(page - 1).card : none;
}

std::optional<PageStatus> HifzBoard::status(int page, const QDate &day) const
{
    if (page < 1 || page > page_count())
        return std::nullopt;
    const Page &entry = m_pages.at(page - 1);
    PageStatus status;
    status.page = page;
    status.added = entry.added;
    status.card = entry.card;
    // Only grades from 1 to 4 raise card.reviews, so a page whose grades are all outside that
    // range counts as never graded.
    const bool graded = entry.card.reviews > 0;
    status.memorized = graded || entry.added.isValid();
    if (!status.memorized)
        return status;
    status.due = graded ? entry.card.due : entry.added.date();
    // Due on the 1st and asked about the 4th gives 3; a due date still to come gives a negative
    // distance, raised to 0.
    status.days_overdue = int(std::max<qint64>(0, status.due.daysTo(day)));
    if (graded) {
        status.strength = review_schedule::retrievability_on(entry.card, day);
        status.days_since_review = int(std::max<qint64>(0, entry.card.last_review.daysTo(day)));
    }
    // The order decides: a page with stability 30 that is due today is Due, since Strong is tested
    // only once the due date lies after the day. A page added after the day asked about, without
    // grades, ends as Learning with its stability of 0.
    if (graded && entry.card.last_grade == 1)
        status.state = PageState::Forgotten;
    else if (status.due < day)
        status.state = PageState::Overdue;
    else if (status.due == day)
        status.state = PageState::Due;
    else if (entry.card.stability >= page_state::strong_stability)
        status.state = PageState::Strong;
    else
        status.state = PageState::Learning;
    return status;
}

PageState HifzBoard::state(int page, const QDate &day) const
{
    const std::optional<PageStatus> found = status(page, day);
    return found ? found->state : PageState::NotMemorized;
}

QVector<PageStatus> HifzBoard::due(const QDate &day) const
{
    QVector<PageStatus> due;
    for (int page = 1; page <= page_count(); ++page) {
        const Page &entry = m_pages.at(page - 1);
        const bool graded = entry.card.reviews > 0;
        if (!graded && !entry.added.isValid())
            continue;
        // The same due date as in status(), tested first so that a full status is built only for
        // pages that go in the list. A forgotten page whose next date is still to come is left
        // out.
        if ((graded ? entry.card.due : entry.added.date()) > day)
            continue;
        due.append(*status(page, day));
    }
    // Pages were appended in ascending order, and the stable sort keeps that order among equally
    // overdue ones.
    std::stable_sort(due.begin(), due.end(), [](const PageStatus &a, const PageStatus &b) {
        return a.days_overdue > b.days_overdue;
    });
    return due;
}

StateCounts HifzBoard::counts(const QDate &day) const
{
    StateCounts counts;
    // The state serves as the array index, so the enumerators must stay numbered from 0 to
    // state_count - 1.
    for (int page = 1; page <= page_count(); ++page)
        ++counts.by_state[size_t(state(page, day))];
    counts.total = page_count();
    return counts;
}

QVector<StateCounts> HifzBoard::counts_by_juz(const QVector<int> &juz_of_pages,
                                              const QDate &day) const
{
    // The highest juz number sets the size; a juz without pages below it keeps zero counts.
    int juz_count = 0;
    for (const int juz : juz_of_pages)
        juz_count = std::max(juz_count, juz);
    QVector<StateCounts> counts(juz_count);
    for (int page = 1; page <= std::min(page_count(), int(juz_of_pages.size())); ++page) {
        const int juz = juz_of_pages.at(page - 1);
        // A page with juz 0 has no element to be counted in, so the totals can add up to less than
        // page_count().
        if (juz < 1)
            continue;
        ++counts[juz - 1].by_state[size_t(state(page, day))];
        ++counts[juz - 1].total;
    }
    return counts;
}

QMap<QDate, int> HifzBoard::reviews_per_day(const QDate &first, const QDate &last) const
{
    QMap<QDate, int> days;
    for (const Page &page : m_pages) {
        for (const PageGrade &grade : page.grades) {
            const QDate day = grade.day;
            if (day >= first && day <= last)
                ++days[day];
        }
    }
    return days;
}

int HifzBoard::streak(const QDate &day) const
{
    // A set of day numbers, so several reviews on one day count once. With reviews on the 10th,
    // 11th and 12th, the streak is 3 when asked on the 12th or 13th, and 0 on the 14th.
    QSet<qint64> days;
    for (const Page &page : m_pages) {
        for (const PageGrade &grade : page.grades)
            days.insert(grade.day.toJulianDay());
    }
    qint64 current = day.toJulianDay();
    if (!days.contains(current))
        --current;
    int streak = 0;
    while (days.contains(current)) {
        ++streak;
        --current;
    }
    return streak;
}
