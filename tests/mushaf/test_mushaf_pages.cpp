// The page model: which lines, verses and words lie on a page of the 1421 print, the page of a
// verse, the pages of a surah and the spread a page opens in, over the file the build generated;
// the checks of the file over small fixtures; and the font shipped as the package has it.
#include "../engine/fixture_corpus.h"
#include "models/corpus_error.h"
#include "models/divisions/divisions.h"
#include "models/mushaf/mushaf_font.h"
#include "models/mushaf/mushaf_pages.h"

#include <QtTest>

namespace {

VerseRef v(int surah, int ayah)
{
    return {surah, ayah};
}

// Verses in the tables as "SURAH:AYAH".
QString text(const VerseRef &verse)
{
    return QStringLiteral("%1:%2").arg(verse.surah).arg(verse.ayah);
}

// Inverse of text(): the part before the first colon is the surah and the rest is the ayah, so
// "2:255" gives {2, 255}. A part that is not a number becomes 0, as toInt() does on failure.
VerseRef verse_of(const QString &text)
{
    return {text.section(QLatin1Char(':'), 0, 0).toInt(),
            text.section(QLatin1Char(':'), 1).toInt()};
}

// Built during static initialisation, before main() runs. pages() needs it complete, which holds
// because pages() is first called from a test.
const ResourceLayout kTree = ResourceLayout::development_at(QStringLiteral(NURVELO_TREE_ROOT));

// Loads the generated file on the first call and hands the same object to each later caller, so
// the tests share one model and must only read it. If load() throws, the static stays
// uninitialised and the next call tries again.
const MushafPages &pages()
{
    static const MushafPages mushaf = MushafPages::load(kTree);
    return mushaf;
}

// Two pages, two surahs; file lines 2-7.
const QString kFixture = QStringLiteral("mushaf 2 6\n"
                                        "1 1 h c 1 سورة الأولى\n"
                                        "1 2 t c 1:1 أ ب 1:2 ج\n"
                                        "1 3 t j 1:2 د\n"
                                        "2 1 h c 2 سورة الثانية\n"
                                        "2 2 b c بسم الله\n"
                                        "2 3 t j 2:1 ه 2:2 و\n");

} // namespace

// The tests draw on two sources: pages(), for answers about the real print, and load_fixture(),
// for how the file is parsed and refused. Qt Test runs each private slot as a test, and a slot
// ending in _data fills the table for the slot of the same name without that ending.
class TestMushafPages : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes `content` to one fixed path in m_dir, so each call replaces the fixture before it.
    // The second argument of load() is the name that error messages show, which lets the tests
    // expect "resources/mushaf.txt" instead of a temporary path.
    MushafPages load_fixture(const QString &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("mushaf.txt"));
        FixtureCorpus::write(path, content);
        return MushafPages::load(path, QStringLiteral("resources/mushaf.txt"));
    }

