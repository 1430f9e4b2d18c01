// The automatic backups: made, named, rotated, listed with their counts, checked and restored.
#include "lookalike_stores.h"
#include "models/database/db_error.h"
#include "models/database/store_backups.h"
#include "store_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

// Fixed local time that the tests hand to make_backup, restore and set_damaged_store_aside, so
// that the file names can be spelled out: kNoon gives 20260314-120000, and kNoon.addSecs(1) gives
// 20260314-120001.
const QDateTime kNoon = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));

// SHA-256 of the whole file, or an empty array when it cannot be opened. A 0-byte file still has a
// 32-byte hash, so a missing file and an empty one compare as different.
QByteArray file_hash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// WriteOnly truncates, so this also empties a file that exists: with empty `bytes` it leaves 0
// bytes. A failed QVERIFY returns from this helper alone; the calling test runs on with the
// failure recorded.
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
        // Creates the file with its tables. The scope ends before a raw connection writes to the
        // same file.
        DbManager db(folder);
    }
    // One statement, one commit: two hundred commits would wait for the disk two hundred times.
    RawDb(QDir(folder).filePath(DbManager::file_name()))
        .exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                             " WHERE i < 200) INSERT INTO notes (surah, ayah, content)"
                             " SELECT 2, i, ?  FROM n"),
              {QString(300, QChar(0x0627))});
    // The unnamed RawDb above is gone at the end of its statement, so the rows are committed and
    // that connection is closed before the bytes are changed behind SQLite's back.
    QFile file(QDir(folder).filePath(DbManager::file_name()));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // 200 notes of 300 letters, two bytes each, come to about 120,000 bytes. The check for more
    // than 65,536 makes sure that the block overwritten next lies inside the file and does not
    // extend it.
    QVERIFY(file.size() > 16 * 4096);
    // Bytes 40,960 to 45,055 are replaced. The header at the start of the file stays, which is why
    // opening still gets as far as the check.
    file.seek(10 * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

// Keeps the order of `paths`, so a comparison tests the sorting of a list as well as its names.
QStringList names(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result.append(QFileInfo(path).fileName());
    return result;
}

StoreBackups backups_of(const TempStore &store)
{
    return StoreBackups(store.folder());
}

// Hidden files are included because the temporary parts begin with a dot and would otherwise go
// unseen on Unix. Folders are left out, so a store folder that also has its backups folder still
// lists as the one database file. A folder that does not exist gives an empty list.
QStringList folder_names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Each test builds its own temporary folders, so no test relies on another having run. Qt Test
// calls the private slots in the order declared here; a slot ending in _data fills a table first,
// and the slot of the same name then runs once for each row.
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
    void restore_refuses_unusable_files_data();
    void restore_refuses_unusable_files();
    void restore_completes_an_older_store_in_its_copy();
    void unusable_store_in_place_is_set_aside_data();
    void unusable_store_in_place_is_set_aside();
    void stale_temporary_files_are_removed();
    void empty_store_is_not_taken_for_a_new_one();
    void rotation_keeps_the_last_backup_that_holds_anything();
    void leftover_journal_is_rolled_back_first();
    void restore_takes_the_writes_in_a_write_ahead_log();
};

// Three backups within one second must get three names: the plain one, then -2 and -3. The
// expected list is newest first, also within the second. Sorting the names as plain text in
// descending order would not give it, since '-' sorts before '.' and 120000.db would come ahead of
// 120000-3.db.
void TestStoreBackups::backups_are_named_by_time_and_never_overwrite()
{
    TempStore store;
    StoreBackups backups(store.folder());
    const QString first = backups.make_backup(kNoon);
    store.db().add_note(1, 1, QStringLiteral("بعد النسخة الأولى"));
    const QString second = backups.make_backup(kNoon);
    const QString third = backups.make_backup(kNoon);
    const QString later = backups.make_backup(kNoon.addSecs(1));

    QCOMPARE(QFileInfo(first).absolutePath(),
             QDir(store.folder()).filePath(QStringLiteral("backups")));
    QCOMPARE(names(backups.backup_files()),
             (QStringList{QStringLiteral("quran_notes-20260314-120001.db"),
                          QStringLiteral("quran_notes-20260314-120000-3.db"),
                          QStringLiteral("quran_notes-20260314-120000-2.db"),
                          QStringLiteral("quran_notes-20260314-120000.db")}));
    // The note was added between the first and the second backup, so 0 here and 1 in the next line
    // show that the second backup left the first file alone.
    QCOMPARE(RawDb(first).scalar(QStringLiteral("SELECT COUNT(*) FROM notes")).toInt(), 0);
    QCOMPARE(RawDb(second).scalar(QStringLiteral("SELECT COUNT(*) FROM notes")).toInt(), 1);
    QCOMPARE(RawDb(later).dump(), store.raw().dump());
    // No temporary file stays behind.
    QCOMPARE(folder_names(backups.backup_folder()).size(), 4);
    Q_UNUSED(third)
}

