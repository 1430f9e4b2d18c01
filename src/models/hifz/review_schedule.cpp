/*
 * Computes when a page is next to be reviewed by passing its grades, oldest first, through
 * after_grade(). Each step derives a new stability and difficulty from the card before it, then
 * turns the stability into a number of days for the wanted retention. The result therefore depends
 * on the order of the grades, which is why the replay functions sort first or require sorted
 * input.
 */
#include "models/hifz/review_schedule.h"

#include <algorithm>
#include <cmath>

namespace review_schedule {

namespace {

// The published default weights w0 ... w18.
constexpr double w[19]
    = {0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
       1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
constexpr double decay = -0.5;
// 0.9^(1 / decay) - 1, which makes the interval at retention 0.9 equal the stability.
constexpr double factor = 19.0 / 81.0;
// Keeps the stability above 0, since later steps divide by it and raise it to a negative power.
constexpr double min_stability = 0.01;

double clamp_difficulty(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

double next_difficulty(double d, int grade)
{
    // Grade 3 gives no change, lower grades raise the difficulty, and the step shrinks as d nears
    // 10. From d = 5, grade 1 gives d1 of about 6.62, which the small pull towards the first
    // difficulty of grade 4 brings to about 6.61.
    const double delta = -w[6] * (grade - 3);
    const double d1 = d + delta * (10 - d) / 9;
    return clamp_difficulty(w[7] * initial_difficulty(4) + (1 - w[7]) * d1);
}

double next_stability(const CardSchedule &card, int grade, int days)
{
    const double s = card.stability;
    const double d = card.difficulty;
    // With no day elapsed the recall is 1 and the growth term below would be 0, so a grade on the
    // same day has its own rule: good multiplies the stability by about 1.41, again by about 0.50.
    if (days <= 0)
        return s * std::exp(w[17] * (grade - 3 + w[18]));
    const double r = retrievability(days, s);
    if (grade == 1) {
        const double forgotten = w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1)
            * std::exp(w[14] * (1 - r));
        // Forgetting must not leave the page more stable than before.
        return std::min(forgotten, s);
    }
    // These scale only the growth, not the + 1, so a passing grade on a later day does not lower
    // the stability.
    const double hard = grade == 2 ? w[15] : 1.0;
    const double easy = grade == 4 ? w[16] : 1.0;
    return s
        * (std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1) * hard
               * easy
           + 1);
}

void sort_by_time(PageGrades &grades)
{
    // Grades come from the store in order: checking is cheaper than sorting.
    if (!std::is_sorted(grades.begin(), grades.end(), earlier))
        std::stable_sort(grades.begin(), grades.end(), earlier);
}

} // namespace

bool earlier(const PageGrade &a, const PageGrade &b)
{
    return a.day < b.day || (a.day == b.day && a.time < b.time);
}

double valid_retention(double retention)
{
    // Clamping would let a NaN through, as all its comparisons are false.
    if (std::isnan(retention))
        return default_retention;
    return std::clamp(retention, min_retention, max_retention);
}

double retention_of(const QVariant &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok ? valid_retention(value) : default_retention;
}

double retrievability(double days, double stability)
{
    // (x)^-0.5, as 1 / sqrt(x): the same value, at a fraction of the cost of pow.
    static_assert(decay == -0.5, "the retrievability below is written for a decay of -0.5");
    return 1 / std::sqrt(1 + factor * days / stability);
}

// At retention 0.9 a stability of 10 gives 10 days; at 0.8 it gives about 24.
double interval(double retention, double stability)
{
    // retention^(1 / decay) with a decay of -0.5 is 1 / retention^2.
    return stability / factor * (1 / (retention * retention) - 1);
}

double initial_difficulty(int grade)
{
    return clamp_difficulty(w[4] - std::exp(w[5] * (grade - 1)) + 1);
}

CardSchedule after_grade(const CardSchedule &card, int grade, const QDate &day, double retention)
{
    // Has to precede the lookup by grade - 1 in the weights.
    if (!valid_grade(grade))
        return card;
    CardSchedule next = card;
    if (card.reviews == 0) {
        // The first four weights are the starting stabilities: good starts at 3.173 days, so at
        // retention 0.9 the next review is 3 days later.
        next.stability = w[grade - 1];
        next.difficulty = initial_difficulty(grade);
    } else {
        // A day before the last review counts as the same day.
        const int days = int(std::max<qint64>(0, card.last_review.daysTo(day)));
        next.stability = std::max(min_stability, next_stability(card, grade, days));
        next.difficulty = next_difficulty(card.difficulty, grade);
    }
    next.reviews = card.reviews + 1;
    next.last_grade = grade;
    next.last_review = day;
    // Capped before rounding, so that a huge stability cannot overflow the day count.
    const double days
        = std::min<double>(interval(valid_retention(retention), next.stability), max_interval);
    // At least 1, so the next review never falls on the day of the grade.
    next.interval = std::max(1, int(std::round(days))); // std::round: half away from zero
    next.due = day.addDays(next.interval);
    return next;
}

CardSchedule replay(PageGrades grades, double retention)
{
    sort_by_time(grades);
    return replay_in_order(grades, retention);
}

void sort_in_time_order(PageGrades &grades)
{
    sort_by_time(grades);
}

CardSchedule replay_in_order(const PageGrades &grades, double retention)
{
    CardSchedule card;
    for (const PageGrade &grade : qAsConst(grades))
        card = after_grade(card, grade.grade, grade.day, retention);
    return card;
}

QVector<CardSchedule> replay_steps(PageGrades grades, double retention)
{
    sort_by_time(grades);
    QVector<CardSchedule> steps;
    steps.reserve(grades.size());
    CardSchedule card;
    for (const PageGrade &grade : qAsConst(grades)) {
        card = after_grade(card, grade.grade, grade.day, retention);
        // A grade outside 1 to 4 still adds a step, a repeat of the card before it, so steps and
        // sorted grades keep the same indexes.
        steps.append(card);
    }
    return steps;
}

double retrievability_on(const CardSchedule &card, const QDate &day)
{
    const qint64 days = std::max<qint64>(0, card.last_review.daysTo(day));
    return retrievability(double(days), card.stability);
}

} // namespace review_schedule
