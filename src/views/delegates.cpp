#include "views/delegates.h"

#include "models/divisions/division_texts.h"
#include "models/highlighter.h"
#include "models/listing/verse_rows.h"
#include "models/translations/translation.h"
#include "models/translations/translation_fonts.h"
#include "utils/theme_colours.h"
#include "views/division_marks.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QToolTip>

int translation_font_size(int verse_font_size);

namespace {

constexpr int kSizeCacheLimit = 50000;

void setup_rtl_document(QTextDocument &doc)
{
    QTextOption option = doc.defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    doc.setDefaultTextOption(option);
}

// The translation line under the verse: its own direction, wrapped, in the theme's secondary
// text colour (the row's text colour on the selection, as the reference).
QString translation_line_html(const QuranDelegate::TranslationLine &line, int font_size, bool dark,
                              bool selected)
{
    if (line.html.isEmpty())
        return {};
    QString html = Highlighter::in_theme(line.html, dark);
    if (selected)
        html = Highlighter::on_selection(html);
    const QString colour = selected
        ? QString()
        : QStringLiteral("color:%1; ").arg(theme_colours::translation_text(dark));
    QStringList families;
    for (QString family : line.families)
        families << QLatin1Char('\'') + family.remove(QLatin1Char('\'')).remove(QLatin1Char('"'))
                + QLatin1Char('\'');
    return QStringLiteral("<div dir=\"") % QLatin1String(line.right_to_left ? "rtl" : "ltr")
        % QStringLiteral("\" style=\"") % colour
        % (families.isEmpty() ? QString()
                              : QStringLiteral("font-family:%1; ").arg(families.join(u", ")))
        % QStringLiteral("font-size:") % QString::number(translation_font_size(font_size))
        % QStringLiteral("pt; margin:0px 5px 5px 5px; text-align:left;\">") % html
        % QStringLiteral("</div>");
}

} // namespace

int translation_font_size(int verse_font_size)
{
    return qMax(8, qRound(verse_font_size * 0.8));
}

// ---------------------------------------------------------------------------------------------
// QuranDelegate

QuranDelegate::QuranDelegate(const QString &version, QAbstractItemView *parent, bool is_dark)
    : QStyledItemDelegate(parent), m_view(parent), m_version(version)
{
    m_presentation.set_dark(is_dark);
}

QString QuranDelegate::format_row_html(const VerseResult &record, const QString &version,
                                       bool pinned, int font_size,
                                       const QStringList &highlight_words,
                                       const QString &highlight_color, bool dark, bool selected,
                                       const TranslationLine &line)
{
    // The rows keep the marks of the theme they were found in; they are drawn in this one.
    QString text = Highlighter::in_theme(
        version == u"uthmani" ? record.text_uthmani : record.text_simplified, dark);
    if (selected)
        text = Highlighter::on_selection(text);
    if (!highlight_color.isEmpty()) {
        const QString word_style = selected ? QStringLiteral("text-decoration: underline;")
                                            : QStringLiteral("color: %1;").arg(highlight_color);
        for (const QString &word : highlight_words) {
            if (word.isEmpty())
                continue; // an empty word would match between every two characters
            text.replace(word,
                         QStringLiteral("<span style=\"%1\">%2</span>")
                             .arg(word_style, word.toHtmlEscaped()),
                         Qt::CaseInsensitive);
        }
    }
    const QString pin_indicator
        = pinned ? QStringLiteral("<span style=\"color: goldenrod;\">&#9733;</span> ") : QString();
    // Word joiners and a no-break space keep the reference on one line: a line may not break
    // after its "-" or inside it.
    const QChar joiner(0x2060);
    const QString reference = QStringLiteral("(") % QString::number(record.surah) % joiner
        % QStringLiteral("-") % joiner % record.chapter.toHtmlEscaped() % QChar(0x00A0)
        % QString::number(record.ayah) % QStringLiteral(")");
    // The reference's dark green would vanish on the dark theme's background; there it is a
    // lighter green.
    const QString reference_color = selected ? QString()
        : dark                               ? QStringLiteral("color:#66BB6A; ")
                                             : QStringLiteral("color:#006400; ");
    return QStringLiteral("<div dir=\"rtl\" style=\"text-align:left; width:100%; margin:0; "
                          "padding:10px;\"><div style=\"font-family:'Amiri'; font-size:")
        % QString::number(font_size) % QStringLiteral("pt; margin:5px;\">") % pin_indicator % text
        % QStringLiteral(" <span style=\"") % reference_color % QStringLiteral("font-size:")
        % QString::number(font_size - 2) % QStringLiteral("pt;\">") % reference
        % QStringLiteral("</span></div>") % translation_line_html(line, font_size, dark, selected)
        % QStringLiteral("</div>");
}

