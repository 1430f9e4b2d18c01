/*
 * Puts the store's write calls under faults (a trigger that aborts a statement, a row id that does
 * not exist, a blocked journal, a read-only file, another connection's lock) and checks that a
 * failed write throws and leaves the data as it was. The tests act through DbManager and look at
 * the result through raw connections to the same file, mostly by comparing a full dump from before
 * with one from after. The import is the exception, since rows handled before its failure stay.
 * The last test feeds awkward user text through the calls and reads it back unchanged. Each test
 * starts from its own TempStore, so row ids and counts can be written as plain numbers.
 */
#include "models/database/db_error.h"
#include "models/database/db_row_gone.h"
#include "models/database/disk_full.h"
#include "store_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using Operation = std::function<void(DbManager &)>;
// Qt Test carries data columns by metatype, so without this a std::function could not be a column
// or be fetched with QFETCH.
Q_DECLARE_METATYPE(Operation)

class TestStoreFaults : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row
    // added there, so the two names must change together.
    void failure_part_way_changes_nothing_data();
    void failure_part_way_changes_nothing();
    void write_to_a_gone_row_is_refused_data();
    void write_to_a_gone_row_is_refused();
    void write_that_cannot_be_journalled_changes_nothing();
    void read_only_file_changes_nothing();
    void import_failure_keeps_earlier_rows();
    void locked_file_fails_after_the_timeout();
    void locked_file_is_waited_for();
    void user_text_round_trips_data();
    void user_text_round_trips();
};

void TestStoreFaults::failure_part_way_changes_nothing_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<Operation>("operation");

    // Each trigger lets the operation's first statements run and stops a later one.
    QTest::newRow("bookmark: insert after the old one was deleted")
        << "CREATE TRIGGER t BEFORE INSERT ON bookmarks WHEN NEW.surah = 7 BEGIN SELECT "
           "RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) { db.add_bookmark(7, 1); });
    // The setup leaves the table at its cap with 1:1 the oldest, so adding 9:9 succeeds first and
    // the abort hits the delete that follows.
    QTest::newRow("bookmark: cap after the insert")
        << "CREATE TRIGGER t BEFORE DELETE ON bookmarks WHEN OLD.surah = 1 BEGIN SELECT "
           "RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) { db.add_bookmark(9, 9); });
    // Group 2 is the one named "second" in the setup. The WHEN clause lets updates to 0 pass, so
    // the abort comes once the old group is already off.
    QTest::newRow("active group: switching on after all were switched off")
        << "CREATE TRIGGER t BEFORE UPDATE OF active ON pinned_groups WHEN NEW.active = 1 BEGIN "
           "SELECT RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) { db.set_active_group(2); });
    // 12:111 comes first and gets its new position; the trigger then stops 10:37. Both verses must
    // already be in group 1 of a fresh store, as an update that matches no row fires no trigger.
    QTest::newRow("reorder: second verse")
        << "CREATE TRIGGER t BEFORE UPDATE OF position ON pinned_verses WHEN NEW.surah = 10 BEGIN "
           "SELECT RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) {
               db.reorder_pinned_verses(1, {{12, 111}, {10, 37}});
           });
    // SQLite fires delete triggers for rows removed by a foreign key cascade too, so one verse of
    // surah 16 in group 1 is enough to stop the whole delete.
    QTest::newRow("group delete: cascade to its verses")
        << "CREATE TRIGGER t BEFORE DELETE ON pinned_verses WHEN OLD.surah = 16 BEGIN SELECT "
           "RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) { db.delete_pinned_group(1); });
    QTest::newRow("note replace: insert after the old note was deleted")
        << "CREATE TRIGGER t BEFORE INSERT ON notes WHEN NEW.surah = 3 BEGIN SELECT "
           "RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) { db.replace_notes(3, 4, QStringLiteral("new")); });
    QTest::newRow("course update")
        << "CREATE TRIGGER t BEFORE UPDATE ON courses BEGIN SELECT RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) { db.save_course(1, QStringLiteral("new title"), {}); });
    // The title "c" is taken by the setup, so the search has to move on to a free title before the
    // insert is tried.
    QTest::newRow("new course after the title search")
        << "CREATE TRIGGER t BEFORE INSERT ON courses BEGIN SELECT RAISE(ABORT, 'boom'); END"
        << Operation([](DbManager &db) { db.create_new_course(QStringLiteral("c")); });
}

