#include "views/results_pane.h"

#include "controllers/search_worker.h"
#include "models/database/pinned_verses.h"
#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/main_window.h"
#include "views/reading/listing_controller.h"
#include "views/reading/verse_list_view.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_bar.h"
#include "views/widgets/search_input.h"
#include "views/widgets/status_label.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QSet>
#include <QSplitter>
#include <QTimer>

ResultsPane::ResultsPane(MainWindow &window) : m_window(window) { }

QWidget *ResultsPane::build(QWidget *parent)
{
    MainWindow &w = m_window;
    w.m_splitter = new QSplitter(Qt::Horizontal, parent);
    w.m_list = new VerseListView(w.m_session, *w.m_search_engine, w.m_pinned_verses, w.m_theme,
                                 w.m_splitter);
    w.m_results_view = w.m_list;
    w.m_model = w.m_list->list_model();
    w.m_delegate = w.m_list->row_delegate();
    w.m_splitter->addWidget(w.m_results_view);
    w.m_detail_view = new DetailView(w.m_db.get(), w.m_search_engine.get(), w.m_splitter);
    w.m_detail_view->set_translation_source([&w] { return w.shown_translation(); });
    w.m_splitter->addWidget(w.m_detail_view);
    w.m_splitter->setStretchFactor(0, 4);
    w.m_splitter->setStretchFactor(1, 1);
    w.m_detail_view->hide();
    return w.m_splitter;
}

// ---------------------------------------------------------------------------------------------
// What the listing controller asks of the list

void ResultsPane::show_rows(const VerseResults &rows, ListedRows kind, bool take_focus,
                            int occurrences)
{
    if (kind != ListedRows::Other)
        m_window.m_total_occurrences = occurrences;
    show(rows, kind, take_focus);
}

void ResultsPane::show(const VerseResults &rows, ListedRows listed, bool take_focus)
{
    MainWindow &w = m_window;
    w.m_statistics_commands->other_list_shown(); // a search's rows are marked as such after this
    w.m_list->show_rows(rows);

    // The pinned rows on top are not results of the request.
    w.m_results_count_int = rows.size();
    if (listed == ListedRows::Surah)
        w.m_total_occurrences = 0;
    w.updatePermanentStatus();
    if (!rows.isEmpty() && take_focus)
        w.m_results_view->setFocus();
}

void ResultsPane::show_rows_again()
{
    MainWindow &w = m_window;
    // The rows a listing or a search gave do not change with the pinned verses (the text is
    // fixed for the run), so the list is rebuilt from the rows it holds rather than read and
    // searched again: the new pinned rows show at once, and the reader stays where they were.
    const VerseListView::Place place = w.m_list->place();
    // The search stays the listed one: its strip and statistics go on.
    const std::optional<ListedSearch> listed = w.m_statistics_commands->listed();
    show(w.m_list->listed_rows(), {}, false);
    if (listed)
        w.m_statistics_commands->search_listed(*listed);
    w.m_list->restore(place);
}

void ResultsPane::make_first_listed_row_current(bool select)
{
    m_window.m_list->select_first_listed_row(select);
    m_window.m_results_view->scrollToTop();
}

void ResultsPane::scroll_to_verse(const VerseRef &verse, bool wait)
{
    if (!wait) {
        m_window.m_list->scroll_to_verse(verse.surah, verse.ayah);
        return;
    }
    m_window.m_list->scroll_when_listed(verse);
}

void ResultsPane::open_at_verse(const VerseRef &verse)
{
    m_window.m_list->open_at_top(verse.surah, verse.ayah);
}

void ResultsPane::show_list()
{
    m_window.show_results_view();
}

void ResultsPane::prepare_rows(const VerseResults &rows)
{
    if (m_window.m_delegate)
        m_window.m_delegate->prepare_rows(m_window.m_list->with_pinned_rows(rows));
}

void ResultsPane::measure_rows_ahead(SearchWorker &worker,
                                     const std::shared_ptr<const Translation> &translation,
                                     std::function<bool()> wanted)
{
    MainWindow &w = m_window;
    QuranDelegate *delegate = w.m_delegate;
    if (!delegate)
        return;
    QuranDelegate::RowStyle style = delegate->row_style(w.m_results_view->viewport()->width());
    // The rows will show the line of the translation they are found in.
    if (translation && style.translation != translation) {
        style.translation = translation;
        style.interface_family = QApplication::font().family();
    }
    QSet<VerseRef> pinned;
    for (const PinnedVerseRecord &verse : w.m_pinned_verses->records())
        pinned.insert({verse.surah, verse.ayah});
    worker.set_row_measure([style, pinned](const VerseResult &row) {
        const bool is_pinned = row.is_pinned || pinned.contains({row.surah, row.ayah});
        return std::pair{QuranDelegate::size_key(row, is_pinned, style),
                         QuranDelegate::measure(row, is_pinned, style)};
    });
    QObject::connect(&worker, &SearchWorker::rows_measured, &w,
                     [&w, wanted](const QVector<quint64> &keys, const QVector<QSize> &sizes) {
                         if (wanted() && w.m_delegate)
                             w.m_delegate->store_sizes(keys, sizes);
                     });
}

