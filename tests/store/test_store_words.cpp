/*
 * Tests the word dictionary through DbManager: adding, changing, listing in pages, filtering, and
 * moving words in and out as CSV. A test fills a temporary store, calls the store and compares the
 * listing, so the expected lists check order as well as content. CSV files are written and read as
 * raw bytes, which keeps line ends and encoding under test. RawDb steps in where a timestamp has
 * to be set back or rows compared with their ids.
 */
#include "models/database/db_error.h"
#include "store_fixture.h"
#include "utils/csv_error.h"

#include <QFile>
#include <QtTest>

// Keeps the order of the records, so a comparison with the result also checks the sorting.
static QStringList words_of(const WordRecords &records)
{
    QStringList list;
    for (const WordRecord &r : records) {
        list.append(r.word);
    }
    return list;
}

// The file is opened without text mode, so "\r\n" and broken UTF-8 reach the disk as given. A
// failure here ends the whole program, since a test could say nothing without its input.
static void write_file(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// An unreadable file gives the same empty result as an empty one, which suffices for comparing
// with text that is not empty.
static QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TestStoreWords : public QObject
{
    Q_OBJECT

private slots:
    void add_trims_and_refuses_taken_words();
    void update_and_delete();
    void paging_data();
    void paging();
    void filters_data();
    void filters();
    void order_ignores_ascii_case_only();

    void import_rows_data();
    void import_rows();
    void import_refuses_broken_files_data();
    void import_refuses_broken_files();
    void import_reports_progress_between_batches();
    void export_writes_exact_csv();
    void export_then_import_changes_nothing();
    void export_failure_keeps_the_old_file();
};

void TestStoreWords::add_trims_and_refuses_taken_words()
{
    TempStore store;
    DbManager &db = store.db();
    // Both the word and its definition are trimmed before they are stored, tabs and line breaks
    // included.
    const auto id = db.add_word(QString::fromUtf8("  كلمة  "), QStringLiteral("\t meaning \n"));
    QVERIFY(id);
    const auto record = db.get_word_by_name(QString::fromUtf8("كلمة"));
    QVERIFY(record);
    QCOMPARE(record->id, *id);
    QCOMPARE(record->word, QString::fromUtf8("كلمة"));
    QCOMPARE(record->definition, QStringLiteral("meaning"));
    QVERIFY(!record->created.isEmpty());
    QCOMPARE(record->created, record->modified);
    // A taken word gives an empty result rather than an exception, and the stored definition
    // stays.
    QVERIFY(!db.add_word(QString::fromUtf8("كلمة"), QStringLiteral("other")));
    // The lookup trims its argument too, so a name copied with blanks around it still finds the
    // word.
    QCOMPARE(db.get_word_by_name(QString::fromUtf8(" كلمة\n"))->definition,
             QStringLiteral("meaning"));
    // Words differing in case are different words; lookups are exact.
    QVERIFY(db.add_word(QStringLiteral("Word"), QStringLiteral("d")));
    QVERIFY(db.add_word(QStringLiteral("word"), QStringLiteral("d")));
    QVERIFY(!db.get_word_by_name(QStringLiteral("WORD")));
    // A percent sign is no wildcard in this lookup, unlike in the search term of get_all_words.
    QVERIFY(!db.get_word_by_name(QStringLiteral("Wor%")));
    // The Arabic word, "Word" and "word"; the refused one is not counted.
    QCOMPARE(db.get_total_word_count(), 3);
}

void TestStoreWords::update_and_delete()
{
    TempStore store;
    DbManager &db = store.db();
    const qint64 id = *db.add_word(QStringLiteral("w"), QStringLiteral("old"));
    // CURRENT_TIMESTAMP counts whole seconds, so an update right after the insert could leave the
    // same value. Setting both times back makes the change visible.
    store.raw().exec(QStringLiteral("UPDATE word_dictionary SET created = '2020-01-01 00:00:00', "
                                    "modified = '2020-01-01 00:00:00'"));
    db.update_word(id, QStringLiteral("  new\nsecond line  "));
    const WordRecord record = *db.get_word_by_name(QStringLiteral("w"));
    // Just the ends are trimmed; the line break inside the definition stays.
    QCOMPARE(record.definition, QStringLiteral("new\nsecond line"));
    QCOMPARE(record.created, QStringLiteral("2020-01-01 00:00:00"));
    // This compares texts. Times written with the year first sort the same way as the moments they
    // stand for.
    QVERIFY(record.modified > record.created);
    db.delete_word(id);
    QVERIFY(!db.get_word_by_name(QStringLiteral("w")));
}

void TestStoreWords::paging_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("page_size");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::newRow("page 1") << 1 << 50 << 1 << 50;
    QTest::newRow("page 2") << 2 << 50 << 51 << 50;
    QTest::newRow("page 3") << 3 << 50 << 101 << 20;
    // Past the end the list is empty and no error; with a count of 0 the value of first is not
    // used.
    QTest::newRow("page 4") << 4 << 50 << 0 << 0;
    QTest::newRow("page 0 is page 1") << 0 << 50 << 1 << 50;
    // Four pages of 7 come before this one, so 28 words are skipped and it shows w029 to w035.
    QTest::newRow("size 7, page 5") << 5 << 7 << 29 << 7;
}

