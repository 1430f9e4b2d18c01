#pragma once

#include "controllers/search_worker.h"
#include "models/verse_result.h"
#include "models/verse_span.h"

#include <functional>
#include <memory>
#include <optional>

class Translation;

// What the rows handed to the list are. A search counts its occurrences; a surah or a division
// counts none; other rows (rows handed in, the same rows again) keep the count shown.
enum class ListedRows { Other, Surah, Division, Search };

// What the listing controller asks of the list that shows its rows: the requests that put rows
// on screen and move to a verse, and the little it reads back for the reading place.
class ListingRows
{
public:
    virtual ~ListingRows() = default;

    // The rows of a new listing, with the pinned rows on top.
    virtual void show_rows(const VerseResults &rows, ListedRows kind, bool take_focus,
                           int occurrences)
        = 0;
    // The same rows again with the pinned rows of now, the reader kept on their verse.
    virtual void show_rows_again() = 0;
    // The first row of the listed text (after the pinned rows) current, and selected with
    // `select`; the list at its top.
    virtual void make_first_listed_row_current(bool select) = 0;
    // The verse's row current and centred; with `wait`, tried again while its rows load.
    virtual void scroll_to_verse(const VerseRef &verse, bool wait) = 0;
    // The verse's row current and kept at the top, unless it is the listing's first verse.
    virtual void open_at_verse(const VerseRef &verse) = 0;
    // The list (rather than the detail view) on screen.
    virtual void show_list() = 0;
    // Rows laid out before they are listed, so that they show at once when they are.
    virtual void prepare_rows(const VerseResults &rows) = 0;
    // The worker measures its rows as the list will draw them; `wanted` says whether the
    // sizes are still for the list when they arrive.
    virtual void measure_rows_ahead(SearchWorker &worker,
                                    const std::shared_ptr<const Translation> &translation,
                                    std::function<bool()> wanted)
        = 0;

    // The rows the list holds, how many of them it shows, and the row at its top (none when
    // the list is empty).
    virtual const VerseResults &listed_rows() const = 0;
    virtual int shown_row_count() const = 0;
    virtual std::optional<int> top_row() const = 0;
};
