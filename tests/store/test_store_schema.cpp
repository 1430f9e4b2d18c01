/*
 * Tests what happens to a database file when a DbManager is built on its folder. A missing file is
 * created with its tables, a Default group and four seed verses; an older file gets what it lacks;
 * a file that cannot be used is refused with a DbError and keeps its bytes. Building a second
 * DbManager on the same folder plays the part of the next program start. Many results are read
 * back through RawDb instead of the store, by way of table_info or plain SQL, and file_hash shows
 * whether a refused file was touched.
 */
#include "lookalike_stores.h"
#include "models/database/db_error.h"
#include "models/database/store_schema.h"
#include "store_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

// The schema as a fresh file must have it: one line per column of PRAGMA table_info
// (name, declared type, not null, default, primary key).
static QStringList table_info(const RawDb &raw, const QString &table)
{
    QStringList columns;
    for (const auto &row : raw.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        // table_info gives cid, name, type, notnull, dflt_value and pk, so value(1) is the name. A
        // column without a default has a null there and is written as "none"; surah in notes
        // becomes "surah INTEGER notnull=1 default=none pk=0".
        columns.append(
            QStringLiteral("%1 %2 notnull=%3 default=%4 pk=%5")
                .arg(row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
                     row.value(4).isNull() ? QStringLiteral("none") : row.value(4).toString(),
                     row.value(5).toString()));
    }
    return columns;
}

// An unreadable file gives an empty array, which no 32-byte digest equals, so a file that vanished
// between two calls shows up as a difference.
static QByteArray file_hash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test: it runs before its namesake and supplies the rows, and the namesake then runs once
// per row.
class TestStoreSchema : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the first test. Test mode redirects the writable standard paths,
    // which default_folder_is_app_data depends on, since it deletes the folder it is given.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void first_start_in_missing_folder();
    void columns_data();
    void columns();
    void indexes_and_foreign_key();
    void sqlite_finds_the_file_sound();
    void second_start_changes_nothing();
    void adds_position_to_older_file();
    void renamed_default_gets_a_new_default();
    void empty_pinned_verses_are_seeded_into_group_one();
    void default_folder_is_app_data();
    void refuses_files_it_cannot_use_data();
    void refuses_files_it_cannot_use();
    void refuses_folder_it_cannot_create();
    void refuses_damaged_pages();
    void tables_and_columns_are_checked_data();
    void tables_and_columns_are_checked();
};

void TestStoreSchema::first_start_in_missing_folder()
{
    QTemporaryDir dir;
    // None of the three levels exists yet, so the constructor has to create the whole path and not
    // just its last part.
    const QString folder = dir.path() + QStringLiteral("/a/b/c");
    DbManager db(folder);
    QCOMPARE(db.db_path(), folder + QStringLiteral("/quran_notes.db"));
    QVERIFY(QFile::exists(db.db_path()));

    RawDb raw(db.db_path());
    // Ordering by rowid gives the order in which the tables were created. The sqlite_ names are
    // left out because SQLite adds tables of its own, such as sqlite_sequence for AUTOINCREMENT.
    QVector<QVariantList> tables
        = raw.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                  "NOT LIKE 'sqlite_%' ORDER BY rowid"));
    QStringList names;
    for (const auto &t : tables) {
        names.append(t.value(0).toString());
    }
    QCOMPARE(names,
             (QStringList{"notes", "courses", "bookmarks", "word_dictionary", "pinned_groups",
                          "pinned_verses", "hifz_cards", "hifz_grades"}));

    const PinnedGroupRecords groups = db.get_pinned_groups();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first().name, QStringLiteral("Default"));
    QVERIFY(groups.first().active);
    // Both sides are compared as optionals, so a store without an active group fails here instead
    // of dereferencing nothing.
    QCOMPARE(db.get_active_group_id(), std::optional<qint64>(groups.first().id));

    // The time of seeding differs from run to run, so the query asks whether it is set, which
    // gives 1. The first expected row thus reads: surah 11, ayah 1, group 1, position 0, timestamp
    // present.
    const auto seeded = raw.exec(QStringLiteral("SELECT surah, ayah, group_id, position, timestamp "
                                                "IS NOT NULL FROM pinned_verses ORDER BY id"));
    const QVector<QVariantList> expected{
        {11, 1, 1, 0, 1}, {12, 111, 1, 0, 1}, {10, 37, 1, 0, 1}, {16, 89, 1, 0, 1}};
    // QCOMPARE leaves the function on a mismatch, so the loop below cannot index past the end of
    // seeded.
    QCOMPARE(seeded.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(seeded.at(i).at(c).toInt(), expected.at(i).at(c).toInt());
        }
    }
}

