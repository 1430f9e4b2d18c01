// The automatic backups: made, named, rotated, listed with their counts, checked and restored.
#include "models/database/db_error.h"
#include "models/database/store_backups.h"
#include "store_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Stamps in file names are built from the time each call is given, not from the clock. With this
// constant the tests can spell out whole names: noon on 14 March 2026 becomes 20260314-120000.
const QDateTime kNoon = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));

// An unopenable file gives an empty array instead of a failure, so a missing file compares equal
// to itself before and after a call. Tests that must tell missing from unchanged also check that
// the file exists.
QByteArray file_hash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// QVERIFY returns from this helper only, so after a failure here the calling test is marked failed
// but still runs on.
void write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A store whose header is sound but whose notes pages are overwritten: it opens, and fails
// its check.
void damage_store(const QString &folder)
{
    {
        // Opening the store creates the file and its tables. The inner scope closes it again
        // before the raw connection and the direct file write below touch the same file.
        DbManager db(folder);
    }
    // One statement, one commit: two hundred commits would wait for the disk two hundred times.
    RawDb(QDir(folder).filePath(DbManager::file_name()))
        .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                             " WHERE i < 200) INSERT INTO notes (surah, ayah, content)"
                             " SELECT 2, i, ?  FROM n"),
              {QString(300, QChar(0x0627))});
    QFile file(QDir(folder).filePath(DbManager::file_name()));
    // ReadWrite keeps the present content, where WriteOnly would cut the file to nothing before
    // the seek.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // This makes sure the overwritten block lies inside the file. Each of the 200 notes is 300
    // letters of two bytes in UTF-8, so the text alone is about 120000 bytes, well above the 65536
    // asked for here.
    QVERIFY(file.size() > 16 * 4096);
    // The offset is 40960, far behind the database header at the start of the file, so SQLite
    // still recognises the file and only a look at the pages finds the damage.
    file.seek(10 * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

// The order of the paths is kept, so a comparison of the result also tests how the list was
// sorted.
QStringList names(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result.append(QFileInfo(path).fileName());
    return result;
}

// Hidden files are included so that leftovers of a copy show up too. Subfolders are not listed,
// and a folder that does not exist gives an empty list.
QStringList folder_names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestStoreBackups : public QObject
{
    Q_OBJECT

private slots:
    void backups_are_named_by_time_and_never_overwrite();
    void only_the_newest_are_kept();
    void backup_due_data();
    void backup_due();
    void listing_reads_the_counts_of_each_file();
    void check_file_data();
    void check_file();
    void damaged_store_is_not_backed_up();
    void restore_replaces_the_store_and_saves_it_first();
    void restore_refuses_a_file_that_fails_its_check();
    void restoring_the_oldest_backup_keeps_it();
    void restore_over_a_damaged_store_keeps_that_file();
    void damaged_store_is_set_aside_unchanged();
};

void TestStoreBackups::backups_are_named_by_time_and_never_overwrite()
{
    TempStore store;
    StoreBackups backups(store.folder());
    const QString first = backups.make_backup(kNoon);
    // The store changes between the first two backups, so their note counts of 0 and 1 show that
    // the second call, made with the same time, left the first file alone.
    store.db().add_note(1, 1, QStringLiteral("بعد النسخة الأولى"));
    const QString second = backups.make_backup(kNoon);
    const QString third = backups.make_backup(kNoon);
    const QString later = backups.make_backup(kNoon.addSecs(1));

    QCOMPARE(QFileInfo(first).absolutePath(),
             QDir(store.folder()).filePath(QStringLiteral("backups")));
    // Newest comes first, and within one second the higher suffix counts as newer. Sorting the
    // plain names downwards would not give this order: '.' sorts after '-', so the file without a
    // suffix would come before -3 and -2.
    QCOMPARE(names(backups.backup_files()),
             (QStringList{QStringLiteral("quran_notes-20260314-120001.db"),
                          QStringLiteral("quran_notes-20260314-120000-3.db"),
                          QStringLiteral("quran_notes-20260314-120000-2.db"),
                          QStringLiteral("quran_notes-20260314-120000.db")}));
    QCOMPARE(RawDb(first).scalar(QStringLiteral("SELECT COUNT(*) FROM notes")).toInt(), 0);
    QCOMPARE(RawDb(second).scalar(QStringLiteral("SELECT COUNT(*) FROM notes")).toInt(), 1);
    QCOMPARE(RawDb(later).dump(), store.raw().dump());
    // No temporary file stays behind.
    QCOMPARE(folder_names(backups.backup_folder()).size(), 4);
    Q_UNUSED(third)
}

void TestStoreBackups::only_the_newest_are_kept()
{
    TempStore store;
    StoreBackups backups(store.folder());
    // The folder is made by hand because the foreign file has to be there before the first backup
    // is.
    QDir().mkpath(backups.backup_folder());
    const QString foreign = QDir(backups.backup_folder()).filePath(QStringLiteral("mine.db"));
    write_file(foreign, "kept");
    QStringList made;
    // Two backups more than the limit are made, one a day. Prepending puts the newest first, the
    // order backup_files() uses, so the first keep_count entries are the ones that must survive
    // and made.last() is the backup of day 0.
    for (int day = 0; day < StoreBackups::keep_count + 2; ++day)
        made.prepend(backups.make_backup(kNoon.addDays(day)));

    QCOMPARE(backups.backup_files(), made.mid(0, StoreBackups::keep_count));
    QVERIFY(!QFileInfo::exists(made.last()));
    // Rotation may delete only files that carry a backup's name; anything else the user put in the
    // folder stays and does not count towards the limit.
    QVERIFY(QFileInfo::exists(foreign));
}

void TestStoreBackups::backup_due_data()
{
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<bool>("due");
    QTest::newRow("none") << QStringList{} << true;
    QTest::newRow("newest an hour old")
        << QStringList{QStringLiteral("20260313-090000"), QStringLiteral("20260314-110000")}
        << false;
    // The limit is exactly 24 hours and includes its edge: noon the day before is due, while one
    // second later, 23:59:59 old, is not.
    QTest::newRow("newest a day old") << QStringList{QStringLiteral("20260313-120000")} << true;
    QTest::newRow("newest a day less a second old")
        << QStringList{QStringLiteral("20260313-120001")} << false;
    // A backup dated six days ahead must not count as fresh, or a clock that was once set wrong
    // would hold back new backups until that date had passed.
    QTest::newRow("dated in the future") << QStringList{QStringLiteral("20260320-120000")} << true;
}

void TestStoreBackups::backup_due()
{
    QFETCH(QStringList, stamps);
    QFETCH(bool, due);
    QTemporaryDir dir;
    StoreBackups backups(dir.path());
    QDir().mkpath(backups.backup_folder());
    // Only the names count.
    for (const QString &stamp : stamps)
        write_file(
            QDir(backups.backup_folder()).filePath(QStringLiteral("quran_notes-%1.db").arg(stamp)),
            "x");
    QCOMPARE(backups.backup_due(kNoon), due);
}

void TestStoreBackups::listing_reads_the_counts_of_each_file()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_note(1, 1, QStringLiteral("a"));
    db.add_note(1, 2, QStringLiteral("b"));
    // No id means a new course. The store ends up with 2 notes, 1 course, 3 bookmarks and 4 words,
    // all different, so a count read from the wrong table cannot go unnoticed.
    db.save_course(std::nullopt, QStringLiteral("درس"), {});
    for (int ayah = 1; ayah <= 3; ++ayah)
        db.add_bookmark(2, ayah);
    for (const QString &word : {QStringLiteral("كتاب"), QStringLiteral("قلم"),
                                QStringLiteral("بيت"), QStringLiteral("باب")})
        db.add_word(word, QStringLiteral("تعريف"));
    StoreBackups backups(store.folder());
    const QString good = backups.make_backup(kNoon);
    // A file with a backup's name that is no database is listed with its error.
    const QString bad
        = QDir(backups.backup_folder()).filePath(QStringLiteral("quran_notes-20260315-080000.db"));
    write_file(bad, QByteArray(8192, 'z'));

    const StoreBackupInfos infos = backups.list();
    QCOMPARE(infos.size(), 2);
    // The unreadable file is dated a day later than the good one, so it comes first. One bad file
    // must not stop the listing of the others.
    QCOMPARE(infos.at(0).path, bad);
    QVERIFY(!infos.at(0).error.isEmpty());
    // The counts stay unset rather than zero, which keeps "could not be read" apart from "holds
    // nothing".
    QVERIFY(!infos.at(0).notes && !infos.at(0).words);
    QCOMPARE(infos.at(0).size, qint64(8192));

    const StoreBackupInfo &info = infos.at(1);
    QCOMPARE(info.path, good);
    QCOMPARE(info.time, kNoon);
    QCOMPARE(info.size, QFileInfo(good).size());
    QVERIFY2(info.error.isEmpty(), qPrintable(info.error));
    QCOMPARE(info.notes, std::optional<int>(2));
    QCOMPARE(info.courses, std::optional<int>(1));
    QCOMPARE(info.bookmarks, std::optional<int>(3));
    QCOMPARE(info.words, std::optional<int>(4));
}

