// The rules of the distribution strip: where each surah's segment lies for a width and which
// surah an offset falls on, the shading step of a count, the strip of found verses, the tooltip
// text, the walk of the arrow keys in both directions of layout, and the colours of both themes.
#include "models/statistics/distribution_strip_layout.h"
#include "utils/colour_contrast.h"
#include "utils/strip_colours.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)

class TestDistributionStripLayout : public QObject
{
    Q_OBJECT

private slots:
    void edges_data();
    void edges();
    void edges_of_a_whole_text();
    void surah_at_an_offset_data();
    void surah_at_an_offset();
    void shade_steps_data();
    void shade_steps();
    void strip_of_found_verses();
    void tip_text_data();
    void tip_text();
    void arrow_walk_data();
    void arrow_walk();
    void colours_of_both_themes_data();
    void colours_of_both_themes();
};

void TestDistributionStripLayout::edges_data()
{
    QTest::addColumn<QVector<int>>("lengths");
    QTest::addColumn<int>("width");
    QTest::addColumn<QVector<int>>("expected");
    QTest::newRow("even") << QVector<int>{1, 1, 1, 1} << 8 << QVector<int>{0, 2, 4, 6, 8};
    // One pixel each, the other eight shared 1:3.
    QTest::newRow("in proportion") << QVector<int>{1, 3} << 10 << QVector<int>{0, 3, 10};
    // Proportion alone would leave the middle surah no pixel of 20 (20 × 1/2001); it keeps
    // at least one of its own.
    QTest::newRow("a short surah keeps a pixel")
        << QVector<int>{1000, 1, 1000} << 20 << QVector<int>{0, 9, 11, 20};
    // Fewer pixels than surahs: proportion only, and short surahs may share an edge.
    QTest::newRow("narrower than the surahs")
        << QVector<int>{5, 1, 1, 5} << 3 << QVector<int>{0, 1, 2, 2, 3};
    QTest::newRow("no width") << QVector<int>{2, 3} << 0 << QVector<int>{0, 0, 0};
    QTest::newRow("no surahs") << QVector<int>{} << 50 << QVector<int>{0};
    QTest::newRow("lengths all zero: even") << QVector<int>{0, 0} << 6 << QVector<int>{0, 3, 6};
}

void TestDistributionStripLayout::edges()
{
    QFETCH(QVector<int>, lengths);
    QFETCH(int, width);
    QFETCH(QVector<int>, expected);
    QCOMPARE(strip_edges(lengths, width), expected);
}

void TestDistributionStripLayout::edges_of_a_whole_text()
{
    // 114 surahs of uneven lengths (long ones first, as in the text) over widths from the
    // narrow window to a wide screen: every segment at least a pixel, and each within two
    // pixels of its share of the pixels left after that one.
    QVector<int> lengths;
    for (int surah = 1; surah <= 114; ++surah)
        lengths << (surah == 1 ? 7 : 3 + (286 * 3) / (surah + 2));
    qint64 total = 0;
    for (const int length : qAsConst(lengths))
        total += length;
    for (const int width : {114, 400, 777, 1000, 2560}) {
        const QVector<int> edges = strip_edges(lengths, width);
        QCOMPARE(edges.size(), 115);
        QCOMPARE(edges.first(), 0);
        QCOMPARE(edges.last(), width);
        qint64 before = 0;
        for (int i = 0; i < 114; ++i) {
            QVERIFY2(edges.at(i + 1) - edges.at(i) >= 1, qPrintable(QString::number(i + 1)));
            const double ideal = i + double(width - 114) * before / total;
            QVERIFY2(qAbs(edges.at(i) - ideal) <= 1.0, qPrintable(QString::number(i + 1)));
            before += lengths.at(i);
        }
    }
}

void TestDistributionStripLayout::surah_at_an_offset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("surah");
    // Edges 0, 1, 2, 2, 3: surah 3 has no pixel of its own.
    QTest::newRow("first pixel") << 0 << 1;
    QTest::newRow("second surah") << 1 << 2;
    QTest::newRow("an empty segment is passed over") << 2 << 4;
    QTest::newRow("past the end") << 3 << 0;
    QTest::newRow("before the start") << -1 << 0;
}

