/*
 * Works out which verses a command recites by asking a callback which files exist. Whole surahs
 * and listings pass over verses without a file and record the index to start at; a run stops at
 * the first gap and names it. Each step is made by the same helper, which also decides on the
 * basmalah.
 */
#include "models/recitation/recitation_plan.h"

#include <algorithm>

namespace recitation_plan {

namespace {

constexpr int kNoBasmalahSurah = 9;

Step step_of(const VerseRef &verse, const HasFile &has_file)
{
    Step step;
    step.verse = verse;
    step.basmalah
        = verse.ayah == 1 && verse.surah != kNoBasmalahSurah && has_file(VerseRef{verse.surah, 0});
    return step;
}

} // namespace

int run_length(int ayah, int count, int verses)
{
    if (ayah < 1 || ayah > verses || count < 1)
        return 0;
    // Verse 5 of 7 with a count of 10 gives min(10, 7 - 5 + 1) = 3.
    return std::min(count, verses - ayah + 1);
}

int next_surah(int surah, int surahs, const std::function<bool(int)> &has_files)
{
    for (int step = 1; step < surahs; ++step) {
        // The modulo wraps past the end: after 114 of 114, step 1 gives 114 % 114 + 1 = 1. From
        // surah 0 the loop tries 1 to 113, which leaves the last one to the check below.
        const int candidate = (std::max(surah, 0) + step - 1) % surahs + 1;
        if (has_files(candidate))
            return candidate;
    }
    // Only the surah itself is left (or the number was none of them).
    if ((surah < 1 || surah > surahs) && surahs > 0 && has_files(surahs))
        return surahs;
    return 0;
}

Plan surah_from(int surah, int verses, int from, const HasFile &has_file)
{
    Plan plan;
    bool started = false;
    for (int ayah = 1; ayah <= verses; ++ayah) {
        const VerseRef verse{surah, ayah};
        if (!has_file(verse))
            continue;
        // The start is counted among the files that exist, not by verse number.
        if (!started && ayah >= from) {
            // With files for verses 1, 2 and 4 and a start at 3, this is index 2, the step of
            // verse 4.
            plan.start = plan.steps.size();
            started = true;
        }
        plan.steps << step_of(verse, has_file);
    }
    if (!started)
        plan.start = plan.steps.size();
    return plan;
}

Plan listing(const QVector<VerseRef> &listed, const std::optional<VerseRef> &from,
             const HasFile &has_file)
{
    Plan plan;
    bool reached = false; // `from` has been passed in the listing
    bool started = false;
    for (const VerseRef &verse : listed) {
        // Noted before the file check, so a starting verse without a file still lets the next
        // listed one with a file take the start.
        if (from && verse == *from)
            reached = true;
        if (!has_file(verse))
            continue;
        if (reached && !started) {
            plan.start = plan.steps.size();
            started = true;
        }
        plan.steps << step_of(verse, has_file);
    }
    if (!started)
        plan.start = 0;
    return plan;
}

Plan range(const VerseRef &from, int count, int verses, const HasFile &has_file)
{
    Plan plan;
    const int length = run_length(from.ayah, count, verses);
    for (int offset = 0; offset < length; ++offset) {
        const VerseRef verse{from.surah, from.ayah + offset};
        if (!has_file(verse)) {
            plan.missing = verse;
            break;
        }
        plan.steps << step_of(verse, has_file);
    }
    return plan;
}

} // namespace recitation_plan