QuranDelegate::TranslationLine QuranDelegate::translation_line(const VerseResult &record,
                                                               const RowStyle &style)
{
    TranslationLine line;
    if (!style.translation)
        return line;
    line.html = record.translation.isEmpty()
        ? style.translation->text_view(record.surah, record.ayah).toString().toHtmlEscaped()
        : record.translation;
    line.right_to_left = style.translation->info().right_to_left;
    line.families = translation_font_families(style.translation->info(), style.interface_family);
    return line;
}

QuranDelegate::RowStyle QuranDelegate::row_style(int viewport_width) const
{
    RowStyle style;
    style.version = m_version;
    style.font_size = m_base_font_size;
    style.highlight_words = m_presentation.highlight_words();
    style.highlight_color = m_presentation.highlight_colour(style.highlight_words);
    style.text_width = viewport_width - 20;
    style.dark = m_presentation.dark();
    style.translation = m_presentation.translation();
    if (style.translation)
        style.interface_family = QApplication::font().family();
    return style;
}

bool QuranDelegate::row_is_pinned(const VerseResult &record) const
{
    // Rows are measured with the star they are painted with: a found verse that is also
    // pinned carries it too.
    if (record.is_pinned)
        return true;
    return m_presentation.is_pinned(VerseRef{record.surah, record.ayah});
}

QString QuranDelegate::_format_text(const VerseResult &record, const QString &version,
                                    bool pinned) const
{
    RowStyle style = row_style(0);
    return format_row_html(record, version, pinned, m_base_font_size, style.highlight_words,
                           style.highlight_color, style.dark, false,
                           translation_line(record, style));
}

quint64 QuranDelegate::size_key(const VerseResult &record, bool pinned, const RowStyle &style)
{
    const bool uthmani = style.version == u"uthmani";
    const QString &text = uthmani ? record.text_uthmani : record.text_simplified;
    const quint64 text_key = (quint64(qHash(text, 0x9e3779b9u)) << 32) | qHash(text, 0x85ebca6bu);
    uint extra = qHash(record.chapter, uint(style.text_width));
    extra = qHash(qMakePair(extra, qMakePair(record.surah, record.ayah)));
    extra = qHash(qMakePair(extra, qMakePair(int(pinned) | (int(uthmani) << 1), style.font_size)));
    // The words' colour follows the theme and changes no size; which words are coloured does.
    if (!style.highlight_color.isEmpty())
        extra = qHash(style.highlight_words.join(QChar(0x1f)), extra ^ 0x4c1e7u);
    // A row with a division mark or a sajdah sign lays its verse out beside the mark's margin.
    const RowMark mark = row_mark(record.surah, record.ayah);
    if (!mark.empty())
        extra = qHash(mark.label, extra ^ (mark.sajdah ? 0x5a9da1u : 0x3a7bu));
    if (style.translation) {
        extra = qHash(style.translation->info().code, extra);
        extra = qHash(style.interface_family, extra);
        if (!record.translation.isEmpty())
            extra = qHash(record.translation, extra);
    }
    return text_key ^ (quint64(extra) * 0x9E3779B97F4A7C15ull);
}