void TestDistributionStripLayout::surah_at_an_offset()
{
    QFETCH(int, offset);
    QFETCH(int, surah);
    QCOMPARE(surah_at({0, 1, 2, 2, 3}, offset), surah);
    QCOMPARE(surah_at({}, offset), 0);
}

void TestDistributionStripLayout::shade_steps_data()
{
    QTest::addColumn<qint64>("weight");
    QTest::addColumn<qint64>("heaviest");
    QTest::addColumn<int>("step");
    QTest::newRow("no match") << qint64(0) << qint64(260) << 0;
    QTest::newRow("one match beside hundreds") << qint64(1) << qint64(260) << 1;
    QTest::newRow("the heaviest") << qint64(260) << qint64(260) << 5;
    QTest::newRow("near the heaviest") << qint64(255) << qint64(260) << 5;
    // Logarithmic: 16 is half-way to 256.
    QTest::newRow("half-way") << qint64(16) << qint64(256) << 3;
    QTest::newRow("a few beside many") << qint64(2) << qint64(1000) << 1;
    QTest::newRow("all surahs alike") << qint64(1) << qint64(1) << 5;
}

void TestDistributionStripLayout::shade_steps()
{
    QFETCH(qint64, weight);
    QFETCH(qint64, heaviest);
    QFETCH(int, step);
    QCOMPARE(shade_step(weight, heaviest), step);
}

void TestDistributionStripLayout::strip_of_found_verses()
{
    // Listed out of text order: the first result of a surah is the first in the list.
    const QVector<FoundVerse> found{{2, 10, 3},   {2, 3, 1}, {1, 5, 1},
                                    {2, 40, 250}, {9, 1, 7}, {0, 1, 2}};
    const StripData strip = strip_data({7, 60, 3}, found);
    QCOMPARE(strip.count(), 3);
    const StripSurah &first = strip.surahs.at(0);
    const StripSurah &second = strip.surahs.at(1);
    const StripSurah &third = strip.surahs.at(2);
    QCOMPARE(first.length, 7);
    QCOMPARE(first.verses, 1);
    QCOMPARE(first.occurrences, qint64(1));
    QCOMPARE(first.first_ayah, 5);
    QCOMPARE(first.shade, 1);
    QCOMPARE(second.verses, 3);
    QCOMPARE(second.occurrences, qint64(254));
    QCOMPARE(second.first_ayah, 10);
    QCOMPARE(second.shade, kStripShadeSteps);
    QVERIFY(!third.has_matches());
    QCOMPARE(third.shade, 0);
    QCOMPARE(third.first_ayah, 0);
    QVERIFY(!strip.of(0) && !strip.of(4));

    // A search that counted no occurrences still shades where it found verses.
    const StripData uncounted = strip_data({7, 60, 3}, {{1, 1, 0}, {3, 1, 0}, {3, 2, 0}});
    QVERIFY(uncounted.surahs.at(0).shade > 0);
    QCOMPARE(uncounted.surahs.at(2).shade, kStripShadeSteps);
    QCOMPARE(uncounted.surahs.at(1).shade, 0);
}

void TestDistributionStripLayout::tip_text_data()
{
    QTest::addColumn<int>("verses");
    QTest::addColumn<qint64>("occurrences");
    QTest::addColumn<QString>("tip");
    // The counted nouns agree with their numbers, as in the statistics window.
    QTest::newRow("one") << 1 << qint64(1) << QStringLiteral("الكوثر: آية واحدة، موضع واحد");
    QTest::newRow("two") << 2 << qint64(2) << QStringLiteral("الكوثر: آيتان، موضعان");
    QTest::newRow("few") << 6 << qint64(6) << QStringLiteral("الكوثر: 6 آيات، 6 مواضع");
    QTest::newRow("many") << 132 << qint64(260) << QStringLiteral("الكوثر: 132 آية، 260 موضعاً");
    QTest::newRow("hundred") << 100 << qint64(200) << QStringLiteral("الكوثر: 100 آية، 200 موضع");
    QTest::newRow("none") << 0 << qint64(0) << QStringLiteral("الكوثر: 0 آية، 0 موضع");
}

