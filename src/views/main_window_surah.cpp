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
#include "views/reading/listing_controller.h"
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

void MainWindow::refresh_note_marker(int surah, int ayah, bool has_note)
{
    // Only surah listings mark the verses with notes, and never their pinned copies.
    if (!listed_surah(listing()))
        return;
    if (const std::optional<int> row
        = row_of_verse(model->results(), surah, ayah, PinnedRows::Skip))
        model->set_row(*row, note_marker::apply(model->row_at(*row), has_note));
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
    m_listing->remember_reading_place();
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
