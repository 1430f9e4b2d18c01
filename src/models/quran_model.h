#pragma once

#include "models/verse_result.h"

#include <QAbstractListModel>

// The rows of the results list. A long list is revealed in steps — the first 50 rows at once,
// then 150 more every 50 ms — so that measuring and painting thousands of rich-text rows never
// blocks the window.
class QuranListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int kFirstBatch = 50;
    static constexpr int kBatch = 150;
    static constexpr int kBatchIntervalMs = 50;

    explicit QuranListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces the whole list; the view starts again with the first rows.
    void updateResults(const VerseResults &results);
    // Reveals one more batch and schedules the next one while rows are hidden.
    void load_remaining_results();

    const VerseResults &results() const { return m_results; }
    int displayed_count() const { return _displayed_results; }
    bool has_hidden_rows() const { return _displayed_results < m_results.size(); }
    const VerseResult &row_at(int row) const { return m_results.at(row); }
    // Replaces one row of the list (shown or not yet revealed) in place.
    void set_row(int row, const VerseResult &result);

signals:
    void loading_started(int total);
    void loading_progress(int loaded, int total, int remaining);
    void loading_complete(int total);

private:
    VerseResults m_results;
    int _displayed_results = 0;
};
