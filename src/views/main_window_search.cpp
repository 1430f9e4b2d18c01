// The search flow: checking a request, the worker, and showing a list with the pinned rows.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "controllers/search_worker.h"
#include "models/database/pinned_verses.h"
#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "models/statistics/statistics_table.h"
#include "models/translations/translation.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/division_marks.h"
#include "views/reading/listing_controller.h"
#include "views/reading/verse_list_view.h"
#include "views/search_statistics_commands.h"
#include "views/translation_commands.h"
#include "views/widgets/search_input.h"
#include "views/widgets/status_label.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTimer>

#include <cstdio>

// Requests enter here from the toolbar, the statistics or a chosen scope, and go to the listing
// controller, which brings rows back through show_list. That function puts them in the list and
// updates the counts and status line. Changing the text version redraws what is on screen without
// searching again.
SearchMethod MainWindow::get_current_search_method() const
{
    return search_method_combo()->currentData().value<SearchMethod>();
}

VerseResults MainWindow::with_pinned_rows(const VerseResults &results) const
{
    return m_list->with_pinned_rows(results);
}

void MainWindow::show_list(const VerseResults &results, ListedRows listed, bool take_focus)
{
    m_statistics_commands->other_list_shown(); // a search's rows are marked as such after this
    m_list->show_rows(results);

    // The pinned rows on top are not results of the request.
    m_results_count_int = results.size();
    // A surah listing has no search hits to count. Other kinds keep the total that was stored
    // before this call.
    if (listed == ListedRows::Surah)
        m_total_occurrences = 0;
    updatePermanentStatus();
    // An empty list does not take the focus, so it stays where the reader was.
    if (!results.isEmpty() && take_focus)
        m_results_view->setFocus();
}

void MainWindow::handle_version_change()
{
    if (m_delegate)
        m_delegate->update_version(get_current_version());
    m_results_view->viewport()->update();
    // The detail view is drawn again only while it is visible and holds a verse.
    if (m_detail_view->isVisible() && m_current_detail_result)
        m_detail_view->render_context(*m_current_detail_result, *m_search_engine,
                                      get_current_version(), m_theme_action->isChecked());
}

void MainWindow::toggle_version()
{
    QComboBox *combo = version_combo();
    // Index 0 goes to 1, and any other index goes back to 0.
    combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
    handle_version_change();
}

void MainWindow::clear_search()
{
    search_input()->clear();
    m_statistics_commands->other_list_shown();
    m_model->updateResults({});
    m_results_count_int = 0;
    m_total_occurrences = 0;
    m_result_count->clear();
    surah_combo()->setCurrentIndex(0);
    m_listing->clear();
}

void MainWindow::show_search_statistics()
{
    m_statistics_commands->open_window();
}

void MainWindow::search_in_scope(const QString &query, std::optional<int> surah,
                                 const std::optional<VerseSpan> &range,
                                 const QString &range_label)
{
    // This also selects the text method, so the toolbar agrees with the plan built below.
    put_in_search_field(query);
    SearchPlan plan;
    plan.query = query.trimmed();
    plan.method = SearchMethod::Text;
    // The scope comes from the arguments, not from the surah combo; with neither set, the plan
    // carries no limit.
    plan.surah_to_search = surah;
    plan.range_to_search = range;
    // A blank query leaves the field filled in but starts no search.
    if (plan.query.isEmpty())
        return;
    m_listing->run_search_plan(plan, range_label, !m_switching_method_by_key);
}

void MainWindow::list_surah_results(SearchMethod method, const QString &query, int surah)
{
    // Valid surahs run from 1 to the number of combo entries; anything else changes nothing.
    if (surah < 1 || surah > surah_combo()->count())
        return;
    // The toolbar says what is listed: the surah chosen and "?" to search in it, so Enter
    // searches it again.
    const QSignalBlocker blocker(surah_combo());
    // Surah 36 is entry 35. The blocker holds back the combo's change signal, which would
    // otherwise list the whole surah before the search.
    surah_combo()->setCurrentIndex(surah - 1);
    run_search(method, statistics_table::query_in_chosen_surah(query));
}
