// The logic behind the bookmarks and pinned-verses dialogs: the chunked bookmarks list, the
// pending changes of a pinned group, the text of a pinned verse's row, and the window's copy of
// the active group.
#include "bookmarks_fixture.h"
#include "models/bookmark_model.h"
#include "models/database/db_error.h"
#include "models/database/pinned_verses.h"
#include "models/pending_pinned_changes.h"
#include "models/pinned_verse_text.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using Order = QVector<QPair<int, int>>;
// Qt Test carries column values in QVariant, so both types must be declared as metatypes here, at
// global scope, before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(PendingPinnedChanges)
Q_DECLARE_METATYPE(BookmarkRecord)

namespace {

// Row r of the result holds verse 2:(r+1), so a test can tell from the ayah which rows moved. The
// minutes wrap at 60, so bookmark 60 is at 10:00 and timestamps repeat in longer lists; a count of
// 0 gives an empty list.
BookmarkRecords bookmarks(int count)
{
    BookmarkRecords out;
    for (int i = 1; i <= count; ++i)
        out.append({2, i,
                    QStringLiteral("2024-01-01 10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                    QStringLiteral("البقرة")});
    return out;
}

// Runs the event loop until the model has exposed everything; the number of chunks it took.
// The deadline only stops a model that never ends: the model tester checks every row after each
// chunk, which takes many seconds in the sanitizer build on a busy machine.
int expose_all(BookmarkModel &model)
{
    // The spy starts after the caller has loaded the model, so the first chunk, exposed inside
    // load_bookmarks, is not in the count. A timeout gives -1, which no real count can equal.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    if (!QTest::qWaitFor([&] { return !model.loading(); }, 60000))
        return -1;
    return inserted.count();
}

// The starting order of the group in the pending-changes tests. A row that expects kFour back says
// that its changes had no effect.
const Order kFour{{1, 1}, {1, 2}, {1, 3}, {1, 4}};

} // namespace

class TestBookmarksPinnedLogic : public QObject
{
    Q_OBJECT

private slots:
    // In test mode QStandardPaths answers with separate test folders, so code that asks for a
    // writable location does not reach the user's own data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void bookmarks_are_exposed_in_chunks();
    void bookmark_rows_data();
    void bookmark_rows();
    void removing_bookmark_rows();

    void pending_changes_applied_in_order_data();
    void pending_changes_applied_in_order();
    void pending_changes_survive_a_failed_save();
    void pending_changes_as_kept_for_recovery_data();
    void pending_changes_as_kept_for_recovery();

    void pinned_verse_row_text_data();
    void pinned_verse_row_text();

    void active_group_copy_data();
    void active_group_copy();
};

void TestBookmarksPinnedLogic::bookmarks_are_exposed_in_chunks()
{
    BookmarkModel model;
    // Attached before the first load, the tester sees each signal of the chunked loading and turns
    // a broken model contract into a failure of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.load_bookmarks(bookmarks(2500));
    // The first 50 rows are there as soon as the load returns. The other 2450 need the event loop:
    // 24 chunks of 100 and a last one of 50 make the 25 insertions counted below.
    QCOMPARE(model.rowCount(), 50);
    QVERIFY(model.loading());
    QCOMPARE(expose_all(model), 25); // 50 + 25 x 100
    QCOMPARE(model.rowCount(), 2500);

    // A reload starts again from the first chunk, never beyond the new length.
    model.load_bookmarks(bookmarks(30));
    // 30 rows fit in the first chunk, so loading is already over, the wait in expose_all ends at
    // once and no insertion is seen.
    QCOMPARE(model.rowCount(), 30);
    QCOMPARE(expose_all(model), 0);
    QCOMPARE(model.rowCount(), 30);

    model.load_bookmarks({});
    // An empty list must clear the rows of the load before it and must not leave the model waiting
    // for a chunk.
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(expose_all(model), 0);
}

void TestBookmarksPinnedLogic::bookmark_rows_data()
{
    QTest::addColumn<BookmarkRecord>("bookmark");
    QTest::addColumn<QString>("html");
    // The three fixed pieces around the name and the time. The rows compare the whole HTML string,
    // so a change to the model's style text has to be made here too.
    const QString head
        = QStringLiteral("<div style=\"font-family: 'Amiri'; font-size: 14pt;\"><b>");
    const QString mid = QStringLiteral("</b><br><span style=\"color: #666; font-size: 12pt;\">");
    const QString tail = QStringLiteral("</span></div>");
    QTest::newRow("time cut after the minutes")
        << BookmarkRecord{2, 255, QStringLiteral("2024-03-05 14:07:59"), QStringLiteral("البقرة")}
        << head + QStringLiteral("البقرة - الآية 255") + mid + QStringLiteral("2024-03-05 14:07")
            + tail;
    // No surah 200 exists. The row still gets its text, because the title is built from the name
    // in the record.
    QTest::newRow("surah outside the text")
        << BookmarkRecord{200, 1, QStringLiteral("2024-03-05 14:07:59"),
                          QStringLiteral("Unknown Chapter")}
        << head + QStringLiteral("Unknown Chapter - الآية 1") + mid
            + QStringLiteral("2024-03-05 14:07") + tail;
    // The name is escaped before it enters the HTML. It is also shown for surah 1 as given, so the
    // record's name wins over the real one. The cut keeps 16 characters, and a text of 4 is left
    // whole.
    QTest::newRow("short time text kept as it is")
        << BookmarkRecord{1, 1, QStringLiteral("2024"), QStringLiteral("<x>")}
        << head + QStringLiteral("&lt;x&gt; - الآية 1") + mid + QStringLiteral("2024") + tail;
}

void TestBookmarksPinnedLogic::bookmark_rows()
{
    QFETCH(BookmarkRecord, bookmark);
    QFETCH(QString, html);
    BookmarkModel model;
    model.load_bookmarks({bookmark});
    QCOMPARE(model.index(0).data().toString(), html);
    // The map under UserRole carries the raw record: the timestamp keeps its seconds and the name
    // is not escaped, unlike in the displayed text.
    const QVariantMap record = model.index(0).data(Qt::UserRole).toMap();
    QCOMPARE(record.value(QStringLiteral("surah")).toInt(), bookmark.surah);
    QCOMPARE(record.value(QStringLiteral("ayah")).toInt(), bookmark.ayah);
    QCOMPARE(record.value(QStringLiteral("timestamp")).toString(), bookmark.timestamp);
    QCOMPARE(record.value(QStringLiteral("surah_name")).toString(), bookmark.surah_name);
    QVERIFY(!model.index(0).data(Qt::DecorationRole).isValid());
    // With one bookmark loaded, row 1 does not exist. Such an index and a default-constructed one
    // must both yield an invalid QVariant instead of reading past the list.
    QVERIFY(!model.data(model.index(1), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::UserRole).isValid());
}

void TestBookmarksPinnedLogic::removing_bookmark_rows()
{
    BookmarkModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.load_bookmarks(bookmarks(120));
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    // Of 120 bookmarks 50 are exposed. Removing row 1 (2:2) leaves 49 exposed and 119 in all, and
    // 2:3 takes its place.
    QVERIFY(model.remove_row(1));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.rowCount(), 49); // the rows below moved up
    QCOMPARE(model.bookmark_at(1)->ayah, 3);
    // A row still hidden goes without a signal.
    QVERIFY(model.remove_row(100));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(model.bookmarks().size(), 118);
    // 118 bookmarks are left, so 117 is the last valid row. Both ends of the range are refused
    // with false.
    QVERIFY(!model.remove_row(118));
    QVERIFY(!model.remove_row(-1));
    // 118 - 49 = 69 rows are still hidden, which fit in one chunk. The removals must not have
    // upset the count of what is left to expose.
    QCOMPARE(expose_all(model), 1);
    QCOMPARE(model.rowCount(), 118);
    QVERIFY(!model.bookmark_at(118));
}

void TestBookmarksPinnedLogic::pending_changes_applied_in_order_data()
{
    QTest::addColumn<PendingPinnedChanges>("changes");
    QTest::addColumn<Order>("group");
    QTest::addColumn<Order>("other");

    // The group starts as 1:1, 1:2, 1:3, 1:4; "other" holds 1:1 and is never touched.
    const auto make = [](const std::function<void(PendingPinnedChanges &)> &fill) {
        // Builds a filled change list inside one expression, so that each row can state its
        // changes next to the orders it expects.
        PendingPinnedChanges changes;
        fill(changes);
        return changes;
    };
    // The data function runs before a fixture exists, so the id is fixed here. The test checks
    // that the first group it adds really gets id 2.
    const qint64 g = 2;
    QTest::newRow("nothing") << PendingPinnedChanges() << kFour << Order{{1, 1}};
    QTest::newRow("one move") << make([&](auto &c) {
        c.add_reorder(g, {{1, 2}, {1, 1}, {1, 3}, {1, 4}});
    }) << Order{{1, 2}, {1, 1}, {1, 3}, {1, 4}}
                              << Order{{1, 1}};
    QTest::newRow("one removal") << make([&](auto &c) { c.add_remove(g, 1, 3); })
                                 << Order{{1, 1}, {1, 2}, {1, 4}} << Order{{1, 1}};
    // Traced: the move gives 1:2, 1:1, 1:3, 1:4, and the removal then takes the first, leaving
    // 1:1, 1:3, 1:4.
    QTest::newRow("move, then remove the moved verse") << make([&](auto &c) {
        c.add_reorder(g, {{1, 2}, {1, 1}, {1, 3}, {1, 4}});
        c.add_remove(g, 1, 2);
    }) << Order{{1, 1}, {1, 3}, {1, 4}} << Order{{1, 1}};
    // A move made after a removal names just the verses that are left, here three of the four.
    QTest::newRow("remove, then move among the rest") << make([&](auto &c) {
        c.add_remove(g, 1, 1);
        c.add_reorder(g, {{1, 3}, {1, 2}, {1, 4}});
    }) << Order{{1, 3}, {1, 2}, {1, 4}} << Order{{1, 1}};
    // Each move holds a complete order rather than a step relative to the one before, so the
    // second list is the result as it stands.
    QTest::newRow("two moves: the last order wins") << make([&](auto &c) {
        c.add_reorder(g, {{1, 2}, {1, 1}, {1, 3}, {1, 4}});
        c.add_reorder(g, {{1, 2}, {1, 3}, {1, 1}, {1, 4}});
    }) << Order{{1, 2}, {1, 3}, {1, 1}, {1, 4}} << Order{{1, 1}};
    QTest::newRow("a verse that is not in the group")
        << make([&](auto &c) { c.add_remove(g, 9, 9); }) << kFour << Order{{1, 1}};
    // The group may be deleted while changes wait. Changes to a missing id must pass without an
    // exception and without touching the groups that exist.
    QTest::newRow("a group that is gone") << make([&](auto &c) {
        c.add_remove(99, 1, 1);
        c.add_reorder(99, {{1, 4}});
    }) << kFour << Order{{1, 1}};
}

void TestBookmarksPinnedLogic::pending_changes_applied_in_order()
{
    QFETCH(PendingPinnedChanges, changes);
    QFETCH(Order, group);
    QFETCH(Order, other);
    BookmarksFixture fixture;
    QCOMPARE(fixture.add_group(QStringLiteral("g"), kFour), 2);
    // The second group also holds 1:1, so a removal that ignored the group id would show up here.
    const qint64 other_id = fixture.add_group(QStringLiteral("other"), {{1, 1}});

    const QVector<PinnedChange> made = changes.changes();
    changes.apply(fixture.db());
    QCOMPARE(fixture.group_order(2), group);
    QCOMPARE(fixture.group_order(other_id), other);
    QCOMPARE(changes.changes(), made); // applying leaves the list to its owner
    // Writing the same changes again changes nothing.
    changes.apply(fixture.db());
    QCOMPARE(fixture.group_order(2), group);
}

void TestBookmarksPinnedLogic::pending_changes_survive_a_failed_save()
{
    BookmarksFixture fixture;
    const qint64 g = fixture.add_group(QStringLiteral("g"), kFour);
    PendingPinnedChanges changes;
    changes.add_reorder(g, {{1, 4}, {1, 3}, {1, 2}, {1, 1}});
    changes.add_remove(g, 1, 1);

    // A store that refuses the removal: the move before it is written, the store's error says
    // why.
    fixture.raw().exec(QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON pinned_verses"
                                      " BEGIN SELECT RAISE(ABORT, 'boom'); END"));
    try {
        changes.apply(fixture.db());
        // QFAIL records the failure and by default returns from the test, so the catch below does
        // not hide a removal that went through.
        QFAIL("the removal did not fail");
    } catch (const DbError &e) {
        QCOMPARE(e.message(), QStringLiteral("boom"));
    }
    // The changes are not written as one unit: the reversed order stays in the store although the
    // removal after it failed.
    QCOMPARE(fixture.group_order(g), (Order{{1, 4}, {1, 3}, {1, 2}, {1, 1}}));
    // Both changes are still listed, the written one too. That is harmless for a retry, because
    // writing the same order again changes nothing.
    QCOMPARE(changes.size(), 2);

    // A failing move throws the store's own error.
    fixture.raw().exec(QStringLiteral("DROP TRIGGER t"));
    // The order is already stored from the first attempt, but the trigger fires all the same:
    // UPDATE OF looks at which columns the statement sets, not at whether a value changes.
    fixture.raw().exec(QStringLiteral("CREATE TRIGGER t BEFORE UPDATE OF position ON"
                                      " pinned_verses BEGIN SELECT RAISE(ABORT, 'moved'); END"));
    QVERIFY_EXCEPTION_THROWN(changes.apply(fixture.db()), DbError);

    fixture.raw().exec(QStringLiteral("DROP TRIGGER t"));
    // With the trigger gone the same object is applied again, without being refilled, and the
    // removal of 1:1 now succeeds.
    changes.apply(fixture.db());
    QCOMPARE(fixture.group_order(g), (Order{{1, 4}, {1, 3}, {1, 2}}));
}

// The waiting changes kept in the recovery folder come back as they were; what is no change
// (a file edited by hand, a kind from elsewhere) is dropped.
void TestBookmarksPinnedLogic::pending_changes_as_kept_for_recovery_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QByteArray>("again");
    // The two forms of a change: a removal names one verse by surah and ayah, a move lists the
    // full order as pairs.
    const QByteArray both = R"([{"group_id":3,"kind":"remove","surah":2,"ayah":5},)"
                            R"({"group_id":3,"kind":"reorder","order":[[1,2],[1,1]]}])";
    QTest::newRow("a removal and a move") << both << 2 << both;
    // Four entries, each dropped for its own reason: no group_id, surah 0, an unknown kind and a
    // bare number where an object belongs. One bad entry must not stop the reading.
    QTest::newRow("no group, no verse, unknown kind")
        << QByteArray(R"([{"kind":"remove","surah":2,"ayah":5},)"
                      R"({"group_id":3,"kind":"remove","surah":0,"ayah":5},)"
                      R"({"group_id":3,"kind":"pin","surah":2,"ayah":5}, 7])")
        << 0 << QByteArray("[]");
}

