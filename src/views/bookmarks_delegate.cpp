/*
 * Draws each bookmark row as an HTML document over the style's item background, and lays out a
 * similar document to measure it. Measured sizes are kept under a key made from the bookmark's
 * record: a hash finds them, and a queue holds the same keys in order of arrival, so that the
 * oldest goes first. The key holds no width, so a remembered size is returned at any width until
 * it is pushed out or clear_cache runs.
 */
#include "views/bookmarks_delegate.h"

#include "models/bookmark_model.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

QString BookMarksDelegate::cache_key(const QModelIndex &index)
{
    const QVariantMap record = index.data(Qt::UserRole).toMap();
    // Rows without a record are known by their text. A bookmark's key starts with its timestamp;
    // surah 2, ayah 255 ends it in "-2-255".
    if (record.isEmpty())
        return index.data(Qt::DisplayRole).toString();
    return record.value(QStringLiteral("timestamp")).toString() % QLatin1Char('-')
        % record.value(QStringLiteral("surah")).toString() % QLatin1Char('-')
        % record.value(QStringLiteral("ayah")).toString();
}

void BookMarksDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    painter->save();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    // The selected row has a text of its own, whose second line reads on the selection.
    const QVariant selected_html = index.data(BookmarkModel::SelectedHtmlRole);
    const QString html = (opt.state & QStyle::State_Selected) && selected_html.isValid()
        ? selected_html.toString()
        : opt.text;
    opt.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);

    QTextDocument doc;
    doc.setDocumentMargin(2);
    doc.setHtml(html);
    const QRect text_rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    // The document draws from its own origin, so the painter moves to the text's corner; the clip
    // set below is in these moved coordinates.
    painter->translate(text_rect.topLeft());
    doc.setTextWidth(text_rect.width());
    QAbstractTextDocumentLayout::PaintContext paint_context;
    paint_context.palette = opt.palette;
    paint_context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Text));
    paint_context.clip = QRectF(0, 0, text_rect.width(), text_rect.height());
    painter->setClipRect(paint_context.clip);
    doc.documentLayout()->draw(painter, paint_context);
    painter->restore();
}

QSize BookMarksDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (!index.isValid())
        return {0, 0};
    const QString key = cache_key(index);
    const auto cached = m_doc_cache.constFind(key);
    if (cached != m_doc_cache.constEnd())
        return *cached;

    QTextDocument doc;
    doc.setDocumentMargin(2);
    doc.setHtml(index.data(Qt::DisplayRole).toString());
    doc.setTextWidth(option.rect.width() - 20);
    // The 20 pixels taken from the width are added back here: an option 400 wide is laid out at
    // 380, and an ideal width of 300 gives a size 320 wide.
    const QSize size(int(doc.idealWidth() + 20), int(doc.size().height() + 8));
    if (m_doc_cache.size() >= max_cache_size && !m_insertion_order.isEmpty())
        m_doc_cache.remove(m_insertion_order.dequeue());
    m_doc_cache.insert(key, size);
    m_insertion_order.enqueue(key);
    return size;
}

void BookMarksDelegate::clear_cache()
{
    m_doc_cache.clear();
    m_insertion_order.clear();
}