// Runs one operation against a store prepared so that its first statements succeed and a later one
// aborts. RAISE(ABORT) undoes only the statement that hit it and leaves earlier ones in the
// transaction standing, so the dumps match only if the operation itself rolls back.
void TestStoreFaults::failure_part_way_changes_nothing()
{
    QFETCH(QString, trigger);
    QFETCH(Operation, operation);
    TempStore store;
    DbManager &db = store.db();
    db.add_bookmark(1, 1);
    db.add_bookmark(7, 1);
    db.add_note(3, 4, QStringLiteral("old"));
    db.create_pinned_group(QStringLiteral("second"));
    db.save_course(std::nullopt, QStringLiteral("c"), {});
    // Fill the bookmarks to the cap so that one more must cut the oldest (1:1).
    store.raw().exec(
        QStringLiteral("UPDATE bookmarks SET timestamp = '2000-01-01 00:00:00' WHERE surah = 1"));
    // The recursion yields 0 to 2497, which is 2498 rows; with 1:1 and 7:1 that makes 2500, so one
    // more bookmark is the first to go over the cap.
    store.raw().exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2497)"
        " INSERT INTO bookmarks (surah, ayah) SELECT 50, i FROM n"));
    // Must come after the setup, because some triggers would stop the setup's own inserts, such as
    // the bookmark 7:1 or the course.
    store.raw().exec(trigger);
    const QStringList before = store.raw().dump();
    try {
        operation(db);
        QFAIL("the operation did not fail");
    } catch (const DbError &e) {
        // The exact text proves that the trigger caused the failure and not some other error on
        // the way.
        QCOMPARE(e.message(), QStringLiteral("boom"));
    }
    QCOMPARE(store.raw().dump(), before);
}

void TestStoreFaults::write_to_a_gone_row_is_refused_data()
{
    QTest::addColumn<Operation>("operation");
    // Id 999 names no row; each write would otherwise have changed nothing and said nothing.
    QTest::newRow("note") << Operation([](DbManager &db) { db.update_note(999, "y"); });
    QTest::newRow("word") << Operation([](DbManager &db) { db.update_word(999, "y"); });
    QTest::newRow("word delete") << Operation([](DbManager &db) { db.delete_word(999); });
    QTest::newRow("course") << Operation([](DbManager &db) { db.save_course(999, "t", {}); });
    QTest::newRow("group rename") << Operation(
        [](DbManager &db) { db.rename_pinned_group(999, "n"); });
    // Switching all groups off before finding that 999 is missing would leave none active; the
    // dump comparison catches that.
    QTest::newRow("active group: the old one stays active")
        << Operation([](DbManager &db) { db.set_active_group(999); });
    QTest::newRow("reorder") << Operation([](DbManager &db) {
        db.reorder_pinned_verses(999, {{11, 1}});
    });
}

// The rows added first give a write that picks the wrong row something to damage, which the dump
// would then show. Deleting a note that is gone is not an error: it returns false instead of
// throwing.
void TestStoreFaults::write_to_a_gone_row_is_refused()
{
    QFETCH(Operation, operation);
    TempStore store;
    DbManager &db = store.db();
    db.add_note(1, 2, QStringLiteral("x"));
    db.add_word(QStringLiteral("w"), QStringLiteral("d"));
    db.save_course(std::nullopt, QStringLiteral("c"), {});
    const QStringList before = store.raw().dump();
    QVERIFY_EXCEPTION_THROWN(operation(db), DbRowGone);
    QCOMPARE(store.raw().dump(), before);
    QVERIFY(!db.delete_note(999));
}

void TestStoreFaults::write_that_cannot_be_journalled_changes_nothing()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_note(1, 1, QStringLiteral("kept"));
    const QStringList before = store.raw().dump();
    // SQLite cannot create its rollback journal where a folder of that name stands.
    QVERIFY(QDir().mkdir(store.path() + QStringLiteral("-journal")));
    QVERIFY_EXCEPTION_THROWN(db.add_note(1, 1, QStringLiteral("lost?")), DbError);
    QVERIFY_EXCEPTION_THROWN(db.delete_all_notes(1, 1), DbError);
    QVERIFY_EXCEPTION_THROWN(db.add_pinned_verse(2, 2, 1), DbError);
    QVERIFY_EXCEPTION_THROWN(db.remove_pinned_verse(11, 1, 1), DbError);
    QVERIFY_EXCEPTION_THROWN(db.delete_word(1), DbError);
    // rmdir removes only an empty folder, so its success also shows that nothing was put inside.
    // It has to go before the dump, which needs the journal's place clear to read the store
    // normally.
    QVERIFY(QDir().rmdir(store.path() + QStringLiteral("-journal")));
    QCOMPARE(store.raw().dump(), before);
}

