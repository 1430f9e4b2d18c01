/*
 * Checks how QuranListModel hands out a long result list in portions: 50 rows at once, then
 * batches of up to 150, announced by signals. Each test feeds numbered verses to a model of its
 * own and compares row counts and signal arguments. The waits let the event loop run, so that the
 * later rows can arrive.
 */
#include "models/quran_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

VerseResults rows(int count)
{
    VerseResults out;
    for (int i = 1; i <= count; ++i) {
        VerseResult row;
        row.surah = 2;
        row.ayah = i;
        row.text_uthmani = QStringLiteral("عثماني %1").arg(i);
        row.text_simplified = QStringLiteral("مبسط %1").arg(i);
        out << row;
    }
    return out;
}

// Turns the recorded calls into a plain list, so one QCOMPARE checks the number of emissions,
// their order and their arguments. {{51}} means one emission with the single argument 51.
QList<QVariantList> args(const QSignalSpy &spy)
{
    QList<QVariantList> out;
    for (const QList<QVariant> &call : spy)
        out << call;
    return out;
}

} // namespace

class TestResultsModel : public QObject
{
    Q_OBJECT

private slots:
    void fifty_one_rows();
    void fifty_rows_emit_nothing();
    void batches_of_150();
    void data_roles();
};

void TestResultsModel::fifty_one_rows()
{
    QuranListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy started(&model, &QuranListModel::loading_started);
    QSignalSpy progress(&model, &QuranListModel::loading_progress);
    QSignalSpy complete(&model, &QuranListModel::loading_complete);

    model.updateResults(rows(51));
    QCOMPARE(model.rowCount(), 50);
    QCOMPARE(args(started), (QList<QVariantList>{{51}}));
    // The 51st row must not arrive inside updateResults itself, only once the event loop runs.
    QCOMPARE(progress.count(), 0);

    QVERIFY(progress.wait(1000));
    QCOMPARE(model.rowCount(), 51);
    QCOMPARE(args(progress), (QList<QVariantList>{{51, 51, 0}}));
    // The end is announced after the last batch, not together with it, so this count is still 0
    // when the wait for progress returns.
    QCOMPARE(complete.count(), 0);
    QVERIFY(complete.wait(1000));
    QCOMPARE(args(complete), (QList<QVariantList>{{51}}));
}

void TestResultsModel::fifty_rows_emit_nothing()
{
    QuranListModel model;
    QSignalSpy started(&model, &QuranListModel::loading_started);
    QSignalSpy progress(&model, &QuranListModel::loading_progress);
    QSignalSpy complete(&model, &QuranListModel::loading_complete);
    model.updateResults(rows(50));
    QCOMPARE(model.rowCount(), 50);
    // Gives a late signal time to show up; 50 rows fit the first portion, so nothing is left to
    // load.
    QTest::qWait(200);
    QCOMPARE(started.count() + progress.count() + complete.count(), 0);
}

void TestResultsModel::batches_of_150()
{
    QuranListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy progress(&model, &QuranListModel::loading_progress);
    QSignalSpy complete(&model, &QuranListModel::loading_complete);
    model.updateResults(rows(400));
    QVERIFY(complete.wait(2000));
    // The arguments are rows shown, total and rows left: 50 + 150 = 200, then 350, then the
    // remaining 50 make 400.
    QCOMPARE(args(progress), (QList<QVariantList>{{200, 400, 200}, {350, 400, 50}, {400, 400, 0}}));
    QCOMPARE(model.rowCount(), 400);

    // A new list starts over with its first rows.
    model.updateResults(rows(3));
    QCOMPARE(model.rowCount(), 3);
    model.updateResults({});
    QCOMPARE(model.rowCount(), 0);
}

void TestResultsModel::data_roles()
{
    QuranListModel model;
    model.updateResults(rows(60));
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("عثماني 1"));
    // Index 49 is the last visible row of the 60, and ayahs count from 1, hence ayah 50.
    const VerseResult row = model.data(model.index(49), Qt::UserRole).value<VerseResult>();
    QCOMPARE(row.ayah, 50);
    QCOMPARE(row.text_simplified, QStringLiteral("مبسط 50"));
    QVERIFY(!model.data(model.index(0), Qt::ToolTipRole).isValid());
    // Hidden rows have no index and no data yet.
    QVERIFY(!model.index(55).isValid());
    QVERIFY(!model.data(model.index(55), Qt::UserRole).isValid());
}

QTEST_MAIN(TestResultsModel)
#include "test_results_model.moc"