void TestStoreWords::paging()
{
    QFETCH(int, page);
    QFETCH(int, page_size);
    QFETCH(int, first);
    QFETCH(int, count);
    // The store is static and shared by the rows, because filling it takes 120 inserts. This works
    // as long as the test just reads from it after the first row.
    static TempStore store;
    static bool filled = false;
    if (!filled) {
        // 120 words w001 .. w120, added out of order.
        for (int i = 120; i >= 1; --i) {
            // Three digits with leading zeros (w007) make the order by text equal to the order by
            // number. Since w120 goes in first, a listing in order of insertion would fail.
            store.db().add_word(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')),
                                QStringLiteral("d"));
        }
        filled = true;
    }
    const QStringList words = words_of(store.db().get_all_words(page, page_size));
    QCOMPARE(words.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(words.at(i), QStringLiteral("w%1").arg(first + i, 3, 10, QLatin1Char('0')));
    }
}

void TestStoreWords::filters_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty: everything")
        << QString() << QStringList{"a", "apple", "Banana", "x_y", "كتاب", "كلمة"};
    // The term is looked for in the definitions too: "fruit" finds Banana by its "FRUIT".
    QTest::newRow("only in a definition")
        << QStringLiteral("fruit") << QStringList{"apple", "Banana"};
    QTest::newRow("ASCII case ignored") << QStringLiteral("BAN") << QStringList{"Banana"};
    // The term acts as a LIKE pattern whose wildcards are not escaped, so "_" matches whatever
    // holds at least one character. The row "p%e" finds apple the same way, by "pple".
    QTest::newRow("underscore is any one character")
        << QStringLiteral("_") << QStringList{"a", "apple", "Banana", "x_y", "كتاب", "كلمة"};
    QTest::newRow("percent is any run") << QStringLiteral("p%e") << QStringList{"apple"};
    QTest::newRow("Arabic") << QString::fromUtf8("كت") << QStringList{"كتاب"};
    // The quotes must not end the SQL text: read as SQL the term would match everything, but as
    // plain text it matches nothing.
    QTest::newRow("quote stays text") << QStringLiteral("' OR '1'='1") << QStringList{};
    QTest::newRow("quote inside a definition") << QStringLiteral("it's") << QStringList{"x_y"};
}