void TestStoreSchema::columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");

    // SQLite reports notnull=0 for an id declared just as INTEGER PRIMARY KEY, although such a
    // column never holds a null. The pk=1 is what marks it.
    QTest::newRow("notes") << "notes"
                           << QStringList{
                                  "id INTEGER notnull=0 default=none pk=1",
                                  "surah INTEGER notnull=1 default=none pk=0",
                                  "ayah INTEGER notnull=1 default=none pk=0",
                                  "content TEXT notnull=1 default=none pk=0",
                                  "created TIMESTAMP notnull=0 default=CURRENT_TIMESTAMP pk=0"};
    // This table has no defaults at all: created and modified stay null unless the insert names
    // them, unlike the timestamps of the other tables listed here.
    QTest::newRow("courses") << "courses"
                             << QStringList{"id INTEGER notnull=0 default=none pk=1",
                                            "title TEXT notnull=0 default=none pk=0",
                                            "items TEXT notnull=0 default=none pk=0",
                                            "created DATETIME notnull=0 default=none pk=0",
                                            "modified DATETIME notnull=0 default=none pk=0"};
    QTest::newRow("bookmarks")
        << "bookmarks"
        << QStringList{"id INTEGER notnull=0 default=none pk=1",
                       "surah INTEGER notnull=1 default=none pk=0",
                       "ayah INTEGER notnull=1 default=none pk=0",
                       "timestamp DATETIME notnull=0 default=CURRENT_TIMESTAMP pk=0"};
    QTest::newRow("word_dictionary")
        << "word_dictionary"
        << QStringList{"id INTEGER notnull=0 default=none pk=1",
                       "word TEXT notnull=1 default=none pk=0",
                       "definition TEXT notnull=1 default=none pk=0",
                       "created TIMESTAMP notnull=0 default=CURRENT_TIMESTAMP pk=0",
                       "modified TIMESTAMP notnull=0 default=CURRENT_TIMESTAMP pk=0"};
    // BOOLEAN is merely a declared name to SQLite, which has no such type. The flag is stored as a
    // number, hence the default of 0.
    QTest::newRow("pinned_groups")
        << "pinned_groups"
        << QStringList{"id INTEGER notnull=0 default=none pk=1",
                       "name TEXT notnull=1 default=none pk=0",
                       "active BOOLEAN notnull=0 default=0 pk=0",
                       "created TIMESTAMP notnull=0 default=CURRENT_TIMESTAMP pk=0"};
    // In a fresh file position stands before timestamp, while an upgraded file has it last (see
    // adds_position_to_older_file). Code that reads this table has to name its columns rather than
    // count on their order.
    QTest::newRow("pinned_verses")
        << "pinned_verses"
        << QStringList{"id INTEGER notnull=0 default=none pk=1",
                       "surah INTEGER notnull=1 default=none pk=0",
                       "ayah INTEGER notnull=1 default=none pk=0",
                       "group_id INTEGER notnull=1 default=none pk=0",
                       "position INTEGER notnull=0 default=0 pk=0",
                       "timestamp DATETIME notnull=0 default=CURRENT_TIMESTAMP pk=0"};
}

void TestStoreSchema::columns()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    // Every row gets a store of its own, so what is compared is the schema right after a first
    // start.
    TempStore store;
    QCOMPARE(table_info(store.raw(), table), columns);
}

