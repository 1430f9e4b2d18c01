/*
 * Exercises the bookmarks and pinned verses of DbManager, each case on its own TempStore.
 * Bookmarks hold one row per verse up to a cap, and their surah names come from a SearchEngine
 * over a tiny corpus written to a temporary folder. The pinned tests build on what a new store
 * already contains: an active group "Default" with id 1 and four verses. Calls that name no group
 * work on the active one. Raw SQL sets up times and large tables and counts rows that the listings
 * would not show.
 */
#include "models/search_engine.h"
#include "store_fixture.h"

#include <QFile>
#include <QtTest>

using Verses = QVector<QPair<int, int>>;

// Reduces the records to surah and ayah in list order, so a comparison checks order and count too.
static Verses verses_of(const PinnedVerseRecords &records)
{
    Verses list;
    for (const auto &r : records) {
        list.append({r.surah, r.ayah});
    }
    return list;
}

static Verses bookmarked(const BookmarkRecords &records)
{
    Verses list;
    for (const auto &r : records) {
        list.append({r.surah, r.ayah});
    }
    return list;
}

// A corpus of two surahs, enough for surah names.
static SearchEngine two_surah_corpus(const QTemporaryDir &dir)
{
    const auto write = [&](const char *name, const QByteArray &text) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly)) {
            // QVERIFY would merely return from the lambda, and the corpus would then be loaded
            // without this file. qFatal ends the program instead.
            qFatal("cannot write the corpus fixture");
        }
        // The QFile goes out of scope at the end of the lambda, which flushes and closes it before
        // from_folder reads the folder.
        file.write(text);
    };
    // The line number gives the surah: the second name belongs to surah 2. The verse files hold
    // surah, ayah and text separated by bars. The QTemporaryDir deletes the folder when it is
    // destroyed, so callers declare it ahead of the engine.
    write("chapters.txt", "الفاتحة\nالبقرة\n");
    write("uthmani.txt", "1|1|a\n2|2|b\n");
    write("simplified.txt", "1|1|a\n2|2|b\n");
    return SearchEngine::from_folder(dir.path());
}

class TestStorePinnedBookmarks : public QObject
{
    Q_OBJECT

private slots:
    void bookmark_twice_keeps_one_at_top();
    void bookmark_names_come_from_the_corpus();
    void bookmarks_are_capped();
    void delete_bookmark();

    void group_names_are_unique();
    void set_active_group_switches_the_others_off();
    void deleting_a_group_takes_its_verses();
    void add_and_remove_pinned_verses();
    void add_to_missing_group_reports_false();
    void reorder_and_pin_afterwards();
    void listings_of_pinned_verses();
};

void TestStorePinnedBookmarks::bookmark_twice_keeps_one_at_top()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_bookmark(1, 1);
    db.add_bookmark(2, 2);
    // Moves both bookmarks back a day. Without this all times could fall into the same second, and
    // the strict comparison of timestamps at the end would fail.
    store.raw().exec(
        QStringLiteral("UPDATE bookmarks SET timestamp = datetime(timestamp, '-1 day')"));
    db.add_bookmark(1, 1);
    const auto rows
        = store.raw().exec(QStringLiteral("SELECT surah, ayah FROM bookmarks WHERE surah = 1"));
    // Bookmarking 1:1 again replaces its row and does not add a second one.
    QCOMPARE(rows.size(), 1);
    QTemporaryDir corpus;
    const SearchEngine engine = two_surah_corpus(corpus);
    const BookmarkRecords all = db.get_all_bookmarks(engine);
    QCOMPARE(bookmarked(all), (Verses{{1, 1}, {2, 2}}));
    QVERIFY(all.at(0).timestamp > all.at(1).timestamp);
}