void TestDistributionStripLayout::tip_text()
{
    QFETCH(int, verses);
    QFETCH(qint64, occurrences);
    QFETCH(QString, tip);
    QCOMPARE(strip_tip(QStringLiteral("الكوثر"), verses, occurrences), tip);
}

void TestDistributionStripLayout::arrow_walk_data()
{
    QTest::addColumn<std::optional<int>>("from");
    QTest::addColumn<bool>("right_arrow");
    QTest::addColumn<bool>("right_to_left");
    QTest::addColumn<std::optional<int>>("to");
    const std::optional<int> none;
    // Matches in surahs 2, 5 and 9 of 10. Right to left: the text starts at the right edge,
    // so Left goes on through the text and Right back.
    QTest::newRow("rtl: Left from nothing, the first") << none << false << true << std::optional(2);
    QTest::newRow("rtl: Left goes on") << std::optional(2) << false << true << std::optional(5);
    QTest::newRow("rtl: Right goes back") << std::optional(5) << true << true << std::optional(2);
    QTest::newRow("rtl: Right from nothing, the last") << none << true << true << std::optional(9);
    QTest::newRow("rtl: stops at the first") << std::optional(2) << true << true << none;
    QTest::newRow("rtl: stops at the last") << std::optional(9) << false << true << none;
    QTest::newRow("ltr: Right goes on") << std::optional(2) << true << false << std::optional(5);
    QTest::newRow("ltr: Left goes back") << std::optional(9) << false << false << std::optional(5);
    QTest::newRow("ltr: Left from nothing, the last") << none << false << false << std::optional(9);
    // A surah without matches (reached with the mouse) walks to its neighbours with matches.
    QTest::newRow("from a surah without matches, on")
        << std::optional(3) << false << true << std::optional(5);
    QTest::newRow("from a surah without matches, back")
        << std::optional(3) << true << true << std::optional(2);
}

void TestDistributionStripLayout::arrow_walk()
{
    QFETCH(std::optional<int>, from);
    QFETCH(bool, right_arrow);
    QFETCH(bool, right_to_left);
    QFETCH(std::optional<int>, to);
    const StripData strip = strip_data(QVector<int>(10, 5), {{2, 1, 1}, {5, 1, 1}, {9, 4, 2}});
    QCOMPARE(next_with_matches(strip, from, arrow_step(right_arrow, right_to_left)), to);
    // Nothing to walk to in a strip of no matches, or of no surahs.
    QCOMPARE(next_with_matches(strip_data({3, 4}, {}), from, +1), std::optional<int>());
    QCOMPARE(next_with_matches(StripData{}, from, -1), std::optional<int>());
}

void TestDistributionStripLayout::colours_of_both_themes_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("window");
    QTest::newRow("light") << false << QStringLiteral("#efefef");
    QTest::newRow("dark") << true << QStringLiteral("#333333");
}

void TestDistributionStripLayout::colours_of_both_themes()
{
    using colour_contrast::contrast_ratio;
    QFETCH(bool, dark);
    QFETCH(QString, window);
    const StripColours colours = StripColours::of_theme(dark, kStripShadeSteps);
    QCOMPARE(colours.shades.size(), kStripShadeSteps);
    // The lightest shade is a graphic one tells from the background (3:1), the darkest reads
    // even as text (4.5:1), and each step stands further from the background than the last.
    QVERIFY(contrast_ratio(colours.shades.first(), colours.background) >= 3.0);
    QVERIFY(contrast_ratio(colours.shades.last(), colours.background) >= 4.5);
    for (int i = 1; i < colours.shades.size(); ++i)
        QVERIFY(contrast_ratio(colours.shades.at(i), colours.background)
                > contrast_ratio(colours.shades.at(i - 1), colours.background) + 1.0);
    // The strip stands out from the window around it, and the keyboard's marker from it.
    QVERIFY(contrast_ratio(colours.frame, window) >= 3.0);
    QVERIFY(contrast_ratio(colours.frame, colours.background) >= 3.0);
    QVERIFY(contrast_ratio(colours.marker, colours.background) >= 4.5);
}

QTEST_GUILESS_MAIN(TestDistributionStripLayout)
#include "test_distribution_strip_layout.moc"