void TestStoreWords::filters()
{
    QFETCH(QString, term);
    QFETCH(QStringList, expected);
    TempStore store;
    DbManager &db = store.db();
    db.add_word(QStringLiteral("apple"), QStringLiteral("a red fruit"));
    db.add_word(QStringLiteral("Banana"), QStringLiteral("a yellow FRUIT"));
    db.add_word(QStringLiteral("x_y"), QStringLiteral("it's 50%"));
    db.add_word(QString::fromUtf8("كتاب"), QString::fromUtf8("مجلد"));
    db.add_word(QString::fromUtf8("كلمة"), QString::fromUtf8("لفظ"));
    db.add_word(QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(words_of(db.get_all_words(1, 50, term)), expected);
    // The count has to apply the same filter as the listing, or the number of pages would not fit
    // the words shown.
    QCOMPARE(db.get_total_word_count(term), expected.size());
    // Pages of the filtered list add up to the count.
    QStringList paged;
    // Six words at most make three pages of two, so the fourth pass also covers a page past the
    // end.
    for (int page = 1; page <= 4; ++page) {
        paged += words_of(db.get_all_words(page, 2, term));
    }
    QCOMPARE(paged, expected);
}

void TestStoreWords::order_ignores_ascii_case_only()
{
    TempStore store;
    DbManager &db = store.db();
    for (const char *w : {"b", "B2", "a", "A1", "É", "é", "ب", "ا", "بب"}) {
        db.add_word(QString::fromUtf8(w), QStringLiteral("d"));
    }
    // Just A to Z are folded, so "A1" sorts between "a" and "b". Other letters follow by their
    // code: "É" comes before "é" and both before the Arabic ones.
    QCOMPARE(
        words_of(db.get_all_words()),
        (QStringList{"a", "A1", "b", "B2", QString::fromUtf8("É"), QString::fromUtf8("é"),
                     QString::fromUtf8("ا"), QString::fromUtf8("ب"), QString::fromUtf8("بب")}));
    // The prefix search folds the same letters as the sorting, so "b" also finds "B2".
    QCOMPARE(words_of(db.get_words_starting_with(QStringLiteral("b"))), (QStringList{"b", "B2"}));
    QCOMPARE(db.get_total_words_starting_with(QStringLiteral("B")), 2);
    QCOMPARE(words_of(db.get_words_starting_with(QString::fromUtf8("ب"))),
             (QStringList{QString::fromUtf8("ب"), QString::fromUtf8("بب")}));
    // The arguments after the prefix are page and page size: with one word per page, page 2 holds
    // the second match.
    QCOMPARE(words_of(db.get_words_starting_with(QString::fromUtf8("ب"), 2, 1)),
             QStringList{QString::fromUtf8("بب")});
    QCOMPARE(db.get_total_words_starting_with(QStringLiteral("z")), 0);
}

void TestStoreWords::import_rows_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("imported");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QStringList>("after"); // word=definition, in listing order

    const QStringList existing{"old=kept"};
    QTest::newRow("header only") << QByteArray("Word,Definition\r\n") << 0 << 0 << existing;
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << existing;
    // The first row is dropped without a look at its content, so a file without a header loses its
    // first word.
    QTest::newRow("first row skipped whatever it holds")
        << QByteArray("new,skipped\r\nnew,taken\r\n") << 1 << 0
        << QStringList{"new=taken", "old=kept"};
    // A word that is already there gets the new definition and counts as imported.
    QTest::newRow("existing word replaced, fields trimmed")
        << QByteArray("h\r\n  old , replaced \r\n") << 1 << 0 << QStringList{"old=replaced"};
    // The definition is empty once trimmed, so the row counts as an error and the old definition
    // stays.
    QTest::newRow("empty definition refused")
        << QByteArray("h\r\nold,  \r\n") << 0 << 1 << existing;
    // The four errors are "alone" with one field, the empty line, ",def" without a word, and the
    // quoted empty field. In the last row the third field is ignored.
    QTest::newRow("short, empty and blank rows refused")
        << QByteArray("h\r\nalone\r\n\r\n,def\r\n\"\"\r\nok,yes,extra\r\n") << 1 << 4
        << QStringList{"ok=yes", "old=kept"};
    // A doubled quote inside a quoted field stands for one quote, and a line break there belongs
    // to the field instead of ending the row.
    QTest::newRow("quoted fields with breaks, LF file")
        << QByteArray("Word,Definition\n\"a, \"\"b\"\"\",\"line 1\nline 2\"\nكلمة,تعريف 😀\n") << 2
        << 0
        << QStringList{"a, \"b\"=line 1\nline 2", "old=kept", QString::fromUtf8("كلمة=تعريف 😀")};
    // Both rows count as imported although one word results, so the count can exceed the number of
    // words added.
    QTest::newRow("same word twice: last one wins")
        << QByteArray("h\r\nw,1\r\nw,2\r\n") << 2 << 0 << QStringList{"old=kept", "w=2"};
    // A quote in the middle of an unquoted field is kept. After a closing quote the rest is simply
    // appended, so "x"y becomes xy.
    QTest::newRow("quotes out of place read as written")
        << QByteArray("h\r\nruler,12\" long\r\n\"x\"y,\"z\" more\r\n") << 2 << 0
        << QStringList{"old=kept", "ruler=12\" long", "xy=z more"};
    // The open field swallows "more,rows" as part of the definition of "bad"; trimming then
    // removes the final line break. That leaves two rows and no error.
    QTest::newRow("quote never closed takes the rest of the file")
        << QByteArray("h\r\ngood,row\r\nbad,\"never closed\r\nmore,rows\r\n") << 2 << 0
        << QStringList{"bad=never closed\r\nmore,rows", "good=row", "old=kept"};
}

