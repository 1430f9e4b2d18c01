/*
 * Shows the listed verses with the pinned ones above them, and keeps the view on a chosen verse
 * while rows are revealed in batches and change height. The model holds all rows but shows only
 * some at first, so a method looking for a verse either searches the shown rows and asks for the
 * rest, or waits for the row's batch. A scroll asked for early is kept pending and retried until
 * the verse is found or the tries run out. The session tells the view what is listed and which
 * verse is being recited.
 */
#include "views/reading/verse_list_view.h"

#include "models/database/pinned_verses.h"
#include "models/listing/verse_rows.h"
#include "models/note_marker.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "utils/theme.h"
#include "views/delegates.h"
#include "views/reading/list_session_sync.h"
#include "views/reading/reading_session.h"
#include "views/reading_row.h"
#include "views/row_centring.h"

#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

VerseListView::VerseListView(ReadingSession *session, const SearchEngine &corpus,
                             PinnedVerses *pinned, const Theme *theme, QWidget *parent)
    : QListView(parent)
    , m_session(session)
    , m_corpus(corpus)
    , m_pinned(pinned)
    , m_model(new QuranListModel(this))
{
    // Setting the model gives the view a new selection model, so this comes before the helpers
    // below are attached to the view.
    setModel(m_model);
    setUniformItemSizes(false);
    setWordWrap(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Scrolling is by pixel, so this step is 20 pixels and not 20 rows.
    verticalScrollBar()->setSingleStep(20);
    setLayoutDirection(Qt::RightToLeft);

    m_delegate = new QuranDelegate(QStringLiteral("uthmani"), this, theme && theme->dark());
    // The store is asked at each lookup, so a verse pinned later is recognised without setting the
    // lookup again; without a store nothing counts as pinned.
    m_delegate->presentation().set_pinned_lookup(
        [this](const VerseRef &verse) { return m_pinned && m_pinned->contains(verse); });
    setItemDelegate(m_delegate);
    // Without a theme the delegate starts with dark off and follows no changes.
    if (theme)
        connect(theme, &Theme::changed, m_delegate, &QuranDelegate::update_theme);

    m_row_centring = new RowCentring(this, this);
    m_reading_row = new ReadingRow(this, this);
    // No pointer is kept: the view is its parent and deletes it.
    new ListSessionSync(this, m_model, m_session, this);
    connect(m_session, &ReadingSession::recited_verse_changed, this,
            &VerseListView::show_recited_verse);
}

// Puts freshly built pinned rows, in the store's order, before the given rows. A verse both pinned
// and listed then has two rows, told apart by is_pinned. The rows passed in should hold no pinned
// copies, or those would appear twice.
VerseResults VerseListView::with_pinned_rows(const VerseResults &rows) const
{
    VerseResults all;
    const PinnedVerseRecords pinned = m_pinned ? m_pinned->ordered() : PinnedVerseRecords();
    all.reserve(pinned.size() + rows.size());
    for (const PinnedVerseRecord &verse : pinned) {
        const std::optional<QString> uthmani
            = m_corpus.get_verse(verse.surah, verse.ayah, QStringLiteral("uthmani"));
        const std::optional<QString> simplified
            = m_corpus.get_verse(verse.surah, verse.ayah, QStringLiteral("simplified"));
        // A pinned verse needs its text in both scripts; one missing either is reported and left
        // out, and the others are still listed.
        if (!uthmani || !simplified) {
            std::fprintf(stdout, "Error loading pinned verse: %d:%d is not in the text\n",
                         verse.surah, verse.ayah);
            std::fflush(stdout);
            continue;
        }
        VerseResult row;
        row.surah = verse.surah;
        row.ayah = verse.ayah;
        row.text_uthmani = *uthmani;
        row.text_simplified = *simplified;
        row.chapter = m_corpus.get_chapter_name(verse.surah);
        row.is_pinned = true;
        all.append(row);
    }
    all += rows;
    return all;
}

void VerseListView::show_rows(const VerseResults &rows)
{
    m_model->updateResults(with_pinned_rows(rows));
    // Gives a waiting scroll a try on the new rows; with none waiting the call returns at once.
    QTimer::singleShot(500, this, &VerseListView::handle_pending_scroll);
}

VerseResults VerseListView::listed_rows() const
{
    // Covers rows not yet revealed as well. With the pinned copies removed, the result can go back
    // through show_rows, which adds the pinned rows of that moment.
    VerseResults rows;
    rows.reserve(m_model->results().size());
    for (const VerseResult &row : m_model->results()) {
        if (!row.is_pinned)
            rows.append(row);
    }
    return rows;
}

void VerseListView::select_first_listed_row(bool select)
{
    // Only revealed rows are looked at; if those are all pinned, the current row stays as it was.
    const int shown = m_model->rowCount();
    for (int row = 0; row < shown; ++row) {
        if (!m_model->row_at(row).is_pinned) {
            // NoUpdate moves the current row and leaves the selection alone.
            selectionModel()->setCurrentIndex(m_model->index(row),
                                              select ? QItemSelectionModel::ClearAndSelect
                                                     : QItemSelectionModel::NoUpdate);
            return;
        }
    }
}

void VerseListView::scroll_when_listed(const VerseRef &verse)
{
    // A newer request replaces the one waiting and starts its tries afresh. The old connection is
    // dropped first, so that loading_complete does not call the handler twice.
    m_pending_scroll = std::pair{verse.surah, verse.ayah};
    m_scroll_retries = 0;
    disconnect(m_pending_scroll_connection);
    m_pending_scroll_connection = connect(m_model, &QuranListModel::loading_complete, this,
                                          &VerseListView::handle_pending_scroll);
    // Rows that are all revealed already complete no loading: the wait begins on its own.
    QTimer::singleShot(500, this, &VerseListView::handle_pending_scroll);
}

void VerseListView::handle_pending_scroll()
{
    // The loading signal, the 500 ms timers and the 100 ms retries all lead here, so a call may
    // come after the scroll has ended; it must then do nothing.
    if (!m_pending_scroll)
        return;
    const bool found = scroll_to_verse(m_pending_scroll->first, m_pending_scroll->second);
    if (!found && m_scroll_retries < kMaxScrollRetries) {
        ++m_scroll_retries;
        m_model->load_remaining_results();
        QTimer::singleShot(100, this, &VerseListView::handle_pending_scroll);
        return;
    }
    // Reached when the verse was found and also when the tries ran out; the signal does not say
    // which.
    m_pending_scroll.reset();
    m_scroll_retries = 0;
    disconnect(m_pending_scroll_connection);
    emit pending_scroll_ended();
}

bool VerseListView::scroll_to_verse(int surah, int ayah)
{
    // The selection is cleared even if the verse is then not found, so a caller that wants to keep
    // it must save it first.
    clearSelection();
    const std::optional<Listing> listed = m_session->listing();
    // In a surah or division the verse's own place in the text is wanted, not its pinned copy on
    // top; in a search the pinned copy will do.
    const bool skip_pinned = listed && (listed->is_surah() || listed->is_division());
    if (const std::optional<int> row
        = row_of_verse(m_model->results(), surah, ayah,
                       skip_pinned ? PinnedRows::Skip : PinnedRows::Include, m_model->rowCount())) {
        const QModelIndex index = m_model->index(*row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // Centred now, and again when the rows above it get their true heights.
        m_row_centring->centre(index);
        return true;
    }
    // The lookup stopped at the revealed rows, so false can mean "not yet": the rest is requested
    // and the caller may try again.
    if (m_model->has_hidden_rows())
        m_model->load_remaining_results();
    return false;
}

void VerseListView::center_row_of(int surah, int ayah)
{
    // Unlike scroll_to_verse, this neither loads hidden rows nor asks for a retry: a verse not yet
    // revealed changes nothing.
    const std::optional<int> row
        = row_of_verse(m_model->results(), surah, ayah, PinnedRows::Include, m_model->rowCount());
    if (!row)
        return;
    const QModelIndex index = m_model->index(*row);
    setCurrentIndex(index);
    m_row_centring->centre(index);
}

void VerseListView::keep_current_verse(int surah, int ayah, bool pinned_row, bool at_top)
{
    const VerseResults &rows = m_model->results();
    // Searches all rows, revealed or not, since a hidden one can be waited for. The same kind of
    // row is preferred, and any copy is the fallback: if the pinned copy was current and the verse
    // has been unpinned since, its listed row is taken.
    std::optional<int> row
        = row_of_verse(rows, surah, ayah, pinned_row ? PinnedRows::Only : PinnedRows::Skip);
    if (!row)
        row = row_of_verse(rows, surah, ayah, PinnedRows::Include);
    if (!row)
        return;
    const int target = *row;
    const auto select = [this, target, at_top] {
        const QModelIndex index = m_model->index(target);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index,
                 at_top ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtCenter);
    };
    // A row is shown when its index is below the count: with 50 shown, row 49 is selected now and
    // row 50 waits.
    if (target < m_model->displayed_count()) {
        select();
        return;
    }
    // A row further down waits for its batch; a new list in the meantime cancels the wait.
    auto revealed = std::make_shared<QMetaObject::Connection>();
    auto reset = std::make_shared<QMetaObject::Connection>();
    *revealed = connect(m_model, &QAbstractItemModel::rowsInserted, this,
                        [this, target, select, revealed, reset] {
                            // A batch may still fall short: for row 120, growing from 50 to 100
                            // keeps waiting, and growing to 150 selects it.
                            if (target >= m_model->displayed_count())
                                return;
                            disconnect(*revealed);
                            disconnect(*reset);
                            select();
                        });
    *reset = connect(m_model, &QAbstractItemModel::modelReset, this, [revealed, reset] {
        // The target is a row number in the old list; after a reset it could point at another
        // verse.
        disconnect(*revealed);
        disconnect(*reset);
    });
}

void VerseListView::open_at_top(int surah, int ayah)
{
    // The lookup below ends at the revealed rows, so the rest is asked for first.
    if (m_model->has_hidden_rows())
        m_model->load_remaining_results();
    const VerseResults &rows = m_model->results();
    const std::optional<int> row
        = row_of_verse(rows, surah, ayah, PinnedRows::Skip, m_model->rowCount());
    // With only pinned rows before it, the verse is the first one listed, and the list stays put
    // so that the pinned rows remain in view. With two pinned rows, row 2 returns here and row 5
    // goes to the top. Row 0 returns too, as all_of is true for an empty range.
    if (!row || std::all_of(rows.cbegin(), rows.cbegin() + *row, [](const VerseResult &record) {
            return record.is_pinned;
        }))
        return;
    const QModelIndex index = m_model->index(*row);
    setCurrentIndex(index);
    // Kept at the top while the rows above it get their true heights.
    m_row_centring->keep_at_top(index);
}

VerseListView::Place VerseListView::place() const
{
    return {verse_at(currentIndex()), m_reading_row->chosen_pinned()};
}

void VerseListView::restore(const Place &place)
{
    // The saved row's is_pinned decides which copy is looked for first. Without a current row the
    // list is not moved, but the chosen pinned verse is still put back.
    if (place.current)
        keep_current_verse(place.current->surah, place.current->ayah, place.current->is_pinned);
    m_reading_row->set_chosen_pinned(place.chosen_pinned);
}

std::optional<int> VerseListView::top_row() const
{
    // Probes just inside the viewport's corner; no row there, as in an empty list, gives none.
    const QModelIndex top = indexAt(QPoint(1, 1));
    return top.isValid() ? std::optional(top.row()) : std::nullopt;
}

void VerseListView::measure_rows_again()
{
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        // The rows that will be on screen around it are laid out at once at their true height.
        constexpr int around = 8;
        // For current row 20 this measures from row 12 to row 28.
        m_delegate->measure_rows(m_model, current.row() - around, current.row() + around);
    }
    // The signal makes the view lay out its items again. New heights above the current row would
    // shift it, hence the centring afterwards.
    emit m_delegate->sizeHintChanged(QModelIndex());
    if (current.isValid())
        m_row_centring->centre(current);
    viewport()->update();
}