void TestBookmarksPinnedLogic::pending_changes_as_kept_for_recovery()
{
    QFETCH(QByteArray, json);
    QFETCH(int, changes);
    QFETCH(QByteArray, again);
    const QVector<PinnedChange> read
        = pinned_changes_from_json(QJsonDocument::fromJson(json).array());
    QCOMPARE(read.size(), changes);
    // Both sides pass through QJsonDocument, which sorts the keys of an object, so key order and
    // spacing in the literals do not matter.
    QCOMPARE(QJsonDocument(pinned_changes_to_json(read)).toJson(QJsonDocument::Compact),
             QJsonDocument::fromJson(again).toJson(QJsonDocument::Compact));
}

void TestBookmarksPinnedLogic::pinned_verse_row_text_data()
{
    QTest::addColumn<int>("surah");
    QTest::addColumn<int>("ayah");
    QTest::addColumn<QString>("text");
    // For a verse that exists, the ayah label comes before the bracketed surah number, name and
    // ayah. The rows below have no such verse and show the bracketed part alone.
    QTest::newRow("a verse of the text") << 2 << 5 << QStringLiteral("آية 5 (2-البقرة 5)");
    QTest::newRow("a verse number the surah lacks") << 1 << 99 << QStringLiteral("(1-الفاتحة 99)");
    QTest::newRow("a surah outside the text")
        << 11 << 1 << QStringLiteral("(11-Unknown Chapter 1)");
    // Numbers that can't be a verse are printed as they are, so a damaged entry still gives a row
    // the user can recognise.
    QTest::newRow("nonsense numbers") << -3 << 0 << QStringLiteral("(-3-Unknown Chapter 0)");
}

