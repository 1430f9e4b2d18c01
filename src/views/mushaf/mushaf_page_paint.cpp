// How a page is drawn: the page, its frame, the verse backgrounds, the words, the headers, the
// margins' texts and the marks.
#include "models/mushaf/mushaf_pages.h"
#include "models/note_marker.h"
#include "utils/theme.h"
#include "views/mushaf/mushaf_page_view.h"
#include "views/mushaf/page_colours.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

QFont sized(const QString &family, qreal pixels)
{
    QFont font(family);
    // setPixelSize() refuses sizes of zero or less, so a very small layout still gets one pixel.
    font.setPixelSize(std::max(1, qRound(pixels)));
    // Without hinting the advances grow in proportion to the size, which measure() relies on when
    // it scales a width taken at one reference size.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The part of a line that a verse's words cover, or an empty rectangle.
QRectF verse_band(const page_layout::Line &line, const VerseRef &verse)
{
    QRectF band;
    for (const page_layout::Word &word : line.words) {
        if (word.verse == verse)
            band = band.isNull() ? word.rect : band.united(word.rect);
    }
    if (band.isNull())
        return band;
    const qreal pad = line.rect.height() * 0.08;
    return band.adjusted(-pad, pad, pad, -pad);
}

void fill_band(QPainter &painter, const QRectF &band, const QColor &colour)
{
    // A verse without words on this line gives a null band; paint_page() passes those too and
    // relies on this check.
    if (band.isNull())
        return;
    const qreal radius = band.height() * 0.18;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(band, radius, radius);
}

} // namespace

void MushafPageView::paintEvent(QPaintEvent *)
{
    // Must come before page_rects(): loading the font sets the line width from which the choice
    // between one page and a spread is made.
    ensure_font();
    const PageColours colours = PageColours::of(m_theme && m_theme->dark());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The view is marked WA_OpaquePaintEvent, so Qt erases nothing beforehand and this fill has to
    // cover the whole widget.
    painter.fillRect(rect(), colours.surround);
    for (const auto &placed : page_rects())
        paint_page(painter, placed.first, placed.second);
}

