#pragma once

#include "controllers/app_services.h"
#include "models/search_method.h"
#include "models/statistics/search_statistics.h"
#include "models/statistics/search_suggestions.h"
#include "models/verse_span.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QWidget;
class SearchEngine;
class StatisticsDialog;
class VerseSurface;
struct StatisticsContent;

// A search the window lists, with what it found: the query as typed, its method, its scope
// (a surah, a listed division, or the whole text) and the occurrences in each found verse.
struct ListedSearch
{
    QString query;
    SearchMethod method = SearchMethod::Text;
    QString translation; // the translation a Translation search searched, by its own name
    std::optional<int> surah;
    std::optional<VerseSpan> range;
    QString range_label; // "الجزء 30" while a division was searched
    QVector<FoundVerse> found; // in list order
};

// The statistics of the listed search: the strip above the list, the statistics window
// (Ctrl+Shift+I) and the suggestions when nothing matches all read the search kept here.
class SearchStatisticsCommands final : public QObject
{
    Q_OBJECT

public:
    // The surface and the services must outlive the commands.
    SearchStatisticsCommands(VerseSurface &surface, const AppServices &services,
                             QObject *parent = nullptr);
    ~SearchStatisticsCommands() override;

    // A search's rows are listed.
    void search_listed(const ListedSearch &search);
    // Anything else is listed (a surah, a division, nothing): there is no search to explain.
    void other_list_shown();

    // The listed search, none while the list shows anything else.
    const std::optional<ListedSearch> &listed() const { return m_listed; }

    // Ctrl+Shift+I: the statistics window of the listed search; without one, a word on the
    // status line and no window.
    void open_window();
    // The window while it is open (tests drive it).
    StatisticsDialog *window() const;

    // The queries to try instead of the listed search, when it is a Text search that found
    // nothing; empty otherwise.
    const QVector<SearchSuggestion> &suggestions() const { return m_suggestions; }
    // The status line's entry that offers them (hidden while there are none).
    QLabel *status_suggestions();
    // Searches a suggestion in the listed search's scope.
    void try_suggestion(const QString &query);

signals:
    // The listed search changed, or there is none any more.
    void listed_changed();

private:
    void update_suggestions();
    void show_status_suggestions();
    // What the window shows of the listed search.
    StatisticsContent content();

    VerseSurface &m_surface;
    const AppServices &m_services;
    std::optional<ListedSearch> m_listed;
    QVector<SearchSuggestion> m_suggestions;
    // Made on the first search that found nothing; each index on its first use.
    std::unique_ptr<WordIndexes> m_word_indexes;
    QPointer<QLabel> m_status_suggestions;
    QVector<int> m_word_counts; // of each surah, counted once
    QPointer<StatisticsDialog> m_dialog;
    // The window shows the search one of its suggestions started, once it is listed.
    bool m_refresh_window = false;
    bool m_follows_theme = false;
};
