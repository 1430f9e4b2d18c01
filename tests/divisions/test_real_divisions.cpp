// The divisions generated from the pinned package, as the program ships them: known boundaries
// and lookups, the Arabic texts that name them, and the go-to parser over the real names and
// counts.
#include "models/divisions/division_step.h"
#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/divisions/go_to_parser.h"
#include "models/search_engine.h"

#include <QtTest>

// Holds the shipped division tables, and the code that reads them, to known numbers: Divisions
// answers lookups, division_step moves between neighbouring divisions, division_texts words the
// labels and go_to parses typed places. Many slots come in pairs, where the _data half fills a
// table and Qt Test runs the other half once for each row. The slots share one Divisions and one
// SearchEngine, and the engine's verse texts and chapter names serve as a second source to compare
// the tables with. DivisionKind and std::optional<GoToTarget> are column types in those tables, so
// Qt's meta-type system has to know them.
Q_DECLARE_METATYPE(DivisionKind)
Q_DECLARE_METATYPE(std::optional<GoToTarget>)

namespace {

// Keeps the table rows short. The numbers go in unchecked, surah first, then ayah.
VerseRef v(int surah, int ayah)
{
    return {surah, ayah};
}

} // namespace

namespace QTest {
// QCOMPARE prints both values through QTest::toString when they differ. The specialisation has to
// stand in namespace QTest and ahead of the first QCOMPARE on a VerseRef.
template<>
char *toString(const VerseRef &verse)
{
    const QByteArray text = QByteArray::number(verse.surah) + ':' + QByteArray::number(verse.ayah);
    // Qt Test frees the returned text with delete[], so it must be a copy made by qstrdup. A
    // pointer into the local QByteArray would dangle after the return.
    return qstrdup(text.constData());
}
// Lets go_to() show the parsed target beside the expected one when a row fails.
template<>
char *toString(const std::optional<GoToTarget> &target)
{
    // An empty optional is a normal value here, since refused input has no target, and it must be
    // handled before the fields are read.
    if (!target)
        return qstrdup("none");
    // The four fields are printed whatever the kind is, so two targets that differ in just one of
    // them can be told apart. The kind appears as its enum number.
    const QByteArray text = QByteArray("kind ") + QByteArray::number(int(target->kind)) + " surah "
        + QByteArray::number(target->surah) + " ayah " + QByteArray::number(target->ayah) + " number "
        + QByteArray::number(target->number);
    return qstrdup(text.constData());
}
} // namespace QTest

// m_divisions is const, so no slot can alter what a later one reads; the older print is taken from
// it as a separate object. Q_OBJECT in a .cpp file is the reason for including the .moc file at
// the end.
class TestRealDivisions : public QObject
{
    Q_OBJECT
    const Divisions m_divisions
        = Divisions::load(ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT)));
    // Reads from the same tree root as m_divisions, so both sources belong together. The build
    // must define NURVELO_TREE_ROOT as a string literal, because QStringLiteral accepts nothing
    // else.
    SearchEngine m_engine{SearchEngine::development_layout(QStringLiteral(NURVELO_TREE_ROOT))};