void TestStoreFaults::read_only_file_changes_nothing()
{
#ifdef Q_OS_UNIX
    if (::geteuid() == 0) {
        QSKIP("file permissions do not bind the superuser");
    }
#endif
    TempStore store;
    DbManager &db = store.db();
    db.add_word(QStringLiteral("w"), QStringLiteral("d"));
    const QStringList before = store.raw().dump();
    // Unix checks permissions when a file is opened, so this binds only connections opened from
    // here on; the expected errors depend on the store opening the file again for its next calls.
    QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::ReadUser);
    try {
        db.add_bookmark(1, 1);
        QFAIL("write to a read-only file succeeded");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("readonly")), qPrintable(e.message()));
    }
    try {
        db.delete_word(1);
        QFAIL("delete in a read-only file succeeded");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("readonly")), qPrintable(e.message()));
    }
    // Reading still works on the read-only file, and the word is still there after the refused
    // delete.
    QCOMPARE(db.get_total_word_count(), 1);
    QFile::setPermissions(store.path(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(store.raw().dump(), before);
}

// An import is not all or nothing. Of the five data rows, "first" is inserted, "existing" gets its
// new definition, "bad" lacks a second field but does not stop the run, "boom" throws, and "after"
// is never reached, which leaves two words.
void TestStoreFaults::import_failure_keeps_earlier_rows()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_word(QStringLiteral("existing"), QStringLiteral("old"));
    store.raw().exec(
        QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON word_dictionary WHEN NEW.word = 'boom'"
                       " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
    const QString path = store.folder() + QStringLiteral("/in.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Word,Definition\r\nfirst,1\r\nexisting,new\r\nbad\r\nboom,x\r\nafter,2\r\n");
    file.close();
    // Has to be registered before the import runs; the test also fails if this message is never
    // logged.
    QTest::ignoreMessage(QtCriticalMsg, "Import error: refused by the test");
    QVERIFY_EXCEPTION_THROWN(db.import_words_from_csv(path), DbError);
    QCOMPARE(db.get_word_by_name(QStringLiteral("first"))->definition, QStringLiteral("1"));
    QCOMPARE(db.get_word_by_name(QStringLiteral("existing"))->definition, QStringLiteral("new"));
    QVERIFY(!db.get_word_by_name(QStringLiteral("boom")));
    QVERIFY(!db.get_word_by_name(QStringLiteral("after")));
    QCOMPARE(db.get_total_word_count(), 2);
}

void TestStoreFaults::locked_file_fails_after_the_timeout()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_note(1, 1, QStringLiteral("before"));
    const qint64 word = *db.add_word(QStringLiteral("w"), QStringLiteral("d"));
    // Keeps the test short: each blocked write below gives up after about 300 ms.
    db.set_busy_timeout(300);
    {
        // BEGIN IMMEDIATE takes the write lock at once but still admits readers. The inner block
        // closes this connection before the store writes again.
        const RawDb other = store.raw();
        other.exec(QStringLiteral("BEGIN IMMEDIATE"));
        other.exec(QStringLiteral(
            "INSERT INTO notes (surah, ayah, content) VALUES (2, 2, 'other writer')"));
        // Those that once answered only true or false give the reason too.
        const QVector<std::function<void()>> blocked{
            [&] { db.add_note(1, 1, QStringLiteral("blocked")); },
            [&] { db.add_pinned_verse(2, 2, 1); },
            [&] { db.remove_pinned_verse(11, 1, 1); },
            [&] { db.delete_word(word); },
        };
        for (const auto &write : blocked) {
            try {
                write();
                QFAIL("wrote past another connection's lock");
            } catch (const DbError &e) {
                QCOMPARE(e.message(), store_held_text());
            }
        }
        QCOMPARE(db.get_all_notes().size(), 1); // readers are not blocked by a pending write
        other.exec(QStringLiteral("COMMIT"));
    }
    // The other writer's note counts only now that it is committed. The further write after it
    // shows that the timeouts left the store usable.
    QCOMPARE(db.get_all_notes().size(), 2);
    db.add_note(1, 1, QStringLiteral("after"));
    QCOMPARE(db.get_all_notes().size(), 3);
}

