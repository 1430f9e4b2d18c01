#pragma once

#include "models/listing/listing.h"
#include "models/search_method.h"
#include "models/verse_result.h"
#include "models/verse_span.h"

#include <QString>
#include <QVector>

#include <optional>

// What the commands (recitation, user data, divisions, statistics) see of the view the reader
// reads in: the verses it shows and the reader's place in them, and what they may ask of it.
// The active view implements it; the commands never learn which view that is, so another view
// of the same verses joins by implementing this and observing the reading session.
class VerseSurface
{
public:
    enum class Step { Surah, Page };

    virtual ~VerseSurface() = default;

    // ---- what is read
    // Whether the view shows its verses now (not the detail of one verse).
    virtual bool shown() const = 0;
    // The record of the verse the cursor is on (a pinned copy says so), if any.
    virtual std::optional<VerseResult> current_row() const = 0;
    // The verse the reader is at in the listed text (a pinned copy only when the reader chose
    // it); the location line and the division keys follow it.
    virtual std::optional<VerseRef> reading_verse() const = 0;
    // The verses of the rows the reader selected, in the order they chose them (a verse and its
    // pinned copy, both selected, are there twice).
    virtual QVector<VerseRef> selected_verses() const = 0;
    // What is listed; none before the first listing and after a search is cleared.
    virtual std::optional<Listing> listing() const = 0;
    // Every listed row, pinned copies on top included, also those not yet revealed.
    virtual VerseResults listed_rows() const = 0;

    // ---- what may be asked
    // Lists a surah, a search (its method and query) or a division.
    virtual void request_listing(const Listing &listing) = 0;
    // Lists the verse's surah and puts the reader on the verse; with `bring_forward` the view
    // comes in front of the detail of a verse.
    virtual void show_verse(const VerseRef &verse, bool bring_forward) = 0;
    // The verse being recited (ayah 0: its surah's basmalah) is made visible; the reader's
    // selection stays theirs.
    virtual void reveal_recited_verse(const VerseRef &verse) = 0;
    // To the next (`direction` 1) or previous (-1) surah or page of the view.
    virtual void step(Step kind, int direction) = 0;
    // A Text search of `query` confined to a surah or to a division's verses (`range_label`
    // names the division), or over the whole text without either.
    virtual void search_in_scope(const QString &query, std::optional<int> surah,
                                 const std::optional<VerseSpan> &range, const QString &range_label)
        = 0;
    // The rows of `query` (searched by `method`) in one surah, as searched from the toolbar
    // with that surah chosen.
    virtual void list_search_in_surah(SearchMethod method, const QString &query, int surah) = 0;
};