private slots:
    // Checks the totals first and then each surah's length against the verses the engine really
    // holds, so a table that is right in sum but shifted between two surahs still fails.
    void counts_match_the_text()
    {
        QCOMPARE(m_divisions.verse_count(), 6236);
        QCOMPARE(m_divisions.surah_count(), 114);
        QCOMPARE(m_divisions.count(DivisionKind::Juz), 30);
        QCOMPARE(m_divisions.count(DivisionKind::Hizb), 60);
        QCOMPARE(m_divisions.count(DivisionKind::Quarter), 240);
        QCOMPARE(m_divisions.count(DivisionKind::Page), 604);
        QCOMPARE(m_divisions.count(DivisionKind::Manzil), 7);
        QCOMPARE(m_divisions.ruku_count(), 556);
        for (int surah = 1; surah <= 114; ++surah)
            QCOMPARE(m_divisions.verse_count(surah), m_engine.get_verse_count(surah));
        // Compares addresses, not contents: both calls must return a reference to one and the same
        // object.
        QCOMPARE(&Divisions::of_running_program(), &Divisions::of_running_program());
        QCOMPARE(Divisions::of_running_program().verse_count(), 6236);
    }

    // The pages are the 1421 print's; the 1405 print begins 25 pages on another verse, which moves
    // 56 verses to another page.
    void the_two_prints()
    {
        // in_print gives a second Divisions and leaves m_divisions as it was, so the two can be
        // compared page by page and verse by verse.
        const Divisions older = m_divisions.in_print(MushafPrint::Madinah1405);
        QList<int> moved_pages;
        // Collects the pages whose first verse differs. Both prints have 604 pages, so each range
        // dereferenced here exists.
        for (int page = 1; page <= 604; ++page) {
            if (m_divisions.range(DivisionKind::Page, page)->first
                != older.range(DivisionKind::Page, page)->first)
                moved_pages << page;
        }
        // The list needs its own parentheses, because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE(moved_pages, (QList<int>{121, 122, 123, 145, 532, 533, 534, 565, 568, 570, 576,
                                          584, 586, 588, 589, 590, 592, 593, 594, 595, 596, 597,
                                          598, 599, 600}));
        // A page that begins elsewhere can move several verses, so verses are counted apart from
        // pages. The bool of each comparison adds 0 or 1.
        int moved_verses = 0;
        for (int i = 0; i < m_divisions.verse_count(); ++i)
            moved_verses += m_divisions.at(i).page != older.at(i).page;
        QCOMPARE(moved_verses, 56);
        // One move in detail: page 586 begins at 80:41 in one print and at 81:1 in the other, so
        // 80:41 and 80:42 are two of the 56 moved verses.
        QCOMPARE(m_divisions.range(DivisionKind::Page, 586)->first, v(80, 41));
        QCOMPARE(older.range(DivisionKind::Page, 586)->first, v(81, 1));
        QCOMPARE(older.count(DivisionKind::Page), 604);
    }

    // Each row gives a starting point and a direction. The starting point is a listed division, a
    // current verse, both or neither.
    void steps_data()
    {
        QTest::addColumn<DivisionKind>("kind");
        QTest::addColumn<int>("listed"); // 0: none listed
        QTest::addColumn<VerseRef>("verse"); // 0:0 for no current verse
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected"); // 0: none
        const VerseRef none{0, 0};
        QTest::newRow("next juz of the listed") << DivisionKind::Juz << 5 << v(2, 1) << 1 << 6;
        // 78:1 lies in juz 30, so a step back from the verse would give 29. The expected 4 shows
        // that the step starts from the listed juz 5.
        QTest::newRow("listed wins over the verse")
            << DivisionKind::Juz << 5 << v(78, 1) << -1 << 4;
        // 2:142 is the first verse of juz 2, so the step forward gives 3. The next row takes the
        // verse before it, 2:141, which is still in juz 1 and has no previous juz.
        QTest::newRow("from the verse's juz") << DivisionKind::Juz << 0 << v(2, 142) << 1 << 3;
        QTest::newRow("previous from the verse's juz")
            << DivisionKind::Juz << 0 << v(2, 141) << -1 << 0;
        // With no starting point a step forward enters at division 1, while a step back has
        // nowhere to go.
        QTest::newRow("nothing: next is the first") << DivisionKind::Juz << 0 << none << 1 << 1;
        QTest::newRow("nothing: no previous") << DivisionKind::Juz << 0 << none << -1 << 0;
        QTest::newRow("past the last juz") << DivisionKind::Juz << 30 << none << 1 << 0;
        QTest::newRow("next page from 2:255") << DivisionKind::Page << 0 << v(2, 255) << 1 << 43;
        QTest::newRow("last page") << DivisionKind::Page << 603 << none << 1 << 604;
        QTest::newRow("past the last page") << DivisionKind::Page << 604 << none << 1 << 0;
        // 605 - 1 would be the valid page 604, yet none is expected: the listed number itself must
        // be in range before the step is taken.
        QTest::newRow("a listed number out of range")
            << DivisionKind::Page << 605 << none << -1 << 0;
    }

    void steps()
    {
        QFETCH(DivisionKind, kind);
        QFETCH(int, listed);
        QFETCH(VerseRef, verse);
        QFETCH(int, step);
        QFETCH(int, expected);
        // The row's 0:0 is no verse, so index_of gives a negative index, which is turned into an
        // empty optional below. Index 0 is a real verse, 1:1, so the test has to be >= 0.
        const int index = m_divisions.index_of(verse);
        const std::optional<int> got = division_step::from(
            m_divisions, kind, listed ? std::optional<int>(listed) : std::nullopt,
            index >= 0 ? std::optional<int>(index) : std::nullopt, step);
        // Divisions are numbered from 1, which leaves 0 free to stand for an empty result.
        QCOMPARE(got.value_or(0), expected);
    }

    // Rows favour the first and last division of a kind, where an error of one would show.
    // Quarters are numbered through the whole text here: quarter q of hizb h is (h - 1) * 4 + q.
    void ranges_data()
    {
        QTest::addColumn<DivisionKind>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<VerseRef>("first");
        QTest::addColumn<VerseRef>("last");
        QTest::addColumn<int>("verses");
        // The count spans surahs: 7 verses of surah 1 and 141 of surah 2 make 148.
        QTest::newRow("juz 1") << DivisionKind::Juz << 1 << v(1, 1) << v(2, 141) << 148;
        QTest::newRow("juz 2") << DivisionKind::Juz << 2 << v(2, 142) << v(2, 252) << 111;
        QTest::newRow("juz 30") << DivisionKind::Juz << 30 << v(78, 1) << v(114, 6) << 564;
        QTest::newRow("page 1") << DivisionKind::Page << 1 << v(1, 1) << v(1, 7) << 7;
        QTest::newRow("page 2") << DivisionKind::Page << 2 << v(2, 1) << v(2, 5) << 5;
        QTest::newRow("page 42") << DivisionKind::Page << 42 << v(2, 253) << v(2, 256) << 4;
        // Three whole surahs share the last page: 4 + 5 + 6 = 15 verses.
        QTest::newRow("page 604") << DivisionKind::Page << 604 << v(112, 1) << v(114, 6) << 15;
        QTest::newRow("hizb 1") << DivisionKind::Hizb << 1 << v(1, 1) << v(2, 74) << 81;
        QTest::newRow("hizb 60") << DivisionKind::Hizb << 60 << v(87, 1) << v(114, 6) << 288;
        // Quarter 1 of hizb 5 holds 2:255; quarter 2 of hizb 1 begins at 2:26.
        QTest::newRow("quarter 1 of hizb 5") << DivisionKind::Quarter << 17 << v(2, 253) << v(2, 262) << 10;
        QTest::newRow("quarter 2 of hizb 1") << DivisionKind::Quarter << 2 << v(2, 26) << v(2, 43) << 18;
        QTest::newRow("last quarter") << DivisionKind::Quarter << 240 << v(100, 9) << v(114, 6) << 82;
        QTest::newRow("manzil 1") << DivisionKind::Manzil << 1 << v(1, 1) << v(4, 176) << 669;
        QTest::newRow("manzil 7") << DivisionKind::Manzil << 7 << v(50, 1) << v(114, 6) << 1606;
    }
    // Checks one division from several sides: its end verses, its indexes, the number looked up
    // back from those indexes, its neighbour, and the rows the engine lists for it.
    void ranges()
    {
        QFETCH(DivisionKind, kind);
        QFETCH(int, number);
        QFETCH(VerseRef, first);
        QFETCH(VerseRef, last);
        QFETCH(int, verses);
        const std::optional<VerseSpan> range = m_divisions.range(kind, number);
        // QVERIFY leaves the slot on failure, so the dereferences below are reached only with a
        // range.
        QVERIFY(range);
        QCOMPARE(range->first, first);
        QCOMPARE(range->last, last);
        const auto indexes = *m_divisions.index_range(kind, number);
        // Both indexes belong to the division, hence the + 1. Juz 1 covers indexes 0 to 147, which
        // is 148 verses.
        QCOMPARE(indexes.second - indexes.first + 1, verses);
        QCOMPARE(m_divisions.number(kind, indexes.first), number);
        QCOMPARE(m_divisions.number(kind, indexes.second), number);
        QVERIFY(m_divisions.begins(kind, indexes.first));
        // The verse just before must belong to the division numbered one less, so that no gap or
        // overlap lies between them. A division that begins at index 0 has no verse before it.
        if (indexes.first > 0)
            QCOMPARE(m_divisions.number(kind, indexes.first - 1), number - 1);
        // The listing crosses surah boundaries in text order.
        const VerseResults rows = m_engine.search_by_range(*range);
        // The size has to be compared before first() and last() are called, since these must not
        // be used on an empty list.
        QCOMPARE(rows.size(), verses);
        QCOMPARE((VerseRef{rows.first().surah, rows.first().ayah}), first);
        QCOMPARE((VerseRef{rows.last().surah, rows.last().ayah}), last);
        QVERIFY(!rows.last().text_simplified.isEmpty());
        // Numbers run from 1 to count(kind). One step outside at either end must give an empty
        // optional, not the nearest division.
        QVERIFY(!m_divisions.range(kind, 0));
        QVERIFY(!m_divisions.range(kind, m_divisions.count(kind) + 1));
    }

    // The quarter in these rows is the one within its hizb, 1 to 4, unlike DivisionKind::Quarter,
    // which runs to 240. So 2:255 has hizb 5, quarter 1 here and is in quarter 17 there.
    void lookups_data()
    {
        QTest::addColumn<VerseRef>("verse");
        QTest::addColumn<QList<int>>("where"); // juz, hizb, quarter, page, manzil, ruku
        QTest::newRow("1:1") << v(1, 1) << QList<int>{1, 1, 1, 1, 1, 1};
        QTest::newRow("2:255") << v(2, 255) << QList<int>{3, 5, 1, 42, 1, 35};
        QTest::newRow("2:262, the end of a quarter") << v(2, 262) << QList<int>{3, 5, 1, 44, 1, 37};
        // Differs from the row above in the quarter alone: page 44 and ruku 37 both continue
        // across the boundary.
        QTest::newRow("2:263") << v(2, 263) << QList<int>{3, 5, 2, 44, 1, 37};
        QTest::newRow("5:1, manzil 2") << v(5, 1) << QList<int>{6, 11, 3, 106, 2, 86};
        // A juz holds two hizbs, so hizb 31 is the first of juz 16.
        QTest::newRow("18:75, juz 16") << v(18, 75) << QList<int>{16, 31, 1, 302, 4, 261};
        QTest::newRow("114:6") << v(114, 6) << QList<int>{30, 60, 4, 604, 7, 556};
    }
    void lookups()
    {
        QFETCH(VerseRef, verse);
        QFETCH(QList<int>, where);
        const std::optional<VerseDivisions> at = m_divisions.of(verse.surah, verse.ayah);
        QVERIFY(at);
        QCOMPARE((QList<int>{at->juz, at->hizb, at->quarter, at->page, at->manzil, at->ruku}),
                 where);
        // Goes from verse to index and back, which must end at the same verse.
        const int index = m_divisions.index_of(verse);
        QCOMPARE(m_divisions.verse_at(index), verse);
    }

    // Numbers just outside a surah, the text or a hizb must give an empty result or -1 and never
    // slip into a neighbour: 2:287 must not turn into 3:1.
    void verses_that_do_not_exist()
    {
        QVERIFY(!m_divisions.of(2, 287));
        QVERIFY(!m_divisions.of(0, 1));
        QVERIFY(!m_divisions.of(115, 1));
        QVERIFY(!m_divisions.of(1, 0));
        QCOMPARE(m_divisions.index_of(114, 7), -1);
        // quarter_range takes the hizb first and then the quarter within it, so 5, 5 fails on the
        // quarter and 61, 1 on the hizb.
        QVERIFY(!m_divisions.quarter_range(5, 5));
        QVERIFY(!m_divisions.quarter_range(61, 1));
        QCOMPARE(m_divisions.quarter_range(5, 1)->first, v(2, 253));
    }

    void sajdahs()
    {
        const QVector<VerseRef> expected = {v(7, 206),  v(13, 15), v(16, 50), v(17, 109), v(19, 58),
                                            v(22, 18),  v(22, 77), v(25, 60), v(27, 26),  v(32, 15),
                                            v(38, 24),  v(41, 38), v(53, 62), v(84, 21),  v(96, 19)};
        QCOMPARE(m_divisions.sajdahs(), expected);
        // The list and the flags on the verses are separate answers. Fifteen flagged verses, each
        // found in the expected fifteen, prove that both name the same set.
        int flagged = 0;
        for (int i = 0; i < m_divisions.verse_count(); ++i) {
            if (m_divisions.at(i).sajdah) {
                QVERIFY(expected.contains(m_divisions.verse_at(i)));
                ++flagged;
            }
        }
        QCOMPARE(flagged, 15);
    }

    // The Uthmani text carries its own signs: U+06E9 on the verses of prostration, U+06DE where
    // a quarter begins (not at the head of a surah, and once a verse early, at 15:49). Both agree
    // with the package's lists.
    void signs_of_the_text_agree()
    {
        int rub_signs = 0;
        for (int i = 0; i < m_divisions.verse_count(); ++i) {
            const VerseRef verse = m_divisions.verse_at(i);
            // The signs are looked for in the Uthmani text, so that edition is asked for by name.
            const QString text = *m_engine.get_verse(verse.surah, verse.ayah, QStringLiteral("uthmani"));
            // Compared for each verse in both directions, so a sign without a listed prostration
            // fails just as a listed one without its sign does.
            QCOMPARE(text.contains(QChar(0x06E9)), m_divisions.is_sajdah(i));
            if (text.contains(QChar(0x06DE))) {
                ++rub_signs;
                // The second condition lets the sign stand on the verse before the quarter begins.
                // QVERIFY2 names the verse, since the loop index alone would say little.
                QVERIFY2(m_divisions.begins(DivisionKind::Quarter, i)
                             || m_divisions.begins(DivisionKind::Quarter, i + 1),
                         qPrintable(QStringLiteral("%1:%2").arg(verse.surah).arg(verse.ayah)));
            }
        }
        // A floor, not an exact count. Without it the loop would pass just as well if no sign were
        // found at all.
        QVERIFY(rub_signs > 190);
    }

    // The surahs' revelation place and order.
    void revelation()
    {
        QVERIFY(m_divisions.is_meccan(1));
        QCOMPARE(m_divisions.revelation_order(1), 5);
        QVERIFY(!m_divisions.is_meccan(2));
        QCOMPARE(m_divisions.revelation_order(2), 87);
        // Surah 96 is first and surah 110 last, which pins both ends of the order.
        QCOMPARE(m_divisions.revelation_order(96), 1);
        QVERIFY(!m_divisions.is_meccan(110));
        QCOMPARE(m_divisions.revelation_order(110), 114);
        int meccan = 0;
        for (int s = 1; s <= 114; ++s)
            meccan += m_divisions.is_meccan(s);
        // The bools add up as 0 or 1, so 86 Meccan surahs leave 28 of the 114.
        QCOMPARE(meccan, 86);
    }

    // Every juz begins a hizb and every hizb a quarter: one mark names the largest.
    void marks_nest()
    {
        // The test runs one way only, as a hizb may well begin without a juz: hizb 4 begins at
        // 2:203, inside juz 2. The 30 juz starts lie among the 60 hizb starts, and those among the
        // 240 quarter starts.
        for (int i = 0; i < m_divisions.verse_count(); ++i) {
            if (m_divisions.begins(DivisionKind::Juz, i))
                QVERIFY(m_divisions.begins(DivisionKind::Hizb, i));
            if (m_divisions.begins(DivisionKind::Hizb, i))
                QVERIFY(m_divisions.begins(DivisionKind::Quarter, i));
        }
    }

    // The texts are made here, while the table is filled, so texts() has nothing left to do but
    // compare two strings.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Goes through the verse index, because mark_label takes an index and not a surah and
        // ayah.
        const auto mark = [this](int surah, int ayah) {
            return division_texts::mark_label(m_divisions, m_divisions.index_of(surah, ayah));
        };
        QTest::newRow("location of 2:263")
            << division_texts::location_line(*m_divisions.of(2, 263))
            << QStringLiteral("الجزء 3 · الحزب 5 · الربع 2 · الصفحة 44");
        QTest::newRow("location of 114:6")
            << division_texts::location_line(*m_divisions.of(114, 6))
            << QStringLiteral("الجزء 30 · الحزب 60 · الربع 4 · الصفحة 604");
        // Juz 3, hizb 5 and quarter 17 all begin at 2:253, and the label names the juz alone.
        QTest::newRow("mark where a juz begins") << mark(2, 253) << QStringLiteral("الجزء 3");
        QTest::newRow("mark of juz 1") << mark(1, 1) << QStringLiteral("الجزء 1");
        QTest::newRow("mark where a hizb begins") << mark(2, 203) << QStringLiteral("الحزب 4");
        // Inside a hizb the label tells how far it has come: quarter 2 begins after one quarter,
        // quarter 3 after a half and quarter 4 after three quarters.
        QTest::newRow("mark where a quarter begins") << mark(2, 263) << QStringLiteral("ربع الحزب 5");
        QTest::newRow("mark where the half begins") << mark(2, 272) << QStringLiteral("نصف الحزب 5");
        QTest::newRow("mark where the last quarter begins")
            << mark(2, 283) << QStringLiteral("ثلاثة أرباع الحزب 5");
        // 7:206 is a verse of prostration, which adds a fifth part to the four that other verses
        // have.
        QTest::newRow("location of a verse of prostration")
            << division_texts::location_line(*m_divisions.of(7, 206))
            << QStringLiteral("الجزء 9 · الحزب 18 · الربع 2 · الصفحة 176 · موضع سجدة");
        // 2:255 lies within the quarter that runs from 2:253 to 2:262, so the label is empty.
        QTest::newRow("no mark inside a quarter") << mark(2, 255) << QString();
        QTest::newRow("sajdah") << division_texts::sajdah_sign() + division_texts::sajdah_tooltip()
                                << QStringLiteral("۩موضع سجدة");
        QTest::newRow("sign") << division_texts::division_sign() << QStringLiteral("۞");
        // The noun follows the Arabic counting rule, which looks at the last two digits: 564 ends
        // in 64 and takes the singular.
        QTest::newRow("juz listing") << division_texts::listing_status(DivisionKind::Juz, 30, 564)
                                     << QStringLiteral("الجزء 30: 564 آية");
        QTest::newRow("hizb listing") << division_texts::listing_status(DivisionKind::Hizb, 59, 120)
                                      << QStringLiteral("الحزب 59: 120 آية");
        // Takes the number through the whole text and words it by hizb: 19 = (5 - 1) * 4 + 3,
        // which is quarter 3 of hizb 5.
        QTest::newRow("quarter listing")
            << division_texts::listing_status(DivisionKind::Quarter, 19, 20)
            << QStringLiteral("الربع 3 من الحزب 5: 20 آية");
        QTest::newRow("page listing") << division_texts::listing_status(DivisionKind::Page, 604, 15)
                                      << QStringLiteral("الصفحة 604: 15 آية");
        QTest::newRow("manzil listing")
            << division_texts::listing_status(DivisionKind::Manzil, 7, 1606)
            << QStringLiteral("المنزل 7: 1606 آيات"); // the last number (6) counts
        QTest::newRow("page listing, few verses")
            << division_texts::listing_status(DivisionKind::Page, 1, 7)
            << QStringLiteral("الصفحة 1: 7 آيات");
        // For two verses the dual form says the number by itself, so no digit is written.
        QTest::newRow("quarter listing, two verses")
            << division_texts::listing_status(DivisionKind::Quarter, 1, 2)
            << QStringLiteral("الربع 1 من الحزب 1: آيتان");
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The rows up to the blank line must be accepted and the later ones refused with a message.
    // Inputs and names are plain literals, which Qt Test reads as UTF-8 for a QString column.
    void go_to_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<std::optional<GoToTarget>>("target");
        QTest::addColumn<QString>("error"); // a part of the message when refused
        using T = GoToTarget;
        // A row's value must have exactly the column's type, so a bare GoToTarget has to be
        // wrapped in the optional first. The typed none below serves the same purpose for refused
        // rows.
        const auto ok = [](const T &t) { return std::optional<T>(t); };
        const std::optional<T> none;
        QTest::newRow("colon") << "2:255" << ok(T::verse(2, 255)) << QString();
        QTest::newRow("blank") << " 2   255 " << ok(T::verse(2, 255)) << QString();
        QTest::newRow("arabic-indic digits") << "٢:٢٥٥" << ok(T::verse(2, 255)) << QString();
        // These digits have code points of their own, apart from the Arabic-Indic ones in the row
        // above, and both sets must be read.
        QTest::newRow("persian digits") << "۱۱۴ ۶" << ok(T::verse(114, 6)) << QString();
        QTest::newRow("name and ayah") << "البقرة 255" << ok(T::verse(2, 255)) << QString();
        // Names are matched loosely: the article may be missing, and a final haa may stand for the
        // taa marbuta.
        QTest::newRow("name without al, taa as haa") << "بقره 255" << ok(T::verse(2, 255)) << QString();
        QTest::newRow("name with vowels") << "البَقَرَة 255" << ok(T::verse(2, 255)) << QString();
        QTest::newRow("hamza forms") << "الاسراء 1" << ok(T::verse(17, 1)) << QString();
        QTest::newRow("two-word name") << "آل عمران 7" << ok(T::verse(3, 7)) << QString();
        QTest::newRow("two-word name, plain alef") << "ال عمران:7" << ok(T::verse(3, 7)) << QString();
        QTest::newRow("name, ayah word") << "سورة الكهف آية 10" << ok(T::verse(18, 10)) << QString();
        QTest::newRow("bare number") << "36" << ok(T::whole_surah(36)) << QString();
        QTest::newRow("bare name") << "يس" << ok(T::whole_surah(36)) << QString();
        QTest::newRow("surah word") << "surah 2" << ok(T::whole_surah(2)) << QString();
        QTest::newRow("sad is a surah alone") << "ص" << ok(T::whole_surah(38)) << QString();
        QTest::newRow("sad with a colon is a verse") << "ص:5" << ok(T::verse(38, 5)) << QString();
        // The letter names surah 50 and is no division keyword, so a number after it is an ayah.
        QTest::newRow("qaf with ayah") << "ق 5" << ok(T::verse(50, 5)) << QString();
        QTest::newRow("juz") << "juz 30" << ok(T::division(DivisionKind::Juz, 30)) << QString();
        QTest::newRow("JUZ upper case") << "JUZ 1" << ok(T::division(DivisionKind::Juz, 1)) << QString();
        QTest::newRow("جزء") << "جزء 30" << ok(T::division(DivisionKind::Juz, 30)) << QString();
        QTest::newRow("الجزء") << "الجزء ٣" << ok(T::division(DivisionKind::Juz, 3)) << QString();
        QTest::newRow("ج") << "ج 30" << ok(T::division(DivisionKind::Juz, 30)) << QString();
        QTest::newRow("hizb") << "hizb 59" << ok(T::division(DivisionKind::Hizb, 59)) << QString();
        QTest::newRow("حزب") << "حزب 59" << ok(T::division(DivisionKind::Hizb, 59)) << QString();
        // Becomes a number through the whole text: (5 - 1) * 4 + 3 = 19.
        QTest::newRow("quarter of hizb") << "quarter 3 of hizb 5"
                                         << ok(T::division(DivisionKind::Quarter, 19)) << QString();
        QTest::newRow("ربع من الحزب") << "ربع 3 من الحزب 5"
                                      << ok(T::division(DivisionKind::Quarter, 19)) << QString();
        QTest::newRow("ربع حزب") << "ربع 3 حزب 5" << ok(T::division(DivisionKind::Quarter, 19))
                                 << QString();
        QTest::newRow("hizb then quarter") << "حزب 60 ربع 4"
                                           << ok(T::division(DivisionKind::Quarter, 240)) << QString();
        // Without a hizb the number counts through the whole text, so 240 is valid here although a
        // hizb has 4 quarters.
        QTest::newRow("quarter through the text") << "ربع 240"
                                                  << ok(T::division(DivisionKind::Quarter, 240)) << QString();
        QTest::newRow("page") << "page 604" << ok(T::division(DivisionKind::Page, 604)) << QString();
        QTest::newRow("صفحة") << "صفحة 1" << ok(T::division(DivisionKind::Page, 1)) << QString();
        QTest::newRow("صفحه") << "صفحه 42" << ok(T::division(DivisionKind::Page, 42)) << QString();
        // This letter is both surah 38 and a short form for page. Alone or before a colon it is
        // the surah, and before a blank and a number it is the page.
        QTest::newRow("ص with a number is a page") << "ص 604"
                                                   << ok(T::division(DivisionKind::Page, 604)) << QString();
        QTest::newRow("manzil") << "manzil 7" << ok(T::division(DivisionKind::Manzil, 7)) << QString();
        QTest::newRow("منزل") << "منزل 7" << ok(T::division(DivisionKind::Manzil, 7)) << QString();

        QTest::newRow("juz out of range") << "juz 31" << none
                                          << QStringLiteral("لا يوجد جزء برقم 31: الأجزاء من 1 إلى 30");
        QTest::newRow("juz 0") << "ج 0" << none << QStringLiteral("الأجزاء من 1 إلى 30");
        QTest::newRow("hizb out of range") << "حزب 61" << none << QStringLiteral("الأحزاب من 1 إلى 60");
        // Quarter 5 exists when counted through the text, but with a hizb named the limit is 4.
        QTest::newRow("quarter in hizb out of range") << "ربع 5 من الحزب 5" << none
                                                      << QStringLiteral("أرباع الحزب من 1 إلى 4");
        QTest::newRow("hizb of a quarter out of range") << "ربع 1 من الحزب 61" << none
                                                        << QStringLiteral("الأحزاب من 1 إلى 60");
        QTest::newRow("quarter through the text out of range") << "quarter 241" << none
                                                               << QStringLiteral("الأرباع من 1 إلى 240");
        QTest::newRow("page out of range") << "صفحة 605" << none
                                           << QStringLiteral("لا توجد صفحة برقم 605: الصفحات من 1 إلى 604");
        QTest::newRow("manzil out of range") << "منزل 8" << none << QStringLiteral("المنازل من 1 إلى 7");
        QTest::newRow("surah out of range") << "115" << none
                                            << QStringLiteral("لا توجد سورة برقم 115: السور من 1 إلى 114");
        QTest::newRow("ayah out of range") << "البقرة 287" << none
                                           << QStringLiteral("لا توجد آية برقم 287 في سورة البقرة: آياتها من 1 إلى 286");
        QTest::newRow("ayah 0") << "1:0" << none << QStringLiteral("آياتها من 1 إلى 7");
        // Too large for a 64-bit integer, so the message must repeat the digits as typed and not a
        // wrapped or cut value.
        QTest::newRow("huge number") << "juz 99999999999999999999" << none
                                     << QStringLiteral("لا يوجد جزء برقم 99999999999999999999");
        // One letter short of the full name. The parser refuses such a beginning, while
        // surah_completions accepts it.
        QTest::newRow("unknown name") << "البقر 5" << none << QStringLiteral("لا توجد سورة باسم «البقر»");
        QTest::newRow("empty") << "   " << none << QStringLiteral("اكتب سورة وآية");
        // From here on the parts are readable but do not form a place, so the message is about
        // understanding and not about a range.
        QTest::newRow("keyword alone") << "juz" << none << QStringLiteral("لم أفهم «juz»");
        QTest::newRow("dangling colon") << "2:" << none << QStringLiteral("لم أفهم");
        QTest::newRow("three numbers") << "2 255 3" << none << QStringLiteral("لم أفهم");
        QTest::newRow("juz with two numbers") << "juz 3 4" << none << QStringLiteral("لم أفهم");
        QTest::newRow("quarter of a juz") << "ربع 3 من الجزء 5" << none << QStringLiteral("لم أفهم");
        QTest::newRow("number inside a name") << "آل 3 عمران" << none << QStringLiteral("لم أفهم");
    }
    void go_to()
    {
        QFETCH(QString, input);
        QFETCH(std::optional<GoToTarget>, target);
        QFETCH(QString, error);
        const GoToParse parse = go_to::parse(input, m_engine.get_chapters_names(), m_divisions);
        QCOMPARE(parse.target, target);
        // ok() and the target must agree, so a caller may test either one.
        QCOMPARE(parse.ok(), target.has_value());
        // An accepted row must leave no message behind. A refused row gives only a part of the
        // wording, hence contains().
        if (error.isEmpty())
            QVERIFY2(parse.error.isEmpty(), qPrintable(parse.error));
        else
            QVERIFY2(parse.error.contains(error), qPrintable(parse.error));
    }

    void surah_completions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("with al") << "البق" << QStringList{QStringLiteral("البقرة")};
        QTest::newRow("without al") << "بق" << QStringList{QStringLiteral("البقرة")};
        // The typed plain alef matches names written with a hamza above, below or not at all. The
        // order is by surah number, 6, 8, 21, 76, 82 and 84, and comparing the lists checks it.
        QTest::newRow("several, in surah order")
            << "الان" << QStringList{QStringLiteral("الأنعام"), QStringLiteral("الأنفال"),
                                     QStringLiteral("الأنبياء"), QStringLiteral("الإنسان"),
                                     QStringLiteral("الانفطار"),
                                     QStringLiteral("الانشقاق")};
        QTest::newRow("after the surah word") << "سورة يو"
                                              << QStringList{QStringLiteral("يونس"), QStringLiteral("يوسف")};
        QTest::newRow("two words") << "آل ع" << QStringList{QStringLiteral("آل عمران")};
        // Once a number follows, the name is finished and nothing is offered.
        QTest::newRow("a number typed") << "البقرة 2" << QStringList{};
        QTest::newRow("nothing matches") << "xyz" << QStringList{};
    }
    void surah_completions()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        QCOMPARE(go_to::surah_completions(typed, m_engine.get_chapters_names()), names);
        // Nothing typed offers all the names, unlike text that matches none, which offers an empty
        // list.
        QCOMPARE(go_to::surah_completions(QString(), m_engine.get_chapters_names()).size(), 114);
    }
};

// Runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRealDivisions)
#include "test_real_divisions.moc"