// The setup word selects a branch in check_file(). "missing" has none there, so no file is made
// for it.
void TestStoreBackups::check_file_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("sound");
    QTest::newRow("a store") << "store" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("not a database") << "garbage" << false;
    QTest::newRow("empty file") << "empty" << false;
    QTest::newRow("another program's database") << "foreign" << false;
    QTest::newRow("damaged pages") << "damaged" << false;
}

void TestStoreBackups::check_file()
{
    QFETCH(QString, setup);
    QFETCH(bool, sound);
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(DbManager::file_name());
    if (setup == u"store") {
        DbManager db(dir.path());
    } else if (setup == u"garbage") {
        write_file(path, QByteArray(4096, 'g'));
    } else if (setup == u"empty") {
        // SQLite opens a file of no bytes as a valid empty database, so opening without an error
        // is not enough for a file to pass.
        write_file(path, {});
    } else if (setup == u"foreign") {
        // This is a perfectly intact SQLite file, so an integrity check alone would accept it; it
        // must be refused because it lacks the store's tables.
        RawDb(path).exec(QStringLiteral("CREATE TABLE things (a)"));
    } else if (setup == u"damaged") {
        damage_store(dir.path());
    }
    const QByteArray before = file_hash(path);
    const std::optional<QString> problem = StoreBackups::check_file(path);
    // No value means the file is sound; otherwise the value is the text of the problem, which must
    // not be empty.
    QCOMPARE(!problem.has_value(), sound);
    if (problem)
        QVERIFY(!problem->isEmpty());
    // Looking never writes, nor creates a missing file.
    QCOMPARE(file_hash(path), before);
    // For the missing file both hashes are empty and equal, so only this line would catch a check
    // that created it.
    QCOMPARE(QFileInfo::exists(path), setup != u"missing");
}