void TestStoreBackups::only_the_newest_are_kept()
{
    // This store stays without notes, courses, bookmarks and words, so the exception for the last
    // backup that holds data does not add a file to the count here.
    TempStore store;
    StoreBackups backups(store.folder());
    // The foreign file is written before the first backup is made, so the folder has to be created
    // by hand.
    QDir().mkpath(backups.backup_folder());
    const QString foreign = QDir(backups.backup_folder()).filePath(QStringLiteral("mine.db"));
    write_file(foreign, "kept");
    QStringList made;
    // Makes two backups more than are kept, a day apart. Prepending puts the newest first, the
    // order of backup_files(), so the first keep_count entries are the ones expected to remain.
    for (int day = 0; day < StoreBackups::keep_count + 2; ++day)
        made.prepend(backups.make_backup(kNoon.addDays(day)));

    QCOMPARE(backups.backup_files(), made.mid(0, StoreBackups::keep_count));
    QVERIFY(!QFileInfo::exists(made.last()));
    // mine.db does not have the name of a backup: rotation must neither count nor delete it.
    QVERIFY(QFileInfo::exists(foreign));
}

void TestStoreBackups::backup_due_data()
{
    QTest::addColumn<QStringList>("stamps");
    QTest::addColumn<bool>("due");
    QTest::newRow("none") << QStringList{} << true;
    // The older stamp is 27 hours before kNoon and would be due by itself; the newest one, an hour
    // old, decides.
    QTest::newRow("newest an hour old")
        << QStringList{QStringLiteral("20260313-090000"), QStringLiteral("20260314-110000")}
        << false;
    // The limit is inclusive: exactly 24 hours before kNoon is due, while the next row, one second
    // younger at 86,399 seconds, is not.
    QTest::newRow("newest a day old") << QStringList{QStringLiteral("20260313-120000")} << true;
    QTest::newRow("newest a day less a second old")
        << QStringList{QStringLiteral("20260313-120001")} << false;
    // A stamp ahead of the clock must not count as recent. Otherwise a backup made while the clock
    // was wrong would hold off new ones until that date had passed.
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
    // The store gets 2 notes, 1 course, 3 bookmarks and 4 words. The four numbers differ, so a
    // count read from the wrong table shows up.
    TempStore store;
    DbManager &db = store.db();
    db.add_note(1, 1, QStringLiteral("a"));
    db.add_note(1, 2, QStringLiteral("b"));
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
    // Its stamp is a day later than that of the good backup, so it comes first in the list. One
    // unreadable file must not keep the others from being listed.
    write_file(bad, QByteArray(8192, 'z'));

    const StoreBackupInfos infos = backups.list();
    QCOMPARE(infos.size(), 2);
    QCOMPARE(infos.at(0).path, bad);
    QVERIFY(!infos.at(0).error.isEmpty());
    // Counts that could not be read are absent, which is not the same as a count of 0.
    QVERIFY(!infos.at(0).notes && !infos.at(0).words);
    QCOMPARE(infos.at(0).size, qint64(8192));

    const StoreBackupInfo &info = infos.at(1);
    QCOMPARE(info.path, good);
    // This is the time given to make_backup, not the moment at which the test wrote the file.
    QCOMPARE(info.time, kNoon);
    QCOMPARE(info.size, QFileInfo(good).size());
    QVERIFY2(info.error.isEmpty(), qPrintable(info.error));
    QCOMPARE(info.notes, std::optional<int>(2));
    QCOMPARE(info.courses, std::optional<int>(1));
    QCOMPARE(info.bookmarks, std::optional<int>(3));
    QCOMPARE(info.words, std::optional<int>(4));
}

