#include "views/delegates.h"

#include "utils/settings.h"
#include "views/row_paint_context.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace {

const QString kFontSizeKey = QStringLiteral("resultFontSize");
constexpr int kSizeCacheLimit = 50000;

void setup_rtl_document(QTextDocument &doc)
{
    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    doc.setDefaultTextOption(option);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// QuranDelegate

QuranDelegate::QuranDelegate(const QString &version, QAbstractItemView *parent, bool is_dark)
    : QStyledItemDelegate(parent), m_view(parent), m_version(version), m_is_dark(is_dark)
{
    m_base_font_size
        = qBound(kMinFontSize, AppSettings().get_int(kFontSizeKey, kDefaultFontSize), kMaxFontSize);
    update_theme(is_dark);
}

const RowPaintContext *QuranDelegate::context() const
{
    if (!m_view)
        return nullptr;
    return dynamic_cast<const RowPaintContext *>(m_view->window());
}

QString QuranDelegate::format_row_html(const VerseResult &record, const QString &version,
                                       bool pinned, int font_size,
                                       const QStringList &highlight_words,
                                       const QString &highlight_color)
{
    QString text = version == u"uthmani" ? record.text_uthmani : record.text_simplified;
    if (!highlight_color.isEmpty()) {
        for (const QString &word : highlight_words) {
            if (word.isEmpty())
                continue; // an empty word would match between every two characters
            text.replace(word,
                         QStringLiteral("<span style=\"color: %1;\">%2</span>")
                             .arg(highlight_color, word.toHtmlEscaped()),
                         Qt::CaseInsensitive);
        }
    }
    const QString pin_indicator
        = pinned ? QStringLiteral("<span style=\"color: goldenrod;\">&#9733;</span> ") : QString();
    const QString reference = QStringLiteral("(") % QString::number(record.surah)
        % QStringLiteral("-") % record.chapter.toHtmlEscaped() % QStringLiteral(" ")
        % QString::number(record.ayah) % QStringLiteral(")");
    return QStringLiteral("<div dir=\"rtl\" style=\"text-align:left; width:100%; margin:0; "
                          "padding:10px;\"><div style=\"font-family:'Amiri'; font-size:")
        % QString::number(font_size) % QStringLiteral("pt; margin:5px;\">") % pin_indicator % text
        % QStringLiteral(" <span style=\"color:#006400; font-size:")
        % QString::number(font_size - 2) % QStringLiteral("pt;\">") % reference
        % QStringLiteral("</span></div></div>");
}

QString QuranDelegate::_format_text(const VerseResult &record, const QString &version,
                                    bool pinned) const
{
    QStringList words;
    QString color;
    if (const RowPaintContext *ctx = context()) {
        words = ctx->permanent_highlight_words();
        if (ctx->highlighting_enabled() && !words.isEmpty())
            color = ctx->dark_theme() ? QStringLiteral("yellow") : QStringLiteral("red");
    }
    return format_row_html(record, version, pinned, m_base_font_size, words, color);
}

int QuranDelegate::text_width(const QStyleOptionViewItem &option) const
{
    // A list view measures its rows with an option that carries no rectangle; the rows are
    // then as wide as the viewport, so that is the width the text wraps at.
    int width = option.rect.width();
    if (width <= 0 && m_view)
        width = m_view->viewport()->width();
    return width - 20;
}

void QuranDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const QVariant data = index.data(Qt::UserRole);
    if (!data.canConvert<VerseResult>())
        return;
    const VerseResult record = data.value<VerseResult>();

    painter->save();
    const RowPaintContext *ctx = context();
    const bool pinned = ctx && ctx->is_pinned_verse(record.surah, record.ayah);
    const bool selected = option.state & QStyle::State_Selected;
    if (selected && pinned)
        painter->fillRect(option.rect, QColor(m_is_dark ? "#4A4A2A" : "#9B8F3D"));
    else if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    else if (pinned)
        painter->fillRect(option.rect, QColor(m_is_dark ? "#3b3b1f" : "#F0E68C"));

    QTextDocument doc;
    doc.setDocumentMargin(2);
    setup_rtl_document(doc);
    doc.setHtml(_format_text(record, m_version, pinned));
    doc.setTextWidth(option.rect.width() - 20);

    painter->translate(option.rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext paint_context;
    paint_context.palette = option.palette;
    paint_context.palette.setColor(QPalette::Text, option.palette.color(QPalette::Text));
    paint_context.clip = QRectF(0, 0, option.rect.width(), option.rect.height());
    painter->setClipRect(paint_context.clip);
    doc.documentLayout()->draw(painter, paint_context);
    painter->restore();
}

QSize QuranDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant data = index.data(Qt::UserRole);
    if (!data.canConvert<VerseResult>())
        return {0, 0};
    const VerseResult record = data.value<VerseResult>();
    const int width = text_width(option);

    // Everything the row's HTML is made of, folded into one key without building the HTML.
    QStringList words;
    QString color;
    if (const RowPaintContext *ctx = context()) {
        words = ctx->permanent_highlight_words();
        if (ctx->highlighting_enabled() && !words.isEmpty())
            color = ctx->dark_theme() ? QStringLiteral("yellow") : QStringLiteral("red");
    }
    const bool uthmani = m_version == u"uthmani";
    const QString &text = uthmani ? record.text_uthmani : record.text_simplified;
    const quint64 text_key = (quint64(qHash(text, 0x9e3779b9u)) << 32) | qHash(text, 0x85ebca6bu);
    uint extra = qHash(record.chapter, uint(width));
    extra = qHash(qMakePair(extra, qMakePair(record.surah, record.ayah)));
    extra = qHash(
        qMakePair(extra, qMakePair(int(record.is_pinned) | (int(uthmani) << 1), m_base_font_size)));
    if (!color.isEmpty())
        extra = qHash(words.join(QChar(0x1f)) + color, extra);
    const quint64 key = text_key ^ (quint64(extra) * 0x9E3779B97F4A7C15ull);
    const auto cached = m_size_cache.constFind(key);
    if (cached != m_size_cache.constEnd())
        return *cached;

    QTextDocument doc;
    setup_rtl_document(doc);
    doc.setHtml(
        format_row_html(record, m_version, record.is_pinned, m_base_font_size, words, color));
    doc.setTextWidth(width);
    const QSize size(int(doc.idealWidth() + 20), int(doc.size().height()));
    if (m_size_cache.size() >= kSizeCacheLimit)
        m_size_cache.clear();
    m_size_cache.insert(key, size);
    return size;
}

