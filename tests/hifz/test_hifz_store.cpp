// The memorization tables of the store: added to a store of an older version without touching
// what it held, written by adding pages and grading, carried through a full export and import
// (twice, and merged with what the store has), and through a backup and its restore.
#include "../store/lookalike_stores.h"
#include "../transfer/transfer_fixture.h"
#include "models/database/db_error.h"
#include "models/database/store_backups.h"
#include "models/hifz/hifz_board.h"
#include "models/transfer/transfer_error.h"
#include "models/transfer/zip_writer.h"

#include <QtTest>

namespace {

QDateTime at(int day, int hour = 8, int minute = 0)
{
    return QDateTime(QDate(2026, 3, 1).addDays(day), QTime(hour, minute));
}

QStringList without_hifz(const QStringList &dump)
{
    QStringList kept;
    for (const QString &line : dump) {
        if (!line.contains(QLatin1String("hifz_")))
            kept << line;
    }
    return kept;
}

// "page@day:grade" of every stored grade, in the store's order.
QStringList grades_of(const DbManager &db)
{
    QStringList out;
    for (const HifzGradeRecord &grade : db.get_hifz_grades())
        out << QStringLiteral("%1@%2:%3")
                   .arg(grade.page)
                   .arg(QDate(2026, 3, 1).daysTo(grade.reviewed.date()))
                   .arg(grade.grade);
    return out;
}

} // namespace

class TestHifzStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void created_on_an_older_store_without_touching_it()
    {
        // The oldest store, and one of the version before this one (all but the new tables).
        QTemporaryDir oldest;
        lookalike::write(oldest.filePath(DbManager::file_name()), lookalike::older_store);
        {
            DbManager opened(oldest.path());
            QCOMPARE(opened.get_hifz_cards().size(), 0);
            QCOMPARE(opened.add_hifz_pages({1}, at(0)), 1);
            QCOMPARE(RawDb(opened.db_path())
                         .scalar(QStringLiteral("SELECT content FROM notes"))
                         .toString(),
                     QStringLiteral("older"));
        }

        TempStore store;
        store.db().add_note(2, 255, QStringLiteral("note"));
        store.db().add_bookmark(1, 1);
        store.raw().exec(QStringLiteral("DROP TABLE hifz_cards"));
        store.raw().exec(QStringLiteral("DROP TABLE hifz_grades"));
        const QStringList before = store.raw().dump();
        QVERIFY(!before.join(QLatin1Char('\n')).contains(QLatin1String("hifz_")));
        DbManager again(store.folder());
        const QStringList after = store.raw().dump();
        QCOMPARE(without_hifz(after), before);
        QVERIFY(after.join(QLatin1Char('\n')).contains(QLatin1String("table hifz_grades")));
        // A second start changes nothing.
        DbManager third(store.folder());
        QCOMPARE(store.raw().dump(), after);
    }

    void adding_grading_refusing_and_undoing()
    {
        TempStore store;
        DbManager &db = store.db();
        QCOMPARE(db.add_hifz_pages({582, 583, 0, 605, 582}, at(0)), 2);
        QCOMPARE(db.add_hifz_pages({583, 584}, at(1)), 1);
        QCOMPARE(db.get_hifz_cards().size(), 3);
        QCOMPARE(db.get_hifz_cards().at(1).added, at(0)); // added again: kept as first added

        QCOMPARE(db.add_hifz_grade(582, 3, at(0, 9)), std::nullopt);
        QCOMPARE(db.add_hifz_grade(582, 3, at(3, 9)), std::nullopt);
        // Grading a page not added adds it.
        QCOMPARE(db.add_hifz_grade(10, 1, at(2)), std::nullopt);
        QCOMPARE(db.get_hifz_cards().first().page, 10);
        QCOMPARE(db.get_hifz_cards().first().added, at(2));

        // A clock set back, and a second review at the same minute, are refused; so are pages
        // and grades that are none.
        const std::optional<QString> back = db.add_hifz_grade(582, 2, at(2));
        QVERIFY(back);
        QVERIFY2(back->contains(QLatin1String("2026-03-04T09:00:00"))
                     && back->contains(QLatin1String("clock")),
                 qPrintable(*back));
        QVERIFY(db.add_hifz_grade(582, 2, at(3, 9)));
        QVERIFY(db.add_hifz_grade(605, 3, at(5)));
        QVERIFY(db.add_hifz_grade(582, 5, at(5)));
        QCOMPARE(grades_of(db), (QStringList{"10@2:1", "582@0:3", "582@3:3"}));
        // Another page's earlier review is fine.
        QCOMPARE(db.add_hifz_grade(583, 4, at(1)), std::nullopt);

        const std::optional<HifzGradeRecord> undone = db.undo_hifz_grade(582);
        QVERIFY(undone);
        QCOMPARE(undone->reviewed, at(3, 9));
        QCOMPARE(undone->grade, 3);
        QCOMPARE(db.get_hifz_grades(582).size(), 1);
        QCOMPARE(db.undo_hifz_grade(582)->reviewed, at(0, 9));
        QCOMPARE(db.undo_hifz_grade(582), std::nullopt);
        QCOMPARE(db.get_hifz_cards().size(), 4); // the page stays memorized

        // The board reads the same from the store.
        const HifzBoard board = HifzBoard::load(db);
        QCOMPARE(board.card(583).due, at(1).date().addDays(16));
        QCOMPARE(board.state(582, at(0).date()), PageState::Due);
        QCOMPARE(board.state(10, at(2).date()), PageState::Forgotten);
    }

    void carried_through_export_and_import()
    {
        TransferCorpus corpus;
        QTemporaryDir dir;
        TempStore source;
        source.db().add_hifz_pages({1, 2, 3}, at(0));
        QCOMPARE(source.db().add_hifz_grade(1, 3, at(0)), std::nullopt);
        QCOMPARE(source.db().add_hifz_grade(1, 4, at(3)), std::nullopt);
        QCOMPARE(source.db().add_hifz_grade(2, 1, at(1)), std::nullopt);
        const QString archive = dir.filePath(QStringLiteral("all.zip"));
        QVERIFY(export_archive(source.db(), corpus.engine(), TransferKind::All, archive).ok);
        // Only a full archive carries them.
        const QString notes_only = dir.filePath(QStringLiteral("notes.zip"));
        QVERIFY(export_archive(source.db(), corpus.engine(), TransferKind::Notes, notes_only).ok);
        QVERIFY(!ZipReader::open_file(notes_only).contains(QStringLiteral("hifz_grades.json")));

        // The target has a page of its own, a later added time of page 1, and its own review
        // of page 2 at the archive's time, recorded later than the archive's: it stays.
        TempStore target;
        target.db().add_hifz_pages({1, 50}, at(5));
        QTest::qWait(5);
        target.raw().exec(QStringLiteral("INSERT INTO hifz_grades (page, reviewed, grade, "
                                         "recorded) VALUES (2, ?, 2, '2099-01-01T00:00:00.000')"),
                          {hifz_record::time_text(at(1))});
        // and its own review of page 3 at a time, recorded before the archive was: the
        // archive's replaces it.
        source.raw().exec(QStringLiteral("INSERT INTO hifz_grades (page, reviewed, grade, "
                                         "recorded) VALUES (3, ?, 4, '2090-01-01T00:00:00.000')"),
                          {hifz_record::time_text(at(2))});
        QVERIFY(export_archive(source.db(), corpus.engine(), TransferKind::All, archive).ok);
        target.raw().exec(QStringLiteral("INSERT INTO hifz_grades (page, reviewed, grade, "
                                         "recorded) VALUES (3, ?, 1, '2000-01-01T00:00:00.000')"),
                          {hifz_record::time_text(at(2))});

        const TransferRun first
            = import_archive(target.db(), corpus.engine(), TransferKind::All, archive);
        QVERIFY2(first.ok, qPrintable(first.lines.join(QLatin1Char('\n'))));
        QVERIFY(first.lines.contains(QStringLiteral(
            "Added 2 memorized pages and 2 reviews; 1 reviews replaced by later ones")));
        const QStringList merged{"1@0:3", "1@3:4", "2@1:2", "3@2:4"};
        QCOMPARE(grades_of(target.db()), merged);
        const HifzCardRecords cards = target.db().get_hifz_cards();
        QCOMPARE(cards.size(), 4);
        QCOMPARE(cards.first().added, at(0)); // the earlier of the two
        QCOMPARE(cards.last().page, 50);

        // Twice: nothing more.
        const QStringList dump = target.raw().dump();
        const TransferRun second
            = import_archive(target.db(), corpus.engine(), TransferKind::All, archive);
        QVERIFY(second.ok);
        QVERIFY(second.lines.contains(QStringLiteral(
            "Added 0 memorized pages and 0 reviews; 0 reviews replaced by later ones")));
        QCOMPARE(target.raw().dump(), dump);

        // An archive of the version before (no memorization entries) imports as before.
        const QString old_archive = dir.filePath(QStringLiteral("old.zip"));
        {
            // This version's archive without the memorization entries.
            QVERIFY(export_archive(source.db(), corpus.engine(), TransferKind::All, archive).ok);
            const ZipReader full = ZipReader::open_file(archive);
            ZipWriter stripped(old_archive);
            for (const char *entry : {"courses.json", "notes.json", "bookmarks.json",
                                      "pinned_groups.json", "pinned_verses.json", "manifest.json"})
                stripped.add(QLatin1String(entry), *full.read(QLatin1String(entry)));
            stripped.commit();
        }
        const TransferRun old
            = import_archive(target.db(), corpus.engine(), TransferKind::All, old_archive);
        QVERIFY2(old.ok, qPrintable(old.lines.join(QLatin1Char('\n'))));
        QVERIFY(!old.lines.join(QLatin1Char('\n')).contains(QLatin1String("memoriz")));
        QCOMPARE(grades_of(target.db()), merged);
    }

    void bad_records_are_skipped_and_a_bad_entry_fails_whole()
    {
        const archive_hifz::Read read = archive_hifz::read(
            R"([{"page": 3, "added": "2026-03-01T08:00:00"}, {"page": "3"}, 7])",
            R"([{"page": 3, "reviewed": "2026-03-01T08:00:00", "grade": 3, "recorded": "x"},
                {"page": 3, "reviewed": "2026-03-01T08:00:00+02:00", "grade": 3},
                {"page": 3.5, "reviewed": "2026-03-01T08:00:00", "grade": 3}])");
        QCOMPARE(read.cards.size(), 1);
        QCOMPARE(read.grades.size(), 1);
        QCOMPARE(read.skipped, 4);
        TempStore store;
        HifzGradeRecords grades = read.grades;
        grades.append({700, at(0), 3, at(0)});
        grades.append({4, at(0), 9, at(0)});
        const HifzMergeCounts counts = store.db().merge_hifz(read.cards, grades);
        QCOMPARE(counts.grades_added, 1);
        QCOMPARE(counts.skipped, 2);
        QVERIFY_EXCEPTION_THROWN(archive_hifz::read("{}", "[]"), TransferError);
    }

    void carried_through_backup_and_restore()
    {
        TempStore store;
        QCOMPARE(store.db().add_hifz_grade(604, 3, at(0)), std::nullopt);
        QCOMPARE(store.db().add_hifz_grade(604, 3, at(3)), std::nullopt);
        StoreBackups backups(store.folder());
        const QString backup = backups.make_backup(at(3, 10));
        QCOMPARE(StoreBackups::check_file(backup), std::nullopt);
        store.db().undo_hifz_grade(604);
        QCOMPARE(store.db().add_hifz_grade(1, 1, at(4)), std::nullopt);
        backups.restore(backup, at(4, 10));
        QCOMPARE(grades_of(DbManager(store.folder())), (QStringList{"604@0:3", "604@3:3"}));

        // A backup of a store whose memorization tables are not the program's is refused.
        const QString bad = store.folder() + QStringLiteral("/bad.db");
        QVERIFY(QFile::copy(backup, bad));
        RawDb(bad).exec(QStringLiteral("DROP TABLE hifz_grades"));
        RawDb(bad).exec(
            QStringLiteral("CREATE TABLE hifz_grades (id INTEGER PRIMARY KEY, page TEXT)"));
        const std::optional<QString> problem = StoreBackups::check_file(bad);
        QVERIFY(problem);
        QVERIFY2(problem->contains(QLatin1String("hifz_grades")), qPrintable(*problem));
    }
};

QTEST_GUILESS_MAIN(TestHifzStore)
#include "test_hifz_store.moc"
