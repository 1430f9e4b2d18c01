// The geometry of a page over the generated lines, measured with a fake whose widths grow with
// the letters (not the marks) of a word: every line inside the text width, the justified ones
// filling it, the lines inside the page; and the margins' texts.
#include "models/divisions/divisions.h"
#include "models/mushaf/mushaf_pages.h"
#include "models/mushaf/page_layout.h"

#include <QtTest>

namespace {

// Both loaders below read this one tree, so the page numbers and verse references used in the
// tests come from the same resources.
const ResourceLayout kTree = ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));

// The pages are loaded at the first call and kept for the whole run. geometry() asks for them on
// each page of each size, so loading at every call would repeat the same reading thousands of
// times.
const MushafPages &pages()
{
    static const MushafPages mushaf = MushafPages::load(kTree);
    return mushaf;
}

// Stands in for real font metrics, so the results do not depend on the fonts installed. Marks add
// no width: a word of six letters measures 6 * 0.5 * 20 = 60 at size 20, with or without its vowel
// signs.
qreal fake_measure(const QString &text, qreal size)
{
    int letters = 0;
    for (const QChar c : text)
        letters += c.isMark() ? 0 : 1;
    return letters * 0.5 * size;
}

const Divisions &divisions()
{
    static const Divisions all = Divisions::load(kTree);
    return all;
}

QVector<MushafLine> lines_of(int page)
{
    const MushafPages::Lines lines = pages().lines(page);
    return QVector<MushafLine>(lines.begin(), lines.end());
}

} // namespace