void TestStoreSchema::indexes_and_foreign_key()
{
    TempStore store;
    const RawDb raw = store.raw();
    QStringList indexes;
    // The indexes that SQLite makes by itself for UNIQUE column constraints have a null sql, so
    // this condition leaves just those made by CREATE INDEX.
    for (const auto &row :
         raw.exec(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' "
                                 "AND sql IS NOT NULL ORDER BY rowid"))) {
        const QString name = row.value(0).toString();
        QStringList cols;
        // index_info returns the rank in the index, the rank in the table and the column name, in
        // index order. That order matters: an index on (surah,ayah) serves a search by surah
        // alone, one on (ayah,surah) does not serve it in the same way.
        for (const auto &c : raw.exec(QStringLiteral("PRAGMA index_info(%1)").arg(name))) {
            cols.append(c.value(2).toString());
        }
        const bool unique
            = raw.scalar(
                     QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                     {row.value(1), name})
                  .toBool();
        indexes.append(QStringLiteral("%1 on %2(%3)%4")
                           .arg(name, row.value(1).toString(), cols.join(QLatin1Char(',')),
                                unique ? QStringLiteral(" unique") : QString()));
    }
    QCOMPARE(
        indexes,
        (QStringList{
            "idx_surah_ayah on notes(surah,ayah)", "idx_bookmarks on bookmarks(timestamp)",
            "idx_word on word_dictionary(word)",
            "ux_pinned_verses_surah_ayah_group on pinned_verses(surah,ayah,group_id) unique"}));
    // word and name are unique by their column constraint.
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('word_dictionary') "
                                       "WHERE \"unique\" = 1 AND origin = 'u'"))
                 .toInt(),
             1);
    // Origin 'u' means the index comes from a UNIQUE constraint; one from CREATE INDEX has 'c'.
    // Without this condition an explicit unique index would pass for the constraint.
    QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('pinned_groups') "
                                       "WHERE \"unique\" = 1 AND origin = 'u'"))
                 .toInt(),
             1);

    const auto fk = raw.exec(QStringLiteral("SELECT \"table\", \"from\", \"to\", on_delete FROM "
                                            "pragma_foreign_key_list('pinned_verses')"));
    QCOMPARE(fk.size(), 1);
    QCOMPARE(fk.first().value(0).toString(), QStringLiteral("pinned_groups"));
    QCOMPARE(fk.first().value(1).toString(), QStringLiteral("group_id"));
    QCOMPARE(fk.first().value(2).toString(), QStringLiteral("id"));
    QCOMPARE(fk.first().value(3).toString(), QStringLiteral("CASCADE"));
    // Ids of courses are plain row ids, the others count up for good.
    QVERIFY(raw.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'courses'"))
                .toString()
                .indexOf(QStringLiteral("AUTOINCREMENT"))
            < 0);
    // table_info does not tell whether a key is AUTOINCREMENT, so the CREATE text is searched.
    // With it SQLite remembers the highest id ever used, and the id of a deleted note is not
    // handed to a later one.
    QVERIFY(raw.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'notes'"))
                .toString()
                .contains(QStringLiteral("AUTOINCREMENT")));
}

void TestStoreSchema::sqlite_finds_the_file_sound()
{
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // QSKIP also returns from the function, so the rest needs no further check for the command.
    if (sqlite3.isEmpty()) {
        QSKIP("the sqlite3 command is not installed");
    }
    TempStore store;
    // One row in each of four tables gives the check contents to look at besides the seeded groups
    // and verses.
    store.db().add_note(1, 1, QStringLiteral("x"));
    store.db().add_bookmark(2, 2);
    store.db().create_new_course();
    store.db().add_word(QStringLiteral("w"), QStringLiteral("d"));
    QProcess process;
    // The command reads the file from a process of its own while the store is still open.
    // integrity_check prints "ok" when it finds nothing, and foreign_key_check prints one line per
    // orphaned row, so "ok" as the whole output means both passed.
    process.start(
        sqlite3,
        {store.path(), QStringLiteral("PRAGMA integrity_check; PRAGMA foreign_key_check;")});
    // This is false after 30 seconds and also when the command could not be started, so the exit
    // code below belongs to a finished run.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("ok\n"));
}

