#pragma once

#include "models/verse_result.h"

#include <QHash>
#include <QQueue>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QTextDocument;
class RowPaintContext;

// Paints one verse a row of the results list: the chosen script right to left in Amiri, the
// engine's match markup, the permanent highlight words, the pin star with its tint and the
// reference in green.
class QuranDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kDefaultFontSize = 16;
    static constexpr int kMinFontSize = 10;
    static constexpr int kMaxFontSize = 48;

    explicit QuranDelegate(const QString &version = QStringLiteral("uthmani"),
                           QAbstractItemView *parent = nullptr, bool is_dark = false);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    void update_font_size(int size);
    void update_theme(bool is_dark);
    void update_version(const QString &version);

    QString version() const { return m_version; }
    bool is_dark() const { return m_is_dark; }
    int base_font_size() const { return m_base_font_size; }

    // The HTML of one row. highlight_color is empty when no permanent words are coloured.
    static QString format_row_html(const VerseResult &record, const QString &version, bool pinned,
                                   int font_size, const QStringList &highlight_words,
                                   const QString &highlight_color);
    QString _format_text(const VerseResult &record, const QString &version, bool pinned) const;

private:
    const RowPaintContext *context() const;
    int text_width(const QStyleOptionViewItem &option) const;

    QAbstractItemView *m_view;
    QString m_version;
    bool m_is_dark;
    int m_base_font_size = kDefaultFontSize;
    // Row sizes by a digest of the row's HTML and the width. Laying out a rich-text verse is
    // the costly part of a list of thousands of rows, and the view asks again for every row
    // whenever a batch is revealed; any change of content or width measures anew.
    mutable QHash<quint64, QSize> m_size_cache;
};

// Paints the rich-text rows of the bookmarks list and remembers up to 100 row sizes.
class BookMarksDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int max_cache_size = 100;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void clear_cache();

    // First in, first out: reading a size does not refresh it.
    bool is_cached(const QString &key) const { return m_doc_cache.contains(key); }
    int cache_size() const { return m_doc_cache.size(); }
    static QString cache_key(const QModelIndex &index);

private:
    mutable QHash<QString, QSize> m_doc_cache;
    mutable QQueue<QString> m_insertion_order;
};

// Paints the cells of the shortcut table with side margins and black selected text.
class ShortsTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ShortsTableDelegate(int left = 25, int right = 25, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    int left() const { return m_left; }
    int right() const { return m_right; }

private:
    int m_left;
    int m_right;
};
