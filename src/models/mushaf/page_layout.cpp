/*
 * Turns a page's lines and a size into rectangles, filling each line from right to left, and finds
 * the word under a point in the result. margins_of comes first, since lay_out takes the margins as
 * input; lay_out then gets its font size from font_size_for, places lines and words, and turns
 * each mark's line index into a rectangle. Both need the same lines, because a mark knows its line
 * only by position.
 */
#include "models/mushaf/page_layout.h"

#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/mushaf/mushaf_pages.h"

#include <algorithm>

namespace page_layout {

namespace {

// The text block's share of a line slot above the baseline.
constexpr qreal kBaseline = 0.64;
// The bands above and below the text block that hold the margins' texts, in em.
constexpr qreal kBand = 1.1;
// The side margins, each, in em: room for a hizb mark beside its line.
constexpr qreal kSide = 2.4;

// The margins of a printed page write their numbers in Arabic-Indic digits.
QString with_arabic_digits(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x0660 + c.digitValue());
    }
    return text;
}

qreal margin_of(const QSizeF &size, const Proportions &p)
{
    return p.margin * std::min(size.width(), size.height());
}

} // namespace

// Solves for the em by height and by width and takes the smaller. With the default proportions a
// page needs 15 * 1.8 + 2.2 = 29.2 em of height and 17.5 + 4.8 = 22.3 em of width: at 1000 by 1500
// the margin is 80, so the height allows 1340 / 29.2 = 45.9, the width 840 / 22.3 = 37.7, and the
// result is 37.7.
qreal font_size_for(const QSizeF &size, const Proportions &p)
{
    const qreal m = margin_of(size, p);
    const qreal by_height = (size.height() - 2 * m) / (p.line_slots * p.line_height + 2 * kBand);
    const qreal by_width = (size.width() - 2 * m) / (p.text_width + 2 * kSide);
    const qreal font = std::min(by_height, by_width);
    // A size of 1 or less, negative ones included, becomes 0, which lay_out takes as no room.
    return font > 1 ? font : 0;
}

Page lay_out(int page_number, const QVector<MushafLine> &lines, const QSizeF &size,
             const Measure &measure, const Margins &margins, bool outer_right, const Proportions &p)
{
    Page page;
    page.page = page_number;
    page.size = size;
    page.margins = margins;
    const qreal font = font_size_for(size, p);
    // The number, size and margins are set by now, but mark_rects stays empty even when there are
    // marks.
    if (lines.isEmpty() || font <= 0)
        return page;
    page.font_size = font;

    const qreal slot = font * p.line_height;
    const qreal width = font * p.text_width;
    const qreal block_height = slot * p.line_slots;
    const qreal left = (size.width() - width) / 2;
    const qreal top = (size.height() - block_height) / 2;
    page.text_rect = QRectF(left, top, width, block_height);
    page.top_rect = QRectF(left, top - kBand * font, width, kBand * font);
    page.bottom_rect = QRectF(left, top + block_height, width, kBand * font);

    // The short first pages stand in the middle of the block, as printed.
    const qreal first_slot = std::max(0, p.line_slots - int(lines.size())) / 2.0;
    page.lines.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const MushafLine &source = lines[i];
        Line line;
        line.kind = source.kind;
        line.centred = source.centred || source.kind != MushafLineKind::Text;
        line.surah = source.surah;
        // Eight lines in 15 slots give a first_slot of 3.5; with 15 lines or more it is 0.
        line.rect = QRectF(left, top + (first_slot + i) * slot, width, slot);
        line.baseline = line.rect.top() + kBaseline * slot;

        const int count = source.words.size();
        QVector<qreal> widths(count);
        qreal words_width = 0;
        for (int w = 0; w < count; ++w) {
            // Measured once at the page's size; a line that shrinks multiplies these widths by its
            // scale, which relies on widths growing in proportion to the font size.
            widths[w] = measure(source.words[w].text, font);
            words_width += widths[w];
        }
        const qreal gaps = std::max(0, count - 1);
        qreal scale = 1;
        // The least width the line needs at this size. At font 100 the block is 1750 wide: eleven
        // words of 2037.5 together and ten gaps of 15 make 2187.5, so the scale is 0.8 and the
        // justified gap comes out as (1750 - 1630) / 10 = 12, the minimum gap scaled alike.
        const qreal natural = words_width + gaps * p.min_space * font;
        if (natural > width && natural > 0)
            scale = width / natural; // shrink rather than leave the page
        line.font_size = font * scale;
        words_width *= scale;
        qreal gap = p.min_space * font * scale;
        // The right edge of the next word. A centred line, or one with a single word, keeps the
        // minimum gap and starts half its own width right of the middle.
        qreal x = left + width;
        if (!line.centred && count > 1)
            gap = (width - words_width) / gaps;
        else
            x = left + (width + words_width + gaps * gap) / 2;

        line.words.reserve(count);
        for (int w = 0; w < count; ++w) {
            const MushafWord &source_word = source.words[w];
            const qreal word_width = widths[w] * scale;
            Word word;
            word.rect = QRectF(x - word_width, line.rect.top(), word_width, slot);
            word.text = source_word.text;
            word.verse = source_word.verse;
            word.index = source_word.index;
            word.ends_verse = source_word.ends_verse;
            line.words.append(word);
            x -= word_width + gap;
        }
        page.lines.append(line);
    }

    const qreal side = kSide * font;
    // Each mark gets a rectangle, a null one if its line is not on the page, so that mark_rects
    // and margins.marks share their indexes.
    for (const Margins::Mark &mark : margins.marks) {
        if (mark.line < 0 || mark.line >= page.lines.size()) {
            page.mark_rects.append(QRectF());
            continue;
        }
        const QRectF &line = page.lines[mark.line].rect;
        // Clear of the frame the page draws around its text.
        const qreal clear = 0.6 * font;
        const qreal x = outer_right ? line.right() + clear : line.left() - side;
        page.mark_rects.append(QRectF(x, line.top(), side - clear, line.height()));
    }
    return page;
}