// The `setup` word tells check_file() which file to build. "missing" has no branch there, so
// nothing is created for it.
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
        write_file(path, {});
    } else if (setup == u"foreign") {
        RawDb(path).exec(QStringLiteral("CREATE TABLE things (a)"));
    } else if (setup == u"damaged") {
        damage_store(dir.path());
    }
    // For the missing file this is an empty array. If the check created even an empty file, the
    // hash taken afterwards would differ.
    const QByteArray before = file_hash(path);
    // No value means that the file is sound; otherwise the value is the text of the problem.
    const std::optional<QString> problem = StoreBackups::check_file(path);
    QCOMPARE(!problem.has_value(), sound);
    if (problem)
        QVERIFY(!problem->isEmpty());
    // Looking never writes, nor creates a missing file.
    QCOMPARE(file_hash(path), before);
    QCOMPARE(QFileInfo::exists(path), setup != u"missing");
}

// The copy is checked as part of making a backup, so damage ends in a DbError with damaged() set
// and not in a bad file that could push a good one out of the rotation.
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
    // Hidden files count here too: a part left behind by the failed backup would show. The list is
    // also empty if the folder was not created at all.
    QVERIFY(folder_names(backups.backup_folder()).isEmpty());

    // Without a store there is nothing to copy, and none is created.
    QTemporaryDir empty;
    QVERIFY_EXCEPTION_THROWN(StoreBackups(empty.path()).make_backup(kNoon), DbError);
    // SQLite creates a missing database file when it opens one for writing, so a failed backup
    // could easily leave an empty store behind.
    QVERIFY(!QFileInfo::exists(QDir(empty.path()).filePath(DbManager::file_name())));
}

// restore() first saves the current store as a backup, then puts the chosen file in its place, and
// returns the path of the saved one. The dumps taken before the call are compared with both files
// after it.
void TestStoreBackups::restore_replaces_the_store_and_saves_it_first()
{
    TempStore store;
    store.db().add_note(1, 1, QStringLiteral("القديمة"));
    StoreBackups backups(store.folder());
    const QString backup = backups.make_backup(kNoon);
    const QStringList backed_up = RawDb(backup).dump();
    store.db().add_note(1, 2, QStringLiteral("الجديدة"));
    store.db().add_word(QStringLiteral("كلمة"), QStringLiteral("معنى"));
    const QStringList replaced = store.raw().dump();

    // Saved a minute after the first backup, so its stamp 120100 sorts ahead of 120000.
    const QString saved = backups.restore(backup, kNoon.addSecs(60));
    QCOMPARE(store.raw().dump(), backed_up);
    // The store that was replaced is the newest backup now.
    QCOMPARE(backups.backup_files(), (QStringList{saved, backup}));
    QCOMPARE(RawDb(saved).dump(), replaced);
    // The store's own object reads the restored file.
    QCOMPARE(store.db().get_all_notes().size(), 1);
    QCOMPARE(folder_names(store.folder()), QStringList{DbManager::file_name()});
}

// The damaged file is refused without a trace: the store keeps its bytes, no backup of it is left,
// and no part stays in its folder.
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
    // Together with the oldest one this makes exactly keep_count backups. The copy that restore()
    // saves is then one too many, and the file up for rotation is the very one being restored.
    for (int day = 1; day < StoreBackups::keep_count; ++day)
        backups.make_backup(kNoon.addDays(day));
    // Makes the store differ from the backup, so that the comparison after the restore proves
    // something.
    store.db().delete_all_notes(3, 3);

    const QString saved = backups.restore(oldest, kNoon.addDays(30));
    QCOMPARE(store.raw().dump(), oldest_rows);
    QVERIFY(QFileInfo::exists(oldest));
    QCOMPARE(backups.backup_files().first(), saved);
    // The next backup rotates it out as usual.
    backups.make_backup(kNoon.addDays(31));
    // With the saved copy and this new one there would be keep_count + 2 files. The oldest was
    // protected only during its own restore, and the count is back at keep_count.
    QVERIFY(!QFileInfo::exists(oldest));
    QCOMPARE(backups.backup_files().size(), StoreBackups::keep_count);
}

