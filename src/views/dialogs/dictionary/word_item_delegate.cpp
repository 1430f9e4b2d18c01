/*
 * Draws the rows of the word list from the record stored in each row, not from its display text.
 * paint fetches the record through record_of, picks the colours with row_colours and lets row_text
 * turn the word into one line that fits. A row whose data holds no record falls back to the
 * default painting. The dialog uses the same record_of to read a clicked row.
 */
#include "views/dialogs/dictionary/word_item_delegate.h"

#include <QPainter>

namespace {

// One line of the word for its row: line breaks become blanks, and a long word is cut before
// it is measured (only what fits can be seen) and then elided.
QString row_text(const QString &word, const QFontMetrics &metrics, int width)
{
    constexpr int kLongestShown = 300;
    QString line = word.left(kLongestShown);
    // The cut may fall between the two halves of a character outside the basic plane. If unit 300
    // is a high surrogate, it is dropped and 299 units remain, so no broken character is drawn.
    // The size test also ensures that the line is not empty when its last unit is read.
    if (line.size() < word.size() && line.at(line.size() - 1).isHighSurrogate())
        line.chop(1);
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    // Added by hand because elidedText sees only the shortened line and would show no ellipsis if
    // that happened to fit.
    if (line.size() < word.size())
        line += QChar(0x2026);
    return metrics.elidedText(line, Qt::ElideRight, width);
}

} // namespace

WordItemDelegate::WordItemDelegate(bool dark, QObject *parent)
    : QStyledItemDelegate(parent), m_dark(dark)
{
}

std::optional<WordRecord> WordItemDelegate::record_of(const QModelIndex &index)
{
    return record_of(index.data(record_role));
}

std::optional<WordRecord> WordItemDelegate::record_of(const QVariant &value)
{
    // An invalid variant or one of another type ends here, so callers can tell a missing record
    // from one with empty fields.
    if (!value.canConvert<WordRecord>())
        return std::nullopt;
    return value.value<WordRecord>();
}

WordItemDelegate::RowColours WordItemDelegate::row_colours(int row, bool selected,
                                                           const QPalette &palette) const
{
    const bool even = row % 2 == 0;
    if (m_dark) {
        if (selected)
            return {QColor(QStringLiteral("#2A5C82")), QColor(QStringLiteral("#FFFFFF"))};
        return {QColor(even ? QStringLiteral("#252525") : QStringLiteral("#1E1E1E")),
                QColor(QStringLiteral("#E0E0E0"))};
    }
    // The light theme takes its selection from the palette, while the dark one uses fixed colours.
    // In both, selection overrides the alternation, in which row 0 counts as even.
    if (selected)
        return {palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText)};
    return {QColor(even ? QStringLiteral("#F8F8F8") : QStringLiteral("#FFFFFF")),
            QColor(QStringLiteral("#000000"))};
}

void WordItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const std::optional<WordRecord> record = record_of(index);
    if (!record) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const RowColours colours
        = row_colours(index.row(), option.state.testFlag(QStyle::State_Selected), option.palette);

    painter->save();
    painter->fillRect(option.rect, colours.background);
    QFont font(QStringLiteral("Amiri"), 12);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(colours.text);
    // Ten pixels stay free on either side: a row 200 wide leaves 180 for the word, and the same
    // width is passed on for eliding.
    const QRect text_rect = option.rect.adjusted(10, 0, -10, 0);
    // AlignAbsolute keeps the word on the right; without it a right-to-left layout would mirror
    // AlignRight to the left.
    painter->drawText(text_rect, int(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter),
                      row_text(record->word, painter->fontMetrics(), text_rect.width()));
    painter->restore();
}

QSize WordItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The width stays the default one; the fixed height keeps rows equal whatever the word
    // contains.
    size.setHeight(row_height);
    return size;
}
