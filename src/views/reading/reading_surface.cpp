/*
 * Answers questions about the results list and passes requests on to the window. The listing is
 * read from the session, everything else from the window, and nothing is cached, so an answer
 * holds only for the moment it was asked. Requests are translated into window calls: a listing by
 * its kind, a step by the sign of its direction.
 */
#include "views/reading/reading_surface.h"

#include "models/listing/verse_rows.h"
#include "views/main_window.h"
#include "views/reading/reading_session.h"

#include <QItemSelectionModel>
#include <QListView>

ReadingSurface::ReadingSurface(MainWindow &window, ReadingSession &session)
    : m_window(window), m_session(session)
{
}

bool ReadingSurface::shown() const
{
    return m_window.results_visible();
}

std::optional<VerseResult> ReadingSurface::current_row() const
{
    return m_window.current_result();
}

std::optional<VerseRef> ReadingSurface::reading_verse() const
{
    if (const std::optional<VerseResult> row = m_window.reading_verse())
        return VerseRef{row->surah, row->ayah};
    return std::nullopt;
}

QVector<VerseRef> ReadingSurface::selected_verses() const
{
    // The session keeps each verse once; here a verse and its pinned copy, both selected, are
    // two rows the reader chose, so the rows are read as the list holds them.
    QVector<VerseRef> verses;
    const QModelIndexList selected = m_window.results_view()->selectionModel()->selectedIndexes();
    verses.reserve(selected.size());
    for (const QModelIndex &index : selected) {
        // An index without a verse behind it is skipped, so the result can be shorter than the
        // selection.
        if (const std::optional<VerseResult> row = verse_at(index))
            verses.append(VerseRef{row->surah, row->ayah});
    }
    return verses;
}

std::optional<Listing> ReadingSurface::listing() const
{
    return m_session.listing();
}

VerseResults ReadingSurface::listed_rows() const
{
    return m_window.all_results();
}

void ReadingSurface::request_listing(const Listing &listing)
{
    // There is no default case: a kind added to the enum needs its own case here, or a request for
    // it does nothing.
    switch (listing.kind()) {
    case Listing::Kind::Surah:
        m_window.list_surah(listing.surah());
        return;
    case Listing::Kind::Search:
        // Only the method and the query are handed over; a listing that names no method is
        // searched as Text.
        m_window.run_search(listing.method().value_or(SearchMethod::Text), listing.query());
        return;
    case Listing::Kind::Division:
        m_window.list_division(listing.division(), listing.number());
        return;
    }
}

void ReadingSurface::show_verse(const VerseRef &verse, bool bring_forward)
{
    if (bring_forward)
        m_window.load_and_show_ayah(verse.surah, verse.ayah);
    else
        m_window.load_surah_from_current_ayah(verse.surah, verse.ayah);
}

void ReadingSurface::reveal_recited_verse(const VerseRef &verse)
{
    m_window.reveal_recited_verse(verse);
}

void ReadingSurface::step(Step kind, int direction)
{
    // Zero has to stop here, since the else branches below would take it for a step backwards.
    if (direction == 0)
        return;
    // Only the sign counts: a direction of 3 makes one call, just as 1 does. A kind other than
    // Surah moves by page.
    if (kind == Step::Surah) {
        if (direction > 0)
            m_window.navigate_surah_right();
        else
            m_window.navigate_surah_left();
    } else if (direction > 0) {
        m_window.next_page();
    } else {
        m_window.previous_page();
    }
}

void ReadingSurface::search_in_scope(const QString &query, std::optional<int> surah,
                                     const std::optional<VerseSpan> &range,
                                     const QString &range_label)
{
    m_window.search_in_scope(query, surah, range, range_label);
}

void ReadingSurface::list_search_in_surah(SearchMethod method, const QString &query, int surah)
{
    m_window.list_surah_results(method, query, surah);
}
