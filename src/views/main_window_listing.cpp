// The window's side of the listing controller: its list shows the rows the controller lists,
// and the window's listing commands forward to it.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "controllers/search_worker.h"
#include "models/database/pinned_verses.h"
#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "views/delegates.h"
#include "views/reading/listing_controller.h"
#include "views/reading/verse_list_view.h"
#include "views/widgets/search_input.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QSet>

#include <algorithm>

// Joins the listing controller to the window's list. The controller decides which rows to list and
// calls back through this adapter, which has the window show, scroll, prepare or measure them;
// being nested, it can reach the window's private members. The window's listing commands go the
// other way, into the controller, so create_listing_controller has to run before any of them.
class MainWindow::ListedRowsOnList final : public ListingRows
{
public:
    explicit ListedRowsOnList(MainWindow &window) : w(window) { }

    void show_rows(const VerseResults &rows, ListedRows kind, bool take_focus,
                   int occurrences) override
    {
        // Set before show_list, which refreshes the status line. Rows of kind Other leave the
        // earlier total standing.
        if (kind != ListedRows::Other)
            w.m_total_occurrences = occurrences;
        w.show_list(rows, kind, take_focus);
    }
    void show_rows_again() override { w.show_listed_rows_again(); }
    void make_first_listed_row_current(bool select) override
    {
        w.select_first_listed_row(select);
        w.m_results_view->scrollToTop();
    }
    void scroll_to_verse(const VerseRef &verse, bool wait) override
    {
        // Without waiting, the scroll is tried at once; otherwise the list keeps the verse until
        // its row is there.
        if (!wait) {
            w._scroll_to_ayah(verse.surah, verse.ayah);
            return;
        }
        w.m_list->scroll_when_listed(verse);
    }
    void open_at_verse(const VerseRef &verse) override
    {
        w.m_list->open_at_top(verse.surah, verse.ayah);
    }
    void show_list() override { w.show_results_view(); }
    void prepare_rows(const VerseResults &rows) override
    {
        // The pinned rows are merged in first, so that the rows prepared are the ones the list
        // will show.
        if (w.m_delegate)
            w.m_delegate->prepare_rows(w.with_pinned_rows(rows));
    }
    void measure_rows_ahead(SearchWorker &worker,
                            const std::shared_ptr<const Translation> &translation,
                            std::function<bool()> wanted) override
    {
        QuranDelegate *m_delegate = w.m_delegate;
        if (!m_delegate)
            return;
        // Style and pinned verses are gathered here and copied into the measuring function, which
        // therefore reads nothing from the window while the worker uses it.
        QuranDelegate::RowStyle style
            = m_delegate->row_style(w.m_results_view->viewport()->width());
        // The rows will show the line of the translation they are found in.
        if (translation && style.translation != translation) {
            style.translation = translation;
            style.interface_family = QApplication::font().family();
        }
        QSet<VerseRef> pinned;
        for (const PinnedVerseRecord &verse : w.m_pinned_verses->records())
            pinned.insert({verse.surah, verse.ayah});
        worker.set_row_measure([style, pinned](const VerseResult &row) {
            // A row counts as pinned by its own flag or by its verse being in the copied set.
            const bool is_pinned = row.is_pinned || pinned.contains({row.surah, row.ayah});
            // Key and size come from the same row, pinned state and style; if they differed, a
            // size would be stored under a key that does not describe it.
            return std::pair{QuranDelegate::size_key(row, is_pinned, style),
                             QuranDelegate::measure(row, is_pinned, style)};
        });
        // With the window as context, the handler runs in the window's thread and the connection
        // ends with the window.
        QObject::connect(&worker, &SearchWorker::rows_measured, &w,
                         [this, wanted](const QVector<quint64> &keys, const QVector<QSize> &sizes) {
                             // Asked when the sizes arrive, not when measuring starts, so sizes no
                             // longer wanted are dropped.
                             if (wanted() && w.m_delegate)
                                 w.m_delegate->store_sizes(keys, sizes);
                         });
    }
    const VerseResults &listed_rows() const override { return w.m_model->results(); }
    int shown_row_count() const override { return w.m_model->rowCount(); }
    std::optional<int> top_row() const override { return w.m_list->top_row(); }

private:
    MainWindow &w;
};

void MainWindow::create_listing_controller()
{
    // Made first, because the controller is handed a reference to it.
    m_listed_rows = std::make_unique<ListedRowsOnList>(*this);
    m_listing
        = new ListingController(m_services, *m_session, *m_search_bar, *m_translation_commands,
                                m_highlight_words, *m_listed_rows, this);
    connect(m_listing, &ListingController::search_listed, m_statistics_commands,
            &SearchStatisticsCommands::search_listed);
    connect(m_listing, &ListingController::translation_search_listed, this,
            &MainWindow::follow_translation_beyond_rows);
}

quint64 MainWindow::search_generation() const
{
    return m_listing->generation();
}

void MainWindow::search()
{
    m_listing->search(!m_switching_method_by_key);
}

void MainWindow::handle_search_results(SearchMethod method, const VerseResults &results, int total)
{
    m_listing->list_search_results(
        Listing::search_listing(method, search_input()->text().trimmed()), results, total, true);
}

void MainWindow::update_results(const VerseResults &results, const QString &)
{
    m_listing->list_rows(results);
}

void MainWindow::handle_surah_selection(int index)
{
    // A negative index stands for the combo's current entry. Entries count from 0 and surahs from
    // 1, so index 0 lists surah 1.
    if (index < 0)
        index = surah_combo()->currentIndex();
    m_listing->list_surah(index + 1);
}

void MainWindow::load_surah_from_current_ayah(std::optional<int> surah,
                                              std::optional<int> selected_ayah)
{
    // Both numbers are needed: if either is missing, both are taken from the current row, and a
    // lone surah or verse is ignored. With no usable row, the reader gets a message and the
    // listing stays.
    if (!surah || !selected_ayah) {
        const auto reference = current_row_reference(true);
        if (!reference)
            return;
        surah = reference->first;
        selected_ayah = reference->second;
    }
    m_listing->list_surah_at({*surah, *selected_ayah});
}

void MainWindow::list_division(DivisionKind kind, int number)
{
    m_listing->list_division(kind, number);
}

void MainWindow::refresh_current_view()
{
    m_listing->list_again();
}
