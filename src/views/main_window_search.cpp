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

SearchMethod MainWindow::get_current_search_method() const
{
    return search_method_combo()->currentData().value<SearchMethod>();
}

VerseResults MainWindow::with_pinned_rows(const VerseResults &results) const
{
    VerseResults rows;
    const PinnedVerseRecords pinned = m_pinned_verses->ordered();
    rows.reserve(pinned.size() + results.size());
    for (const PinnedVerseRecord &verse : pinned) {
        const std::optional<QString> uthmani
            = search_engine->get_verse(verse.surah, verse.ayah, QStringLiteral("uthmani"));
        const std::optional<QString> simplified
            = search_engine->get_verse(verse.surah, verse.ayah, QStringLiteral("simplified"));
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
        row.chapter = search_engine->get_chapter_name(verse.surah);
        row.is_pinned = true;
        rows.append(row);
    }
    rows += results;
    return rows;
}

void MainWindow::show_list(const VerseResults &results, ListedRows listed, bool take_focus)
{
    statistics_commands->other_list_shown(); // a search's rows are marked as such after this
    model->updateResults(with_pinned_rows(results));

    // The pinned rows on top are not results of the request.
    results_count_int = results.size();
    if (listed == ListedRows::Surah)
        total_occurrences = 0;
    updatePermanentStatus();
    if (!results.isEmpty() && take_focus)
        results_view->setFocus();
    QTimer::singleShot(500, this, &MainWindow::handle_pending_scroll);
}

void MainWindow::handle_version_change()
{
    if (delegate)
        delegate->update_version(get_current_version());
    results_view->viewport()->update();
    if (detail_view->isVisible() && current_detail_result)
        detail_view->render_context(*current_detail_result, *search_engine, get_current_version(),
                                    theme_action->isChecked());
}

void MainWindow::toggle_version()
{
    QComboBox *combo = version_combo();
    combo->setCurrentIndex(combo->currentIndex() == 0 ? 1 : 0);
    handle_version_change();
}

void MainWindow::clear_search()
{
    search_input()->clear();
    statistics_commands->other_list_shown();
    model->updateResults({});
    results_count_int = 0;
    total_occurrences = 0;
    result_count->clear();
    surah_combo()->setCurrentIndex(0);
    m_listing->clear();
}

void MainWindow::show_search_statistics()
{
    statistics_commands->open_window();
}

void MainWindow::search_in_scope(const QString &query, std::optional<int> surah,
                                 const std::optional<VerseSpan> &range,
                                 const QString &range_label)
{
    put_in_search_field(query);
    SearchPlan plan;
    plan.query = query.trimmed();
    plan.method = SearchMethod::Text;
    plan.surah_to_search = surah;
    plan.range_to_search = range;
    if (plan.query.isEmpty())
        return;
    m_listing->run_search_plan(plan, range_label, !m_switching_method_by_key);
}

void MainWindow::list_surah_results(SearchMethod method, const QString &query, int surah)
{
    if (surah < 1 || surah > surah_combo()->count())
        return;
    // The toolbar says what is listed: the surah chosen and "?" to search in it, so Enter
    // searches it again.
    const QSignalBlocker blocker(surah_combo());
    surah_combo()->setCurrentIndex(surah - 1);
    run_search(method, statistics_table::query_in_chosen_surah(query));
}