void QuranDelegate::update_font_size(int size)
{
    m_base_font_size = size;
    AppSettings().set(kFontSizeKey, size);
    m_size_cache.clear();
    emit sizeHintChanged(QModelIndex());
}

void QuranDelegate::update_theme(bool is_dark)
{
    m_is_dark = is_dark;
    if (m_view)
        m_view->viewport()->update();
}

void QuranDelegate::update_version(const QString &version)
{
    m_version = version;
    if (m_view)
        m_view->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// BookMarksDelegate

QString BookMarksDelegate::cache_key(const QModelIndex &index)
{
    const QVariantMap record = index.data(Qt::UserRole).toMap();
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
    const QString html = opt.text;
    opt.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, opt.widget);

    QTextDocument doc;
    doc.setDocumentMargin(2);
    doc.setHtml(html);
    const QRect text_rect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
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

// ---------------------------------------------------------------------------------------------
// ShortsTableDelegate

ShortsTableDelegate::ShortsTableDelegate(int left, int right, QObject *parent)
    : QStyledItemDelegate(parent), m_left(left), m_right(right)
{
}

void ShortsTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    opt.palette.setColor(QPalette::HighlightedText, QColor(QStringLiteral("#000")));
    opt.rect.adjust(m_left, 0, -m_right, 0);
    QStyledItemDelegate::paint(painter, opt, index);
}
