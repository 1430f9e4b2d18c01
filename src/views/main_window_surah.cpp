// Reading surah by surah, jumping to a verse and the scroll that waits for its row.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "models/database/db_manager.h"
#include "models/listing/verse_rows.h"
#include "models/note_marker.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/row_centring.h"
#include "views/widgets/notes_widget.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QItemSelectionModel>
#include <QListView>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

VerseResults MainWindow::surah_rows_with_notes(int surah) const
{
    VerseResults rows
        = search_engine->search_by_surah(surah, highlight_words);
    const QSet<int> noted = db->ayahs_with_notes(surah);
    for (VerseResult &row : rows) {
        if (row.surah == surah && noted.contains(row.ayah))
            row = note_marker::apply(row, true);
    }
    return rows;
}

void MainWindow::refresh_note_marker(int surah, int ayah, bool has_note)
{
    // Only surah listings mark the verses with notes, and never their pinned copies.
    if (!listed_surah(listing()))
        return;
    if (const std::optional<int> row
        = row_of_verse(model->results(), surah, ayah, PinnedRows::Skip))
        model->set_row(*row, note_marker::apply(model->row_at(*row), has_note));
}

void MainWindow::handle_surah_selection(int index)
{
    if (index < 0)
        index = surah_combo()->currentIndex();
    const int surah = index + 1;
    m_session->set_listing(Listing::surah_listing(surah), ReadingSession::Origin::Program);
    try {
        list_surah_rows(surah_rows_with_notes(surah));
        // Current as the focus would make the first row, but on the text, not a pinned row.
        select_first_listed_row(false);
        results_view->scrollToTop();
        remember_reading_place();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error during surah selection:" << e.what();
        showMessage(tr("Error loading surah"), 3000, MessageKind::Error);
    }
    show_results_view();
}

void MainWindow::prepare_first_listing()
{
    // The first listing waits 100 ms for its timer; its rows are laid out meanwhile, so the
    // list shows them at once when it comes.
    if (listing() || !delegate || m_reading_division)
        return;
    try {
        const int surah = surah_combo()->currentIndex() + 1;
        delegate->prepare_rows(with_pinned_rows(surah_rows_with_notes(surah)));
    } catch (const std::exception &) {
        // The listing reports what failed.
    }
}

std::optional<std::pair<int, int>> MainWindow::current_row_reference(bool report)
{
    const QModelIndex index = results_view->currentIndex();
    if (!index.isValid()) {
        if (report)
            showMessage(tr("No verse selected"), 2000, MessageKind::Error);
        return std::nullopt;
    }
    const std::optional<VerseResult> row = verse_at(index);
    if (!row || row->surah <= 0 || row->ayah <= 0) {
        if (report)
            showMessage(tr("Invalid surah/ayah information"), 3000, MessageKind::Error);
        return std::nullopt;
    }
    return std::pair{row->surah, row->ayah};
}

void MainWindow::load_surah_from_current_ayah(std::optional<int> surah,
                                              std::optional<int> selected_ayah)
{
    if (!surah || !selected_ayah) {
        const auto reference = current_row_reference(true);
        if (!reference)
            return;
        surah = reference->first;
        selected_ayah = reference->second;
    }
    try {
        const VerseResults rows = surah_rows_with_notes(*surah);
        m_session->set_listing(Listing::surah_listing(*surah), ReadingSession::Origin::Program);
        list_surah_rows(rows);
        pending_scroll = std::pair{*surah, *selected_ayah};
        scroll_retries = 0;
        disconnect(m_pending_scroll_connection);
        m_pending_scroll_connection = connect(model, &QuranListModel::loading_complete, this,
                                              &MainWindow::handle_pending_scroll);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error loading surah:" << e.what();
        showMessage(tr("Error loading surah"), 3000, MessageKind::Error);
        return;
    }
    show_results_view();
}

void MainWindow::load_and_show_ayah(int surah, int ayah)
{
    load_surah_from_current_ayah(surah, ayah);
    show_results_view();
}

void MainWindow::handle_ctrlj()
{
    const auto reference = current_row_reference(true);
    if (reference)
        load_surah_from_current_ayah(reference->first, reference->second);
}

void MainWindow::handle_pending_scroll()
{
    if (!pending_scroll)
        return;
    const bool found = _scroll_to_ayah(pending_scroll->first, pending_scroll->second);
    if (!found && scroll_retries < MAX_SCROLL_RETRIES) {
        ++scroll_retries;
        model->load_remaining_results();
        QTimer::singleShot(100, this, &MainWindow::handle_pending_scroll);
        return;
    }
    pending_scroll.reset();
    scroll_retries = 0;
    disconnect(m_pending_scroll_connection);
    remember_reading_place();
}