void TestStoreSchema::second_start_changes_nothing()
{
    TempStore store;
    store.db().add_note(1, 2, QStringLiteral("n"));
    const QStringList before = store.raw().dump();
    // The constructor goes through the whole start again on a complete file that already holds
    // user data. Seeding therefore has to depend on what the tables contain: done blindly, it
    // would add a group or verses and change the dump.
    DbManager again(store.folder());
    QCOMPARE(store.raw().dump(), before);
}

void TestStoreSchema::adds_position_to_older_file()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quran_notes.db"));
    // The tables every version had, and the pinned ones as they were before verses had a place.
    lookalike::write(path, lookalike::notes + lookalike::courses + lookalike::bookmarks);
    {
        // The block closes this connection before the store opens the same file.
        RawDb raw(path);
        raw.exec(QStringLiteral(
            "CREATE TABLE pinned_groups (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL "
            "UNIQUE, active BOOLEAN DEFAULT 0, created TIMESTAMP DEFAULT CURRENT_TIMESTAMP)"));
        raw.exec(QStringLiteral("CREATE TABLE pinned_verses (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "surah INTEGER NOT NULL, ayah INTEGER NOT NULL, group_id INTEGER "
                                "NOT NULL, timestamp DATETIME DEFAULT CURRENT_TIMESTAMP, FOREIGN "
                                "KEY (group_id) REFERENCES pinned_groups (id) ON DELETE CASCADE)"));
        // The ids in a new table start at 1, so 'Mine' is group 1 and 'Default' group 2; the
        // verses below refer to them by these numbers. 'Default' is inactive on purpose of the
        // check further down that flags survive the start.
        raw.exec(QStringLiteral(
            "INSERT INTO pinned_groups (name, active) VALUES ('Mine', 1), ('Default', 0)"));
        raw.exec(
            QStringLiteral("INSERT INTO pinned_verses (surah, ayah, group_id, timestamp) VALUES "
                           "(2, 255, 1, '2020-01-01 00:00:00'), (3, 7, 2, '2021-01-01 00:00:00')"));
    }
    DbManager db(dir.path());
    const RawDb raw(path);
    // ALTER TABLE ADD COLUMN puts the new column at the end, which is why last() finds it. Rows
    // that existed before take its default, so both verses read position 0 with their timestamps
    // unchanged.
    QCOMPARE(table_info(raw, QStringLiteral("pinned_verses")).last(),
             QStringLiteral("position INTEGER notnull=0 default=0 pk=0"));
    QCOMPARE(
        raw.exec(QStringLiteral(
            "SELECT surah, ayah, group_id, timestamp, position FROM pinned_verses ORDER BY id")),
        (QVector<QVariantList>{{2, 255, 1, QStringLiteral("2020-01-01 00:00:00"), 0},
                               {3, 7, 2, QStringLiteral("2021-01-01 00:00:00"), 0}}));
    // The existing groups keep their flags; no seed verses since the table was not empty.
    QCOMPARE(raw.exec(QStringLiteral("SELECT name, active FROM pinned_groups ORDER BY id")),
             (QVector<QVariantList>{{QStringLiteral("Mine"), 1}, {QStringLiteral("Default"), 0}}));
    // The upgraded column is also read through the store itself, whose record holds the position
    // as an optional; the old verse has to give 0 there and not an empty value.
    QCOMPARE(db.get_pinned_verses_by_group_ordered(1).first().position, std::optional<int>(0));
}

