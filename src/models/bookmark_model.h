#pragma once

#include "models/database/bookmark_record.h"

#include <QAbstractListModel>
#include <QVariantMap>

#include <optional>

class QTimer;

// The bookmarks list: the whole list is held here, but the view is given it a chunk at a time
// (the first rows at once, then chunk_size more per pass of the event loop), so that opening
// the dialog on thousands of bookmarks never waits for every row to be measured.
class BookmarkModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int first_chunk = 50;
    static constexpr int chunk_size = 100;
    // The row's text as it is drawn on the selected row, whose background wants a time colour
    // of its own.
    static constexpr int SelectedHtmlRole = Qt::UserRole + 1;

    explicit BookmarkModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Replaces the list (a model reset) with its first rows exposed, and starts exposing the
    // rest from the event loop.
    void load_bookmarks(const BookmarkRecords &bookmarks);
    // Exposes the next chunk; stops the timer once every row is exposed.
    void load_next_chunk();
    // Takes one row out of the list, exposed or not; false for a row beyond the list.
    bool remove_row(int row);

    const BookmarkRecords &bookmarks() const { return _bookmarks; }
    std::optional<BookmarkRecord> bookmark_at(int row) const;
    int loaded_count() const { return _loaded_count; }
    bool loading() const;

    // A row's two lines: surah name and verse number in bold, then the time to the minute in
    // `time_colour`.
    static QString row_html(const BookmarkRecord &bookmark, const QString &time_colour);
    // The colours of the time line on the rows and on the selected row; "#666" on both unless
    // the theme or the selection needs another to read.
    void set_time_colours(const QString &colour, const QString &selected_colour);
    // The record as the user role hands it to the row painter.
    static QVariantMap record_map(const BookmarkRecord &bookmark);

    QTimer *load_timer = nullptr;

private:
    BookmarkRecords _bookmarks;
    int _loaded_count = 0;
    QString m_time_colour = QStringLiteral("#666");
    QString m_selected_time_colour = QStringLiteral("#666");
};