// A damaged store cannot be saved as a backup, yet it must not be lost either. restore() moves it
// aside under a name with the time in it, returns an empty path because no backup was made, and
// goes on.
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
    QVERIFY(saved.isEmpty());
    // The notes from damage_store() are all in surah 2, so a note at 5:5 can only have come from
    // the sound store.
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
        DbManager db(dir.path());
        QFAIL("the damaged store opened");
    } catch (const DbError &e) {
        QVERIFY(e.damaged());
    }
    const QString first = backups.set_damaged_store_aside(kNoon);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("quran_notes.damaged-20260314-120000.db"));
    QCOMPARE(file_hash(first), damaged);
    // The file is moved, not copied. The store's place is free afterwards, so the next DbManager
    // can start a new store there.
    QVERIFY(!QFileInfo::exists(backups.store_path()));

    // The next store starts empty; a second damaged file in the same second keeps the first.
    damage_store(dir.path());
    // The same second as before, so the name is taken and the new file gets -2. Overwriting would
    // destroy the first damaged file, which may be the only copy of its data.
    const QString second = backups.set_damaged_store_aside(kNoon);
    QCOMPARE(QFileInfo(second).fileName(),
             QStringLiteral("quran_notes.damaged-20260314-120000-2.db"));
    QCOMPARE(file_hash(first), damaged);

    // Other failures to open are not damage.
    QTemporaryDir other;
    // The path given as the data folder is a plain file, so no store can be opened in it. That is
    // an error of the place, and damaged() has to stay false.
    write_file(QDir(other.path()).filePath(QStringLiteral("taken")), "a file, not a folder");
    try {
        DbManager db(QDir(other.path()).filePath(QStringLiteral("taken")));
        QFAIL("a store opened inside a file");
    } catch (const DbError &e) {
        QVERIFY(!e.damaged());
    }
}

void TestStoreBackups::restore_refuses_unusable_files_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("reason");
    // The reason is a fragment of the expected message. Each row therefore tests that the file is
    // refused for its own fault and not for some other one.
    for (const lookalike::Unusable &file : lookalike::unusable())
        QTest::newRow(file.name) << file.script << QString::fromLatin1(file.reason);
}

// Runs for each unusable file: the message must give the reason and the path, and neither the
// store nor the refused file may change. The row with the doubled pinned verse fails only while
// the store is being completed, so its unchanged hash shows that this work is not done in the
// reader's file.
void TestStoreBackups::restore_refuses_unusable_files()
{
    QFETCH(QString, script);
    QFETCH(QString, reason);
    TempStore store;
    store.db().add_note(1, 1, QStringLiteral("تبقى"));
    store.db().add_word(QStringLiteral("كلمة"), QStringLiteral("معنى"));
    QTemporaryDir other;
    const QString file = QDir(other.path()).filePath(QStringLiteral("foreign.db"));
    lookalike::write(file, script);
    const QByteArray store_before = file_hash(store.path());
    const QByteArray file_before = file_hash(file);
    StoreBackups backups(store.folder());
    try {
        backups.restore(file, kNoon);
        QFAIL("the file was restored");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(file)), qPrintable(e.message()));
    }
    // Nothing was replaced, saved, left behind or written into the file.
    QCOMPARE(file_hash(store.path()), store_before);
    QVERIFY(backups.backup_files().isEmpty());
    QCOMPARE(folder_names(store.folder()), QStringList{DbManager::file_name()});
    QCOMPARE(file_hash(file), file_before);
    QCOMPARE(store.db().get_all_notes().size(), 1);
}

// older_store has no dictionary table and no `position` column in pinned_verses. The restored
// store must have both, while the older file itself keeps its bytes.
void TestStoreBackups::restore_completes_an_older_store_in_its_copy()
{
    TempStore store;
    store.db().add_note(1, 1, QStringLiteral("الحالية"));
    QTemporaryDir other;
    const QString older = QDir(other.path()).filePath(QStringLiteral("older.db"));
    lookalike::write(older, lookalike::older_store);
    const QByteArray older_before = file_hash(older);
    StoreBackups backups(store.folder());

    const QString saved = backups.restore(older, kNoon);
    QCOMPARE(file_hash(older), older_before);
    QCOMPARE(RawDb(saved).scalar(QStringLiteral("SELECT content FROM notes")).toString(),
             QStringLiteral("الحالية"));
    const NoteRecords notes = store.db().get_all_notes();
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().content, QStringLiteral("older"));
    // Completed before it took the store's place: the tables and columns of this version.
    const RawDb raw = store.raw();
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('pinned_verses')"
                                       " WHERE name = 'position'"))
                 .toInt(),
             1);
    // Needs the dictionary table that the older file did not have.
    QVERIFY(store.db().add_word(QStringLiteral("كلمة"), QStringLiteral("معنى")));
    QCOMPARE(folder_names(store.folder()), QStringList{DbManager::file_name()});
}