void TestStoreSchema::renamed_default_gets_a_new_default()
{
    TempStore store;
    // Group 1 is the Default group made by the first start.
    QVERIFY(store.db().rename_pinned_group(1, QStringLiteral("Renamed")));
    DbManager again(store.folder());
    const auto groups = store.raw().exec(
        QStringLiteral("SELECT id, name, active FROM pinned_groups ORDER BY id"));
    // The start goes by the name: with no group called Default it makes one, and makes it active,
    // although the renamed group is active too. Renaming is therefore enough to end up with two
    // active groups.
    QCOMPARE(groups,
             (QVector<QVariantList>{{1, QStringLiteral("Renamed"), 1},
                                    {2, QStringLiteral("Default"), 1}}));
    // Two active groups: the lookups take the older one, the listings take both.
    QCOMPARE(again.get_active_group_id(), std::optional<qint64>(1));
    QVERIFY(again.add_pinned_verse(5, 5, 2));
    // The listing of active verses spans both groups: four seed verses in group 1 plus 5:5 in
    // group 2. The listing by group still gives the four.
    QCOMPARE(again.get_active_pinned_verses_ordered().size(), 5);
    QCOMPARE(again.get_pinned_verses_by_group_ordered(1).size(), 4);
}

void TestStoreSchema::empty_pinned_verses_are_seeded_into_group_one()
{
    TempStore store;
    const auto other = store.db().create_pinned_group(QStringLiteral("Other"));
    QVERIFY(other);
    // Making the other group active separates two possible targets for the seeds: the active group
    // and group 1.
    store.db().set_active_group(*other);
    // The list is fetched once, before the first pass, so removing verses in the body does not
    // disturb the walk.
    for (const auto &v : store.db().get_pinned_verses_by_group_ordered(1)) {
        QVERIFY(store.db().remove_pinned_verse(v.surah, v.ayah, 1));
    }
    // The count covers all groups. A single verse left anywhere would make the table non-empty,
    // and the next start would then seed nothing.
    QCOMPARE(store.raw().scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_verses")).toInt(), 0);
    DbManager again(store.folder());
    // The seeds land in group 1 even though group 2 is active, and the active group stays as the
    // user chose it.
    QCOMPARE(store.raw().exec(
                 QStringLiteral("SELECT surah, ayah, group_id FROM pinned_verses ORDER BY id")),
             (QVector<QVariantList>{{11, 1, 1}, {12, 111, 1}, {10, 37, 1}, {16, 89, 1}}));
    QCOMPARE(again.get_active_group_id(), other);
}

void TestStoreSchema::default_folder_is_app_data()
{
    // Both names become part of AppDataLocation, so they must be set before the path is asked for
    // and before the store is built.
    QCoreApplication::setOrganizationName(QStringLiteral("KAVRON"));
    QCoreApplication::setApplicationName(QStringLiteral("Nurvelo"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(folder.contains(QStringLiteral("KAVRON"))
            && folder.contains(QStringLiteral("Nurvelo")));
    QVERIFY(folder.contains(QStringLiteral("qttest"))); // test mode: not the user's own folder
    // Leftovers of an earlier run go first, so that the file found below was made by this start.
    // The check for the test folder above has to stay ahead of this line, because the removal is
    // recursive.
    QDir(folder).removeRecursively();
    DbManager db;
    QCOMPARE(db.db_path(), QDir(folder).filePath(QStringLiteral("quran_notes.db")));
    QVERIFY(QFile::exists(db.db_path()));
    QDir(folder).removeRecursively();
}

void TestStoreSchema::refuses_files_it_cannot_use_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("sqlite_message");
    // 17 bytes repeated 200 times make 3400. SQLite expects a fixed 16-byte text at the start of a
    // file that is not empty, and reports this message when it finds something else.
    QTest::newRow("text file") << QByteArray("Word,Definition\r\n").repeated(200)
                               << QStringLiteral("file is not a database");
    QByteArray noise(8192, '\0');
    // The bytes come from a formula rather than a random source, so a failure can be repeated. The
    // first one is 13, not the 'S' a database begins with.
    for (int i = 0; i < noise.size(); ++i) {
        noise[i] = char((i * 7919 + 13) % 251);
    }
    QTest::newRow("binary noise") << noise << QStringLiteral("file is not a database");
    // The explicit length keeps the zero byte that ends the signature: 15 characters plus that
    // byte make 16, and 4080 more fill 4096. The signature is right here, but the header fields
    // after it are not.
    QByteArray damaged = QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff');
    // An empty message means that the wording of SQLite is left open; the test then checks just
    // the start of the text.
    QTest::newRow("damaged header") << damaged << QString();
}

void TestStoreSchema::refuses_files_it_cannot_use()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, sqlite_message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quran_notes.db"));
    {
        // The block closes the file, so the content is fully written before it is hashed.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const QByteArray before = file_hash(path);
    try {
        DbManager db(dir.path());
        QFAIL("the store accepted a file that is not a database");
    } catch (const DbError &e) {
        // The message must name the full path, since that is what tells the user which file to
        // look at.
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open the database file ") + path
                                        + QStringLiteral(": ")),
                 qPrintable(e.message()));
        if (!sqlite_message.isEmpty()) {
            QVERIFY2(e.message().endsWith(sqlite_message), qPrintable(e.message()));
        }
    }
    QCOMPARE(file_hash(path), before);
    // A refused open must not leave a journal or another side file in the folder either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList{QStringLiteral("quran_notes.db")});
}