const VerseResults &ResultsPane::listed_rows() const
{
    return m_window.m_model->results();
}

int ResultsPane::shown_row_count() const
{
    return m_window.m_model->rowCount();
}

std::optional<int> ResultsPane::top_row() const
{
    return m_window.m_list->top_row();
}

// ---------------------------------------------------------------------------------------------
// The window's list commands

void ResultsPane::clear()
{
    MainWindow &w = m_window;
    w.search_input()->clear();
    w.m_statistics_commands->other_list_shown();
    w.m_model->updateResults({});
    w.m_results_count_int = 0;
    w.m_total_occurrences = 0;
    w.m_result_count->clear();
    w.surah_combo()->setCurrentIndex(0);
    w.m_listing->clear();
}

void ResultsPane::follow_script()
{
    MainWindow &w = m_window;
    if (w.m_delegate)
        w.m_delegate->update_version(w.get_current_version());
    w.m_results_view->viewport()->update();
    if (w.m_detail_view->isVisible() && w.m_current_detail_result)
        w.m_detail_view->render_context(*w.m_current_detail_result, *w.m_search_engine,
                                        w.get_current_version(), w.m_theme_action->isChecked());
}

std::optional<std::pair<int, int>> ResultsPane::current_row_reference(bool report)
{
    const QModelIndex index = m_window.m_results_view->currentIndex();
    if (!index.isValid()) {
        if (report)
            m_window.showMessage(tr("No verse selected"), 2000, MessageKind::Error);
        return std::nullopt;
    }
    const std::optional<VerseResult> row = verse_at(index);
    if (!row || row->surah <= 0 || row->ayah <= 0) {
        if (report)
            m_window.showMessage(tr("Invalid surah/ayah information"), 3000, MessageKind::Error);
        return std::nullopt;
    }
    return std::pair{row->surah, row->ayah};
}

void ResultsPane::back_to_list()
{
    MainWindow &w = m_window;
    if (w.m_detail_view->isVisible() && !w.m_detail_view->notes_widget->is_editing())
        w.show_results_view();
    const auto reference = current_row_reference(false);
    if (!reference)
        return;
    const auto [surah, ayah] = *reference;
    QTimer::singleShot(50, w.m_list, [list = w.m_list, surah = surah, ayah = ayah] {
        list->center_row_of(surah, ayah);
    });
}

void ResultsPane::toggle_row_selection()
{
    QListView *view = m_window.m_results_view;
    const QModelIndex current = view->currentIndex();
    if (!current.isValid())
        return;
    QItemSelectionModel *selection = view->selectionModel();
    // A row that is selected only because the arrow keys made it current counts as not yet
    // chosen: Insert keeps it, so that the first Insert on a verse reached with Down chooses it.
    const QModelIndexList selected = selection->selectedIndexes();
    const bool only_the_cursor = selected.size() == 1 && selected.first() == current;
    if (!only_the_cursor)
        selection->select(current, QItemSelectionModel::Toggle);
    const QModelIndex next = current.siblingAtRow(current.row() + 1);
    if (next.isValid())
        selection->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
}

void ResultsPane::list_surah(int surah)
{
    // Moving the picker lists the surah; when it is there already, list it here.
    QComboBox *combo = m_window.surah_combo();
    if (combo->currentIndex() != surah - 1)
        combo->setCurrentIndex(surah - 1);
    else
        m_window.handle_surah_selection(surah - 1);
}

void ResultsPane::step_surah(int step)
{
    // The picker's change lists the surah.
    QComboBox *combo = m_window.surah_combo();
    const int index = combo->currentIndex() + step;
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

void ResultsPane::list_surah_at(std::optional<int> surah, std::optional<int> ayah)
{
    if (!surah || !ayah) {
        const auto reference = current_row_reference(true);
        if (!reference)
            return;
        surah = reference->first;
        ayah = reference->second;
    }
    m_window.m_listing->list_surah_at({*surah, *ayah});
}

void ResultsPane::reload_pinned_verses()
{
    // A change of the pinned verses lists the rows again by itself; the note marks may have
    // changed all the same.
    if (!m_window.m_pinned_verses->reload())
        m_window.refresh_current_view();
}