void TestStoreWords::import_rows()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, imported);
    QFETCH(int, errors);
    QFETCH(QStringList, after);
    TempStore store;
    DbManager &db = store.db();
    db.add_word(QStringLiteral("old"), QStringLiteral("kept"));
    const QString path = store.folder() + QStringLiteral("/in.csv");
    write_file(path, csv);
    const WordImportCounts counts = db.import_words_from_csv(path);
    QCOMPARE(counts.imported, imported);
    QCOMPARE(counts.errors, errors);
    QStringList stored;
    for (const WordRecord &r : db.get_all_words(1, 100)) {
        stored.append(r.word + QLatin1Char('=') + r.definition);
    }
    QCOMPARE(stored, after);
}

void TestStoreWords::import_refuses_broken_files_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("after"); // word=definition, in listing order
    const QStringList untouched{"good=before"};
    QTest::newRow("Latin-1: the rows before the line stay")
        << QByteArray(
               "Word,Definition\r\ngood,row\r\nnew,\"two\nlines\"\r\ncaf\xe9,x\r\nlast,x\r\n")
        << QStringLiteral("The file is not valid UTF-8 text (line 5, byte 48)")
        << QStringList{"good=row", "new=two\nlines"};
    // The length is given because the content holds zero bytes; without it the array would end at
    // the first one.
    QTest::newRow("a ZIP file") << QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10)
                                << QStringLiteral(
                                       "The file is not CSV text: line 1 holds a NUL character")
                                << untouched;
    QTest::newRow("NUL on the third line")
        << QByteArray("h\r\ngood,row\r\nx,\0\r\n", 18)
        << QStringLiteral("The file is not CSV text: line 3 holds a NUL character")
        << QStringList{"good=row"};
    // The empty message marks this case for the test, which then builds the path and the text
    // itself, as both depend on the temporary folder.
    QTest::newRow("missing file") << QByteArray() << QString() << untouched;
}

void TestStoreWords::import_refuses_broken_files()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QFETCH(QStringList, after);
    TempStore store;
    DbManager &db = store.db();
    db.add_word(QStringLiteral("good"), QStringLiteral("before"));
    QString path = store.folder() + QStringLiteral("/in.csv");
    if (message.isEmpty()) {
        path = store.folder() + QStringLiteral("/missing.csv");
        message
            = QStringLiteral("Cannot read ") + path + QStringLiteral(": No such file or directory");
    } else {
        write_file(path, content);
    }
    // The failure is logged as well as thrown. The expected log line must be announced before the
    // call, and Qt Test fails the test if it never comes.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Import error: ") + message));
    try {
        db.import_words_from_csv(path);
        QFAIL("no error");
    } catch (const std::runtime_error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
    // Rows read before the bad place stay imported, so a failed import can still have replaced
    // "before" by "row".
    QStringList stored;
    for (const WordRecord &r : db.get_all_words(1, 100)) {
        stored.append(r.word + QLatin1Char('=') + r.definition);
    }
    QCOMPARE(stored, after);
}

// A long import commits batch by batch and reports between batches, when it holds no lock: the
// window may paint, and even write to the store, while the import goes on.
void TestStoreWords::import_reports_progress_between_batches()
{
    TempStore store;
    DbManager &db = store.db();
    QByteArray csv("Word,Definition\r\n");
    for (int i = 0; i < 22500; ++i) {
        csv += "w" + QByteArray::number(i) + ",d\r\n";
    }
    const QString path = store.folder() + QStringLiteral("/in.csv");
    write_file(path, csv);

    DbManager other(store.folder());
    // With no waiting time a lock held by the import would make the calls in the callback fail at
    // once instead of being waited out.
    other.set_busy_timeout(0);
    QVector<WordImportProgress> reports;
    const WordImportCounts counts
        = db.import_words_from_csv(path, [&](const WordImportProgress &p) {
              reports.append(p);
              // At the first report 10000 rows are in and reports.size() is 1, so 10000 words are
              // expected. At the second it is 20000 + 2 - 1 = 20001, counting the word added
              // during the first. The other connection thus sees that the rows reported are
              // committed.
              QCOMPARE(other.get_total_word_count(), int(p.rows_read) + reports.size() - 1);
              QVERIFY(other.add_word(QStringLiteral("added meanwhile %1").arg(reports.size()),
                                     QStringLiteral("x")));
          });
    QCOMPARE(counts.imported, 22500);
    // Two full batches of 10000 and a last one of 2500. The header is not part of rows_read, but
    // its bytes are part of bytes_read.
    QCOMPARE(reports.size(), 3);
    QCOMPARE(reports.at(0).rows_read, 10000);
    QCOMPARE(reports.at(1).rows_read, 20000);
    QCOMPARE(reports.at(2).rows_read, 22500);
    QCOMPARE(reports.at(2).bytes_read, qint64(csv.size()));
    for (const WordImportProgress &p : reports) {
        QCOMPARE(p.bytes_total, qint64(csv.size()));
    }
    // The 22500 imported words and the three added from the callback.
    QCOMPARE(db.get_total_word_count(), 22503);
}