private slots:
    void counts()
    {
        QCOMPARE(pages().page_count(), 604);
        QCOMPARE(pages().surah_count(), 114);
        QCOMPARE(pages().verse_count(), 6236);
        // Every surah a header; a basmalah after each but al-Fatihah's (its basmalah is its first
        // verse) and at-Tawbah's.
        QList<int> without_basmalah;
        // Counts the headers across all pages, not per page, so it doubles as the surah number
        // expected next.
        int headers = 0;
        for (int page = 1; page <= 604; ++page) {
            const MushafPages::Lines lines = pages().lines(page);
            // Pages 1 and 2 have 8 lines and the other 602 have 15: 2 * 8 + 602 * 15 = 9046 lines
            // in all.
            QCOMPARE(lines.size(), page <= 2 ? 8 : 15);
            for (const MushafLine &line : lines) {
                if (line.kind != MushafLineKind::Header)
                    continue;
                // The increment inside the comparison demands the headers in the order 1, 2, 3 and
                // so on; a repeated or skipped surah fails at its own header.
                QCOMPARE(line.surah, ++headers);
                // Looks at the following line through the address of this one. `line` must
                // therefore stay a reference into the model's adjoining lines; a copy would have
                // no neighbour.
                if ((&line + 1)->kind != MushafLineKind::Basmalah)
                    without_basmalah << line.surah;
            }
        }
        QCOMPARE(headers, 114);
        QCOMPARE(without_basmalah, (QList<int>{1, 9}));
    }

    void verses_and_lines_of_a_page_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("lines");
        QTest::newRow("page 1") << 1 << "1:1"
                                << "1:7" << 8;
        QTest::newRow("page 2") << 2 << "2:1"
                                << "2:5" << 8;
        QTest::newRow("page 42") << 42 << "2:253"
                                 << "2:256" << 15;
        // Surah 80 is split between two pages here: page_of_a_verse checks the same boundary from
        // the other side, with 80:40 on page 585 and 80:41 on 586.
        QTest::newRow("page 586, where the prints differ") << 586 << "80:41"
                                                           << "81:29" << 15;
        QTest::newRow("page 604") << 604 << "112:1"
                                  << "114:6" << 15;
    }
    void verses_and_lines_of_a_page()
    {
        QFETCH(int, page);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, lines);
        // verses() gives an empty result for a page outside the print, and it is dereferenced here
        // without a check, so the rows of the table must name real pages.
        QCOMPARE(text(pages().verses(page)->first), first);
        QCOMPARE(text(pages().verses(page)->last), last);
        QCOMPARE(pages().lines(page).size(), lines);
        // Line numbers start again at 1 on each page and run without a gap.
        int number = 0;
        for (const MushafLine &line : pages().lines(page)) {
            QCOMPARE(line.page, page);
            QCOMPARE(line.number, ++number);
        }
    }

    void the_last_page_holds_three_surahs()
    {
        QString kinds;
        QList<int> headers;
        for (const MushafLine &line : pages().lines(604)) {
            // One letter for each line, in order: h for a header, b for a basmalah, t for any
            // other kind. The string "hbtt" at the start is surah 112: its header, its basmalah
            // and two lines of text.
            kinds += line.kind == MushafLineKind::Header ? QLatin1Char('h')
                : line.kind == MushafLineKind::Basmalah  ? QLatin1Char('b')
                                                         : QLatin1Char('t');
            if (line.kind == MushafLineKind::Header)
                headers << line.surah;
        }
        QCOMPARE(kinds, QStringLiteral("hbtthbttthbtttt"));
        QCOMPARE(headers, (QList<int>{112, 113, 114}));
        QCOMPARE(pages().lines(604).first->text(), QStringLiteral("سُورَةُ الإِخۡلَاصِ"));
        QVERIFY(pages().lines(604).first->centred);
        // Index 2 is the third line of the page, the first line of text after the header and the
        // basmalah.
        QVERIFY(!pages().lines(604).first[2].centred);
    }

    void out_of_range()
    {
        // 0 and 605 lie just outside the range 1 to 604. Lists come back empty for such pages, and
        // verses() and spread_of() come back without a value.
        for (const int page : {0, 605, -1}) {
            QVERIFY(pages().lines(page).isEmpty());
            QVERIFY(!pages().verses(page));
            QVERIFY(pages().words(page).isEmpty());
            QVERIFY(!pages().spread_of(page));
        }
        // Pages count from 1, so 0 can stand for "no page". 1:8 is one past the last verse of
        // surah 1, which shows that the ayah is checked against its own surah.
        QCOMPARE(pages().page_of(v(0, 1)), 0);
        QCOMPARE(pages().page_of(v(1, 8)), 0);
        QCOMPARE(pages().page_of(v(115, 1)), 0);
        QVERIFY(!pages().surah_pages(0));
        QVERIFY(!pages().surah_pages(115));
    }

    // The words of a verse keep their places in it across lines; the last carries the verse
    // number, the first of a quarter its mark, and bare() drops both.
    void words_of_a_page()
    {
        const QVector<MushafWord> words = pages().words(42);
        // Page 42 holds 2:253 to 2:256; only the words of 2:255 are kept, so that their indexes
        // can be compared with a plain count from 0.
        QVector<MushafWord> throne;
        for (const MushafWord &word : words) {
            if (word.verse == v(2, 255))
                throne << word;
        }
        QCOMPARE(throne.size(), 50);
        for (int i = 0; i < throne.size(); ++i) {
            QCOMPARE(throne.at(i).index, i);
            // Only the last of the 50 words, at index 49, ends the verse.
            QCOMPARE(throne.at(i).ends_verse, i == 49);
        }
        // Strings compare code unit by code unit, without normalisation, so the shadda (U+0651)
        // must stand before the fatha (U+064E). The escapes make that order visible.
        QCOMPARE(throne.first().text, QStringLiteral("\u0671\u0644\u0644\u0651\u064E\u0647\u064F"));
        // The verse number hangs on the last word by a no-break space and is not a word of its
        // own, which is why the count above is 50 and not 51.
        QCOMPARE(throne.last().text, QStringLiteral("ٱلۡعَظِيمُ\u00A0٢٥٥"));
        QCOMPARE(throne.last().bare(), QStringLiteral("ٱلۡعَظِيمُ"));
        QCOMPARE(words.first().text, QStringLiteral("۞\u00A0تِلۡكَ"));
        QCOMPARE(words.first().bare(), QStringLiteral("تِلۡكَ"));
        QCOMPARE(words.first().verse, v(2, 253));
        QCOMPARE(words.last().verse, v(2, 256));
        QVERIFY(words.last().ends_verse);
    }

    void page_of_a_verse_data()
    {
        QTest::addColumn<QString>("verse");
        QTest::addColumn<int>("page");
        QTest::newRow("1:1") << "1:1" << 1;
        QTest::newRow("2:255") << "2:255" << 42;
        QTest::newRow("80:40, the last of page 585") << "80:40" << 585;
        QTest::newRow("80:41, the first of page 586") << "80:41" << 586;
        QTest::newRow("114:6") << "114:6" << 604;
    }
    void page_of_a_verse()
    {
        QFETCH(QString, verse);
        QFETCH(int, page);
        QCOMPARE(pages().page_of(verse_of(verse)), page);
    }

    void pages_of_a_surah_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("al-Fatihah") << 1 << 1 << 1;
        QTest::newRow("al-Baqarah") << 2 << 2 << 49;
        QTest::newRow("Al Imran") << 3 << 50 << 76;
        // A page counts for a surah even when the surah fills only part of it: page 604 also holds
        // 112 and 113.
        QTest::newRow("an-Nas") << 114 << 604 << 604;
    }
    void pages_of_a_surah()
    {
        QFETCH(int, surah);
        QFETCH(int, first);
        QFETCH(int, last);
        // The expected pair is wrapped in an optional, so a missing result fails the comparison
        // and is never dereferenced.
        QCOMPARE(pages().surah_pages(surah), std::optional(std::pair(first, last)));
    }

    void spreads_data()
    {
        // The right page is the odd one and the left page the even one after it: 42 gives 41 and
        // 42, while 603 gives 603 and 604.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("left");
        QTest::newRow("1 opens with 2") << 1 << 1 << 2;
        QTest::newRow("2 opens with 1") << 2 << 1 << 2;
        QTest::newRow("3") << 3 << 3 << 4;
        QTest::newRow("42") << 42 << 41 << 42;
        QTest::newRow("603") << 603 << 603 << 604;
        QTest::newRow("604") << 604 << 603 << 604;
    }
    void spreads()
    {
        QFETCH(int, page);
        QFETCH(int, right);
        QFETCH(int, left);
        QCOMPARE(*pages().spread_of(page), (MushafPages::Spread{right, left}));
    }

    // The program's page numbers are the mushaf's, verse for verse.
    void agrees_with_the_divisions()
    {
        const Divisions divisions = Divisions::load(kTree);
        // A verse that the divisions have and the mushaf lacks fails here too, since page_of()
        // then gives 0.
        for (int i = 0; i < divisions.verse_count(); ++i) {
            const VerseRef verse = divisions.verse_at(i);
            QCOMPARE(pages().page_of(verse), divisions.at(i).page);
        }
    }

    void reads_a_small_file()
    {
        // The first line of the fixture, "mushaf 2 6", announces 2 pages and 6 lines.
        const MushafPages m = load_fixture(kFixture);
        QCOMPARE(m.page_count(), 2);
        QCOMPARE(m.surah_count(), 2);
        QCOMPARE(m.verse_count(), 4);
        QCOMPARE(m.page_of(v(1, 2)), 1);
        QCOMPARE(m.page_of(v(2, 2)), 2);
        QCOMPARE(m.page_of(v(2, 3)), 0);
        QCOMPARE(m.verses(2)->first, v(2, 1));
        QCOMPARE(m.lines(2).first[1].kind, MushafLineKind::Basmalah);
        QCOMPARE(*m.spread_of(2), (MushafPages::Spread{1, 2}));
        QString ends;
        for (const MushafWord &word : m.words(1))
            ends += word.text + (word.ends_verse ? QStringLiteral("|") : QString());
        // 1:2 begins on the second line of page 1 and ends on the third. Only its last word gets
        // the bar, so the end of a line is not taken for the end of a verse.
        QCOMPARE(ends, QStringLiteral("أب|جد|"));
        // The fourth word of the page is the second of 1:2, so its index is 1: the count restarts
        // with each verse and carries on over the line break.
        QCOMPARE(m.words(1).at(3).index, 1);
    }

    void refuses_a_damaged_file_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        const QString at
            = QStringLiteral("The mushaf lines resources/mushaf.txt are damaged at line ");
        QTest::newRow("a verse skipped") << "1 3 t j 1:2 د"
                                         << "1 3 t j 1:4 د" << at + "4";
        QTest::newRow("a line skipped") << "1 3 t j"
                                        << "1 4 t j" << at + "4";
        QTest::newRow("a verse named without words") << "1:2 د"
                                                     << "1:2 د 1:3" << at + "4";
        QTest::newRow("text without its verse") << "1 3 t j 1:2 د"
                                                << "1 3 t j د" << at + "4";
        QTest::newRow("an unknown kind") << "1 3 t j"
                                         << "1 3 x j" << at + "4";
        // 1:2 already has words on page 1, so going on with it at the top of page 2 is refused: a
        // page must begin with a new verse.
        QTest::newRow("a verse going on over a page") << "2 1 h c 2 سورة الثانية"
                                                      << "2 1 t j 1:2 ز" << at + "5";
        QTest::newRow("a header out of order") << "2 1 h c 2"
                                               << "2 1 h c 3" << at + "5";
        QTest::newRow("a surah without its header") << "2 1 h c 2 سورة الثانية\n2 2 b c بسم الله"
                                                    << "2 1 t j 1:3 ز\n2 2 t j 2:1 ح" << at + "6";
        // Seven lines are announced and six are there. No single line is at fault, so the message
        // carries no line number.
        QTest::newRow("lines missing") << "mushaf 2 6"
                                       << "mushaf 2 7"
                                       << "The mushaf lines resources/mushaf.txt are incomplete";
        QTest::newRow("no count") << "mushaf 2 6"
                                  << "mushaf" << at + "1";
    }
    void refuses_a_damaged_file()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QString content = kFixture;
        // The text to replace must occur exactly once: with no match the file would stay whole,
        // and with several the replacement would damage more than one line.
        QCOMPARE(content.count(from), 1);
        content.replace(from, to);
        try {
            load_fixture(content);
            // Reached only if load_fixture() did not throw.
            QFAIL("the damaged file was read");
        } catch (const CorpusError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void refuses_a_missing_file()
    {
        try {
            MushafPages::load(m_dir.filePath(QStringLiteral("none.txt")),
                              QStringLiteral("resources/mushaf.txt"));
            QFAIL("a missing file was read");
        } catch (const CorpusError &e) {
            // Only the start is compared; the reason after the colon is left open.
            QVERIFY(e.message().startsWith(
                QStringLiteral("Cannot read the mushaf lines resources/mushaf.txt: ")));
        }
    }

    // The font lies beside the resources in both layouts, byte for byte the package's file.
    void ships_the_font_unmodified()
    {
        QCOMPARE(mushaf_font::file(kTree),
                 QStringLiteral(NURVELO_TREE_ROOT "/fonts/uthmanic-hafs-v22.ttf"));
        // Only the path is compared here; nothing is opened under /usr/share/nurvelo, so the
        // program need not be installed.
        QCOMPARE(
            mushaf_font::file(ResourceLayout::installed_at(QStringLiteral("/usr/share/nurvelo"))),
            QStringLiteral("/usr/share/nurvelo/fonts/uthmanic-hafs-v22.ttf"));
        QFile shipped(mushaf_font::file(kTree));
        QFile original(QStringLiteral(MUSHAF_FONT_IN_PACKAGE));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        // Two empty or cut-off files could also be equal, so the size is checked before the
        // comparison.
        QVERIFY(bytes.size() > 100000);
        QVERIFY(bytes == original.readAll());
        // Ties the family name the program uses to the shipped font: the name must occur in the
        // file as plain Latin-1 bytes.
        QVERIFY(bytes.contains(mushaf_font::family().toLatin1()));
    }
};

// Runs the tests under a QCoreApplication, without a GUI, so the font is examined only as a file.
// The moc output is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestMushafPages)
#include "test_mushaf_pages.moc"
