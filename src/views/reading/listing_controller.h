#pragma once

#include "controllers/app_services.h"
#include "models/divisions/division_kind.h"
#include "models/listing/listing.h"
#include "models/search_method.h"
#include "models/verse_result.h"
#include "models/verse_span.h"
#include "views/reading/listing_rows.h"

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

class AppSettings;
class ReadingSession;
class SearchBar;
class SearchWorker;
class TranslationCommands;
struct ListedSearch;
struct SearchPlan;

// Lists what the reader asks for: a search (run on a worker), a surah, a division, the same
// listing again. Each listing is recorded in the reading session as it was asked for (a search
// as the query searched, not the field's text when its rows arrive), and its rows go to the
// list through `ListingRows`. It keeps the reading place too: the surah or division listed and
// the verse at the top of its list, saved for the next start.
class ListingController final : public QObject
{
    Q_OBJECT

public:
    ListingController(const AppServices &services, ReadingSession &session, SearchBar &bar,
                      TranslationCommands &translations, const QStringList &highlight_words,
                      ListingRows &rows, QObject *parent = nullptr);
    ~ListingController() override;

    // The field's query in the chosen method, within the listed surah or division where the
    // query asks for it; refused with a message. `take_focus` hands the focus to the rows.
    void search(bool take_focus);
    // A checked search; `range_label` names the division a range search covers.
    void run_search_plan(const SearchPlan &plan, const QString &range_label, bool take_focus);
    // The listed search again, as it was searched (the translation it runs in may be new).
    void search_listed_again();
    // Rows found elsewhere, listed as a search of `searched`.
    void list_search_results(const Listing &searched, const VerseResults &rows, int total,
                             bool take_focus);
    // Rows handed in that are no listing of the text; the count of occurrences stays.
    void list_rows(const VerseResults &rows);
    // Puts `query` in the field and `method` in the picker, without searching.
    void put_query(SearchMethod method, const QString &query);
    // `query` in the Text method over the scope given (the whole text without one), the query
    // in the search field.
    void search_in_scope(const QString &query, std::optional<int> surah,
                         const std::optional<VerseSpan> &range, const QString &range_label,
                         bool take_focus);
    // The results of `query` (searched by `method`) in one surah: the surah chosen in the
    // picker and the query searched there ("?").
    void list_surah_results(SearchMethod method, const QString &query, int surah, bool take_focus);

    // A surah from its first verse, or opened at `verse`.
    void list_surah(int surah);
    void list_surah_at(const VerseRef &verse);
    void list_division(DivisionKind kind, int number);
    // Nothing listed, the field and the picker back to their start.
    void clear();
    // The listing shown again, with the pinned rows of now; a search's method and query go back
    // to the search bar.
    void list_again();

    // The listing a search is awaited for; a search's rows that arrive after a later listing
    // was asked for are dropped.
    quint64 generation() const { return m_generation; }
    // Stops the searches running and waits for them (their engine is about to go).
    void wait_for_searches();

    // ---- the reading place
    // Read at start; the picker moves to the surah kept.
    void restore_reading_place(const AppSettings &settings);
    // The first listing: the place kept, listed and opened where reading stopped.
    void open_reading_place();
    // Taken from the list as it stands: a surah or division listed and the verse at its top.
    void remember_reading_place();
    // The settings that keep it, for the window's one write.
    QVector<QPair<QString, QVariant>> reading_place_values();
    // The first listing's rows laid out before its timer lists them.
    void prepare_first_listing();

signals:
    // A search's rows are listed: what the strip and the statistics explain.
    void search_listed(const ListedSearch &search);
    // A search in a translation listed its rows: what shows that translation follows it.
    void translation_search_listed();

private:
    VerseResults surah_rows_with_notes(int surah) const;
    // A listing asked for: the searches still running are no longer wanted.
    void supersede_searches();
    void show_message(const QString &text, int timeout, MessageKind kind);

    AppServices m_services;
    ReadingSession &m_session;
    SearchBar &m_bar;
    TranslationCommands &m_translations;
    const QStringList &m_highlight_words;
    ListingRows &m_rows;
    quint64 m_generation = 0;
    QVector<QPointer<SearchWorker>> m_workers;
    std::pair<int, int> m_reading_place{1, 1};
    // The division the reading place lies in when one was listed rather than a surah.
    std::optional<std::pair<DivisionKind, int>> m_reading_division;
};