void TestStorePinnedBookmarks::bookmark_names_come_from_the_corpus()
{
    TempStore store;
    DbManager &db = store.db();
    QTemporaryDir corpus;
    const SearchEngine engine = two_surah_corpus(corpus);
    db.add_bookmark(2, 7);
    // Neither 115 nor -3 has a name in the corpus. Such bookmarks are still stored and listed,
    // under a fixed substitute name, so reading must cope with numbers outside the corpus on both
    // sides.
    db.add_bookmark(115, 1);
    db.add_bookmark(-3, 0);
    const BookmarkRecords all = db.get_all_bookmarks(engine);
    QCOMPARE(all.size(), 3);
    QCOMPARE(all.at(0).surah_name, QStringLiteral("Unknown Chapter"));
    QCOMPARE(all.at(1).surah_name, QStringLiteral("Unknown Chapter"));
    QCOMPARE(all.at(2).surah_name, QString::fromUtf8("البقرة"));
    QCOMPARE(all.at(2).ayah, 7);
}

void TestStorePinnedBookmarks::bookmarks_are_capped()
{
    TempStore store;
    DbManager &db = store.db();
    {
        // 2500 bookmarks, one per minute, the oldest being 1:1.
        const RawDb raw = store.raw();
        // Integer division spreads i over the verses: i = 0 gives 1:1, 299 gives 1:300, 300 gives
        // 2:1 and 2499 gives 9:100. No pair repeats, and 100:100 stays free for the bookmark added
        // next.
        raw.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2499)"
            " INSERT INTO bookmarks (surah, ayah, timestamp)"
            " SELECT 1 + i / 300, 1 + i % 300, datetime('2020-01-01 00:00:00', '+' || i || ' "
            "minutes') FROM n"));
    }
    QCOMPARE(store.raw().scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 2500);
    // This would be row 2501, so the oldest one, 1:1, has to go. The checks below make sure that
    // just one row is dropped: 1:2, a minute younger, is still there.
    db.add_bookmark(100, 100);
    const RawDb raw = store.raw();
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 2500);
    QCOMPARE(
        raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks WHERE surah = 1 AND ayah = 1"))
            .toInt(),
        0);
    QCOMPARE(
        raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks WHERE surah = 1 AND ayah = 2"))
            .toInt(),
        1);
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks WHERE surah = 100")).toInt(),
             1);
    // Re-bookmarking a verse that is in the list replaces it and removes nothing else.
    db.add_bookmark(1, 2);
    // With 1:1 gone, 1:2 was the oldest row and 1:3 the next. Replacing 1:2 keeps the count at
    // 2500, so there is nothing to trim and 1:3 must survive.
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 2500);
    QCOMPARE(
        raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks WHERE surah = 1 AND ayah = 3"))
            .toInt(),
        1);
}

void TestStorePinnedBookmarks::delete_bookmark()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_bookmark(3, 3);
    db.add_bookmark(3, 4);
    db.delete_bookmark(3, 3);
    // Deleting a bookmark that does not exist is no error and leaves the other rows alone.
    db.delete_bookmark(50, 50);
    QCOMPARE(store.raw().exec(QStringLiteral("SELECT surah, ayah FROM bookmarks")),
             (QVector<QVariantList>{{3, 4}}));
    QVERIFY(db.has_bookmark(3, 4));
    QVERIFY(!db.has_bookmark(3, 3));
    // Asks for 3:4 with the numbers swapped, which catches surah and ayah being mixed up.
    QVERIFY(!db.has_bookmark(4, 3));
}

void TestStorePinnedBookmarks::group_names_are_unique()
{
    TempStore store;
    DbManager &db = store.db();
    // A new store already has a group of this name. Refusal shows as an empty optional here and as
    // false from rename_pinned_group.
    QVERIFY(!db.create_pinned_group(QStringLiteral("Default")));
    const auto study = db.create_pinned_group(QString::fromUtf8("دراسة"));
    QVERIFY(study);
    QVERIFY(!db.rename_pinned_group(*study, QStringLiteral("Default")));
    QVERIFY(db.rename_pinned_group(*study, QString::fromUtf8("دراسة"))); // its own name
    QVERIFY(db.rename_pinned_group(*study, QStringLiteral("default"))); // case counts
    const PinnedGroupRecords groups = db.get_pinned_groups();
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups.at(0).name, QStringLiteral("default")); // newest first
    QVERIFY(!groups.at(0).active);
    QCOMPARE(groups.at(1).name, QStringLiteral("Default"));
    // A refused name used up no id.
    QCOMPARE(db.create_pinned_group(QStringLiteral("third")), std::optional<qint64>(*study + 1));
}