void TestStoreBackups::unusable_store_in_place_is_set_aside_data()
{
    QTest::addColumn<QString>("script");
    // The same files as for the refused restores, here in the place of the store. The reason is
    // not needed, since restore() succeeds.
    for (const lookalike::Unusable &file : lookalike::unusable())
        QTest::newRow(file.name) << file.script;
}

void TestStoreBackups::unusable_store_in_place_is_set_aside()
{
    QFETCH(QString, script);
    QTemporaryDir sound;
    {
        DbManager db(sound.path());
        db.add_note(5, 5, QStringLiteral("سليمة"));
    }
    QTemporaryDir dir;
    StoreBackups backups(dir.path());
    // Written straight to the store's path, with no DbManager opened on this folder before the
    // restore, so the hash is that of the file exactly as the other program left it.
    lookalike::write(backups.store_path(), script);
    const QByteArray unusable = file_hash(backups.store_path());

    // It is kept as it is, not backed up as if it were the reader's store.
    const QString saved
        = backups.restore(QDir(sound.path()).filePath(DbManager::file_name()), kNoon);
    // An empty path and an empty list of backups: such a file would otherwise take a place in the
    // rotation and be offered as something to restore.
    QVERIFY(saved.isEmpty());
    QVERIFY(backups.backup_files().isEmpty());
    QCOMPARE(DbManager(dir.path()).get_notes(5, 5).size(), 1);
    QCOMPARE(
        file_hash(
            QDir(dir.path()).filePath(QStringLiteral("quran_notes.damaged-20260314-120000.db"))),
        unusable);
}

// A part is the temporary file of a backup or a restore. Its name carries the process id of its
// writer, which decides whether it is a leftover; parts without an id are judged by their age. The
// same set of files is tried three times, because cleaning up is called directly and also happens
// within make_backup() and restore().
void TestStoreBackups::stale_temporary_files_are_removed()
{
    TempStore store;
    StoreBackups backups(store.folder());
    QDir().mkpath(backups.backup_folder());
    // The id of a process that has ended.
    QProcess ended;
    ended.start(QStringLiteral("true"), QStringList());
    QVERIFY(ended.waitForFinished(10000));
    const qint64 gone = ended.processId() ? ended.processId() : 999999;
    const qint64 own = QCoreApplication::applicationPid();
    const QString hex = QStringLiteral("0123456789abcdef");
    struct Case
    {
        QString folder;
        QString name;
        // Whether the file has to be gone after a clean-up.
        bool removed;
    };
    const QString data = store.folder();
    const QString kept = backups.backup_folder();
    const QVector<Case> cases{
        {kept, QStringLiteral(".quran_notes-%1-%2.part").arg(gone).arg(hex), true},
        {data, QStringLiteral(".quran_notes.restore-%1-%2.part").arg(gone).arg(hex), true},
        {data, QStringLiteral(".quran_notes.restore-%1-%2.part-journal").arg(gone).arg(hex), true},
        // This process is not writing it: left by an earlier process of the same id.
        {kept, QStringLiteral(".quran_notes-%1-%2.part").arg(own).arg(hex), true},
        // Being written by a running process (the first one always runs).
        {kept, QStringLiteral(".quran_notes-1-%1.part").arg(hex), false},
        // Named as before parts carried their writer: old ones are removed, a new one waits.
        {kept, QStringLiteral(".quran_notes-%1.part").arg(hex), true},
        {data, QStringLiteral(".quran_notes.restore-fedcba9876543210.part"), false},
        // Not ours.
        {data, QStringLiteral("mine.part"), false},
        {kept, QStringLiteral(".other-%1-%2.part").arg(gone).arg(hex), false},
    };
    // Writes the whole set anew before each round, including the files that the last clean-up
    // left.
    const auto make = [&] {
        for (const Case &c : cases) {
            const QString path = QDir(c.folder).filePath(c.name);
            write_file(path, QByteArray(100, 'p'));
            // Picks the one old-style name that has to go and sets its time back by two days. The
            // old-style restore part keeps the current time and must stay. The file has to be open
            // for setFileTime(), and ReadWrite opens it without truncating.
            if (c.name == QStringLiteral(".quran_notes-%1.part").arg(hex)) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                         QFileDevice::FileModificationTime));
            }
        }
    };
    // A file must exist exactly when `removed` is false. `when` names the round in the failure
    // message.
    const auto check = [&](const char *when) {
        for (const Case &c : cases)
            QVERIFY2(QFileInfo::exists(QDir(c.folder).filePath(c.name)) != c.removed,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(when), c.name)));
    };

    make();
    // The number returned is that of the files deleted, which matches the five cases marked true.
    QCOMPARE(backups.remove_stale_parts(), 5);
    check("at start");
    make();
    backups.make_backup(kNoon);
    check("before a backup");
    make();
    // The parts in the same folder do not have the name of a backup, so the first entry is the
    // backup just made.
    const QString backup = backups.backup_files().first();
    backups.restore(backup, kNoon.addSecs(1));
    check("before a restore");
}