void TestBookmarksPinnedLogic::pinned_verse_row_text()
{
    QFETCH(int, surah);
    QFETCH(int, ayah);
    QFETCH(QString, text);
    BookmarksFixture fixture;
    QCOMPARE(pinned_verse_text(fixture.engine(), surah, ayah), text);
}

void TestBookmarksPinnedLogic::active_group_copy_data()
{
    // Steps separated by "|": "r" reads the copy, "a S:A" and "d S:A" add a verse to the copy
    // and drop one from it, "pin S:A" pins a verse in the store's active group, "reverse"
    // reverses the group's order in the store, "break" makes the store fail and "r!" reads
    // expecting the failure. The fixture's active group holds 11:1, 12:111, 10:37, 16:89.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("copy"); // the verses of the copy, sorted as text
    QTest::addColumn<int>("changes"); // `changed` signals
    const QString four = QStringLiteral("10:37 11:1 12:111 16:89");
    QTest::newRow("the first read is a change") << "r" << four << 1;
    QTest::newRow("reading again without a change says nothing") << "r|r" << four << 1;
    // Two signals: one for the read and one for the first add. The second add finds 1:1 already
    // held and stays silent. In the sorted text 1:1 comes last, since ':' sorts after the digits.
    QTest::newRow("a verse added, then added again") << "r|a 1:1|a 1:1"
                                                     << "10:37 11:1 12:111 16:89 1:1" << 2;
    QTest::newRow("a verse dropped") << "r|d 10:37"
                                     << "11:1 12:111 16:89" << 2;
    QTest::newRow("dropping a verse the copy lacks says nothing") << "r|d 1:1" << four << 1;
    // Pinning writes to the store alone. The copy learns of it on the second "r", which makes the
    // second signal.
    QTest::newRow("a verse pinned elsewhere comes with the next read")
        << "r|pin 1:2|r"
        << "10:37 11:1 12:111 16:89 1:2" << 2;
    // The sorted text is the same as before, so the signal count is what proves that order is part
    // of the comparison.
    QTest::newRow("the same verses in a new order are a change") << "r|reverse|r" << four << 2;
    QTest::newRow("a failing read keeps the copy") << "r|break|r!" << four << 1;
}

