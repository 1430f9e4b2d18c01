#pragma once

#include <QHash>
#include <QQueue>
#include <QStyledItemDelegate>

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
