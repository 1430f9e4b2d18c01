// The divisions file as the program reads it, over a small fixture: a text of two surahs and nine
// verses whose juz, hizbs and pages cross the surah boundary, the pages of the older print on
// request, and the messages of damaged files.
#include "../engine/fixture_corpus.h"
#include "models/corpus_error.h"
#include "models/divisions/divisions.h"

#include <QtTest>

namespace {

// Surah 1 is verses 1-5 through the text, surah 2 verses 6-9.
const QString kGood = QStringLiteral("verses 9\n"
                                     "juz 1 5\n"
                                     "quarter 1 2 3 4 5 6 7 9\n"
                                     "manzil 1\n"
                                     "page 1 6 8\n"
                                     "ruku 1 3 6\n"
                                     "sajdah 4 9\n"
                                     "surah 1 5 2 2 meccan\n"
                                     "surah 6 4 1 1 medinan\n"
                                     "page1405 1 5 8\n");

} // namespace

class TestDivisionsFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the content to one path in the shared temporary directory and loads it from there.
    // The second argument is the name that error messages show, so they can be compared without
    // the temporary path. A CorpusError passes through to the caller.
    Divisions load(const QString &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("divisions.txt"));
        FixtureCorpus::write(path, content);
        return Divisions::load(path, QStringLiteral("resources/divisions.txt"));
    }