void TestStoreBackups::empty_store_is_not_taken_for_a_new_one()
{
    TempStore store;
    store.db().add_note(1, 1, QStringLiteral("محفوظة"));
    StoreBackups backups(store.folder());
    backups.make_backup(kNoon);
    // SQLite takes a 0-byte file for a new database and would fill it with empty tables, hiding
    // the loss. The backups folder is what tells a lost store from a new one.
    write_file(store.path(), {});

    // With backups beside it, the empty file is a store that lost its contents.
    try {
        DbManager db(store.folder());
        QFAIL("the empty file was taken for a new store");
    } catch (const DbError &e) {
        QVERIFY(e.damaged());
        QVERIFY2(e.message().contains(QStringLiteral("empty (0 bytes)")), qPrintable(e.message()));
    }
    // The failed open must not have written tables into the file, or the next start would find a
    // sound but empty store.
    QCOMPARE(QFileInfo(store.path()).size(), qint64(0));
    // It is not backed up over the good copies either.
    try {
        backups.make_backup(kNoon.addDays(1));
        QFAIL("the empty file was backed up");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("empty (0 bytes)")), qPrintable(e.message()));
    }
    QCOMPARE(backups.backup_files().size(), 1);
    QCOMPARE(QDir(backups.backup_folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Without backups, it is a new store.
    QTemporaryDir fresh;
    write_file(QDir(fresh.path()).filePath(DbManager::file_name()), {});
    // The 0-byte file was accepted and filled: a new store begins with one pinned group.
    QCOMPARE(DbManager(fresh.path()).get_pinned_groups().size(), 1);
}

// If the reader's data vanishes unnoticed, daily backups of the empty store would in time push out
// the last one with contents. Rotation therefore keeps that one beyond keep_count.
void TestStoreBackups::rotation_keeps_the_last_backup_that_holds_anything()
{
    TempStore store;
    StoreBackups backups(store.folder());
    store.db().add_note(1, 1, QStringLiteral("الوحيدة"));
    const QString with_data = backups.make_backup(kNoon);
    store.db().delete_all_notes(1, 1);
    // Adds keep_count + 2 backups without data, enough to rotate out the first one if it were
    // treated like the others.
    for (int day = 1; day <= StoreBackups::keep_count + 2; ++day)
        backups.make_backup(kNoon.addDays(day));
    // Seven empty backups and the last one with the note.
    QCOMPARE(backups.backup_files().size(), StoreBackups::keep_count + 1);
    QCOMPARE(backups.backup_files().last(), with_data);

    // Once a kept backup holds data again, the old one goes as usual.
    store.db().add_bookmark(2, 2);
    backups.make_backup(kNoon.addDays(20));
    QCOMPARE(backups.backup_files().size(), StoreBackups::keep_count);
    QVERIFY(!QFileInfo::exists(with_data));
}

// While a transaction is open, SQLite keeps the old pages in the -journal file and may already
// have changed the database file. The two belong together: the database alone is a mixture of old
// and new pages until the journal has been played back.
void TestStoreBackups::leftover_journal_is_rolled_back_first()
{
    TempStore store;
    store.db().add_note(1, 1, QStringLiteral("قبل"));
    const QStringList before = store.raw().dump();
    // A write cut short: the journal of a transaction whose pages are partly in the file
    // already (a cache of one page spills them), copied while it is open.
    QTemporaryDir cut;
    const QString cut_store = QDir(cut.path()).filePath(DbManager::file_name());
    {
        const RawDb writer(store.path());
        // About 240,000 bytes of notes do not fit into a cache of one page, so SQLite has to write
        // changed pages to the file before the commit.
        writer.exec(QStringLiteral("PRAGMA cache_size = 1"));
        writer.exec(QStringLiteral("BEGIN IMMEDIATE"));
        writer.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                   " WHERE i < 300) INSERT INTO notes (surah, ayah, content)"
                                   " SELECT 3, i, ? FROM n"),
                    {QString(400, QChar(0x0628))});
        QVERIFY(QFile::copy(store.path(), cut_store));
        // SQLite finds a journal by the name of its database, so the copy needs the same suffix
        // after the new name.
        QVERIFY(QFile::copy(store.path() + QStringLiteral("-journal"),
                            cut_store + QStringLiteral("-journal")));
        writer.exec(QStringLiteral("ROLLBACK"));
    }
    // A second copy of the cut-off store, since the first is rolled back by the backup below and
    // would no longer serve to test a restore over such a store.
    QTemporaryDir cut_again;
    for (const QString &suffix : {QString(), QStringLiteral("-journal")})
        QVERIFY(QFile::copy(cut_store + suffix,
                            QDir(cut_again.path()).filePath(DbManager::file_name()) + suffix));

    // A file to restore with such a journal is refused, and says why.
    try {
        backups_of(store).restore(cut_store, kNoon);
        QFAIL("a file with a journal beside it was restored");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("-journal")), qPrintable(e.message()));
    }
    QCOMPARE(store.raw().dump(), before);

    // A store with one is rolled back before it is backed up or replaced.
    StoreBackups backups(cut.path());
    const QString backup = backups.make_backup(kNoon);
    QCOMPARE(RawDb(backup).dump(), before);
    QCOMPARE(RawDb(cut_store).dump(), before);
    // The journal in this folder belongs to the store being replaced. If it stayed beside the
    // restored file, the next open would play its old pages into the wrong database.
    StoreBackups(cut_again.path()).restore(backup, kNoon.addSecs(1));
    QCOMPARE(RawDb(QDir(cut_again.path()).filePath(DbManager::file_name())).dump(), before);
}