void TestStorePinnedBookmarks::set_active_group_switches_the_others_off()
{
    TempStore store;
    DbManager &db = store.db();
    // Dereferencing the optional is valid because the name is new; a name already taken would
    // leave it empty.
    const qint64 other = *db.create_pinned_group(QStringLiteral("Other"));
    db.set_active_group(other);
    QCOMPARE(db.get_active_group_id(), std::optional<qint64>(other));
    QCOMPARE(store.raw()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_groups WHERE active = 1"))
                 .toInt(),
             1);
    // Without a group argument the question goes to the active group, now the empty "Other". With
    // the argument 1 it goes to "Default", which has held 11:1 from the start.
    QVERIFY(!db.is_pinned(11, 1));
    QVERIFY(db.is_pinned(11, 1, 1));
    QVERIFY(db.get_active_pinned_verses().isEmpty());
}

void TestStorePinnedBookmarks::deleting_a_group_takes_its_verses()
{
    TempStore store;
    DbManager &db = store.db();
    const qint64 other = *db.create_pinned_group(QStringLiteral("Other"));
    QVERIFY(db.add_pinned_verse(7, 7, other));
    db.delete_pinned_group(1); // the active one
    // Counts in the table itself, because get_all_pinned_verses leaves out rows whose group is
    // gone and could not reveal leftovers.
    QCOMPARE(store.raw()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_verses WHERE group_id = 1"))
                 .toInt(),
             0);
    // No other group moves up when the active one is deleted, even though "Other" still exists.
    // Calls that name no group then have no target: adding and removing return false, and
    // is_pinned does not find 7:7 although "Other" holds it.
    QVERIFY(!db.get_active_group_id());
    QVERIFY(!db.add_pinned_verse(2, 2));
    QVERIFY(!db.remove_pinned_verse(7, 7));
    QVERIFY(!db.is_pinned(7, 7));
    QVERIFY(db.is_pinned(7, 7, other));
    QCOMPARE(db.get_all_pinned_verses().size(), 1);
}

void TestStorePinnedBookmarks::add_and_remove_pinned_verses()
{
    TempStore store;
    DbManager &db = store.db();
    const QStringList before = store.raw().dump();
    QVERIFY(db.add_pinned_verse(11, 1)); // already there
    // Pinning a verse twice returns true but writes nothing, so its time and position stay as they
    // were.
    QCOMPARE(store.raw().dump(), before);
    QVERIFY(db.add_pinned_verse(2, 255));
    QVERIFY(db.is_pinned(2, 255));
    QVERIFY(db.remove_pinned_verse(2, 255));
    QVERIFY(!db.is_pinned(2, 255));
    QVERIFY(db.remove_pinned_verse(2, 255)); // not there: still true
    QVERIFY(db.remove_pinned_verse(11, 1, 1));
    // The seed verses share position 0, so the ordered listing falls back to the latest added
    // first.
    QCOMPARE(verses_of(db.get_active_pinned_verses_ordered()),
             (Verses{{16, 89}, {10, 37}, {12, 111}}));
}

void TestStorePinnedBookmarks::add_to_missing_group_reports_false()
{
    TempStore store;
    DbManager &db = store.db();
    QVERIFY(!db.add_pinned_verse(1, 1, 77));
    // The false result must also mean that no row was left behind under the unknown group id.
    QCOMPARE(store.raw()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_verses WHERE group_id = 77"))
                 .toInt(),
             0);
    // Removing from a missing group removes nothing and is no error.
    QVERIFY(db.remove_pinned_verse(1, 1, 77));
}