private slots:
    void reads_divisions_across_surahs()
    {
        const Divisions d = load(kGood);
        QCOMPARE(d.verse_count(), 9);
        QCOMPARE(d.surah_count(), 2);
        QCOMPARE(d.verse_count(2), 4);
        QCOMPARE(d.count(DivisionKind::Juz), 2);
        // The fixture has no hizb line: hizbs come from the quarters, four to each, so 8 quarters
        // make 2 hizbs, starting at verses 1 and 5.
        QCOMPARE(d.count(DivisionKind::Hizb), 2);
        QCOMPARE(d.count(DivisionKind::Quarter), 8);
        QCOMPARE(d.count(DivisionKind::Page), 3);
        QCOMPARE(d.ruku_count(), 3);

        // Start 5 is the last verse of surah 1. No later juz follows, so juz 2 runs to the end of
        // the text, 2:4.
        QCOMPARE(d.range(DivisionKind::Juz, 2)->first, (VerseRef{1, 5}));
        QCOMPARE(d.range(DivisionKind::Juz, 2)->last, (VerseRef{2, 4}));
        // A division ends one verse before the next one starts: page 2 starts at verse 6, so page
        // 1 ends at verse 5.
        QCOMPARE(d.range(DivisionKind::Page, 1)->last, (VerseRef{1, 5}));
        QCOMPARE(d.range(DivisionKind::Quarter, 8)->first, (VerseRef{2, 4}));
        QCOMPARE(d.range(DivisionKind::Manzil, 1)->last, (VerseRef{2, 4}));
        QVERIFY(!d.range(DivisionKind::Page, 4));

        // Verse 9 opens quarter 8 of the text, reported here as quarter 4 of hizb 2. The ruku
        // stays numbered through the text.
        const VerseDivisions last = *d.of(2, 4);
        QCOMPARE((QList<int>{last.juz, last.hizb, last.quarter, last.page, last.manzil, last.ruku}),
                 (QList<int>{2, 2, 4, 3, 1, 3}));
        QVERIFY(last.sajdah);
        QVERIFY(!d.of(2, 3)->sajdah);
        QCOMPARE(d.sajdahs(), (QVector<VerseRef>{{1, 4}, {2, 4}}));
        // Indexes count from 0 while the file counts verses from 1: 2:1 is verse 6, index 5.
        QCOMPARE(d.index_of(2, 1), 5);
        QCOMPARE(d.verse_at(5), (VerseRef{2, 1}));
        QVERIFY(d.begins(DivisionKind::Juz, 4) && d.begins(DivisionKind::Hizb, 4));
        // Index 8 is verse 9, where quarter 8 starts; only quarters 1 and 5 open a hizb here.
        QVERIFY(d.begins(DivisionKind::Quarter, 8) && !d.begins(DivisionKind::Hizb, 8));
        QVERIFY(d.is_meccan(1) && !d.is_meccan(2));
        QCOMPARE(d.revelation_order(2), 1);
        QCOMPARE(d.ruku_count(1), 2);
    }

    // The 1405 print begins its second page a verse earlier; every page answer follows the print
    // asked for, and nothing else changes.
    void pages_of_either_print()
    {
        const Divisions d = load(kGood);
        const Divisions older = d.in_print(MushafPrint::Madinah1405);
        QCOMPARE(older.range(DivisionKind::Page, 1)->last, (VerseRef{1, 4}));
        QCOMPARE(older.range(DivisionKind::Page, 2)->first, (VerseRef{1, 5}));
        QCOMPARE(older.of(1, 5)->page, 2);
        QVERIFY(older.begins(DivisionKind::Page, 4) && !older.begins(DivisionKind::Page, 5));
        QCOMPARE(older.of(1, 5)->juz, 2);
        QCOMPARE(d.of(1, 5)->page, 1);
        QVERIFY(!d.begins(DivisionKind::Page, 4) && d.begins(DivisionKind::Page, 5));
        const Divisions back = older.in_print(MushafPrint::Madinah1421);
        QCOMPARE(back.of(1, 5)->page, 1);
        QVERIFY(!back.begins(DivisionKind::Page, 4) && back.begins(DivisionKind::Page, 5));
    }

    void refuses_damaged_files_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        const QString damaged = QStringLiteral("The divisions resources/divisions.txt are damaged at line %1");
        QTest::newRow("a division that does not start at 1:1") << "juz 1 5" << "juz 2 5" << damaged.arg(2);
        QTest::newRow("starts out of order") << "page 1 6 8" << "page 1 8 6" << damaged.arg(5);
        QTest::newRow("a start past the text") << "page 1 6 8" << "page 1 6 10" << damaged.arg(5);
        QTest::newRow("quarters not four to a hizb") << "7 9\n" << "7\n" << damaged.arg(3);
        QTest::newRow("not a number") << "ruku 1 3 6" << "ruku 1 3 x" << damaged.arg(6);
        QTest::newRow("sajdah past the text") << "sajdah 4 9" << "sajdah 4 10" << damaged.arg(7);
        QTest::newRow("a surah that does not follow") << "surah 6 4" << "surah 7 4" << damaged.arg(9);
        QTest::newRow("an unknown place") << "medinan" << "madani" << damaged.arg(9);
        QTest::newRow("a list twice") << "manzil 1\n" << "manzil 1\nmanzil 1\n" << damaged.arg(5);
        QTest::newRow("a verse count twice") << "juz 1 5\n" << "verses 9\njuz 1 5\n" << damaged.arg(2);
        QTest::newRow("a huge surah") << "surah 6 4" << "surah 6 2147483647" << damaged.arg(9);
        QTest::newRow("a missing list") << "manzil 1\n" << ""
                                        << "The divisions resources/divisions.txt lack the manzil list";
        QTest::newRow("no pages of the older print")
            << "page1405 1 5 8\n" << ""
            << "The divisions resources/divisions.txt lack the page1405 list";
        QTest::newRow("no verse count") << "verses 9\n" << ""
                                        << "The divisions resources/divisions.txt lack the verse count";
        QTest::newRow("surahs short of the text")
            << "surah 6 4" << "surah 6 3"
            << "The divisions resources/divisions.txt do not cover the 9 verses with their surahs";
    }
    void refuses_damaged_files()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QVERIFY(kGood.contains(from));
        try {
            load(QString(kGood).replace(from, to));
            QFAIL("loaded");
        } catch (const CorpusError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void names_a_missing_file()
    {
        try {
            Divisions::load(m_dir.filePath(QStringLiteral("none.txt")),
                            QStringLiteral("resources/divisions.txt"));
            QFAIL("loaded");
        } catch (const CorpusError &e) {
            // Only the start is compared, up to the colon; what follows it is left open.
            QVERIFY2(e.message().startsWith(
                         QStringLiteral("Cannot read the divisions resources/divisions.txt: ")),
                     qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDivisionsFile)
#include "test_divisions_file.moc"