void TestStoreBackups::damaged_store_is_not_backed_up()
{
    QTemporaryDir dir;
    damage_store(dir.path());
    StoreBackups backups(dir.path());
    try {
        backups.make_backup(kNoon);
        QFAIL("a damaged store was backed up");
    } catch (const DbError &e) {
        QVERIFY(e.damaged());
    }
    // The failed attempt must leave no partial or temporary copy. This holds whether or not the
    // folder itself was created.
    QVERIFY(folder_names(backups.backup_folder()).isEmpty());

    // Without a store there is nothing to copy, and none is created.
    QTemporaryDir empty;
    QVERIFY_EXCEPTION_THROWN(StoreBackups(empty.path()).make_backup(kNoon), DbError);
    QVERIFY(!QFileInfo::exists(QDir(empty.path()).filePath(DbManager::file_name())));
}

void TestStoreBackups::restore_replaces_the_store_and_saves_it_first()
{
    TempStore store;
    store.db().add_note(1, 1, QStringLiteral("القديمة"));
    StoreBackups backups(store.folder());
    const QString backup = backups.make_backup(kNoon);
    // The content is recorded before restore() runs, so the later comparison does not depend on
    // the backup file staying as it was.
    const QStringList backed_up = RawDb(backup).dump();
    store.db().add_note(1, 2, QStringLiteral("الجديدة"));
    store.db().add_word(QStringLiteral("كلمة"), QStringLiteral("معنى"));
    const QStringList replaced = store.raw().dump();

    // The time is a minute after the first backup, so the safety copy made of the current store
    // sorts ahead of it.
    const QString saved = backups.restore(backup, kNoon.addSecs(60));
    QCOMPARE(store.raw().dump(), backed_up);
    // The store that was replaced is the newest backup now.
    QCOMPARE(backups.backup_files(), (QStringList{saved, backup}));
    QCOMPARE(RawDb(saved).dump(), replaced);
    // The store's own object reads the restored file.
    QCOMPARE(store.db().get_all_notes().size(), 1);
    // No journal or temporary file may remain beside the store. The backups folder does not show
    // here since only files are listed.
    QCOMPARE(folder_names(store.folder()), QStringList{DbManager::file_name()});
}

