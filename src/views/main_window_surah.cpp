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
#include "views/reading/verse_list_view.h"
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

// Turns the current row into a surah and verse number, and moves the reader by verse or by surah.
// Jumps to a verse go through load_surah_from_current_ayah, while stepping between surahs only
// moves the combo, whose change does the listing. Scrolling, including a scroll still waiting for
// its row, is left to the list.
std::optional<std::pair<int, int>> MainWindow::current_row_reference(bool report)
{
    const QModelIndex index = m_results_view->currentIndex();
    if (!index.isValid()) {
        if (report)
            showMessage(tr("No verse selected"), 2000, MessageKind::Error);
        return std::nullopt;
    }
    const std::optional<VerseResult> row = verse_at(index);
    // A row may carry no verse, or numbers that are not positive; neither can be jumped to.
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
    // With report set, a missing or unusable row is explained to the reader.
    const auto reference = current_row_reference(true);
    if (reference)
        load_surah_from_current_ayah(reference->first, reference->second);
}

void MainWindow::handle_pending_scroll()
{
    m_list->handle_pending_scroll();
}

const std::optional<std::pair<int, int>> &MainWindow::pending_scroll() const
{
    return m_list->pending_scroll();
}

bool MainWindow::_scroll_to_ayah(int surah, int ayah)
{
    return m_list->scroll_to_verse(surah, ayah);
}

void MainWindow::handle_backspace()
{
    // A note being edited keeps the detail view open, though the centring below still goes ahead.
    if (m_detail_view->isVisible() && !m_detail_view->notes_widget->is_editing())
        show_results_view();
    // Here a missing row is no error, so nothing is reported.
    const auto reference = current_row_reference(false);
    if (!reference)
        return;
    const auto [surah, ayah] = *reference;
    // The short delay lets the list be laid out after the switch of view. The list is the timer's
    // context, so the call is dropped if the list is destroyed first, and the numbers are copied
    // because this function has returned by then.
    QTimer::singleShot(50, m_list, [list = m_list, surah = surah, ayah = ayah] {
        list->center_row_of(surah, ayah);
    });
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
    // Stops at the last surah without wrapping round. In an empty combo, index -1 is not below 0 -
    // 1, so nothing moves.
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
    m_list->select_first_listed_row(select);
}
