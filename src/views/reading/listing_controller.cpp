#include "views/reading/listing_controller.h"

#include "controllers/search_request.h"
#include "controllers/search_worker.h"
#include "models/database/db_manager.h"
#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/listing/reading_place.h"
#include "models/note_marker.h"
#include "models/search_engine.h"
#include "models/statistics/statistics_table.h"
#include "models/translations/translation.h"
#include "utils/settings.h"
#include "views/division_marks.h"
#include "views/reading/reading_session.h"
#include "views/search_statistics_commands.h"
#include "views/translation_commands.h"
#include "views/widgets/search_bar.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QDebug>
#include <QSignalBlocker>

#include <exception>

namespace {

const QString kSurahIndexKey = QStringLiteral("surahIndex");
const QString kTopAyahKey = QStringLiteral("topAyah");
const QString kReadingDivisionKey = QStringLiteral("readingDivision");

} // namespace

ListingController::ListingController(const AppServices &services, ReadingSession &session,
                                     SearchBar &bar, TranslationCommands &translations,
                                     const QStringList &highlight_words, ListingRows &rows,
                                     QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_session(session)
    , m_bar(bar)
    , m_translations(translations)
    , m_highlight_words(highlight_words)
    , m_rows(rows)
{
}

ListingController::~ListingController()
{
    wait_for_searches();
}

void ListingController::show_message(const QString &text, int timeout, MessageKind kind)
{
    if (m_services.status_line)
        m_services.status_line->show_message(text, timeout, kind);
}

// ---------------------------------------------------------------------------------------------
// Searching

void ListingController::put_query(SearchMethod method, const QString &query)
{
    m_bar.select_method_quietly(method);
    m_bar.search_input()->setText(query);
}

void ListingController::search_in_scope(const QString &query, std::optional<int> surah,
                                        const std::optional<VerseSpan> &range,
                                        const QString &range_label, bool take_focus)
{
    // A word is searched as text: under the surah or verse-range method Enter would take it
    // for a surah name.
    put_query(SearchMethod::Text, query);
    SearchPlan plan;
    plan.query = query.trimmed();
    plan.method = SearchMethod::Text;
    plan.surah_to_search = surah;
    plan.range_to_search = range;
    if (plan.query.isEmpty())
        return;
    run_search_plan(plan, range_label, take_focus);
}

void ListingController::list_surah_results(SearchMethod method, const QString &query, int surah,
                                           bool take_focus)
{
    QComboBox *combo = m_bar.surah_combo();
    if (surah < 1 || surah > combo->count())
        return;
    // The picker says what is listed: the surah chosen and "?" to search in it, so Enter
    // searches it again.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(surah - 1);
    put_query(method, statistics_table::query_in_chosen_surah(query));
    search(take_focus);
}

void ListingController::search(bool take_focus)
{
    const std::optional<Listing> &listed = m_session.listing();
    const std::optional<int> current_surah = listed_surah(listed);
    const std::optional<std::pair<DivisionKind, int>> division = ::listed_division(listed);
    std::optional<VerseSpan> current_range;
    if (division) {
        if (const Divisions *divisions = shown_divisions())
            current_range = divisions->range(division->first, division->second);
    }
    const SearchPlan plan
        = plan_search(m_bar.search_input()->text(),
                      m_bar.search_method_combo()->currentData().value<SearchMethod>(),
                      current_surah, m_bar.surah_combo()->currentIndex() + 1, current_range);
    if (!plan.ok()) {
        show_message(tr(SearchPlan::message(plan.refusal)), 3000, MessageKind::Error);
        return;
    }
    QString range_label;
    if (plan.range_to_search && division)
        range_label = division_texts::title(division->first, division->second);
    run_search_plan(plan, range_label, take_focus);
}

void ListingController::run_search_plan(const SearchPlan &plan, const QString &range_label,
                                        bool take_focus)
{
    std::shared_ptr<const Translation> translation;
    if (plan.method == SearchMethod::Translation) {
        translation = m_translations.for_search();
        if (!translation)
            return; // the reason is on the status line
    }

    m_bar.search_input()->update_history(plan.query);
    // Until the rows (or the error) arrive, however long the search takes.
    show_message(tr("Searching..."), 0, MessageKind::Success);

    supersede_searches();
    const quint64 generation = m_generation;
    auto *worker = new SearchWorker(*m_services.engine, plan.method, plan.query, {},
                                    plan.surah_to_search, this);
    worker->set_translation(translation);
    worker->set_range(plan.range_to_search);
    m_rows.measure_rows_ahead(*worker, translation,
                              [this, generation] { return generation == m_generation; });
    // Only the latest request may fill the list: a slower, older search that finishes last
    // must not replace what the user asked for since, a search or a listing.
    ListedSearch searched;
    searched.query = plan.query;
    searched.method = plan.method;
    if (translation)
        searched.translation = translation->info().name;
    searched.surah = plan.surah_to_search;
    searched.range = plan.range_to_search;
    searched.range_label = range_label;
    connect(worker, &SearchWorker::results_ready, this,
            [this, generation, searched, take_focus](SearchMethod, const VerseResults &rows,
                                                     int total, const QVector<int> &occurrences) {
                if (generation != m_generation)
                    return;
                // What was searched, whatever the field shows now.
                list_search_results(Listing::search_listing(searched.method, searched.query), rows,
                                    total, take_focus);
                // What the strip and the statistics explain: the search with its counts.
                ListedSearch listed = searched;
                listed.found.reserve(rows.size());
                for (int i = 0; i < rows.size(); ++i)
                    listed.found.append({rows.at(i).surah, rows.at(i).ayah,
                                         i < occurrences.size() ? occurrences.at(i) : 0});
                emit search_listed(listed);
            });
    connect(worker, &SearchWorker::error_occurred, this, [this, generation](const QString &error) {
        if (generation == m_generation)
            show_message(tr("Search error: ") + error, 3000, MessageKind::Error);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers.removeAll(nullptr);
    m_workers.append(worker);
    worker->start();
}

void ListingController::search_listed_again()
{
    const std::optional<Listing> listed = m_session.listing();
    if (!listed || !listed->is_search())
        return;
    m_bar.select_method_quietly(*listed->method());
    m_bar.search_input()->setText(listed->query());
    search(true);
}

void ListingController::list_search_results(const Listing &searched, const VerseResults &rows,
                                            int total, bool take_focus)
{
    const SearchMethod method = *searched.method();
    m_session.set_listing(searched, ReadingSession::Origin::Program);
    if (m_services.status_line)
        m_services.status_line->end_message();
    // The count and the occurrences show at once, in place of "Searching...".
    m_rows.show_rows(rows, ListedRows::Search, take_focus, searches_words(method) ? total : 0);
    // The detail view and the course preview show the line of the translation just searched.
    if (method == SearchMethod::Translation)
        emit translation_search_listed();
    // The first result is current; the pinned rows above it stay in view.
    if (!rows.isEmpty())
        m_rows.make_first_listed_row_current(true);
}

void ListingController::list_rows(const VerseResults &rows)
{
    supersede_searches();
    if (m_services.status_line)
        m_services.status_line->end_message();
    m_rows.show_rows(rows, ListedRows::Other, true, 0);
}

void ListingController::supersede_searches()
{
    ++m_generation;
    for (const QPointer<SearchWorker> &older : qAsConst(m_workers)) {
        if (older)
            older->requestInterruption();
    }
}

void ListingController::wait_for_searches()
{
    // A worker reads the corpus the window owns; it must be done before the corpus goes.
    // Measuring rows for a list that is closing is not worth waiting for.
    for (const QPointer<SearchWorker> &worker : qAsConst(m_workers)) {
        if (worker)
            worker->requestInterruption();
    }
    for (const QPointer<SearchWorker> &worker : qAsConst(m_workers)) {
        if (worker)
            worker->wait();
    }
    m_workers.clear();
}

// ---------------------------------------------------------------------------------------------
// Listing the text

VerseResults ListingController::surah_rows_with_notes(int surah) const
{
    VerseResults rows = m_services.engine->search_by_surah(surah, m_highlight_words);
    const QSet<int> noted = m_services.store->ayahs_with_notes(surah);
    for (VerseResult &row : rows) {
        if (row.surah == surah && noted.contains(row.ayah))
            row = note_marker::apply(row, true);
    }
    return rows;
}

void ListingController::list_surah(int surah)
{
    supersede_searches();
    m_session.set_listing(Listing::surah_listing(surah), ReadingSession::Origin::Program);
    try {
        const VerseResults rows = surah_rows_with_notes(surah);
        if (m_services.status_line)
            m_services.status_line->end_message();
        m_rows.show_rows(rows, ListedRows::Surah, true, 0);
        // Current as the focus would make the first row, but on the text, not a pinned row.
        m_rows.make_first_listed_row_current(false);
        remember_reading_place();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error during surah selection:" << e.what();
        show_message(tr("Error loading surah"), 3000, MessageKind::Error);
    }
    m_rows.show_list();
}

void ListingController::list_surah_at(const VerseRef &verse)
{
    supersede_searches();
    try {
        const VerseResults rows = surah_rows_with_notes(verse.surah);
        m_session.set_listing(Listing::surah_listing(verse.surah), ReadingSession::Origin::Program);
        if (m_services.status_line)
            m_services.status_line->end_message();
        m_rows.show_rows(rows, ListedRows::Surah, true, 0);
        m_rows.scroll_to_verse(verse, true);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error loading surah:" << e.what();
        show_message(tr("Error loading surah"), 3000, MessageKind::Error);
        return;
    }
    m_rows.show_list();
}

void ListingController::list_division(DivisionKind kind, int number)
{
    try {
        const Divisions *divisions = shown_divisions();
        const std::optional<VerseSpan> span
            = divisions ? divisions->range(kind, number) : std::nullopt;
        if (!span) {
            show_message(tr("No such division"), 3000, MessageKind::Error);
            return;
        }
        supersede_searches();
        const VerseResults rows = m_services.engine->search_by_range(*span, m_highlight_words);
        m_session.set_listing(Listing::division_listing(kind, number, span->first.surah),
                              ReadingSession::Origin::Program);
        if (m_services.status_line)
            m_services.status_line->end_message();
        m_rows.show_rows(rows, ListedRows::Division, true, 0);
        m_rows.show_list();
        // Its first verse is the current row (the pinned rows, if any, stay above it).
        m_rows.scroll_to_verse(span->first, false);
        remember_reading_place();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error listing a division:" << e.what();
        show_message(tr("Error loading surah"), 3000, MessageKind::Error);
    }
}

void ListingController::clear()
{
    supersede_searches();
    m_session.set_listing(std::nullopt, ReadingSession::Origin::Program);
}

void ListingController::list_again()
{
    const std::optional<Listing> shown = m_session.listing();
    if (!shown)
        return;
    if (shown->is_search()) {
        // The search shown is the one recorded, whatever was chosen or typed since.
        m_bar.select_method_quietly(*shown->method());
        m_bar.search_input()->setText(shown->query());
    }
    m_rows.show_rows_again();
}

// ---------------------------------------------------------------------------------------------
// The reading place

void ListingController::restore_reading_place(const AppSettings &settings)
{
    QComboBox *picker = m_bar.surah_combo();
    const int surah = settings.get_int(kSurahIndexKey, 0);
    if (surah < 0 || surah >= picker->count())
        return;
    picker->setCurrentIndex(surah);
    m_reading_place = {surah + 1, qMax(1, settings.get_int(kTopAyahKey, 1))};
    // A division the table does not have (a settings file edited by hand) leaves the surah.
    const auto division = reading_place::division_of(settings.get(kReadingDivisionKey).toString());
    const Divisions *divisions = shown_divisions();
    if (division && divisions && divisions->range(division->first, division->second))
        m_reading_division = division;
}

void ListingController::prepare_first_listing()
{
    // The first listing waits 100 ms for its timer; its rows are laid out meanwhile, so the
    // list shows them at once when it comes.
    if (m_session.listing() || m_reading_division)
        return;
    try {
        m_rows.prepare_rows(surah_rows_with_notes(m_bar.surah_combo()->currentIndex() + 1));
    } catch (const std::exception &) {
        // The listing reports what failed.
    }
}

void ListingController::open_reading_place()
{
    // Listing the surah makes its first verse the place; the one kept is taken first.
    const auto [surah, ayah] = m_reading_place;
    if (m_reading_division)
        list_division(m_reading_division->first, m_reading_division->second);
    else
        list_surah(m_bar.surah_combo()->currentIndex() + 1);
    const std::optional<Listing> listed = m_session.listing();
    if (!listed || (!listed->is_division() && listed->surah() != surah))
        return;
    m_rows.open_at_verse({surah, ayah});
}

void ListingController::remember_reading_place()
{
    // A surah is listed by the picker, by Ctrl+J and the like, or by a search of the Surah
    // method ("18", "الكهف"), which lists one whole surah.
    // A division is a reading place too, across the surahs it spans.
    const std::optional<Listing> &listed = m_session.listing();
    const bool surah_listed
        = listed && (listed->is_surah() || listed->method() == SearchMethod::Surah);
    const std::optional<std::pair<DivisionKind, int>> division = ::listed_division(listed);
    const int shown = m_rows.shown_row_count();
    if ((!surah_listed && !division) || shown == 0)
        return;
    // The first verse of the listing at the top of the list; pinned rows above it do not count.
    const std::optional<int> top = m_rows.top_row();
    const VerseResults &rows = m_rows.listed_rows();
    std::optional<int> surah;
    for (int row = 0; row < shown && row < rows.size(); ++row) {
        const VerseResult &record = rows.at(row);
        if (record.is_pinned)
            continue;
        surah = surah.value_or(record.surah);
        if ((division || record.surah == *surah) && (!top || row >= *top)) {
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

QVector<QPair<QString, QVariant>> ListingController::reading_place_values()
{
    // The place is the surah last listed (however it was listed) and the verse at the top of
    // its list, not the surah picker's entry: a surah reached by Ctrl+J or a search leaves the
    // picker where it was.
    remember_reading_place();
    return {{kSurahIndexKey, m_reading_place.first - 1},
            {kTopAyahKey, m_reading_place.second},
            {kReadingDivisionKey, reading_place::division_text(m_reading_division)}};
}