void TestBookmarksPinnedLogic::active_group_copy()
{
    QFETCH(QString, steps);
    QFETCH(QString, copy);
    QFETCH(int, changes);
    BookmarksFixture fixture;
    PinnedVerses pinned(fixture.db());
    // The spy is connected before the first step, so the signal of the first read is counted.
    QSignalSpy changed(&pinned, &PinnedVerses::changed);
    const auto verse = [](const QString &text) {
        const QStringList parts = text.split(QLatin1Char(':'));
        return VerseRef{parts[0].toInt(), parts[1].toInt()};
    };
    const qint64 active = fixture.db().get_pinned_groups().first().id;
    for (const QString &step : steps.split(QLatin1Char('|'))) {
        const QStringList word = step.split(QLatin1Char(' '));
        if (word[0] == u"r") {
            pinned.reload();
        } else if (word[0] == u"a") {
            pinned.add(verse(word[1]), QStringLiteral("2024-01-01 10:00:00"));
        } else if (word[0] == u"d") {
            pinned.drop(verse(word[1]));
        } else if (word[0] == u"pin") {
            const VerseRef ref = verse(word[1]);
            // This goes straight to the store and bypasses the copy under test, as a change made
            // in another window would.
            QVERIFY(fixture.db().add_pinned_verse(ref.surah, ref.ayah, active));
        } else if (word[0] == u"reverse") {
            Order order = fixture.group_order(active);
            std::reverse(order.begin(), order.end());
            fixture.db().reorder_pinned_verses(active, order);
        } else if (word[0] == u"break") {
            // Renaming the table makes later queries on pinned_verses fail, while the database
            // itself stays open.
            fixture.raw().exec(QStringLiteral("ALTER TABLE pinned_verses RENAME TO gone"));
        } else {
            // A word without a branch of its own lands here and is taken as a read that must
            // throw, so a new kind of step needs its branch above.
            QVERIFY_EXCEPTION_THROWN(pinned.reload(), std::exception);
        }
    }
    QStringList held;
    for (const PinnedVerseRecord &record : pinned.records()) {
        held << QStringLiteral("%1:%2").arg(record.surah).arg(record.ayah);
        // The list and the lookup must agree: what records() holds, contains() finds. After the
        // loop 3:3, which no row uses, must not be found.
        QVERIFY(pinned.contains({record.surah, record.ayah}));
    }
    held.sort();
    QCOMPARE(held.join(QLatin1Char(' ')), copy);
    QVERIFY(!pinned.contains({3, 3}));
    QCOMPARE(changed.count(), changes);
}

// A core application without a GUI is enough, and it supplies the event loop that the chunked
// loading needs.
QTEST_GUILESS_MAIN(TestBookmarksPinnedLogic)
#include "test_bookmarks_pinned_logic.moc"