void TestStoreSchema::refuses_folder_it_cannot_create()
{
    QTemporaryDir dir;
    // A file where the folder should be.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    // Opening for writing is enough to create the file, which stays empty.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    try {
        // No folder can be made beneath a plain file, so the start fails before SQLite comes into
        // play, and the message names the folder instead of the database.
        DbManager db(blocker + QStringLiteral("/sub"));
        QFAIL("no error");
    } catch (const DbError &e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Cannot create the folder ") + blocker + QStringLiteral("/sub"));
    }
    // A folder where the file should be: SQLite cannot open it.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("f/quran_notes.db")));
    try {
        DbManager db(dir.filePath(QStringLiteral("f")));
        QFAIL("no error");
    } catch (const DbError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open the database file ")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("unable to open database file")),
                 qPrintable(e.message()));
    }
}

void TestStoreSchema::tables_and_columns_are_checked_data()
{
    QTest::addColumn<QString>("script"); // empty: a store this version made
    // The two problem columns hold a part of the text that store_schema::problem must return for
    // each use; empty means it must find nothing.
    QTest::addColumn<QString>("open_problem");
    QTest::addColumn<QString>("restore_problem");
    QTest::addColumn<bool>("opens");
    QTest::newRow("a store of this version") << QString() << ""
                                             << "" << true;
    // The statement creates no table but keeps the script from being empty, which would select a
    // store made by DbManager. A database without tables can be opened, as the start fills it, but
    // it cannot be restored, as it holds no notes.
    QTest::newRow("a new, empty database") << QStringLiteral("PRAGMA user_version = 0;") << ""
                                           << "it has no table notes" << true;
    QTest::newRow("an older store") << lookalike::older_store << ""
                                    << "" << true;
    // One foreign table is enough to tell this from a new database: the start must not add its own
    // tables to it.
    QTest::newRow("another program's database")
        << QStringLiteral("CREATE TABLE things (a);") << "it has no table notes"
        << "it has no table notes" << false;
    // SQLite derives the kind of a column from its declared type: INT counts as integer and
    // VARCHAR(80) as text. Table names ignore case. The check therefore has to compare kinds and
    // not spelling.
    QTest::newRow("types of the same kind under other names")
        << QString(lookalike::notes)
                .replace(QStringLiteral("surah INTEGER"), QStringLiteral("surah INT"))
                .replace(QStringLiteral("content TEXT"), QStringLiteral("content VARCHAR(80)"))
                .replace(QStringLiteral("CREATE TABLE notes"), QStringLiteral("CREATE TABLE Notes"))
            + lookalike::courses + lookalike::bookmarks
        << ""
        << "" << true;
    for (const lookalike::Unusable &file : lookalike::unusable()) {
        // An empty file is a new store, or a lost one when backups lie beside it (see there).
        if (file.script.isEmpty())
            continue;
        // The reason decides what is expected of problem(). If it speaks of "completed", the
        // tables look right and both uses report nothing, yet opens is still false: the refusal
        // comes later, from the start itself.
        const QString reason = QString::fromLatin1(file.reason);
        // Rows that break an index are found when the index is made.
        const bool in_schema = !reason.contains(QLatin1String("completed"));
        QTest::newRow(file.name) << file.script << (in_schema ? reason : QString())
                                 << (in_schema ? reason : QString()) << false;
    }
}