// The store's own timeout is left in place here and must be longer than the 400 ms for which the
// other thread holds the lock.
void TestStoreFaults::locked_file_is_waited_for()
{
    TempStore store;
    DbManager &db = store.db();
    const QString path = store.path();
    std::atomic<bool> locked{false};
    std::atomic<bool> failed{false};
    std::thread writer([&] {
        try {
            const RawDb other(path);
            other.exec(QStringLiteral("BEGIN IMMEDIATE"));
            other.exec(QStringLiteral("INSERT INTO bookmarks (surah, ayah) VALUES (5, 5)"));
            // Set only once the lock is held, so the main thread cannot slip its write in first.
            locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            other.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            // An exception leaving a thread would end the whole program, so it is turned into a
            // flag. locked is set as well, or the main thread would spin forever.
            failed = true;
            locked = true;
        }
    });
    while (!locked) {
        std::this_thread::yield();
    }
    db.add_bookmark(6, 6); // waits for the other writer instead of failing
    // Join before any check, because a failed QVERIFY returns at once and destroying a thread that
    // was not joined ends the program.
    writer.join();
    QVERIFY(!failed);
    QCOMPARE(store.raw().scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 2);
}

void TestStoreFaults::user_text_round_trips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("statement end and comment") << QStringLiteral("x'); DROP TABLE notes; --");
    QTest::newRow("quotes") << QStringLiteral("\"double\" and 'single' and `back`");
    // % and _ are wildcards in LIKE, so the word searches must match them as plain characters.
    QTest::newRow("LIKE characters") << QStringLiteral("100% _under_ \\ [x]");
    QTest::newRow("Arabic with marks") << QString::fromUtf8("بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ");
    QTest::newRow("emoji and joiners") << QString::fromUtf8("👨‍👩‍👧 😀 \u200f");
    QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\rfour");
    QTest::newRow("control characters") << QString::fromUtf8("tab\there\x01\x7f");
}

void TestStoreFaults::user_text_round_trips()
{
    QFETCH(QString, text);
    TempStore store;
    DbManager &db = store.db();

    db.add_note(1, 2, text);
    QCOMPARE(db.get_notes(1, 2).first().content, text);
    QVERIFY(db.note_exists(1, 2, text));

    const QJsonArray items{
        QJsonObject{{QStringLiteral("user_data"), QJsonObject{{QStringLiteral("query"), text}}}}};
    const qint64 course = db.save_course(std::nullopt, text, items);
    QCOMPARE(db.get_course(course).title, text);
    QCOMPARE(db.get_course(course).items, items);
    QVERIFY(db.items_exist(items));
    // The title is already taken by the course saved above, so the new one gets a number added.
    QCOMPARE(db.get_course(db.create_new_course(text)).title, text + QStringLiteral(" (1)"));

    const auto group = db.create_pinned_group(text);
    QVERIFY(group);
    // A name already in use yields an empty result rather than a second group.
    QVERIFY(!db.create_pinned_group(text));
    QVERIFY(db.rename_pinned_group(*group, text + text));
    QCOMPARE(db.get_pinned_groups().first().name, text + text);

    // Words are stored trimmed; the rest of the text is kept.
    const QString word = QStringLiteral("w ") + text + QStringLiteral(" w");
    QVERIFY(db.add_word(word, text + QStringLiteral(" d")));
    QCOMPARE(db.get_word_by_name(word)->definition, text + QStringLiteral(" d"));
    // The search term is the raw text found in the middle of the stored word, so this exercises
    // substring matching with quotes, wildcards and line breaks.
    QCOMPARE(db.get_total_word_count(text), 1);
    QCOMPARE(db.get_all_words(1, 50, text).size(), 1);
    const QString csv = store.folder() + QStringLiteral("/w.csv");
    QVERIFY(db.export_words_to_csv(csv));
    // Changing the definition first means that only a real import can bring the exported one back;
    // the overwritten row counts as imported.
    db.update_word(db.get_word_by_name(word)->id, QStringLiteral("changed"));
    QCOMPARE(db.import_words_from_csv(csv).imported, 1);
    QCOMPARE(db.get_word_by_name(word)->definition, text + QStringLiteral(" d"));

    // Every table is still there with exactly the rows put in.
    const RawDb raw = store.raw();
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM notes")).toInt(), 1);
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM courses")).toInt(), 2);
    // One group was created here, as the duplicate was refused; the other comes with a fresh
    // store.
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_groups")).toInt(), 2);
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM word_dictionary")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestStoreFaults)
#include "test_store_faults.moc"
