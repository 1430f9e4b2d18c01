#pragma once

// What a page of the mushaf is to the student on a given day, decided in this order (the first
// that holds):
// - NotMemorized: the page was never added to what the student memorizes, nor graded;
// - Forgotten: its last grade was 1 (again), whatever its next date: it stays so until it is
//   graded again;
// - Overdue: its next review (for a page added but never graded, the day it was added) is
//   before the day;
// - Due: its next review is the day itself;
// - Strong: its stability is strong_stability days or more (recall stays at 90 % or above for
//   three weeks at least);
// - Learning: any other page with grades.
enum class PageState { NotMemorized, Learning, Strong, Due, Overdue, Forgotten };

namespace page_state {

constexpr double strong_stability = 21.0;
constexpr int state_count = 6;

// "not-memorized", "learning", "strong", "due", "overdue" or "forgotten" (for JSON and tests).
const char *key(PageState state);

} // namespace page_state