void TestStoreSchema::tables_and_columns_are_checked()
{
    QFETCH(QString, script);
    QFETCH(QString, open_problem);
    QFETCH(QString, restore_problem);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    const QString path = dir.filePath(DbManager::file_name());
    // The store lives just for this statement and is closed again at its semicolon, so the hash
    // below is taken from a file at rest.
    if (script.isEmpty())
        DbManager made(dir.path());
    else
        lookalike::write(path, script);

    const QByteArray before = file_hash(path);
    {
        // The connection opens the file for reading and is closed at the end of the block, before
        // the start below.
        DbConnection db(path, DbConnection::Options{DbConnection::Mode::Read, false, 5000, true});
        for (const auto &[use, expected] :
             {std::pair(store_schema::Use::Open, open_problem),
              std::pair(store_schema::Use::Restore, restore_problem)}) {
            const std::optional<QString> problem = store_schema::problem(db, use);
            // A problem must be there exactly when a text is expected. With an empty expectation
            // isEmpty() is true, so has_value() has to be false; with a text it is the other way
            // round.
            QVERIFY2(problem.has_value() != expected.isEmpty(),
                     qPrintable(problem.value_or(QStringLiteral("no problem"))));
            if (problem)
                QVERIFY2(problem->contains(expected), qPrintable(*problem));
        }
    }
    // The start refuses what it cannot use as it is or complete, and leaves it as it was.
    try {
        DbManager db(dir.path());
        // Reached when the constructor did not throw, which is right just for rows marked as
        // opening.
        QVERIFY(opens);
        // Whatever the file looked like before, after a start its pinned_verses table has one
        // position column.
        QCOMPARE(RawDb(path)
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info("
                                            "'pinned_verses') WHERE name = 'position'"))
                     .toInt(),
                 1);
    } catch (const DbError &e) {
        QVERIFY2(!opens, qPrintable(e.message()));
        // Besides the text, the error carries a flag that sets an unusable file apart from other
        // failures.
        QVERIFY(e.damaged());
        QCOMPARE(file_hash(path), before);
    }
}

// The main function made here sets up a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestStoreSchema)
#include "test_store_schema.moc"

void TestStoreSchema::refuses_damaged_pages()
{
    // The damage sits in the table data and not in the header, so the start has to look further
    // into the file than its first page to refuse it.
    QTemporaryDir dir;
    QString path;
    {
        DbManager db(dir.path());
        path = db.db_path();
        // The letter takes two bytes, so each note holds 600 bytes and 200 of them about 120,000.
        // That is some 30 pages of 4096 bytes, well past the page damaged below.
        for (int i = 1; i <= 200; ++i) {
            db.add_note(2, i, QString(300, QChar(0x0627)));
        }
    }
    // The header stays valid; a page deep inside the notes table is overwritten.
    {
        // ReadWrite keeps the content; WriteOnly alone would cut the file to nothing.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Makes sure that offset 40960 lies inside the file. In a shorter file the write would
        // extend it instead of damaging a page.
        QVERIFY(file.size() > 16 * 4096);
        file.seek(10 * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
    const QByteArray before = file_hash(path);
    try {
        DbManager db(dir.path());
        QFAIL("the store accepted a damaged file");
    } catch (const DbError &e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Cannot open the database file ") + path),
                 qPrintable(e.message()));
        // Here the message also has to tell the user what to do, as the file cannot be used as it
        // is.
        QVERIFY2(e.message().endsWith(QStringLiteral("move it aside or restore a backup archive")),
                 qPrintable(e.message()));
    }
    QCOMPARE(file_hash(path), before);
}