Margins margins_of(int page, const MushafPages &pages, const Divisions &divisions,
                   const QStringList &surah_names)
{
    Margins margins;
    margins.page_number = arabic_indic(page);
    const MushafPages::Lines lines = pages.lines(page);
    const std::optional<VerseSpan> verses = pages.verses(page);
    if (lines.isEmpty() || !verses)
        return margins;
    // A page that opens with a header is that surah's page.
    const int surah
        = lines.first->kind == MushafLineKind::Header ? lines.first->surah : verses->first.surah;
    if (surah >= 1 && surah <= surah_names.size())
        margins.surah = QStringLiteral("سورة ") + surah_names[surah - 1];
    const int first = divisions.index_of(verses->first);
    if (first >= 0)
        margins.juz = QStringLiteral("الجزء ") + arabic_indic(divisions.at(first).juz);

    // Counts header lines too, to match the index into Page::lines.
    int line_index = 0;
    for (const MushafLine &line : lines) {
        for (const MushafWord &word : line.words) {
            // Looks a verse up once, at its first word, and passes over words that belong to no
            // verse.
            if (word.index != 0 || word.verse.surah == 0)
                continue;
            const int index = divisions.index_of(word.verse);
            if (index < 0 || !divisions.begins(DivisionKind::Quarter, index))
                continue;
            margins.marks.append(
                {line_index,
                 division_texts::division_sign() + QLatin1Char(' ')
                     + with_arabic_digits(division_texts::mark_label(divisions, index))});
        }
        ++line_index;
    }
    return margins;
}

QString arabic_indic(int number)
{
    return with_arabic_digits(QString::number(number));
}

int word_at(const Page &page, const QPointF &point, int *line)
{
    // Edges count as inside, so a point on the border of two lines tries the upper one first. A
    // gap between words gives -1; `line` may be null and is written only on a hit.
    for (int l = 0; l < page.lines.size(); ++l) {
        const Line &candidate = page.lines[l];
        if (!candidate.rect.contains(point))
            continue;
        for (int w = 0; w < candidate.words.size(); ++w) {
            if (candidate.words[w].rect.contains(point)) {
                if (line)
                    *line = l;
                return w;
            }
        }
    }
    return -1;
}

} // namespace page_layout
