#pragma once

#include "models/statistics/search_statistics.h"
#include "models/verse_span.h"

#include <QObject>
#include <QString>

#include <optional>

// A search the window lists, with what it found: the query as typed, its method, its scope
// (a surah, a listed division, or the whole text) and the occurrences in each found verse.
struct ListedSearch
{
    QString query;
    QString method;
    std::optional<int> surah;
    std::optional<VerseSpan> range;
    QString range_label; // "الجزء 30" while a division was searched
    QVector<FoundVerse> found; // in list order
};

// The statistics of the listed search: the strip above the list, the statistics window and the
// suggestions when nothing matches all read the search kept here.
class SearchStatisticsCommands final : public QObject
{
    Q_OBJECT

public:
    explicit SearchStatisticsCommands(QObject *parent = nullptr) : QObject(parent) { }

    // A search's rows are listed.
    void search_listed(const ListedSearch &search);
    // Anything else is listed (a surah, a division, nothing): there is no search to explain.
    void other_list_shown();

    // The listed search, none while the list shows anything else.
    const std::optional<ListedSearch> &listed() const { return m_listed; }

signals:
    // The listed search changed, or there is none any more.
    void listed_changed();

private:
    std::optional<ListedSearch> m_listed;
};