// The tests call the layout functions directly, without a widget. geometry() holds the rules for
// every page at several sizes, and the other tests pin single pages whose content is known.
class TestPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("one page of a 1400x900 spread") << QSizeF(700, 900);
        QTest::newRow("tall and narrow") << QSizeF(420, 1000);
        QTest::newRow("wide and low") << QSizeF(1600, 500);
        QTest::newRow("small") << QSizeF(260, 340);
        QTest::newRow("large") << QSizeF(1200, 1900);
    }
    void geometry()
    {
        QFETCH(QSizeF, size);
        const QRectF whole(QPointF(0, 0), size);
        // Page numbers count from 1, so the last page is included in the loop.
        for (int number = 1; number <= pages().page_count(); ++number) {
            const QVector<MushafLine> source = lines_of(number);
            // The margins get no surah names, since only rectangles are checked here. The last
            // argument is true on odd pages and false on even ones, so both layouts are measured.
            const page_layout::Page page = page_layout::lay_out(
                number, source, size, fake_measure,
                page_layout::margins_of(number, pages(), divisions(), {}), number % 2 == 1);
            QVERIFY(page.font_size > 0);
            // Laid out lines match the source one to one. A failed check leaves the test at once,
            // so the loops below do not run on a page with missing lines.
            QCOMPARE(page.lines.size(), source.size());
            const QRectF text = page.text_rect;
            QVERIFY2(whole.contains(text), qPrintable(QString::number(number)));
            QVERIFY(whole.contains(page.top_rect) && whole.contains(page.bottom_rect));
            for (const QRectF &mark : page.mark_rects)
                QVERIFY2(whole.contains(mark) && !mark.intersects(text),
                         qPrintable(QString::number(number)));
            for (int l = 0; l < page.lines.size(); ++l) {
                const page_layout::Line &line = page.lines[l];
                const QString where = QStringLiteral("page %1 line %2").arg(number).arg(l + 1);
                QVERIFY2(text.adjusted(-0.01, -0.01, 0.01, 0.01).contains(line.rect),
                         qPrintable(where));
                // Must come before first() and last() below, which need at least one word.
                QVERIFY2(!line.words.isEmpty(), qPrintable(where));
                // Right to left, no word over another, none outside the text width.
                for (int w = 0; w < line.words.size(); ++w) {
                    const QRectF &rect = line.words[w].rect;
                    QVERIFY2(rect.left() >= text.left() - 0.5 && rect.right() <= text.right() + 0.5,
                             qPrintable(where));
                    // Words are stored in reading order, so each one lies to the left of the word
                    // before it. Touching edges are allowed, with 0.01 for rounding.
                    if (w > 0)
                        QVERIFY2(rect.right() <= line.words[w - 1].rect.left() + 0.01,
                                 qPrintable(where));
                }
                const qreal right_gap = text.right() - line.words.first().rect.right();
                const qreal left_gap = line.words.last().rect.left() - text.left();
                // A centred line may leave wide gaps as long as they are equal: 40 and 40.5 pass
                // here, while a justified line must come within 2 of both edges.
                if (line.centred) {
                    QVERIFY2(qAbs(right_gap - left_gap) < 1, qPrintable(where));
                } else {
                    QVERIFY2(right_gap < 2 && left_gap < 2, qPrintable(where));
                }
            }
        }
    }

    void fifteen_lines_fill_the_block_and_short_pages_stand_in_its_middle()
    {
        // Page 42 has the full fifteen lines and page 1 only eight. With both laid out at one
        // size, the differences come from the number of lines alone.
        const page_layout::Page full
            = page_layout::lay_out(42, lines_of(42), QSizeF(700, 900), fake_measure, {});
        QCOMPARE(full.lines.size(), 15);
        QCOMPARE(full.lines.first().rect.top(), full.text_rect.top());
        QCOMPARE(full.lines.last().rect.bottom(), full.text_rect.bottom());
        const page_layout::Page opening
            = page_layout::lay_out(1, lines_of(1), QSizeF(700, 900), fake_measure, {});
        QCOMPARE(opening.lines.size(), 8);
        const qreal above = opening.lines.first().rect.top() - opening.text_rect.top();
        const qreal below = opening.text_rect.bottom() - opening.lines.last().rect.bottom();
        // Only the equality of the two gaps is asked, so the test does not depend on the height of
        // a line.
        QVERIFY(qAbs(above - below) < 0.5);
        // The same font size on every page of one size: turning pages does not change it.
        QCOMPARE(opening.font_size, full.font_size);
    }

    // Two ways to have nothing to show: lines without room, and room without lines. Both give a
    // page whose line list is empty.
    void no_room_and_no_lines_give_an_empty_page()
    {
        QVERIFY(page_layout::lay_out(42, lines_of(42), QSizeF(10, 10), fake_measure, {})
                    .lines.isEmpty());
        QVERIFY(page_layout::lay_out(42, {}, QSizeF(700, 900), fake_measure, {}).lines.isEmpty());
    }

    void words_are_found_under_a_point()
    {
        const page_layout::Page page
            = page_layout::lay_out(42, lines_of(42), QSizeF(700, 900), fake_measure, {});
        int line = -1;
        // Indexes count from 0: this is the third word of the fourth line, and word_at must give
        // back the same 2 and 3. The reference points into page, which has to outlive it.
        const page_layout::Word &word = page.lines[3].words[2];
        QCOMPARE(page_layout::word_at(page, word.rect.center(), &line), 2);
        QCOMPARE(line, 3);
        // The point lies in the page's corner, away from the words. A miss is told by -1, and the
        // line number is not checked after it.
        QCOMPARE(page_layout::word_at(page, QPointF(1, 1), &line), -1);
    }

    void margins()
    {
        const Divisions divisions = Divisions::load(kTree);
        QStringList names;
        for (int s = 1; s <= 114; ++s)
            names << QStringLiteral("س%1").arg(s);
        names[1] = QStringLiteral("البقرة");
        names[2] = QStringLiteral("آل عمران");

        const page_layout::Margins page42 = page_layout::margins_of(42, pages(), divisions, names);
        QCOMPARE(page42.surah, QStringLiteral("سورة البقرة"));
        QCOMPARE(page42.juz, QStringLiteral("الجزء ٣"));
        QCOMPARE(page42.page_number, QStringLiteral("٤٢"));
        // 2:253 begins juz 3 on this page; the mark stands beside the line of its first word.
        QCOMPARE(page42.marks.size(), 1);
        // The mark's line is an index from 0 into the page's lines, the same order that lines()
        // gives.
        const MushafLine &marked = *(pages().lines(42).begin() + page42.marks[0].line);
        QVERIFY(std::any_of(marked.words.begin(), marked.words.end(), [](const MushafWord &w) {
            return w.verse == VerseRef{2, 253} && w.index == 0;
        }));
        QCOMPARE(page42.marks[0].label, QStringLiteral("۞ الجزء ٣"));

        // A page that opens with a surah's header is that surah's page.
        QCOMPARE(page_layout::margins_of(50, pages(), divisions, names).surah,
                 QStringLiteral("سورة آل عمران"));
        QCOMPARE(page_layout::margins_of(604, pages(), divisions, names).page_number,
                 QStringLiteral("٦٠٤"));
        // Covers a zero inside the number and one at its end.
        QCOMPARE(page_layout::arabic_indic(1090), QStringLiteral("١٠٩٠"));
    }
};

// No application object is made. None is needed, because the widths come from fake_measure and not
// from a font.
QTEST_APPLESS_MAIN(TestPageLayout)
#include "test_page_layout.moc"