void TestStorePinnedBookmarks::reorder_and_pin_afterwards()
{
    TempStore store;
    DbManager &db = store.db();
    const qint64 group = *db.create_pinned_group(QStringLiteral("g"));
    QVERIFY(db.add_pinned_verse(11, 1, group));
    QVERIFY(db.add_pinned_verse(10, 37, group));
    // Positions follow the index in the given list, starting at 0: 10:37 gets 0 and 11:1 gets 1.
    db.reorder_pinned_verses(group, {{10, 37}, {11, 1}});
    const PinnedVerseRecords ordered = db.get_pinned_verses_by_group_ordered(group);
    QCOMPARE(verses_of(ordered), (Verses{{10, 37}, {11, 1}}));
    QCOMPARE(ordered.at(0).position, std::optional<int>(0));
    QCOMPARE(ordered.at(1).position, std::optional<int>(1));
    // A verse pinned after a reorder goes to the front, ahead of those already placed by hand.
    QVERIFY(db.add_pinned_verse(3, 3, group));
    QCOMPARE(verses_of(db.get_pinned_verses_by_group_ordered(group)),
             (Verses{{3, 3}, {10, 37}, {11, 1}}));
    // The other group's copy of 11:1 keeps its place; verses left out keep theirs.
    db.reorder_pinned_verses(group, {{11, 1}});
    // The partial list gives 11:1 position 0, while 10:37 keeps the 0 from the first reorder, so
    // positions within a group may repeat. Sorted by id, 11:1 still comes first: reordering
    // updates the rows and does not insert them anew.
    QCOMPARE(store.raw().exec(QStringLiteral("SELECT group_id, surah, ayah, position FROM "
                                             "pinned_verses WHERE surah IN (10, 11) ORDER BY id")),
             (QVector<QVariantList>{
                 {1, 11, 1, 0}, {1, 10, 37, 0}, {group, 11, 1, 0}, {group, 10, 37, 0}}));
}

void TestStorePinnedBookmarks::listings_of_pinned_verses()
{
    TempStore store;
    DbManager &db = store.db();
    // Gives each seed verse its own hour by id, so the order does not rest on ties: 11:1 with id 1
    // gets 01:00 and 16:89 with id 4 gets 04:00.
    store.raw().exec(QStringLiteral(
        "UPDATE pinned_verses SET timestamp = datetime('2020-01-01', '+' || id || ' hours')"));
    // Newest first: the seed verses were added in the order 11:1, 12:111, 10:37, 16:89.
    const PinnedVerseRecords active = db.get_active_pinned_verses();
    QCOMPARE(verses_of(active), (Verses{{16, 89}, {10, 37}, {12, 111}, {11, 1}}));
    // This listing leaves position unset; the ordered one below fills it in.
    QVERIFY(!active.first().position);
    QCOMPARE(active.first().timestamp, QStringLiteral("2020-01-01 04:00:00"));
    db.reorder_pinned_verses(1, {{11, 1}, {12, 111}, {10, 37}, {16, 89}});
    const PinnedVerseRecords ordered = db.get_active_pinned_verses_ordered();
    QCOMPARE(verses_of(ordered), (Verses{{11, 1}, {12, 111}, {10, 37}, {16, 89}}));
    QCOMPARE(ordered.last().position, std::optional<int>(3));

    const qint64 other = *db.create_pinned_group(QString::fromUtf8("أخرى"));
    QVERIFY(db.add_pinned_verse(1, 2, other));
    const PinnedVersesInGroups all = db.get_all_pinned_verses();
    // Four seed verses plus the one just pinned. The verses of "Default" come first, and each
    // record carries the id and name of its group.
    QCOMPARE(all.size(), 5);
    QCOMPARE(all.at(0).surah, 11);
    QCOMPARE(all.at(0).group_name, QStringLiteral("Default"));
    QCOMPARE(all.at(4).group_id, other);
    QCOMPARE(all.at(4).group_name, QString::fromUtf8("أخرى"));
    QVERIFY(all.at(4).id > all.at(3).id);
    // Orphan rows of a group that no longer exists are not listed.
    store.raw().exec(
        QStringLiteral("INSERT INTO pinned_verses (surah, ayah, group_id) VALUES (9, 9, 999)"));
    QCOMPARE(db.get_all_pinned_verses().size(), 5);
}

// Needs no display: QTEST_GUILESS_MAIN runs the cases under a QCoreApplication.
QTEST_GUILESS_MAIN(TestStorePinnedBookmarks)
#include "test_store_pinned_bookmarks.moc"