void TestStoreBackups::restore_refuses_a_file_that_fails_its_check()
{
    TempStore store;
    store.db().add_note(1, 1, QStringLiteral("تبقى"));
    QTemporaryDir other;
    damage_store(other.path());
    const QString damaged = QDir(other.path()).filePath(DbManager::file_name());
    const QByteArray before = file_hash(store.path());
    StoreBackups backups(store.folder());
    QVERIFY_EXCEPTION_THROWN(backups.restore(damaged, kNoon), DbError);
    QCOMPARE(file_hash(store.path()), before);
    // The check comes before any other step, so a refused file does not even cause a safety copy
    // of the current store.
    QVERIFY(backups.backup_files().isEmpty());
    QCOMPARE(folder_names(store.folder()), QStringList{DbManager::file_name()});
}

void TestStoreBackups::restoring_the_oldest_backup_keeps_it()
{
    TempStore store;
    StoreBackups backups(store.folder());
    store.db().add_note(3, 3, QStringLiteral("الأقدم"));
    const QString oldest = backups.make_backup(kNoon);
    const QStringList oldest_rows = RawDb(oldest).dump();
    // Together with the backup of day 0 this fills the folder to exactly keep_count files.
    for (int day = 1; day < StoreBackups::keep_count; ++day)
        backups.make_backup(kNoon.addDays(day));
    store.db().delete_all_notes(3, 3);

    // The safety copy would be one file too many, and plain rotation would then delete the oldest,
    // which is the very file being restored. It has to be spared during this call.
    const QString saved = backups.restore(oldest, kNoon.addDays(30));
    QCOMPARE(store.raw().dump(), oldest_rows);
    QVERIFY(QFileInfo::exists(oldest));
    QCOMPARE(backups.backup_files().first(), saved);
    // The next backup rotates it out as usual.
    backups.make_backup(kNoon.addDays(31));
    QVERIFY(!QFileInfo::exists(oldest));
    QCOMPARE(backups.backup_files().size(), StoreBackups::keep_count);
}

void TestStoreBackups::restore_over_a_damaged_store_keeps_that_file()
{
    QTemporaryDir sound;
    {
        DbManager db(sound.path());
        db.add_note(5, 5, QStringLiteral("سليمة"));
    }
    QTemporaryDir dir;
    damage_store(dir.path());
    StoreBackups backups(dir.path());
    const QByteArray damaged = file_hash(backups.store_path());

    const QString saved
        = backups.restore(QDir(sound.path()).filePath(DbManager::file_name()), kNoon);
    // A damaged store cannot be saved as a backup, so there is no path to return. The file is
    // moved aside under a "damaged" name instead, and the restore still goes ahead.
    QVERIFY(saved.isEmpty());
    QCOMPARE(DbManager(dir.path()).get_notes(5, 5).size(), 1);
    const QString aside
        = QDir(dir.path()).filePath(QStringLiteral("quran_notes.damaged-20260314-120000.db"));
    QCOMPARE(file_hash(aside), damaged);
}

void TestStoreBackups::damaged_store_is_set_aside_unchanged()
{
    QTemporaryDir dir;
    damage_store(dir.path());
    StoreBackups backups(dir.path());
    const QByteArray damaged = file_hash(backups.store_path());
    try {
        // The damage already shows on opening: the constructor throws, and damaged() tells the
        // caller that setting the file aside is the right answer.
        DbManager db(dir.path());
        QFAIL("the damaged store opened");
    } catch (const DbError &e) {
        QVERIFY(e.damaged());
    }
    const QString first = backups.set_damaged_store_aside(kNoon);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("quran_notes.damaged-20260314-120000.db"));
    QCOMPARE(file_hash(first), damaged);
    // The file is moved, not copied. Its old name has to be free, or the next opening would meet
    // the damage again.
    QVERIFY(!QFileInfo::exists(backups.store_path()));

    // The next store starts empty; a second damaged file in the same second keeps the first.
    damage_store(dir.path());
    const QString second = backups.set_damaged_store_aside(kNoon);
    QCOMPARE(QFileInfo(second).fileName(),
             QStringLiteral("quran_notes.damaged-20260314-120000-2.db"));
    QCOMPARE(file_hash(first), damaged);

    // Other failures to open are not damage.
    QTemporaryDir other;
    write_file(QDir(other.path()).filePath(QStringLiteral("taken")), "a file, not a folder");
    try {
        DbManager db(QDir(other.path()).filePath(QStringLiteral("taken")));
        QFAIL("a store opened inside a file");
    } catch (const DbError &e) {
        // A path that cannot be a folder fails as well, but damaged() must be false here, or a
        // caller would set aside a store with nothing wrong in it.
        QVERIFY(!e.damaged());
    }
}

QTEST_GUILESS_MAIN(TestStoreBackups)
#include "test_store_backups.moc"