void VerseListView::refresh_note_marker(int surah, int ayah, bool has_note)
{
    // Markers are refreshed only while a surah is listed, and only on the verse's own row, not on
    // its pinned copy.
    if (!listed_surah(m_session->listing()))
        return;
    if (const std::optional<int> row
        = row_of_verse(m_model->results(), surah, ayah, PinnedRows::Skip))
        m_model->set_row(*row, note_marker::apply(m_model->row_at(*row), has_note));
}

void VerseListView::show_recited_verse(const std::optional<VerseRef> &recited)
{
    // The end of a recitation leaves the current row where it was, and a hidden list does not
    // follow.
    if (!recited || !isVisible())
        return;
    const VerseRef verse = *recited;
    // The basmalah opens the surah's first verse.
    const int ayah = verse.ayah == 0 ? 1 : verse.ayah;
    // The current row follows the recitation; verses the reader has selected to work on stay
    // selected (a single selected row is only the current one, and moves with it).
    QItemSelectionModel *selection = selectionModel();
    // Copied before scroll_to_verse, which clears the selection. With three verses selected, all
    // three come back while the current row moves on; with one, nothing is kept.
    const QItemSelection kept
        = selection->selectedIndexes().size() > 1 ? selection->selection() : QItemSelection();
    scroll_to_verse(verse.surah, ayah);
    // ClearAndSelect also deselects the recited row that the scroll has just selected, unless it
    // belongs to the kept ones.
    if (!kept.isEmpty())
        selection->select(kept, QItemSelectionModel::ClearAndSelect);
}