void TestStoreWords::export_writes_exact_csv()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_word(QStringLiteral("b,c"), QStringLiteral("say \"hi\"\nnext"));
    db.add_word(QStringLiteral("A"), QStringLiteral("plain"));
    db.add_word(QString::fromUtf8("كلمة"), QString::fromUtf8("تعريف"));
    const QString path = store.folder() + QStringLiteral("/out.csv");
    write_file(path, QByteArray(10000, 'x')); // replaced whole, not overwritten in place
    QVERIFY(db.export_words_to_csv(path));
    // Fields are quoted just where a comma, a quote or a line break calls for it. Rows end in
    // "\r\n", while the "\n" inside a definition is written as it is. The rows follow the listing
    // order, so "A" comes before "b,c" although it was added later.
    QCOMPARE(read_file(path),
             QByteArray("Word,Definition\r\nA,plain\r\n\"b,c\",\"say \"\"hi\"\"\nnext\"\r\n"
                        "كلمة,تعريف\r\n"));
}

void TestStoreWords::export_then_import_changes_nothing()
{
    TempStore store;
    DbManager &db = store.db();
    const QStringList tricky{QStringLiteral("quote\"d"), QStringLiteral("100%"),
                             QStringLiteral("_x_"),      QString::fromUtf8("😀 emoji"),
                             QString::fromUtf8("كلمة"),  QStringLiteral("it's")};
    for (int i = 0; i < tricky.size(); ++i) {
        // Each definition is built from the next word in the list, and the modulo gives the last
        // one the first word. So quotes, percent signs and emoji occur in both columns, next to
        // both kinds of line break.
        db.add_word(tricky.at(i),
                    tricky.at((i + 1) % tricky.size()) + QStringLiteral("\r\nline, two\nthree"));
    }
    // Sets the times back so that the last check can see whether the import wrote to the rows.
    store.raw().exec(QStringLiteral("UPDATE word_dictionary SET modified = '2020-01-01 00:00:00'"));
    // modified is left out because the import does change it. The id and created columns are in,
    // so deleting a word and inserting it anew would be noticed.
    const auto before = store.raw().exec(
        QStringLiteral("SELECT id, word, definition, created FROM word_dictionary ORDER BY id"));
    const QString path = store.folder() + QStringLiteral("/round.csv");
    QVERIFY(db.export_words_to_csv(path));
    const WordImportCounts counts = db.import_words_from_csv(path);
    QCOMPARE(counts.imported, tricky.size());
    QCOMPARE(counts.errors, 0);
    QCOMPARE(store.raw().exec(QStringLiteral(
                 "SELECT id, word, definition, created FROM word_dictionary ORDER BY id")),
             before);
    // No row keeps the old time: the import updates a word even if its definition is the same.
    QCOMPARE(store.raw()
                 .scalar(QStringLiteral(
                     "SELECT COUNT(*) FROM word_dictionary WHERE modified = '2020-01-01 00:00:00'"))
                 .toInt(),
             0);
}

void TestStoreWords::export_failure_keeps_the_old_file()
{
    TempStore store;
    DbManager &db = store.db();
    db.add_word(QStringLiteral("w"), QStringLiteral("d"));
    const QString path = store.folder() + QStringLiteral("/no/such/folder/out.csv");
    // A pattern is used because the folder and the reason given by the system vary.
    QTest::ignoreMessage(
        QtCriticalMsg,
        QRegularExpression(QStringLiteral("^Export error: Cannot write .*out\\.csv: ")));
    // A failed export throws instead of returning false, so callers have to catch DbError.
    QVERIFY_EXCEPTION_THROWN(db.export_words_to_csv(path), DbError);
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestStoreWords)
#include "test_store_words.moc"
