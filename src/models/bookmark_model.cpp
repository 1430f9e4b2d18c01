/*
 * Feeds a list view from a fully held list of bookmarks while admitting to only the first
 * _loaded_count rows. Loading resets the model with a first chunk and starts load_timer, whose
 * timeouts raise that count until it reaches the list's size. rowCount and data keep to the
 * exposed rows, whereas remove_row and bookmark_at take positions in the whole list.
 */
#include "models/bookmark_model.h"

#include <QTimer>

BookmarkModel::BookmarkModel(QObject *parent) : QAbstractListModel(parent)
{
    load_timer = new QTimer(this);
    // A zero interval fires once the waiting events are handled, so painting and input get their
    // turn between chunks.
    load_timer->setInterval(0);
    connect(load_timer, &QTimer::timeout, this, &BookmarkModel::load_next_chunk);
}

int BookmarkModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMin(_loaded_count, int(_bookmarks.size()));
}

QVariant BookmarkModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const BookmarkRecord &bookmark = _bookmarks.at(index.row());
    if (role == Qt::DisplayRole)
        return row_html(bookmark, m_time_colour);
    if (role == SelectedHtmlRole)
        return row_html(bookmark, m_selected_time_colour);
    if (role == Qt::UserRole)
        return record_map(bookmark);
    return {};
}

void BookmarkModel::load_bookmarks(const BookmarkRecords &bookmarks)
{
    beginResetModel();
    _bookmarks = bookmarks;
    _loaded_count = qMin(int(first_chunk), int(_bookmarks.size()));
    endResetModel();
    load_timer->start();
}

void BookmarkModel::load_next_chunk()
{
    const int total = _bookmarks.size();
    if (_loaded_count >= total) {
        load_timer->stop();
        return;
    }
    const int count = qMin(int(chunk_size), total - _loaded_count);
    // The last row is inclusive, hence the -1, and the count may change only between the begin and
    // end calls. With 230 bookmarks the count goes 50, 150, 230, and the next timeout stops the
    // timer.
    beginInsertRows(QModelIndex(), _loaded_count, _loaded_count + count - 1);
    _loaded_count += count;
    endInsertRows();
}

bool BookmarkModel::remove_row(int row)
{
    if (row < 0 || row >= _bookmarks.size())
        return false;
    // The view never heard of a row beyond the exposed ones, so such a row goes without signals.
    // Removing row 10 with 50 exposed leaves 49, and the next chunk starts at 49.
    const bool exposed = row < _loaded_count;
    if (exposed)
        beginRemoveRows(QModelIndex(), row, row);
    _bookmarks.removeAt(row);
    _loaded_count = qMin(_loaded_count - (exposed ? 1 : 0), int(_bookmarks.size()));
    if (exposed)
        endRemoveRows();
    return true;
}

std::optional<BookmarkRecord> BookmarkModel::bookmark_at(int row) const
{
    if (row < 0 || row >= _bookmarks.size())
        return std::nullopt;
    return _bookmarks.at(row);
}

bool BookmarkModel::loading() const
{
    return load_timer->isActive();
}

void BookmarkModel::set_time_colours(const QString &colour, const QString &selected_colour)
{
    if (colour == m_time_colour && selected_colour == m_selected_time_colour)
        return;
    m_time_colour = colour;
    m_selected_time_colour = selected_colour;
    // An empty model has no last row to name in the signal.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, SelectedHtmlRole});
}

QString BookmarkModel::row_html(const BookmarkRecord &bookmark, const QString &time_colour)
{
    // The colour goes into the style attribute unescaped, so callers must pass a plain CSS colour.
    return QStringLiteral("<div style=\"font-family: 'Amiri'; font-size: 14pt;\"><b>")
        % bookmark.surah_name.toHtmlEscaped() % QStringLiteral(" - الآية ")
        % QString::number(bookmark.ayah) % QStringLiteral("</b><br><span style=\"color: ")
        % time_colour % QStringLiteral("; font-size: 12pt;\">")
        % bookmark.timestamp.left(16).toHtmlEscaped() % QStringLiteral("</span></div>");
}

QVariantMap BookmarkModel::record_map(const BookmarkRecord &bookmark)
{
    return QVariantMap{{QStringLiteral("surah"), bookmark.surah},
                       {QStringLiteral("ayah"), bookmark.ayah},
                       {QStringLiteral("timestamp"), bookmark.timestamp},
                       {QStringLiteral("surah_name"), bookmark.surah_name}};
}
