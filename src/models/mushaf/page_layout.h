#pragma once

#include "models/mushaf/mushaf_line.h"
#include "models/verse_span.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Divisions;
class MushafPages;

// Where everything of one printed page goes at a given size: the font size that makes the
// page's 15 lines fit without scrolling, each line justified to the text width (the centred ones
// centred), each word's rectangle with its verse, and the margins' texts. No drawing here, so
// the measuring is passed in: the widget measures with the mushaf font, tests with a fake.
namespace page_layout {

// The advance width of `text` drawn at `font_size` pixels.
using Measure = std::function<qreal(const QString &text, qreal font_size)>;

// Proportions of the page, in font sizes (em) unless said otherwise.
struct Proportions
{
    int line_slots = 15; // the lines of a full page
    qreal line_height = 1.8; // a line's slot; the font's ornaments reach far above and below
    qreal text_width = 17.5; // the mushaf's lines fill this width at their natural spacing
    qreal min_space = 0.15; // the narrowest gap between words on a justified line
    qreal margin = 0.08; // of the page's smaller side, around the text block
};

// The margins' texts of a page; the caller names them (see margin_texts).
struct Margins
{
    QString surah; // top, on the outer side: the surah the page begins in (or its first header)
    QString juz; // top, on the inner side
    QString page_number; // bottom, centred, in Arabic-Indic digits
    // The line (index into the page's lines) beside which a hizb or quarter begins, and its
    // label ("۞" with the hizb or quarter).
    struct Mark
    {
        int line = 0;
        QString label;
    };
    QVector<Mark> marks;
};

struct Word
{
    QRectF rect;
    QString text;
    VerseRef verse; // none on a header or basmalah line
    int index = 0;
    bool ends_verse = false;
};

struct Line
{
    QRectF rect; // the line's slot across the text width
    MushafLineKind kind = MushafLineKind::Text;
    bool centred = false;
    int surah = 0;
    qreal font_size = 0; // the page's, or smaller for a line that would overflow at it
    qreal baseline = 0; // y of the text's baseline
    QVector<Word> words; // right to left: the first word rightmost
};

struct Page
{
    int page = 0;
    QSizeF size;
    qreal font_size = 0;
    QRectF text_rect;
    QVector<Line> lines;
    // Where the margins' texts stand (their rectangles; the texts are in `margins`).
    Margins margins;
    QRectF top_rect;
    QRectF bottom_rect;
    QVector<QRectF> mark_rects; // by margins.marks, in the outer margin beside its line
};

// The font size at which a full page fits `size`, 0 when nothing fits.
qreal font_size_for(const QSizeF &size, const Proportions &proportions = {});

// Lays out one page of `lines` in a page of `size`. An empty page for no lines or no room.
// `outer_right`: the outer margin (the margin marks) is on the right, as on an odd page.
Page lay_out(int page, const QVector<MushafLine> &lines, const QSizeF &size, const Measure &measure,
             const Margins &margins, bool outer_right = true, const Proportions &proportions = {});

// The margins of a page as the print has them: its surah ("سورة البقرة", `surah_names` from
// surah 1), its juz, its number, and a mark beside each line where a hizb or quarter begins.
Margins margins_of(int page, const MushafPages &pages, const Divisions &divisions,
                   const QStringList &surah_names);

// A number in Arabic-Indic digits ("٤٢").
QString arabic_indic(int number);

// The word under a point, -1 for none: its index into the line's words, the line in `line`.
int word_at(const Page &page, const QPointF &point, int *line);

} // namespace page_layout
