// The archive's form: entry order and bytes, the manifest, default names, and what an
// independent reader makes of our archives; the export's safety for an existing file.
#include "models/transfer/archive_json.h"
#include "models/transfer/archive_limits.h"
#include "models/transfer/transfer_error.h"
#include "models/transfer/transfer_kind.h"
#include "transfer_fixture.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// Exports small stores with known contents and compares the archives byte by byte, through
// ZipReader and through the unzip tool, then checks the names, times and size limits that go with
// them. fill() fixes every id and time, so the expected text can be written out in full. Functions
// ending in _data supply rows, and the function of the same name runs once for each row. Tests
// that export begin with a new TempStore, so none depends on what another left behind; only the
// corpus is shared.
Q_DECLARE_METATYPE(TransferKind)

class TestTransferArchive : public QObject
{
    Q_OBJECT

    TransferCorpus m_corpus;

    // A small store whose every time and id is known, so that each entry's bytes are too.
    static void fill(TempStore &store)
    {
        // The new rows get their ids in order of insertion, and the expected bytes rely on that:
        // the first course and the first note have id 1, the second ones id 2.
        DbManager &db = store.db();
        // The keys are given as type, surah, start, end, but the export must write them sorted, as
        // end, start, surah, type. No id is passed, so the course is saved as a new one.
        db.save_course(std::nullopt, QStringLiteral("دروس الفاتحة"),
                       QJsonDocument::fromJson(R"([{"user_data": {"type": "ayah", "surah": 1,
                           "start": 1, "end": 7}, "text": "Surah 1: Ayah 1-7"}])")
                           .array());
        // Tab, quotes and a line break are the characters that JSON must escape. In the raw
        // string, \n is a JSON escape, so the stored note holds a real line break that the export
        // has to escape again.
        db.save_course(std::nullopt, QStringLiteral("Tab\tand \"quote\""),
                       QJsonDocument::fromJson(u8R"([{"type": "note", "user_data": {"type":
                           "note", "content": "سطر\nثان", "timestamp": "Mon Jan 1 2024"}}])")
                           .array());
        db.add_note(1, 1, QStringLiteral("تأمل"));
        db.add_note(2, 5, QStringLiteral("a \"b\""));
        db.add_bookmark(2, 3);
        db.add_bookmark(3, 1);
        // This becomes group 2, since the store already has the group Default with id 1, which
        // stays the active one.
        QVERIFY(db.create_pinned_group(QStringLiteral("مراجعة")));
        // The calls above take no time as an argument, so the known times are written directly
        // with SQL.
        const RawDb raw = store.raw();
        // Note 1 gets the later time on purpose. Newest first then gives 1, 2, while sorting by
        // highest id, as the courses do, would give 2, 1 and fail.
        raw.exec(QStringLiteral("UPDATE notes SET created = CASE id WHEN 1 THEN"
                                " '2024-01-02 03:04:05' ELSE '2024-01-01 00:00:00' END"));
        raw.exec(QStringLiteral("UPDATE bookmarks SET timestamp = CASE surah WHEN 3 THEN"
                                " '2024-02-02 10:00:00' ELSE '2024-02-01 10:00:00' END"));
        raw.exec(QStringLiteral("UPDATE pinned_groups SET created = CASE id WHEN 1 THEN"
                                " '2023-01-01 00:00:00' ELSE '2023-06-01 00:00:00' END"));
        // Leaves the entry with exactly the two rows inserted next. Row 7 has the higher surah,
        // the higher group and the earlier time, so sorting by any of these upwards, or by newest
        // first, would not give the expected order of 7 before 9 in every case.
        raw.exec(QStringLiteral("DELETE FROM pinned_verses"));
        raw.exec(QStringLiteral("INSERT INTO pinned_verses (id, surah, ayah, group_id, timestamp)"
                                " VALUES (7, 2, 3, 2, '2023-07-01 00:00:00'),"
                                " (9, 1, 1, 1, '2023-07-02 00:00:00')"));
    }