namespace {

std::unique_ptr<QTextDocument> build_row_document(const VerseResult &record, bool pinned,
                                                  const QuranDelegate::RowStyle &style,
                                                  bool for_painting)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(2);
    setup_rtl_document(*doc);
    doc->setHtml(QuranDelegate::format_row_html(record, style.version, pinned, style.font_size,
                                                style.highlight_words, style.highlight_color,
                                                style.dark, style.selected,
                                                QuranDelegate::translation_line(record, style)));
    // A layout normally drops its shaped glyphs once the lines are set, and painting shapes
    // the verse again; a row that is measured and then painted keeps them.
    if (for_painting) {
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }
    doc->setTextWidth(style.text_width);
    // A mark takes the margin at the row's left edge, where the verse's lines end; the verse
    // keeps its right edge, where every row begins, and the translation line below keeps the
    // row's full width, as on the unmarked rows.
    if (const int margin = QuranDelegate::mark_margin(record, style.font_size); margin > 0) {
        QTextBlockFormat format = doc->begin().blockFormat();
        format.setLeftMargin(format.leftMargin() + margin);
        QTextCursor(doc->begin()).setBlockFormat(format);
    }
    return doc;
}

// The row's size from the document it is painted with. The measure is taken as with the
// document's default margin of 4 pixels, 2 more on every side than the painted 2.
QSize row_size(const QTextDocument &doc)
{
    return {int(doc.idealWidth() + 4 + 20), int(doc.size().height() + 4)};
}

} // namespace

QSize QuranDelegate::measure(const VerseResult &record, bool pinned, const RowStyle &style)
{
    return row_size(*build_row_document(record, pinned, style, false));
}

int QuranDelegate::mark_font_size(int font_size)
{
    return translation_font_size(font_size);
}

int QuranDelegate::mark_margin(const VerseResult &record, int font_size)
{
    if (row_mark(record.surah, record.ayah).empty())
        return 0;
    // Wide enough for the longest mark, "۞ ربع الحزب 60  ۩", at the mark's size; a fixed share
    // of the size rather than a font measure, so that every thread measures rows alike.
    return qRound(mark_font_size(font_size) * 96.0 / 72.0 * 8.5) + 8;
}

std::shared_ptr<QTextDocument> QuranDelegate::document(const VerseResult &record, bool pinned,
                                                       const RowStyle &style, quint64 key) const
{
    // The theme and the selection change colours only: a row keeps its size through them (so a
    // theme switch measures nothing again), but each colouring is a document of its own.
    key ^= (style.dark ? 0xda4c7e3e5ull : 0) ^ (style.selected ? 0x5e1ec7edull : 0);
    const auto found = m_documents.constFind(key);
    if (found != m_documents.constEnd())
        return *found;
    std::shared_ptr<QTextDocument> doc = build_row_document(record, pinned, style, true);
    if (m_document_order.size() >= 64)
        m_documents.remove(m_document_order.dequeue());
    m_documents.insert(key, doc);
    m_document_order.enqueue(key);
    return doc;
}

int QuranDelegate::text_width(const QStyleOptionViewItem &option) const
{
    // Rows of the list span its viewport, and that is the width they are painted at; the
    // list measures them with a narrower option rectangle, and a row measured at another width
    // than it is painted at would be laid out twice, and could be cut.
    if (m_view && m_view->viewport()->width() > 0)
        return m_view->viewport()->width();
    return option.rect.width();
}

void QuranDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const std::optional<VerseResult> row = verse_at(index);
    if (!row)
        return;
    const VerseResult &record = *row;

    painter->save();
    const bool pinned = row_is_pinned(record);
    const bool selected = option.state & QStyle::State_Selected;
    // In the dark theme a selected pinned row is tinted light enough to be told from the
    // others (see theme_colours).
    if (selected && pinned)
        painter->fillRect(option.rect,
                          QColor(m_presentation.dark() ? theme_colours::dark().pinned_selected
                                                       : QStringLiteral("#9B8F3D")));
    else if (selected)
        painter->fillRect(option.rect, option.palette.highlight());
    else if (pinned)
        painter->fillRect(option.rect,
                          QColor(m_presentation.dark() ? theme_colours::dark().pinned
                                                       : QStringLiteral("#F0E68C")));

    RowStyle style = row_style(text_width(option));
    const quint64 key = size_key(record, pinned, style);
    style.selected = selected;
    const std::shared_ptr<QTextDocument> doc = document(record, pinned, style, key);
    if (!m_size_cache.contains(key)) {
        // A row on screen with an estimated height: its true one is known now.
        m_size_cache.insert(key, row_size(*doc));
        if (m_estimates.remove(key) > 0)
            relayout_soon();
    }

    painter->translate(option.rect.topLeft());
    QAbstractTextDocumentLayout::PaintContext paint_context;
    paint_context.palette = option.palette;
    paint_context.palette.setColor(QPalette::Text, option.palette.color(QPalette::Text));
    paint_context.clip = QRectF(0, 0, option.rect.width(), option.rect.height());
    painter->setClipRect(paint_context.clip);
    if (const int margin = mark_margin(record, style.font_size); margin > 0)
        paint_mark(painter, QRect(0, 0, margin, option.rect.height()),
                   row_mark(record.surah, record.ayah), style,
                   selected ? option.palette.color(QPalette::HighlightedText) : QColor());
    doc->documentLayout()->draw(painter, paint_context);
    // The keyboard's current row when it is not selected (Ctrl+arrows move it alone): a frame
    // in the selection colour shows where Insert will act.
    if ((option.state & QStyle::State_HasFocus) && !selected) {
        QPen frame(option.palette.color(QPalette::Highlight), 2);
        frame.setJoinStyle(Qt::MiterJoin);
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(paint_context.clip.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

void QuranDelegate::paint_mark(QPainter *painter, const QRect &area, const RowMark &mark,
                               const RowStyle &style, const QColor &selected_text)
{
    // The theme's secondary grey, the translation line's; on the selection the row's text
    // colour, as the reference.
    const QColor colour = selected_text.isValid()
        ? selected_text
        : QColor(theme_colours::translation_text(style.dark));
    // Noto Naskh draws "۞" and "۩" as the mushaf does; the interface's font has neither, and
    // Amiri's are hard to tell apart at this size. The signs are a third larger than the label.
    QFont label_font;
    label_font.setFamilies({QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Amiri")});
    label_font.setPointSize(mark_font_size(style.font_size));
    QFont sign_font = label_font;
    sign_font.setPointSize(qRound(label_font.pointSize() * 4.0 / 3.0));

    // One line, level with the verse's first line, so that a marked row keeps its height; read
    // from the right: the division's sign, its label, then apart the sign of prostration.
    const int verse_line = qRound(style.font_size * 96.0 / 72.0 * 1.9);
    const QRect line(area.left() + 4, area.top() + 8, area.width() - 8, verse_line);
    struct Piece
    {
        QString text;
        QFont font;
        int gap_before = 0;
        int width() const { return QFontMetrics(font).horizontalAdvance(text); }
    };
    const int space = QFontMetrics(label_font).horizontalAdvance(u' ');
    QVector<Piece> pieces;
    if (!mark.label.isEmpty())
        pieces << Piece{division_texts::division_sign(), sign_font}
               << Piece{mark.label, label_font, space};
    if (mark.sajdah)
        pieces << Piece{division_texts::sajdah_sign(), sign_font, pieces.isEmpty() ? 0 : 2 * space};
    int width = 0;
    for (const Piece &piece : pieces)
        width += piece.gap_before + piece.width();
    if (width > line.width() && !mark.label.isEmpty()) {
        Piece &label = pieces[1];
        const int others = width - label.width();
        label.text = QFontMetrics(label_font)
                         .elidedText(label.text, Qt::ElideRight, qMax(0, line.width() - others));
        width = others + label.width();
    }
    int right = line.center().x() + width / 2;
    painter->save();
    painter->setPen(colour);
    for (const Piece &piece : pieces) {
        right -= piece.gap_before;
        painter->setFont(piece.font);
        painter->drawText(QRect(right - piece.width(), line.top(), piece.width(), line.height()),
                          Qt::AlignCenter | Qt::TextDontClip, piece.text);
        right -= piece.width();
    }
    painter->restore();
}

bool QuranDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                              const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip) {
        const VerseResult record = verse_at(index).value_or(VerseResult());
        const int margin = mark_margin(record, m_base_font_size);
        if (margin > 0 && event->pos().x() - option.rect.left() < margin) {
            const RowMark mark = row_mark(record.surah, record.ayah);
            QStringList tip;
            if (!mark.label.isEmpty())
                tip << mark.label;
            if (mark.sajdah)
                tip << division_texts::sajdah_tooltip();
            QToolTip::showText(event->globalPos(), tip.join(QLatin1Char('\n')), view);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize QuranDelegate::estimate(const VerseResult &record, const RowStyle &style) const
{
    const QString &text
        = style.version == u"uthmani" ? record.text_uthmani : record.text_simplified;
    int letters = 0;
    bool in_tag = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('<'))
            in_tag = true;
        else if (c == QLatin1Char('>'))
            in_tag = false;
        else if (!in_tag)
            ++letters;
    }
    const double pixels = style.font_size * 96.0 / 72.0;
    const int per_line = qMax(1, int(style.text_width / (pixels * 0.42)));
    const int lines = (letters + 12) / per_line + 1;
    int height = int(lines * pixels * 1.9 + 34);
    if (style.translation) {
        const double line_pixels = translation_font_size(style.font_size) * 96.0 / 72.0;
        const int line_letters
            = int(style.translation->text_view(record.surah, record.ayah).size());
        const int line_per_row = qMax(1, int(style.text_width / (line_pixels * 0.5)));
        height += int((line_letters / line_per_row + 1) * line_pixels * 1.3 + 5);
    }
    return {style.text_width + 20, height};
}

QSize QuranDelegate::exact_size(const QModelIndex &index, quint64 *key_out) const
{
    const VerseResult record = verse_at(index).value_or(VerseResult());
    const bool pinned = row_is_pinned(record);
    const RowStyle style = row_style(text_width(QStyleOptionViewItem()));
    const quint64 key = size_key(record, pinned, style);
    if (key_out)
        *key_out = key;
    const auto cached = m_size_cache.constFind(key);
    if (cached != m_size_cache.constEnd())
        return *cached;
    // Rows measured ahead are mostly off screen: their documents are not kept for painting.
    const QSize size = measure(record, pinned, style);
    cache_size(key, size);
    m_estimates.remove(key);
    return size;
}

void QuranDelegate::prepare_rows(const VerseResults &rows)
{
    const RowStyle style = row_style(text_width(QStyleOptionViewItem()));
    for (const VerseResult &record : rows) {
        const bool pinned = row_is_pinned(record);
        const quint64 key = size_key(record, pinned, style);
        if (m_size_cache.contains(key))
            continue;
        cache_size(key, row_size(*document(record, pinned, style, key)));
    }
}

void QuranDelegate::cache_size(quint64 key, const QSize &size) const
{
    // The cache starts again when full: a listing measures at most a few thousand rows, and
    // what it needs comes back at once.
    if (m_size_cache.size() >= kSizeCacheLimit)
        m_size_cache.clear();
    m_size_cache.insert(key, size);
}

QSize QuranDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const std::optional<VerseResult> row = verse_at(index);
    if (!row)
        return {0, 0};
    const VerseResult &record = *row;
    const bool pinned = row_is_pinned(record);
    const RowStyle style = row_style(text_width(option));
    const quint64 key = size_key(record, pinned, style);
    const auto cached = m_size_cache.constFind(key);
    if (cached != m_size_cache.constEnd())
        return *cached;

    // The rows that can be on screen when a list is shown are measured exactly at once.
    const int exact_rows = m_view ? m_view->viewport()->height() / 40 + 2 : 0;
    if (!m_view || index.row() < exact_rows) {
        const QSize size = row_size(*document(record, pinned, style, key));
        cache_size(key, size);
        return size;
    }
    auto found = m_estimates.find(key);
    if (found == m_estimates.end()) {
        found = m_estimates.insert(key, estimate(record, style));
        if (m_pending_model != index.model()) {
            m_pending.clear();
            m_pending_model = index.model();
            // A row whose estimate outlived its place in the queue would keep the estimate
            // for good: the two go together.
            connect(
                index.model(), &QAbstractItemModel::modelAboutToBeReset, this,
                [this] {
                    m_pending.clear();
                    m_estimates.clear();
                },
                Qt::UniqueConnection);
        }
        m_pending.enqueue(index.row());
        if (!m_measure_scheduled) {
            m_measure_scheduled = true;
            QTimer::singleShot(0, const_cast<QuranDelegate *>(this),
                               &QuranDelegate::measure_pending);
        }
    }
    return *found;
}

void QuranDelegate::measure_pending()
{
    m_measure_scheduled = false;
    QElapsedTimer slice;
    slice.start();
    bool measured = false;
    while (!m_pending.isEmpty() && slice.elapsed() < 8) {
        // From the end: the search thread, when it measures, works from the top.
        const int row = m_pending.takeLast();
        if (!m_pending_model || row >= m_pending_model->rowCount())
            continue;
        exact_size(m_pending_model->index(row, 0));
        measured = true;
    }
    if (measured)
        relayout_soon();
    if (!m_pending.isEmpty()) {
        m_measure_scheduled = true;
        QTimer::singleShot(0, this, &QuranDelegate::measure_pending);
    }
}

void QuranDelegate::relayout_soon() const
{
    // One new layout for many corrected rows.
    if (m_relayout_scheduled)
        return;
    m_relayout_scheduled = true;
    QTimer::singleShot(150, const_cast<QuranDelegate *>(this), [this] {
        m_relayout_scheduled = false;
        emit const_cast<QuranDelegate *>(this)->sizeHintChanged(QModelIndex());
    });
}

void QuranDelegate::measure_rows_now(const QAbstractItemModel *model, int last_row)
{
    if (measure_rows(model, 0, last_row) && m_view)
        m_view->doItemsLayout();
}

bool QuranDelegate::measure_rows(const QAbstractItemModel *model, int first, int last)
{
    const RowStyle style = row_style(text_width(QStyleOptionViewItem()));
    bool changed = false;
    for (int row = qMax(0, first); row <= last && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const VerseResult record = verse_at(index).value_or(VerseResult());
        changed = changed || !m_size_cache.contains(size_key(record, row_is_pinned(record), style));
        exact_size(index);
    }
    return changed;
}

void QuranDelegate::store_sizes(const QVector<quint64> &keys, const QVector<QSize> &sizes)
{
    if (m_size_cache.size() + keys.size() >= kSizeCacheLimit)
        m_size_cache.clear();
    bool replaces_estimate = false;
    for (int i = 0; i < keys.size() && i < sizes.size(); ++i) {
        m_size_cache.insert(keys.at(i), sizes.at(i));
        replaces_estimate = m_estimates.remove(keys.at(i)) > 0 || replaces_estimate;
    }
    if (replaces_estimate)
        relayout_soon();
}

void QuranDelegate::update_font_size(int size)
{
    m_base_font_size = qBound(kMinFontSize, size, kMaxFontSize);
    m_size_cache.clear();
    m_estimates.clear();
    m_pending.clear();
    m_documents.clear();
    m_document_order.clear();
    emit sizeHintChanged(QModelIndex());
}

void QuranDelegate::update_theme(bool is_dark)
{
    m_presentation.set_dark(is_dark);
    if (m_view)
        m_view->viewport()->update();
}

void QuranDelegate::update_version(const QString &version)
{
    m_version = version;
    if (m_view)
        m_view->viewport()->update();
}
