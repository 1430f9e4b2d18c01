// The rules of the results list that are not drawing: which row the location and the division
// keys follow.
#include "models/listing/followed_row.h"

#include <QtTest>

class TestListingRules : public QObject
{
    Q_OBJECT

private slots:
    void followed_row_data();
    void followed_row();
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

QTEST_GUILESS_MAIN(TestListingRules)
#include "test_listing_rules.moc"
