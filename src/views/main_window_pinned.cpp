// The window's side of the pinned verses: the refresh that puts the active group's rows on top
// of the list it shows.
#include "views/main_window.h"

#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "views/reading_row.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>

void MainWindow::show_listed_rows_again()
{
    // The rows a listing or a search gave do not change with the pinned verses (the text is
    // fixed for the run), so the list is rebuilt from the rows it holds rather than read and
    // searched again: the new pinned rows show at once, and the reader stays where they were.
    const std::optional<VerseResult> current = current_result();
    const std::optional<VerseRef> chosen = m_reading_row->chosen_pinned();
    VerseResults rows;
    rows.reserve(model->results().size());
    for (const VerseResult &row : model->results()) {
        if (!row.is_pinned)
            rows.append(row);
    }
    // The search stays the listed one: its strip and statistics go on.
    const std::optional<ListedSearch> listed = statistics_commands->listed();
    show_list(rows, {}, false);
    if (listed)
        statistics_commands->search_listed(*listed);
    if (current)
        keep_current_verse(current->surah, current->ayah, current->is_pinned);
    m_reading_row->set_chosen_pinned(chosen);
}

void MainWindow::keep_current_verse(int surah, int ayah, bool pinned_row, bool at_top)
{
    // The same kind of row (the pinned copy or the verse in the list) when it is still there,
    // else the other one.
    const VerseResults &rows = model->results();
    std::optional<int> row
        = row_of_verse(rows, surah, ayah, pinned_row ? PinnedRows::Only : PinnedRows::Skip);
    if (!row)
        row = row_of_verse(rows, surah, ayah, PinnedRows::Include);
    if (!row)
        return;
    const int target = *row;
    const auto select = [this, target, at_top] {
        const QModelIndex index = model->index(target);
        results_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        results_view->scrollTo(index, at_top ? QAbstractItemView::PositionAtTop
                                             : QAbstractItemView::PositionAtCenter);
    };
    if (target < model->displayed_count()) {
        select();
        return;
    }
    // A row further down waits for its batch; a new list in the meantime cancels the wait.
    auto revealed = std::make_shared<QMetaObject::Connection>();
    auto reset = std::make_shared<QMetaObject::Connection>();
    *revealed = connect(model, &QAbstractItemModel::rowsInserted, this,
                        [this, target, select, revealed, reset] {
                            if (target >= model->displayed_count())
                                return;
                            disconnect(*revealed);
                            disconnect(*reset);
                            select();
                        });
    *reset = connect(model, &QAbstractItemModel::modelReset, this, [revealed, reset] {
        disconnect(*revealed);
        disconnect(*reset);
    });
}

void MainWindow::open_verse(int surah, int ayah)
{
    load_and_show_ayah(surah, ayah);
}
