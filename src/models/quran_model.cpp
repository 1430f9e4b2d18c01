/*
 * Holds the full result list but reports only a growing prefix of it to the view. updateResults()
 * shows the first batch, then load_remaining_results() re-arms a single-shot timer until nothing
 * is hidden. With 400 rows the view sees 50, 200, 350 and 400, and one further pass emits
 * loading_complete; a list of 50 or fewer starts no timer and emits no loading signal.
 */
#include "models/quran_model.h"

#include <QTimer>

QuranListModel::QuranListModel(QObject *parent) : QAbstractListModel(parent)
{
    qRegisterMetaType<VerseResult>("VerseResult");
}

int QuranListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : _displayed_results;
}

QVariant QuranListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _displayed_results || index.row() < 0)
        return {};
    const VerseResult &row = m_results.at(index.row());
    if (role == Qt::DisplayRole)
        return row.text_uthmani;
    if (role == Qt::UserRole)
        return QVariant::fromValue(row);
    return {};
}

void QuranListModel::updateResults(const VerseResults &results)
{
    beginResetModel();
    m_results = results;
    _displayed_results = qMin(kFirstBatch, int(m_results.size()));
    endResetModel();
    if (m_results.size() > kFirstBatch) {
        emit loading_started(m_results.size());
        QTimer::singleShot(kBatchIntervalMs, this, &QuranListModel::load_remaining_results);
    }
}

void QuranListModel::set_row(int row, const VerseResult &result)
{
    if (row < 0 || row >= m_results.size())
        return;
    m_results[row] = result;
    // The view does not know hidden rows yet; they show their new content when revealed.
    if (row < _displayed_results)
        emit dataChanged(index(row), index(row));
}

void QuranListModel::load_remaining_results()
{
    const int total = m_results.size();
    const int remaining = total - _displayed_results;
    if (remaining > 0) {
        const int batch = qMin(kBatch, remaining);
        // Qt needs the inclusive row range announced before the count grows.
        beginInsertRows(QModelIndex(), _displayed_results, _displayed_results + batch - 1);
        _displayed_results += batch;
        endInsertRows();
        emit loading_progress(_displayed_results, total, total - _displayed_results);
        QTimer::singleShot(kBatchIntervalMs, this, &QuranListModel::load_remaining_results);
    } else {
        emit loading_complete(total);
    }
}