bool MainWindow::_scroll_to_ayah(int surah, int ayah)
{
    results_view->clearSelection();
    const std::optional<Listing> listed = listing();
    const bool skip_pinned = listed && (listed->is_surah() || listed->is_division());
    if (const std::optional<int> row
        = row_of_verse(model->results(), surah, ayah,
                       skip_pinned ? PinnedRows::Skip : PinnedRows::Include, model->rowCount())) {
        const QModelIndex index = model->index(*row);
        results_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // Centred now, and again when the rows above it get their true heights.
        m_row_centring->centre(index);
        return true;
    }
    if (model->has_hidden_rows())
        model->load_remaining_results();
    return false;
}

void MainWindow::center_row_of(int surah, int ayah)
{
    const std::optional<int> row
        = row_of_verse(model->results(), surah, ayah, PinnedRows::Include, model->rowCount());
    if (!row)
        return;
    const QModelIndex index = model->index(*row);
    results_view->setCurrentIndex(index);
    m_row_centring->centre(index);
}

void MainWindow::handle_backspace()
{
    if (detail_view->isVisible() && !detail_view->notes_widget->is_editing())
        show_results_view();
    const auto reference = current_row_reference(false);
    if (!reference)
        return;
    const auto [surah, ayah] = *reference;
    QTimer::singleShot(50, this,
                       [this, surah = surah, ayah = ayah] { center_row_of(surah, ayah); });
}

void MainWindow::navigate_surah_left()
{
    QComboBox *combo = surah_combo();
    // The combo's change lists the surah.
    if (combo->currentIndex() > 0)
        combo->setCurrentIndex(combo->currentIndex() - 1);
}

void MainWindow::navigate_surah_right()
{
    QComboBox *combo = surah_combo();
    if (combo->currentIndex() < combo->count() - 1)
        combo->setCurrentIndex(combo->currentIndex() + 1);
}

void MainWindow::backto_current_surah()
{
    handle_surah_selection(surah_combo()->currentIndex());
}

void MainWindow::load_first_surah()
{
    // Moving the combo lists the surah; on the first entry already, list it here.
    if (surah_combo()->currentIndex() != 0)
        surah_combo()->setCurrentIndex(0);
    else
        handle_surah_selection(0);
}

void MainWindow::remember_reading_place()
{
    // A surah is listed by the picker, by Ctrl+J and the like, or by a search of the Surah
    // method ("18", "الكهف"), which lists one whole surah.
    // A division is a reading place too, across the surahs it spans.
    const std::optional<Listing> listed = listing();
    const bool surah_listed
        = listed && (listed->is_surah() || listed->method() == SearchMethod::Surah);
    const std::optional<std::pair<DivisionKind, int>> division = ::listed_division(listed);
    if ((!surah_listed && !division) || model->rowCount() == 0)
        return;
    // The first verse of the listing at the top of the list; pinned rows above it do not count.
    const QModelIndex top = results_view->indexAt(QPoint(1, 1));
    std::optional<int> surah;
    for (int row = 0; row < model->rowCount(); ++row) {
        const VerseResult &record = model->row_at(row);
        if (record.is_pinned)
            continue;
        surah = surah.value_or(record.surah);
        if ((division || record.surah == *surah) && (!top.isValid() || row >= top.row())) {
            m_reading_place = {record.surah, record.ayah};
            m_reading_division = division;
            return;
        }
    }
    if (surah && !division) {
        m_reading_place = {*surah, 1};
        m_reading_division.reset();
    }
}

void MainWindow::open_reading_place(std::pair<int, int> place)
{
    const auto [surah, ayah] = place;
    const std::optional<Listing> listed = listing();
    if (!listed || (!listed->is_division() && listed->surah() != surah))
        return;
    if (model->has_hidden_rows())
        model->load_remaining_results();
    const VerseResults &rows = model->results();
    const std::optional<int> row
        = row_of_verse(rows, surah, ayah, PinnedRows::Skip, model->rowCount());
    // The listing opens at its first verse anyway.
    if (!row || std::all_of(rows.cbegin(), rows.cbegin() + *row, [](const VerseResult &record) {
            return record.is_pinned;
        }))
        return;
    const QModelIndex index = model->index(*row);
    results_view->setCurrentIndex(index);
    // Kept at the top while the rows above it get their true heights.
    m_row_centring->keep_at_top(index);
}

void MainWindow::select_first_listed_row(bool select)
{
    const int shown = model->rowCount();
    for (int row = 0; row < shown; ++row) {
        if (!model->row_at(row).is_pinned) {
            results_view->selectionModel()->setCurrentIndex(
                model->index(row),
                select ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
            return;
        }
    }
}