void MushafPageView::paint_page(QPainter &painter, int number, const QRect &where)
{
    // The reference points into m_cache. The calls to measure() below add to m_widths, not to
    // m_cache, so it stays valid while the page is drawn.
    const page_layout::Page &page = layout_of(number);
    const PageColours colours = PageColours::of(m_theme && m_theme->dark());
    painter.save();
    // The layout's rectangles count from the page's own corner, so the same layout can be drawn on
    // either side of a spread.
    painter.translate(where.topLeft());
    painter.setLayoutDirection(Qt::RightToLeft);

    const qreal em = page.font_size;
    const QRectF paper = QRectF(QPointF(0, 0), page.size).adjusted(3, 3, -3, -3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.page);
    painter.drawRect(paper);
    // A page without lines is left as blank paper; the early return still has to undo the save()
    // above.
    if (page.lines.isEmpty()) {
        painter.restore();
        return;
    }

    // The frame around the text and its margins' texts, as the print has it.
    const QRectF frame = page.text_rect.adjusted(-0.4 * em, -0.2 * em, 0.4 * em, 0.2 * em);
    painter.setBrush(Qt::NoBrush);
    // The pen follows the text size but never falls below one pixel: an em of 36 gives 2, an em of
    // 9 gives 1 instead of 0.5.
    painter.setPen(QPen(colours.frame, std::max(1.0, em / 18)));
    painter.drawRect(frame);
    painter.setPen(QPen(colours.frame, std::max(1.0, em / 36)));
    painter.drawRect(frame.adjusted(-0.12 * em, -0.12 * em, 0.12 * em, 0.12 * em));

    const std::optional<VerseRef> &current = m_session->current_verse();
    const QVector<VerseRef> &selection = m_session->selection();
    const std::optional<VerseRef> &recited = m_session->recited_verse();
    // Odd pages stand on the right of a spread, so their outer edge is the right one and their
    // inner edge the left.
    const bool outer_right = number % 2 == 1;

    for (const page_layout::Line &line : page.lines) {
        if (line.kind == MushafLineKind::Header) {
            const QRectF box = line.rect.adjusted(0.4 * em, 0.16 * line.rect.height(), -0.4 * em,
                                                  -0.16 * line.rect.height());
            // A factor under 100 makes lighter() darken, so 80 sets the header off darker in the
            // dark theme, while 104 lifts it slightly in the light one.
            painter.setBrush(colours.current.lighter(m_theme && m_theme->dark() ? 80 : 104));
            painter.setPen(QPen(colours.frame, std::max(1.0, em / 16)));
            painter.drawRoundedRect(box, box.height() * 0.3, box.height() * 0.3);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colours.frame, std::max(1.0, em / 36)));
            const qreal in = 0.1 * em;
            painter.drawRoundedRect(box.adjusted(in, in, -in, -in), box.height() * 0.25,
                                    box.height() * 0.25);
        }
        if (line.kind == MushafLineKind::Text) {
            // A selection of one is not filled, because a plain click or step selects just the
            // current verse, which has its own colour below.
            if (selection.size() > 1) {
                for (const VerseRef &verse : selection)
                    fill_band(painter, verse_band(line, verse), colours.selected);
            }
            if (current)
                fill_band(painter, verse_band(line, *current), colours.current);
            // Painted last of the three, so the recited colour lies over the current and selected
            // ones where they fall on the same verse.
            if (recited)
                fill_band(painter, verse_band(line, *recited), colours.recited);
        }

        painter.setFont(sized(m_family, line.font_size));
        painter.setPen(colours.text);
        for (const page_layout::Word &word : line.words) {
            // Drawn from its rectangle's right edge, as a right-to-left word starts there.
            const qreal advance = measure(word.text, line.font_size);
            // The point is the left end of the baseline: a word whose right edge is at 300 and
            // whose advance is 80 starts at 220.
            painter.drawText(QPointF(word.rect.right() - advance, line.baseline), word.text);
        }

        if (!m_marks || line.kind != MushafLineKind::Text)
            continue;
        for (const page_layout::Word &word : line.words) {
            // Marks are asked for at the word that ends a verse, not for each word, and a verse
            // that runs on to another page shows its marks where it ends.
            if (!word.ends_verse)
                continue;
            const Marks marks = m_marks(word.verse);
            // Set again for each verse, since a ribbon or dot leaves the painter without a pen and
            // the next note marker would not show.
            painter.setPen(colours.mark);
            if (marks.note) {
                painter.setFont(sized(font().family(), em * 0.5));
                painter.drawText(QRectF(word.rect.left() - 0.45 * em, line.rect.top(), 0.45 * em,
                                        line.rect.height() * 0.45),
                                 Qt::AlignCenter, note_marker::marker());
            }
            if (marks.bookmark || marks.pinned) {
                // In the inner margin, beside the line where the verse ends.
                const qreal size = 0.4 * em;
                // Both offsets lie outside the frame, whose outer line is 0.52 em from the text.
                // With an em of 20 the ribbon is 4.8 wide and starts 26 left of the text on an odd
                // page, or 18 right of it on an even one.
                const qreal x = outer_right ? page.text_rect.left() - 1.3 * em
                                            : page.text_rect.right() + 0.9 * em;
                const qreal y = line.rect.center().y() - size / 2;
                painter.setPen(Qt::NoPen);
                painter.setBrush(colours.mark);
                if (marks.bookmark) {
                    QPainterPath ribbon;
                    ribbon.moveTo(x, y);
                    ribbon.lineTo(x + size * 0.6, y);
                    ribbon.lineTo(x + size * 0.6, y + size);
                    // This point lies above the two lower corners and cuts the notch into the
                    // ribbon's end.
                    ribbon.lineTo(x + size * 0.3, y + size * 0.7);
                    ribbon.lineTo(x, y + size);
                    ribbon.closeSubpath();
                    painter.drawPath(ribbon);
                }
                // The dot ends 0.2 of the size above the ribbon's top, so both can be seen on a
                // verse that is bookmarked and pinned.
                if (marks.pinned)
                    painter.drawEllipse(
                        QRectF(x + size * 0.05, y - size * 0.7, size * 0.5, size * 0.5));
                painter.setBrush(Qt::NoBrush);
            }
        }
    }

    // The margins: the surah on the outer side and the juz on the inner one at the top, the
    // page's number at the bottom, the hizb marks beside their lines.
    const QString ui_family = QStringLiteral("Amiri");
    painter.setFont(sized(ui_family, em * 0.75));
    painter.setPen(colours.margin_text);
    // Absolute: the painter lays out right to left, which would mirror left and right.
    const Qt::Alignment outer = Qt::AlignAbsolute | (outer_right ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment inner = Qt::AlignAbsolute | (outer_right ? Qt::AlignLeft : Qt::AlignRight);
    const QRectF top = page.top_rect.adjusted(0.2 * em, 0, -0.2 * em, -0.15 * em);
    painter.drawText(top, outer | Qt::AlignVCenter, page.margins.surah);
    painter.drawText(top, inner | Qt::AlignVCenter, page.margins.juz);
    painter.drawText(page.bottom_rect.adjusted(0, 0.15 * em, 0, 0), Qt::AlignCenter,
                     page.margins.page_number);
    painter.setFont(sized(ui_family, em * 0.5));
    // Labels and rectangles are paired by index, and the shorter of the two lists ends the loop.
    for (int i = 0; i < page.margins.marks.size() && i < page.mark_rects.size(); ++i) {
        const QRectF &box = page.mark_rects[i];
        // A null rectangle is a mark without a place on the page, and it is skipped. The others
        // get 0.3 em more above and below for a wrapped label.
        if (!box.isNull())
            painter.drawText(box.adjusted(0.1 * em, -0.3 * em, -0.1 * em, 0.3 * em),
                             Qt::AlignCenter | Qt::TextWordWrap, page.margins.marks[i].label);
    }
    painter.restore();
}