private slots:
    void names_and_times_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // Month, day, hour, minute and second all have one digit, so a missing leading zero would
        // show. The file name stops at the minute: 09:05:07 becomes 0905.
        const QDateTime at(QDate(2024, 3, 1), QTime(9, 5, 7));
        QTest::newRow("default name, courses")
            << transfer_kind::default_file_name(TransferKind::Courses, at)
            << QStringLiteral("QuranData_courses_20240301_0905.zip");
        QTest::newRow("default name, full backup")
            << transfer_kind::default_file_name(TransferKind::All, at)
            << QStringLiteral("QuranData_all_20240301_0905.zip");
        QTest::newRow("default name, pinned")
            << transfer_kind::default_file_name(TransferKind::Pinned, at)
            << QStringLiteral("QuranData_pinned_20240301_0905.zip");
        // The second argument is the count of microseconds. Zero leaves the fraction out
        // altogether instead of writing .000000.
        QTest::newRow("created, whole second")
            << transfer_kind::iso_time(at, 0) << QStringLiteral("2024-03-01T09:05:07");
        QTest::newRow("created, microseconds")
            << transfer_kind::iso_time(at, 250000) << QStringLiteral("2024-03-01T09:05:07.250000");
        // The fraction has a fixed width of six digits, padded on the left: 1 becomes .000001, not
        // .1.
        QTest::newRow("created, one microsecond")
            << transfer_kind::iso_time(at, 1) << QStringLiteral("2024-03-01T09:05:07.000001");
    }

    void names_and_times()
    {
        // The values were already computed while the table was built, so only the comparison is
        // left here.
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void entry_bytes_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("expected");
        // A space follows each comma and colon, and Arabic letters stand as plain UTF-8 and not as
        // escapes. These bytes are the archive's form, so a change in spacing or key order fails
        // even when the JSON means the same.
        QTest::newRow("courses, highest id first, entries with sorted keys")
            << archive_json::courses_entry()
            << QByteArray(u8"[[2, \"Tab\\tand \\\"quote\\\"\", [{\"type\": \"note\", "
                          u8"\"user_data\": {\"content\": \"سطر\\nثان\", \"timestamp\": \"Mon Jan "
                          u8"1 2024\", \"type\": \"note\"}}]], [1, \"دروس الفاتحة\", [{\"text\": "
                          u8"\"Surah 1: Ayah 1-7\", \"user_data\": {\"end\": 7, \"start\": 1, "
                          u8"\"surah\": 1, \"type\": \"ayah\"}}]]]");
        QTest::newRow("notes, newest first")
            << archive_json::notes_entry()
            << QByteArray(
                   u8"[{\"id\": 1, \"surah\": 1, \"ayah\": 1, \"content\": \"تأمل\", \"created\": "
                   u8"\"2024-01-02 03:04:05\"}, {\"id\": 2, \"surah\": 2, \"ayah\": 5, "
                   u8"\"content\": \"a \\\"b\\\"\", \"created\": \"2024-01-01 00:00:00\"}]");
        // fill() stores no surah names; the export adds them to each bookmark. Surah 3 was
        // bookmarked on the later day and so comes before surah 2.
        QTest::newRow("bookmarks, newest first, with surah names")
            << archive_json::bookmarks_entry()
            << QByteArray(
                   u8R"([{"surah": 3, "ayah": 1, "timestamp": "2024-02-02 10:00:00", "surah_name": "آل عمران"}, {"surah": 2, "ayah": 3, "timestamp": "2024-02-01 10:00:00", "surah_name": "البقرة"}])");
        QTest::newRow("pinned groups, newest first")
            << archive_json::pinned_groups_entry()
            << QByteArray(
                   u8R"([{"id": 2, "name": "مراجعة", "active": false}, {"id": 1, "name": "Default", "active": true}])");
        // The group's name is written beside its id in each verse, though the inserted rows hold
        // only the id.
        QTest::newRow("pinned verses, in row order")
            << archive_json::pinned_verses_entry()
            << QByteArray(
                   u8R"([{"id": 7, "surah": 2, "ayah": 3, "group_id": 2, "timestamp": "2023-07-01 00:00:00", "group_name": "مراجعة"}, {"id": 9, "surah": 1, "ayah": 1, "group_id": 1, "timestamp": "2023-07-02 00:00:00", "group_name": "Default"}])");
    }

    void entry_bytes()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, expected);
        TempStore store;
        fill(store);
        // A full backup is made for every row, as it holds all the entries at once; the row only
        // picks which one to compare.
        const QString path = store.folder() + QStringLiteral("/backup.zip");
        const TransferRun run
            = export_archive(store.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY2(run.ok, qPrintable(run.lines.join(QLatin1Char('\n'))));
        const ZipReader zip = ZipReader::open_file(path);
        // A missing entry turns into the word "missing", so the comparison fails with a readable
        // difference and no empty optional is used.
        QCOMPARE(zip.read(entry).value_or(QByteArray("missing")), expected);
    }

    void archive_layout_data()
    {
        // A table column of this type needs the metatype declaration at the top, since Qt Test
        // keeps row values by their registered type.
        QTest::addColumn<TransferKind>("kind");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("log");
        // Ends with the line break because the path belongs to the same message. The path is known
        // only once the store exists, so the test adds it to the last line.
        const QString done = QStringLiteral("Export completed successfully to:\n");
        QTest::newRow("courses") << TransferKind::Courses
                                 << QStringList{QStringLiteral("courses.json"),
                                                QStringLiteral("manifest.json")}
                                 << QStringList{QStringLiteral("Exporting courses..."), done};
        QTest::newRow("notes") << TransferKind::Notes
                               << QStringList{QStringLiteral("notes.json"),
                                              QStringLiteral("manifest.json")}
                               << QStringList{QStringLiteral("Exporting notes..."), done};
        QTest::newRow("bookmarks")
            << TransferKind::Bookmarks
            << QStringList{QStringLiteral("bookmarks.json"), QStringLiteral("manifest.json")}
            << QStringList{QStringLiteral("Exporting bookmarks..."), done};
        // Pinned data makes two entries but logs one line. A full backup therefore has six entries
        // with the manifest, but five log messages: four kinds and the closing one.
        QTest::newRow("pinned") << TransferKind::Pinned
                                << QStringList{QStringLiteral("pinned_groups.json"),
                                               QStringLiteral("pinned_verses.json"),
                                               QStringLiteral("manifest.json")}
                                << QStringList{QStringLiteral("Exporting pinned verses data..."),
                                               done};
        QTest::newRow("all") << TransferKind::All
                             << QStringList{QStringLiteral("courses.json"),
                                            QStringLiteral("notes.json"),
                                            QStringLiteral("bookmarks.json"),
                                            QStringLiteral("pinned_groups.json"),
                                            QStringLiteral("pinned_verses.json"),
                                            QStringLiteral("manifest.json")}
                             << QStringList{QStringLiteral("Exporting courses..."),
                                            QStringLiteral("Exporting notes..."),
                                            QStringLiteral("Exporting bookmarks..."),
                                            QStringLiteral("Exporting pinned verses data..."),
                                            done};
    }

    // Checked with unzip: the entries in their order, all stored, the archive sound; and the
    // manifest's fields.
    void archive_layout()
    {
        QFETCH(TransferKind, kind);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, log);
        TempStore store;
        fill(store);
        const QString path = store.folder() + QStringLiteral("/export.zip");
        const TransferRun run = export_archive(store.db(), m_corpus.engine(), kind, path);
        QVERIFY(run.ok);
        log.last() += path;
        QCOMPARE(run.lines, log);

        int status = 0;
        // The -t option makes unzip read each entry and check its CRC, and it exits with 0 only
        // when it finds no error.
        unzip({QStringLiteral("-tq"), path}, &status);
        QCOMPARE(status, 0);
        // With -Z1 the tool prints just the names, one to a line. Comparing them as a list checks
        // the order too, with the manifest last; the empty part after the final line break is
        // skipped.
        QCOMPARE(unzip({QStringLiteral("-Z1"), path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 entries);
        // unzip -v: one line per entry, with its method.
        const QStringList listing = unzip({QStringLiteral("-v"), path}).split(QLatin1Char('\n'));
        int stored = 0;
        // The heading and the totals do not name a .json entry and are passed over. A compressed
        // entry would add 0, so the sum would fall short of the number of entries.
        for (const QString &line : listing) {
            if (line.contains(QLatin1String(".json")))
                stored += line.contains(QLatin1String(" Stored ")) ? 1 : 0;
        }
        QCOMPARE(stored, entries.size());

        const QByteArray manifest
            = ZipReader::open_file(path).read(QStringLiteral("manifest.json")).value();
        // Group 1 takes the list of types, group 2 the whole time and group 3 the optional
        // fraction. The time is the moment of the export, so only its form can be checked.
        const QRegularExpression form(
            QStringLiteral("^\\{\"version\": 1, \"types\": \\[(.*)\\], \"created\": "
                           "\"(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d{6})?)\", "
                           "\"source\": \"Velmora\"\\}$"));
        const QRegularExpressionMatch match = form.match(QString::fromLatin1(manifest));
        QVERIFY2(match.hasMatch(), manifest.constData());
        // A whole second must be written without a fraction, so six zeros are wrong even though
        // the pattern would accept them. With no fraction the group is empty and passes.
        QVERIFY(match.captured(3) != QStringLiteral(".000000"));
        QStringList types;
        // covered() turns the chosen kind into the single kinds it stands for, so the manifest
        // lists those and not the choice itself. For notes the expected text is "notes" in quotes.
        for (TransferKind single : transfer_kind::covered(kind))
            types << QLatin1Char('"') + transfer_kind::key(single) + QLatin1Char('"');
        QCOMPARE(match.captured(1), types.join(QStringLiteral(", ")));
    }

    void manifest_is_ascii()
    {
        QCOMPARE(
            archive_json::manifest({QStringLiteral("notes")},
                                   QStringLiteral("2024-03-01T09:05:07")),
            QByteArray(
                R"({"version": 1, "types": ["notes"], "created": "2024-03-01T09:05:07", "source": "Velmora"})"));
        QCOMPARE(
            archive_json::manifest({QStringLiteral("ملاحظات")}, QStringLiteral("t")),
            QByteArray(
                R"({"version": 1, "types": ["\u0645\u0644\u0627\u062d\u0638\u0627\u062a"], "created": "t", "source": "Velmora"})"));
    }

    // A failed export leaves the reader's earlier backup as it was and no partial file.
    void failed_export_keeps_old_file()
    {
        TempStore store;
        fill(store);
        // The target is kept apart from the store's folder, so the directory listing below shows
        // only what the exports left there.
        QTemporaryDir target;
        const QString path = target.path() + QStringLiteral("/backup.zip");
        QVERIFY(export_archive(store.db(), m_corpus.engine(), TransferKind::All, path).ok);
        const QByteArray good = read_file(path);

        // Notes and bookmarks come after the courses; a course that cannot be read ends the
        // export after the first entry.
        store.raw().exec(QStringLiteral("UPDATE courses SET items = 'not json' WHERE id = 1"));
        const TransferRun run
            = export_archive(store.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY(!run.ok);
        // Two lines mean that the run stopped at the courses: had it gone on, a line for the notes
        // would stand between the first message and the failure.
        QCOMPARE(run.lines.size(), 2);
        QCOMPARE(run.lines.first(), QStringLiteral("Exporting courses..."));
        QVERIFY2(run.lines.last().startsWith(
                     QStringLiteral("Export failed: The entries of course 1 cannot be read")),
                 qPrintable(run.lines.last()));
        QCOMPARE(read_file(path), good);
        // Hidden files are listed as well, so a temporary file whose name starts with a dot would
        // be noticed.
        QCOMPARE(
            QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("backup.zip")});

        // A folder that does not exist: nothing is created.
        const QString nowhere = target.path() + QStringLiteral("/missing/backup.zip");
        const TransferRun lost
            = export_archive(store.db(), m_corpus.engine(), TransferKind::Notes, nowhere);
        QVERIFY(!lost.ok);
        QVERIFY(lost.lines.last().startsWith(QStringLiteral("Export failed: ")));
        QVERIFY(!QFile::exists(nowhere));
    }

    // An export holds its entries to the import's limits, and says what to do past them.
    void export_limits_data()
    {
        using namespace archive_limits;
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("written");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("an entry at the limit") << max_entry_size << qint64(0) << QString();
        // The size in the message is rounded up: one byte past 1024 MB reads as 1025 MB. Rounding
        // down would give the odd claim that 1024 MB is more than 1024 MB.
        QTest::newRow("an entry past it")
            << max_entry_size + 1 << qint64(0)
            << QStringLiteral("The entry notes.json would hold 1025 MB, more than the 1024 MB");
        // The bytes already written and the new entry count together: 1024 MB written and 1024 MB
        // to come make exactly 2048 MB, which is still allowed. One more byte in the next row is
        // refused.
        QTest::newRow("the whole at the limit")
            << max_entry_size << max_total_size - max_entry_size << QString();
        QTest::newRow("the whole past it")
            << max_entry_size << max_total_size - max_entry_size + 1
            << QStringLiteral("The archive would hold 2049 MB, more than the 2048 MB");
    }

    void export_limits()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, written);
        QFETCH(QString, refusal);
        try {
            // The check works on numbers alone, so the limits can be tried without making
            // gigabytes of data.
            archive_limits::check_export_entry(QStringLiteral("notes.json"), size, written);
            QVERIFY2(refusal.isEmpty(), "not refused");
        } catch (const TransferError &e) {
            // Reached only when the entry was refused, so a row that expects no refusal fails
            // here, with the message shown. Only the start is compared, as the advice that follows
            // is checked separately.
            QVERIFY2(!refusal.isEmpty() && e.message().startsWith(refusal),
                     qPrintable(e.message()));
            // What the reader can do instead.
            QVERIFY(e.message().contains(QStringLiteral("one by one")));
            QVERIFY(e.message().contains(QStringLiteral("backup")));
            // Whatever the export lets through, the import's checks let through too.
        }
        // Refused rows have nothing to compare with the import. These calls stand outside the try
        // block, so an error from the import's checks cannot pass for an expected refusal.
        if (refusal.isEmpty()) {
            archive_limits::check_entry(QStringLiteral("notes.json"), size, size);
            archive_limits::check_total(written + size);
        }
    }
};

// No widget is used here, so this main function creates a plain QCoreApplication and the test
// needs no display.
QTEST_GUILESS_MAIN(TestTransferArchive)
#include "test_transfer_archive.moc"
