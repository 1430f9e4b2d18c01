// The rules of the results list that are not drawing: which row the location and the division
// keys follow, and how the settings keep a listed division as the reading place.
#include "models/listing/followed_row.h"
#include "models/listing/reading_place.h"

#include <QtTest>

class TestListingRules : public QObject
{
    Q_OBJECT

private slots:
    void followed_row_data();
    void followed_row();
    void division_as_reading_place_data();
    void division_as_reading_place();
};

void TestListingRules::followed_row_data()
{
    // The rows as letters, "p" a pinned row on top and "v" a verse of the listed text.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("expected"); // -1 for none
    QTest::newRow("no current row: the first verse") << "ppvv" << -1 << false << 2;
    QTest::newRow("a pinned row the program placed") << "ppvv" << 0 << false << 2;
    QTest::newRow("a pinned row the reader chose") << "ppvv" << 1 << true << 1;
    QTest::newRow("a verse of the text") << "ppvv" << 3 << false << 3;
    QTest::newRow("a verse of the text, chosen") << "ppvv" << 3 << true << 3;
    QTest::newRow("no pinned rows") << "vvv" << -1 << false << 0;
    QTest::newRow("only pinned rows") << "pp" << 0 << false << -1;
    QTest::newRow("only pinned rows, one chosen") << "pp" << 1 << true << 1;
    QTest::newRow("empty list") << "" << -1 << false << -1;
    QTest::newRow("current past the end") << "pv" << 5 << true << 1;
}

void TestListingRules::followed_row()
{
    QFETCH(QString, rows);
    QFETCH(int, current);
    QFETCH(bool, chosen);
    QFETCH(int, expected);
    const std::optional<int> row
        = ::followed_row(rows.size(), current, chosen, [&](int r) { return rows.at(r) == u'p'; });
    QCOMPARE(row.value_or(-1), expected);
}

using Division = std::optional<std::pair<DivisionKind, int>>;
Q_DECLARE_METATYPE(Division)

void TestListingRules::division_as_reading_place_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Division>("division");
    QTest::newRow("juz") << "juz 30" << Division(std::pair{DivisionKind::Juz, 30});
    QTest::newRow("quarter") << "quarter 19" << Division(std::pair{DivisionKind::Quarter, 19});
    QTest::newRow("page") << "page 604" << Division(std::pair{DivisionKind::Page, 604});
    QTest::newRow("hizb") << "hizb 1" << Division(std::pair{DivisionKind::Hizb, 1});
    QTest::newRow("manzil") << "manzil 7" << Division(std::pair{DivisionKind::Manzil, 7});
    QTest::newRow("none") << "" << Division();
    // Edited by hand: nothing rather than a guess.
    QTest::newRow("no number") << "juz" << Division();
    QTest::newRow("zero") << "juz 0" << Division();
    QTest::newRow("negative") << "page -3" << Division();
    QTest::newRow("unknown kind") << "surah 2" << Division();
    QTest::newRow("extra words") << "juz 3 4" << Division();
    QTest::newRow("not a number") << "juz three" << Division();
}

void TestListingRules::division_as_reading_place()
{
    QFETCH(QString, text);
    QFETCH(Division, division);
    QCOMPARE(reading_place::division_of(text), division);
    // What is kept reads back as itself.
    if (division)
        QCOMPARE(reading_place::division_text(division), text);
}

QTEST_GUILESS_MAIN(TestListingRules)
#include "test_listing_rules.moc"
