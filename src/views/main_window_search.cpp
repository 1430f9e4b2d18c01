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

void MainWindow::search()
{
    const std::optional<int> current_surah = listed_surah(listing());
    std::optional<VerseSpan> current_range;
    if (const auto division = listed_division()) {
        if (const Divisions *divisions = shown_divisions())
            current_range = divisions->range(division->first, division->second);
    }
    const SearchPlan plan
        = plan_search(search_input()->text(), get_current_search_method(), current_surah,
                      surah_combo()->currentIndex() + 1, current_range);
    if (!plan.ok()) {
        showMessage(tr(SearchPlan::message(plan.refusal)), 3000, MessageKind::Error);
        return;
    }

    QString range_label;
    if (plan.range_to_search) {
        if (const auto division = listed_division())
            range_label = division_texts::title(division->first, division->second);
    }
    run_search_plan(plan, range_label);
}

void MainWindow::run_search_plan(const SearchPlan &plan, const QString &range_label)
{
    std::shared_ptr<const Translation> translation;
    if (plan.method == SearchMethod::Translation) {
        translation = translation_commands->for_search();
        if (!translation)
            return; // the reason is on the status line
    }

    m_results_take_focus = !m_switching_method_by_key;
    search_input()->update_history(plan.query);
    // Until the rows (or the error) arrive, however long the search takes.
    showMessage(tr("Searching..."), 0);

    for (const QPointer<SearchWorker> &older : qAsConst(m_workers)) {
        if (older)
            older->requestInterruption();
    }
    const quint64 generation = ++m_search_generation;
    auto *worker = new SearchWorker(*search_engine, plan.method, plan.query, {},
                                    plan.surah_to_search, this);
    worker->set_translation(translation);
    worker->set_range(plan.range_to_search);
    if (delegate) {
        QuranDelegate::RowStyle style = delegate->row_style(results_view->viewport()->width());
        // The rows will show the line of the translation they are found in.
        if (translation && style.translation != translation) {
            style.translation = translation;
            style.interface_family = QApplication::font().family();
        }
        QSet<VerseRef> pinned;
        for (const PinnedVerseRecord &verse : m_pinned_verses->records())
            pinned.insert({verse.surah, verse.ayah});
        worker->set_row_measure([style, pinned](const VerseResult &row) {
            const bool is_pinned = row.is_pinned || pinned.contains({row.surah, row.ayah});
            return std::pair{QuranDelegate::size_key(row, is_pinned, style),
                             QuranDelegate::measure(row, is_pinned, style)};
        });
        connect(worker, &SearchWorker::rows_measured, this,
                [this, generation](const QVector<quint64> &keys, const QVector<QSize> &sizes) {
                    if (generation == m_search_generation && delegate)
                        delegate->store_sizes(keys, sizes);
                });
    }
    // Only the latest request may fill the list: a slower, older search that finishes last
    // must not replace what the user asked for since.
    ListedSearch searched;
    searched.query = plan.query;
    searched.method = plan.method;
    if (translation)
        searched.translation = translation->info().name;
    searched.surah = plan.surah_to_search;
    searched.range = plan.range_to_search;
    searched.range_label = range_label;
    connect(worker, &SearchWorker::results_ready, this,
            [this, generation, searched](SearchMethod, const VerseResults &rows, int total,
                                         const QVector<int> &occurrences) {
                if (generation != m_search_generation)
                    return;
                // What was searched, whatever the field shows now.
                list_search_results(Listing::search_listing(searched.method, searched.query), rows,
                                    total);
                // What the strip and the statistics explain: the search with its counts.
                ListedSearch listed = searched;
                listed.found.reserve(rows.size());
                for (int i = 0; i < rows.size(); ++i)
                    listed.found.append({rows.at(i).surah, rows.at(i).ayah,
                                         i < occurrences.size() ? occurrences.at(i) : 0});
                statistics_commands->search_listed(listed);
            });
    connect(worker, &SearchWorker::error_occurred, this, [this, generation](const QString &error) {
        if (generation == m_search_generation)
            showMessage(tr("Search error: ") + error, 3000, MessageKind::Error);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers.removeAll(nullptr);
    m_workers.append(worker);
    worker->start();
}

void MainWindow::handle_search_results(SearchMethod method, const VerseResults &results, int total)
{
    list_search_results(Listing::search_listing(method, search_input()->text().trimmed()), results,
                        total);
}

void MainWindow::list_search_results(const Listing &searched, const VerseResults &results,
                                     int total)
{
    const SearchMethod method = *searched.method();
    m_session->set_listing(searched, ReadingSession::Origin::Program);
    // The count and the occurrences show at once, in place of "Searching...".
    total_occurrences = searches_words(method) ? total : 0;
    end_message();
    show_list(results, ListedRows::Other, m_results_take_focus);
    // The detail view and the course preview show the line of the translation just searched.
    if (method == SearchMethod::Translation)
        follow_translation_beyond_rows();
    if (!results.isEmpty() && model->rowCount() > 0) {
        // The first result is current; the pinned rows above it stay in view.
        select_first_listed_row(true);
        results_view->scrollTo(model->index(0), QAbstractItemView::PositionAtTop);
        if (m_results_take_focus)
            results_view->setFocus();
    }
}

void MainWindow::update_results(const VerseResults &results, const QString &)
{
    end_message();
    show_list(results, ListedRows::Other, true);
}

void MainWindow::list_surah_rows(const VerseResults &rows)
{
    end_message();
    show_list(rows, ListedRows::Surah, true);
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
    m_session->set_listing(std::nullopt, ReadingSession::Origin::Program);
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
    m_results_take_focus = true;
    run_search_plan(plan, range_label);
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
