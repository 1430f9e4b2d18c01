/*
 * Looks a verse up in one shared divisions table to build its location line and its row mark;
 * without a table, or for a verse it lacks, both come back empty.
 */
#include "views/division_marks.h"

#include "models/corpus_error.h"
#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"

const Divisions *shown_divisions()
{
    // Tried once: rows are painted by the hundred, and a missing file would be read again for
    // every one of them.
    static const Divisions *const divisions = []() -> const Divisions * {
        try {
            return &Divisions::of_running_program();
        } catch (const std::exception &) {
            // An exception leaving the initialiser would leave the static unset, and the next call
            // would run the load again; returning null makes the failure final.
            return nullptr;
        }
    }();
    return divisions;
}

QString verse_location(int surah, int ayah)
{
    const Divisions *divisions = shown_divisions();
    if (!divisions)
        return {};
    const std::optional<VerseDivisions> where = divisions->of(surah, ayah);
    return where ? division_texts::location_line(*where) : QString();
}

RowMark row_mark(int surah, int ayah)
{
    RowMark mark;
    const Divisions *divisions = shown_divisions();
    if (!divisions)
        return mark;
    const int index = divisions->index_of(surah, ayah);
    // A negative index must not reach the two lookups below; the untouched mark counts as empty().
    if (index < 0)
        return mark;
    mark.label = division_texts::mark_label(*divisions, index);
    mark.sajdah = divisions->is_sajdah(index);
    return mark;
}