void TestStoreBackups::restore_takes_the_writes_in_a_write_ahead_log()
{
    // Another program's copy of a store in WAL mode: its last note is only in the -wal file.
    QTemporaryDir other;
    {
        DbManager db(other.path());
        db.add_note(1, 1, QStringLiteral("في الملف"));
    }
    const QString source = QDir(other.path()).filePath(DbManager::file_name());
    const QString file = QDir(other.path()).filePath(QStringLiteral("wal.db"));
    {
        // This connection must stay open while the files are copied: on closing the last one,
        // SQLite moves the log into the database file and deletes the -wal file.
        const RawDb writer(source);
        writer.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        writer.exec(QStringLiteral("INSERT INTO notes (surah, ayah, content) VALUES (1, 2, ?)"),
                    {QStringLiteral("في السجل")});
        QVERIFY(QFile::copy(source, file));
        // The log is found by name as well, so it is copied as wal.db-wal.
        QVERIFY(QFile::copy(source + QStringLiteral("-wal"), file + QStringLiteral("-wal")));
    }
    TempStore store;
    StoreBackups(store.folder()).restore(file, kNoon);
    // One note from the file and one from the log. Copying the database file alone would give 1
    // without any error.
    QCOMPARE(store.db().get_all_notes().size(), 2);
    // Kept as the store always is: one file with a rollback journal, nothing left beside it.
    QCOMPARE(store.raw().scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
             QStringLiteral("delete"));
    QCOMPARE(folder_names(store.folder()), QStringList{DbManager::file_name()});
}

// Provides a main() with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestStoreBackups)
#include "test_store_backups.moc"
