// Importing archives: the round trip, the duplicate rules, the manifest tests in their order,
// records that are skipped, and a record that fails.
#include "../store/small_disk.h"
#include "raw_zip.h"
#include "transfer_fixture.h"

#include "models/database/db_error.h"
#include "models/database/disk_full.h"

#include <QJsonArray>
#include <QJsonDocument>

// Archives made by an export or put together by hand are imported into temporary stores, and the
// tests compare the log lines, the list of steps that ran and the rows left in the database. The
// usual path is from JSON text through archive() to bytes, through file() to a path, and from
// there into import_archive(). Tests make their own stores and share just the text corpus and the
// directory for files, so they do not depend on each other's data. The declaration lets the
// manifest table carry a TransferKind column.
Q_DECLARE_METATYPE(TransferKind)

namespace {

// Text that does not parse gives an empty array and no error, so a typing mistake in a literal
// would show up as a course without items.
QJsonArray json_array(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).array();
}

// An archive with the given entries and a manifest of this program naming `types`.
QByteArray archive(QVector<raw_zip::Entry> entries, const QByteArray &types)
{
    // `types` is pasted in as raw JSON, which lets a caller pass a plain text in place of a list.
    // The manifest goes last, so the importer has to find it by name and not by position.
    // `entries` is the function's own copy, so the caller's list does not grow.
    entries.append({"manifest.json",
                    R"({"version": 1, "types": )" + types
                        + R"(, "created": "2024-01-01T00:00:00", "source": "Velmora"})"});
    return raw_zip::build(entries);
}

} // namespace

class TestTransferImport : public QObject
{
    Q_OBJECT

    TransferCorpus m_corpus;
    QTemporaryDir m_files;

    // A second call with the same name replaces the file. The manifest rows and the marker loop
    // rely on this, as they import one archive before writing the next.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files.path() + QLatin1Char('/') + name;
        write_file(path, bytes);
        return path;
    }

    // A store holding some of everything, Arabic included (and a course note with the id its
    // recovery file is named by, and an older one without).
    static void fill(DbManager &db)
    {
        db.save_course(
            std::nullopt, QStringLiteral("دروس الفاتحة"),
            json_array(
                u8R"([{"text": "Surah 1: Ayah 1-7", "user_data": {"type": "ayah", "surah": 1, "start": 1, "end": 7}},
                                        {"text": "Search: رحمة", "user_data": {"type": "search", "query": "رحمة"}, "extra": {"kept": 1}}])"));
        // A course without items must survive the export as well and must be recognised as a
        // duplicate on the second import.
        db.save_course(std::nullopt, QStringLiteral("Empty"), {});
        db.save_course(
            std::nullopt, QStringLiteral("Notes"),
            json_array(
                u8R"([{"type": "note", "user_data": {"type": "note", "content": "سطر\nثان", "timestamp": "x"}},
                     {"type": "note", "user_data": {"type": "note", "content": "c", "timestamp": "x", "note_id": "9b2e-1"}}])"));
        // Two notes on 1:1 with different texts: both must come back, so notes cannot be matched
        // by verse alone.
        db.add_note(1, 1, QStringLiteral("تأمل"));
        db.add_note(1, 1, QStringLiteral("second note on the same verse"));
        db.add_note(2, 60, QStringLiteral("last verse\nof the surah"));
        // The order of adding is not verse order, so the log of an import shows which order the
        // export uses: these come back as 1:7, 3:1, 2:3.
        db.add_bookmark(2, 3);
        db.add_bookmark(3, 1);
        db.add_bookmark(1, 7);
        const qint64 group = db.create_pinned_group(QStringLiteral("مراجعة")).value();
        // 2:3 is pinned before 1:2, so sorting by verse anywhere on the way would be noticed when
        // pinned_alone() reads the group back.
        db.add_pinned_verse(2, 3, group);
        db.add_pinned_verse(1, 2, group);
        // A group with no verses has nothing in the verses entry that refers to it, so it can come
        // back only through the groups entry.
        db.create_pinned_group(QStringLiteral("Empty group"));
    }

private slots:
    // If this fails, Qt Test runs none of the tests, which spares a row of misleading failures
    // from files that could not be written.
    void initTestCase() { QVERIFY(m_files.isValid()); }

    // Export everything, import it into an empty store: the same data. Import it again: nothing
    // new, only the bookmarks' times.
    void round_trip()
    {
        TempStore source;
        fill(source.db());
        const QString path = m_files.path() + QStringLiteral("/all.zip");
        QVERIFY(export_archive(source.db(), m_corpus.engine(), TransferKind::All, path).ok);

        TempStore target;
        const TransferRun first
            = import_archive(target.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY2(first.ok, qPrintable(first.lines.join(QLatin1Char('\n'))));
        QCOMPARE(first.steps,
                 (QVector<TransferKind>{TransferKind::Courses, TransferKind::Notes,
                                        TransferKind::Bookmarks, TransferKind::Pinned}));
        // Courses, notes and bookmarks come in the reverse of the order fill() added them, because
        // the export lists the newest first. New pinned groups get no line of their own, and no
        // change of the active group is reported, since "Default" is active on both sides.
        QCOMPARE(first.lines,
                 (QStringList{
                     QStringLiteral("Importing courses..."),
                     QStringLiteral("Added new course: 'Notes'"),
                     QStringLiteral("Added new course: 'Empty'"),
                     QStringLiteral("Added new course: 'دروس الفاتحة'"),
                     QStringLiteral("Importing notes..."),
                     QStringLiteral("Added note for 2:60"),
                     QStringLiteral("Added note for 1:1"),
                     QStringLiteral("Added note for 1:1"),
                     QStringLiteral("Importing bookmarks..."),
                     QStringLiteral("Added bookmark for 1:7"),
                     QStringLiteral("Added bookmark for 3:1"),
                     QStringLiteral("Added bookmark for 2:3"),
                     QStringLiteral("Importing pinned verses data..."),
                     // The seeded verses of "Default" lie beyond the fixture's text.
                     QStringLiteral("Skipped pinned verse 1: there is no verse 11:1"),
                     QStringLiteral("Skipped pinned verse 2: there is no verse 12:111"),
                     QStringLiteral("Skipped pinned verse 3: there is no verse 10:37"),
                     QStringLiteral("Skipped pinned verse 4: there is no verse 16:89"),
                     QStringLiteral("Added 0 pinned verses to the existing group 'Default'"),
                     QStringLiteral("Import completed successfully"),
                 }));
        // The seeded group "Default" and its verses are in both stores already.
        QCOMPARE(content_rows(target.raw()), content_rows(source.raw()));

        const RawDb raw = target.raw();
        // The old time marks the rows present before the second import, so a bookmark written
        // again can be told apart. The dump below has to come after this update, or the update
        // itself would look like a change.
        raw.exec(QStringLiteral("UPDATE bookmarks SET timestamp = '2000-01-01 00:00:00'"));
        const QStringList before = raw.dump();
        const TransferRun second
            = import_archive(target.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY(second.ok);
        QVERIFY(second.lines.contains(
            QStringLiteral("Skipped duplicate content course: 'دروس الفاتحة'")));
        // Notes already present are passed over without a line, unlike courses, which are reported
        // as skipped.
        QVERIFY(!second.lines.join(QLatin1Char('\n')).contains(QStringLiteral("Added note")));
        QCOMPARE(content_rows(raw), content_rows(source.raw()));
        // Only the bookmarks changed: new rows with new times for the same verses.
        QStringList after = raw.dump();
        // Removes the bookmark rows and also SQLite's id counter for that table, which moves when
        // replaced bookmarks get new ids. The list is taken by value, so both dumps stay whole.
        const auto without_bookmarks = [](QStringList lines) {
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const QString &line) {
                                           return line.startsWith(QLatin1String("bookmarks|"))
                                               || line.startsWith(
                                                   QLatin1String("sqlite_sequence|bookmarks"));
                                       }),
                        lines.end());
            return lines;
        };
        QCOMPARE(without_bookmarks(after), without_bookmarks(before));
        // Times in this format sort as text in the order of time, so the comparison needs no
        // conversion. The three rows are the bookmarks fill() adds, which means that each one was
        // renewed.
        QCOMPARE(raw
                     .scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM bookmarks WHERE timestamp > '2000-01-01 00:00:00'"))
                     .toInt(),
                 3);
    }

    // Notes as large as the panel takes, 70 MB together: the export's notes entry is past what
    // an import once read whole, and must come back whole.
    void large_notes_round_trip()
    {
        TempStore source;
        // int(2.35 * 1024 * 1024) is 2,464,153 letters of two UTF-8 bytes each, 4,928,306 bytes a
        // note. Fifteen of them make 73,924,590 bytes, just above the 73,400,320 that the file
        // size is tested against.
        const QString body(int(2.35 * 1024 * 1024), QChar(0x0628)); // 4.7 MB of UTF-8
        // The number in front makes each text different, and it is one less than the ayah, so the
        // loop at the end can work out which text belongs to which note.
        for (int i = 0; i < 15; ++i)
            source.db().add_note(2, i + 1, QString::number(i) + body);
        const QString path = m_files.path() + QStringLiteral("/large.zip");
        const TransferRun exported
            = export_archive(source.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY2(exported.ok, qPrintable(exported.lines.join(QLatin1Char('\n'))));
        // One letter repeated would deflate to a small fraction of this, so the bound also shows
        // that the export stores the notes uncompressed.
        QVERIFY(QFileInfo(path).size() > 70 * 1024 * 1024);

        TempStore target;
        const TransferRun imported
            = import_archive(target.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY2(imported.ok, qPrintable(imported.lines.last()));
        QCOMPARE(imported.lines.filter(QStringLiteral("Added note for")).size(), 15);
        const NoteRecords notes = target.db().get_all_notes();
        QCOMPARE(notes.size(), 15);
        // Goes by the note's own ayah and not by its place in the list, so the check holds
        // whatever order the store returns: the note on ayah 3 must begin with "2".
        for (const NoteRecord &note : notes)
            QCOMPARE(note.content, QString::number(*note.ayah - 1) + body);
    }

    void courses_twice_and_taken_titles()
    {
        TempStore store;
        // The ids 5 and 4 belong to the archive. The second import has to recognise the courses by
        // what they hold, including "Plain", whose item list is empty.
        const QByteArray courses
            = u8R"([[5, "دروس", [{"text": "Search: رحمة", "user_data": {"query": "رحمة", "type": "search"}}]], [4, "Plain", []]])";
        const QString path = file(QStringLiteral("courses.zip"),
                                  archive({{"courses.json", courses}}, R"(["courses"])"));
        QVERIFY(import_archive(store.db(), m_corpus.engine(), TransferKind::Courses, path).ok);
        const TransferRun again
            = import_archive(store.db(), m_corpus.engine(), TransferKind::Courses, path);
        QCOMPARE(again.lines,
                 (QStringList{QStringLiteral("Importing courses..."),
                              QStringLiteral("Skipped duplicate content course: 'دروس'"),
                              QStringLiteral("Skipped duplicate content course: 'Plain'"),
                              QStringLiteral("Import completed successfully")}));
        // The log alone would not prove it: two courses must also be what the store holds after
        // both imports.
        QCOMPARE(store.db().get_all_courses().size(), 2);

        // Other content under taken titles: the counter goes behind the archived title.
        store.db().save_course(std::nullopt, QStringLiteral("دروس (1)"),
                               json_array(R"([{"x": 1}])"));
        // The items differ from each other and from the stored {"x": 1}, so none is a duplicate
        // and each needs a free title. The first finds "دروس" and "دروس (1)" taken and becomes
        // (2); the second then finds (2) taken and becomes (3). The third is archived as "دروس
        // (1)", and the counter is added to that whole title, giving "دروس (1) (1)".
        const QByteArray others
            = QStringLiteral("[[1, \"دروس\", [{\"x\": 2}]], [2, \"دروس\", [{\"x\": 3}]],"
                             " [3, \"دروس (1)\", [{\"x\": 4}]]]")
                  .toUtf8();
        const TransferRun renamed
            = import_archive(store.db(), m_corpus.engine(), TransferKind::Courses,
                             file(QStringLiteral("others.zip"),
                                  archive({{"courses.json", others}}, R"(["courses"])")));
        // mid(1, 3) leaves out the "Importing courses..." line in front and the closing line
        // behind.
        QCOMPARE(renamed.lines.mid(1, 3),
                 (QStringList{QStringLiteral("Added new course: 'دروس (2)'"),
                              QStringLiteral("Added new course: 'دروس (3)'"),
                              QStringLiteral("Added new course: 'دروس (1) (1)'")}));
    }

    // The manifest is tested first, in this order; nothing is imported when a test fails.
    void manifest_tests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TransferKind>("kind");
        QTest::addColumn<QString>("last_line");
        // A sound note, so an import that got past a failed manifest test would store it and
        // change the dump.
        const raw_zip::Entry notes{"notes.json", R"([{"surah": 1, "ayah": 2, "content": "n"}])"};
        QTest::newRow("no manifest")
            << raw_zip::build({notes}) << TransferKind::All
            << QStringLiteral("Import failed: Invalid file format - missing manifest");
        // Both manifests would do for this import if they were accepted by the last part of their
        // name. Only an entry called exactly manifest.json counts.
        QTest::newRow("manifest only in a folder")
            << raw_zip::build(
                   {notes,
                    {"backup/manifest.json", R"({"source": "Velmora", "types": ["notes"]})"},
                    {"../manifest.json", R"({"source": "Velmora", "types": ["notes"]})"}})
            << TransferKind::Notes
            << QStringLiteral("Import failed: Invalid file format - missing manifest");
        QTest::newRow("other source")
            << raw_zip::build(
                   {notes,
                    {"manifest.json", R"({"version": 1, "types": ["notes"], "source": "Other"})"}})
            << TransferKind::All
            << QStringLiteral("Import failed: Invalid file format - unrecognized source");
        // A missing source gives the same message as a wrong one, and it is reported although the
        // types would fit.
        QTest::newRow("source missing")
            << raw_zip::build({notes, {"manifest.json", R"({"version": 1, "types": ["notes"]})"}})
            << TransferKind::Notes
            << QStringLiteral("Import failed: Invalid file format - unrecognized source");
        // The kind asked for is looked up in the manifest's list of types, and the message names
        // the kind that was selected, not the entry that is absent.
        QTest::newRow("kind not in types")
            << archive({notes}, R"(["notes"])") << TransferKind::Courses
            << QStringLiteral("Import failed: Selected import type (courses) not present in file");
        // A single kind cannot be confirmed without the list, so its absence is an error here. A
        // full import accepts the same manifest, as single_kind_from_full_backup() shows.
        QTest::newRow("no types, single kind")
            << raw_zip::build({notes, {"manifest.json", R"({"source": "Velmora"})"}})
            << TransferKind::Notes << QStringLiteral("Import failed: The manifest has no 'types'");
        // The argument becomes the JSON text "notes". It contains the name of the kind, yet it
        // must not pass for a list that holds it.
        QTest::newRow("types a text")
            << archive({notes}, R"("notes")") << TransferKind::Notes
            << QStringLiteral("Import failed: The manifest's 'types' is not a list");
        // The wording and the offset after "not valid JSON" are those of Qt's JSON parser, so a
        // change there can alter this expected line.
        QTest::newRow("manifest not JSON")
            << raw_zip::build({notes, {"manifest.json", "{source: Velmora"}}) << TransferKind::All
            << QStringLiteral("Import failed: manifest.json is not valid JSON: unterminated object "
                              "at offset 2");
        // This parses without an error, so the shape of the document needs a test of its own after
        // the parsing.
        QTest::newRow("manifest not an object")
            << raw_zip::build({notes, {"manifest.json", R"(["Velmora"])"}}) << TransferKind::All
            << QStringLiteral("Import failed: manifest.json does not hold a JSON object");
    }

    void manifest_tests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TransferKind, kind);
        QFETCH(QString, last_line);
        TempStore store;
        const QStringList before = store.raw().dump();
        const TransferRun run = import_archive(store.db(), m_corpus.engine(), kind,
                                               file(QStringLiteral("manifest.zip"), bytes));
        QVERIFY(!run.ok);
        // The failure must be the whole log. A line such as "Importing notes..." before it would
        // mean that a step had begun before the manifest was accepted.
        QCOMPARE(run.lines, QStringList{last_line});
        QVERIFY(run.steps.isEmpty());
        QCOMPARE(store.raw().dump(), before);
    }

    // One kind out of a full backup; a full backup ignores what the manifest's types say.
    void single_kind_from_full_backup()
    {
        TempStore source;
        fill(source.db());
        const QString path = m_files.path() + QStringLiteral("/full.zip");
        QVERIFY(export_archive(source.db(), m_corpus.engine(), TransferKind::All, path).ok);
        TempStore target;
        const TransferRun run
            = import_archive(target.db(), m_corpus.engine(), TransferKind::Notes, path);
        QVERIFY(run.ok);
        QCOMPARE(run.steps, QVector<TransferKind>{TransferKind::Notes});
        QCOMPARE(target.db().get_all_notes().size(), 3);
        QVERIFY(target.db().get_all_courses().isEmpty());
        QCOMPARE(target.db().get_all_bookmarks(m_corpus.engine()).size(), 0);
        // The one group is the "Default" that a new store is seeded with; the two groups from the
        // source must not have come along.
        QCOMPARE(target.db().get_pinned_groups().size(), 1);

        // The target already holds notes on 1:1 and 2:60 from the import above. 1:2 is new, so
        // this note cannot be dropped as a duplicate.
        const QByteArray notes = R"([{"surah": 1, "ayah": 2, "content": "n"}])";
        const TransferRun untyped
            = import_archive(target.db(), m_corpus.engine(), TransferKind::All,
                             file(QStringLiteral("untyped.zip"),
                                  raw_zip::build({{"notes.json", notes},
                                                  {"manifest.json", R"({"source": "Velmora"})"}})));
        QVERIFY(untyped.ok);
        // A full import runs the steps whose entries are present. The other kinds leave no line,
        // neither a heading nor a warning.
        QCOMPARE(
            untyped.lines,
            (QStringList{QStringLiteral("Importing notes..."), QStringLiteral("Added note for 1:2"),
                         QStringLiteral("Import completed successfully")}));
    }

    // Pinned verses alone: their own export imports again; a group named like a stored group
    // (the default group of a new store) gains the archived verses it lacks, in their order.
    void pinned_alone()
    {
        TempStore source;
        fill(source.db());
        // Into the source's "Default", after its seeded verses (which the fixture text lacks).
        source.db().add_pinned_verse(1, 6);
        // 3:3 is also pinned in the target below, so of the three verses added here just 1:6 and
        // 1:5 are missing there, and they must arrive in that order.
        source.db().add_pinned_verse(3, 3);
        source.db().add_pinned_verse(1, 5);
        const QString path = m_files.path() + QStringLiteral("/pinned.zip");
        QVERIFY(export_archive(source.db(), m_corpus.engine(), TransferKind::Pinned, path).ok);
        TempStore target;
        target.db().add_pinned_verse(3, 3); // into the target's own "Default"
        const TransferRun run
            = import_archive(target.db(), m_corpus.engine(), TransferKind::Pinned, path);
        QVERIFY(run.ok);
        // The four are the seeded verses that the corpus lacks. 3:3 is already in the group and is
        // left out without a line, or the count would be five.
        QCOMPARE(run.lines.filter(QStringLiteral("Skipped")).size(), 4);
        QCOMPARE(
            run.lines.mid(run.lines.size() - 2),
            (QStringList{QStringLiteral("Added 2 pinned verses to the existing group 'Default'"),
                         QStringLiteral("Import completed successfully")}));
        // `surah < 4` hides the seeded verses, which lie in surahs 10, 11, 12 and 16. Ordering by
        // id gives the order of insertion: the target's own 3:3 first, then the two imported ones.
        QCOMPARE(target.raw()
                     .scalar(QStringLiteral(
                         "SELECT group_concat(surah || ':' || ayah, ' ') FROM"
                         " (SELECT surah, ayah FROM pinned_verses v JOIN pinned_groups g"
                         " ON g.id = v.group_id WHERE g.name = 'Default' AND v.surah < 4"
                         " ORDER BY v.id)"))
                     .toString(),
                 QStringLiteral("3:3 1:6 1:5"));
        QCOMPARE(run.steps, QVector<TransferKind>{TransferKind::Pinned});
        const RawDb raw = target.raw();
        QCOMPARE(raw.scalar(QStringLiteral(
                                "SELECT group_concat(surah || ':' || ayah, ' ') FROM"
                                " (SELECT surah, ayah FROM pinned_verses v JOIN pinned_groups g"
                                " ON g.id = v.group_id WHERE g.name = 'مراجعة' ORDER BY v.id)"))
                     .toString(),
                 QStringLiteral("2:3 1:2"));
        // Four seeded verses, the target's own 3:3 and the imported 1:6 and 1:5 make seven.
        // Importing 3:3 a second time would give eight.
        QCOMPARE(
            raw.scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_verses v JOIN pinned_groups g"
                                      " ON g.id = v.group_id WHERE g.name = 'Default'"))
                .toInt(),
            7);
        // Merging into an existing group and creating others must not leave a second group marked
        // active.
        QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM pinned_groups WHERE active = 1"))
                     .toInt(),
                 1);
        QCOMPARE(raw.scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM pinned_groups WHERE name = 'Empty group'"))
                     .toInt(),
                 1);

        // Groups without their verses' entry: the step does not run.
        const TransferRun half = import_archive(
            target.db(), m_corpus.engine(), TransferKind::Pinned,
            file(QStringLiteral("half.zip"),
                 archive({{"pinned_groups.json", R"([{"id": 1, "name": "New", "active": false}])"}},
                         R"(["pinned"])")));
        // The import still counts as successful, but without the step's heading. The group "New"
        // is not created, because its verses could not be restored with it.
        QCOMPARE(half.lines, QStringList{QStringLiteral("Import completed successfully")});
        QVERIFY(half.steps.isEmpty());
    }

    // A full backup brings back which group was active, also into a group merged by name; a
    // pinned-only import leaves the reader's own choice. An archive without the marker (or
    // with a marker that is not a bool) changes nothing.
    void active_group_carried_over()
    {
        const auto group_id = [](DbManager &db, const QString &name) {
            for (const PinnedGroupRecord &group : db.get_pinned_groups()) {
                if (group.name == name)
                    return group.id;
            }
            // Returned when no group has the name. Reading the verses of such a group yields none,
            // so a group that was not created fails the size check at the end.
            return qint64(-1);
        };
        TempStore source;
        fill(source.db());
        // The active group must differ from the "Default" of a new store, or the import could
        // leave the mark alone and still pass.
        source.db().set_active_group(group_id(source.db(), QStringLiteral("مراجعة")));
        const QString path = m_files.path() + QStringLiteral("/active.zip");
        QVERIFY(export_archive(source.db(), m_corpus.engine(), TransferKind::All, path).ok);
        // group_concat joins the names of all active groups, so a match with one name also proves
        // that no second group is active.
        const auto active_name = [](TempStore &store) {
            return store.raw()
                .scalar(QStringLiteral("SELECT group_concat(name) FROM pinned_groups"
                                       " WHERE active = 1"))
                .toString();
        };

        TempStore full;
        const TransferRun run
            = import_archive(full.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY(run.ok);
        // The active group is reported at the end, after the pinned verses, since the group has to
        // exist in the store before it can be marked.
        QCOMPARE(run.lines.mid(run.lines.size() - 2),
                 (QStringList{QStringLiteral("The active group is now 'مراجعة'"),
                              QStringLiteral("Import completed successfully")}));
        QCOMPARE(active_name(full), QStringLiteral("مراجعة"));
        // The two verses are 2:3 and 1:2 from fill(). They show that the mark sits on the group
        // that received the verses, not on an empty one of the same name.
        QCOMPARE(full.db().get_active_pinned_verses_ordered().size(), 2);

        TempStore pinned_only;
        QVERIFY(import_archive(pinned_only.db(), m_corpus.engine(), TransferKind::Pinned, path).ok);
        // The same archive as before: the mark in it is ignored because just the pinned verses
        // were asked for.
        QCOMPARE(active_name(pinned_only), QStringLiteral("Default"));

        // Into a store whose own group of that name is not the active one: merged and made
        // active; "Default" loses the mark.
        TempStore merged;
        merged.db().create_pinned_group(QStringLiteral("مراجعة"));
        QVERIFY(import_archive(merged.db(), m_corpus.engine(), TransferKind::All, path).ok);
        QCOMPARE(active_name(merged), QStringLiteral("مراجعة"));

        // Two groups marked (start-up seeding can leave two active): the older one, as in the
        // store, though the export lists the newest first.
        TempStore twice;
        // The manifest names only "pinned", but the import asks for everything, and it is the kind
        // asked for that decides whether the active mark is carried over. Group 4 is listed after
        // group 9, so taking the first marked group would pick "Newer".
        QVERIFY(import_archive(twice.db(), m_corpus.engine(), TransferKind::All,
                               file(QStringLiteral("twice.zip"),
                                    archive({{"pinned_groups.json",
                                              R"([{"id": 9, "name": "Newer", "active": true},
                                       {"id": 4, "name": "Older", "active": true}])"},
                                             {"pinned_verses.json", "[]"}},
                                            R"(["pinned"])")))
                    .ok);
        QCOMPARE(active_name(twice), QStringLiteral("Older"));

        // The first case has no "active" field at all; the second has the number 1, which must not
        // be read as true.
        for (const char *marker : {"", R"(, "active": 1)"}) {
            TempStore store;
            // The literal stops after the name, so the marker goes inside the object. The first
            // case gives [{"id": 5, "name": "New"}].
            const QByteArray groups = QByteArray(R"([{"id": 5, "name": "New")") + marker + "}]";
            const TransferRun unmarked = import_archive(
                store.db(), m_corpus.engine(), TransferKind::All,
                file(QStringLiteral("unmarked.zip"),
                     archive({{"pinned_groups.json", groups},
                              {"pinned_verses.json",
                               R"([{"id": 1, "surah": 1, "ayah": 2, "group_id": 5}])"}},
                             R"(["pinned"])")));
            QVERIFY(unmarked.ok);
            QCOMPARE(active_name(store), QStringLiteral("Default"));
            // The archive's group id 5 is not expected to be the id in the store: the verse has to
            // follow its group to the id it received here, which is looked up by name.
            QCOMPARE(
                store.db()
                    .get_pinned_verses_by_group_ordered(group_id(store.db(), QStringLiteral("New")))
                    .size(),
                1);
        }
    }

    // Records for verses the text does not hold, or with fields of the wrong type, are skipped
    // one by one with a line that names them; course entry lists are taken as they are.
    void skipped_records()
    {
        TempStore store;
        // Course "A" is sound, and its mixed items are not inspected. [2, "B"] lacks its items,
        // [3, 4, []] has a number for a title, and "C" is no list, which gives three lines of the
        // same wording. "D" has a usable title, so its own line can name it.
        const QByteArray courses
            = R"([[1, "A", [1, "two", {"odd": null}]], [2, "B"], [3, 4, []], "C", [4, "D", {"not": "a list"}]])";
        // Positions in the log count from 1 and include skipped records, so the good note is the
        // eighth. A field's type is tested before the verse is looked up: 1.5 is no whole number,
        // while 0 and 115 are whole numbers that lead to no verse. Note 6 names a real verse and
        // fails on its content alone. The unknown "id" and the null "created" in the last one do
        // no harm.
        const QByteArray notes
            = R"([{"surah": 1, "ayah": 8, "content": "past the end"}, {"surah": "1", "ayah": 1, "content": "text surah"},
            {"surah": 1.5, "ayah": 1, "content": "fraction"}, {"surah": 115, "ayah": 1, "content": "no surah"},
            {"surah": 0, "ayah": 1, "content": "zero"}, {"surah": 1, "ayah": 1, "content": 5}, ["surah", 1],
            {"surah": 3, "ayah": 3, "content": "good", "id": "ignored", "created": null}])";
        // -1 is a whole number and fails at the lookup as verse 2:-1. 1e300 has no fraction but is
        // far outside the integer range, so it must be refused as a number and not cut down to
        // some valid ayah.
        const QByteArray bookmarks
            = R"([{"surah": 2, "ayah": 61}, {"surah": 2, "ayah": -1}, {"surah": 2, "ayah": 1e300}, {"surah": 2, "ayah": 60}])";
        const QByteArray groups
            = R"([{"id": 10, "name": "G"}, {"id": "11", "name": "H"}, {"id": 12, "name": ["I"]}])";
        // The fourth verse names group 11, whose record was skipped because its id is a text. It
        // is passed over without a line, although 9:9 is not in the corpus either, so the group is
        // looked at before the verse.
        const QByteArray verses
            = R"([{"surah": 9, "ayah": 1, "group_id": 10}, {"surah": 1, "ayah": 1, "group_id": 10},
            {"surah": 1, "ayah": "2", "group_id": 10}, {"surah": 9, "ayah": 9, "group_id": 11}])";
        const QString path = file(QStringLiteral("odd.zip"),
                                  archive({{"courses.json", courses},
                                           {"notes.json", notes},
                                           {"bookmarks.json", bookmarks},
                                           {"pinned_groups.json", groups},
                                           {"pinned_verses.json", verses}},
                                          R"(["courses", "notes", "bookmarks", "pinned"])"));
        const TransferRun run
            = import_archive(store.db(), m_corpus.engine(), TransferKind::All, path);
        // Skipped records do not make an import fail; the log is the only sign of them.
        QVERIFY(run.ok);
        QCOMPARE(run.lines,
                 (QStringList{
                     QStringLiteral("Importing courses..."),
                     QStringLiteral("Added new course: 'A'"),
                     QStringLiteral("Invalid course format - skipping"),
                     QStringLiteral("Invalid course format - skipping"),
                     QStringLiteral("Invalid course format - skipping"),
                     QStringLiteral("Invalid items format in course 'D' - skipping"),
                     QStringLiteral("Importing notes..."),
                     QStringLiteral("Skipped note 1: there is no verse 1:8"),
                     QStringLiteral("Skipped note 2: 'surah' is not a whole number"),
                     QStringLiteral("Skipped note 3: 'surah' is not a whole number"),
                     QStringLiteral("Skipped note 4: there is no verse 115:1"),
                     QStringLiteral("Skipped note 5: there is no verse 0:1"),
                     QStringLiteral("Skipped note 6: 'content' is not a text"),
                     QStringLiteral("Skipped note 7: it is not a JSON object"),
                     QStringLiteral("Added note for 3:3"),
                     QStringLiteral("Importing bookmarks..."),
                     QStringLiteral("Skipped bookmark 1: there is no verse 2:61"),
                     QStringLiteral("Skipped bookmark 2: there is no verse 2:-1"),
                     QStringLiteral("Skipped bookmark 3: 'ayah' is not a whole number"),
                     QStringLiteral("Added bookmark for 2:60"),
                     QStringLiteral("Importing pinned verses data..."),
                     QStringLiteral("Skipped pinned group 2: 'id' is not a whole number"),
                     QStringLiteral("Skipped pinned group 3: 'name' is not a text"),
                     QStringLiteral("Skipped pinned verse 1: there is no verse 9:1"),
                     QStringLiteral("Skipped pinned verse 3: 'ayah' is not a whole number"),
                     QStringLiteral("Import completed successfully"),
                 }));
        // The items must come back as they were in the archive, the null included. The import
        // checks that they form a list and does not judge what is in it.
        QCOMPARE(store.db().get_all_courses().first().items,
                 json_array(R"([1, "two", {"odd": null}])"));
        const RawDb raw = store.raw();
        QCOMPARE(raw.scalar(QStringLiteral("SELECT group_concat(surah || ':' || ayah) FROM notes"))
                     .toString(),
                 QStringLiteral("3:3"));
        QCOMPARE(
            raw.scalar(QStringLiteral("SELECT group_concat(surah || ':' || ayah) FROM bookmarks"))
                .toString(),
            QStringLiteral("2:60"));
        QCOMPARE(
            raw.scalar(QStringLiteral(
                           "SELECT group_concat(surah || ':' || ayah) FROM pinned_verses"
                           " WHERE group_id = (SELECT id FROM pinned_groups WHERE name = 'G')"))
                .toString(),
            QStringLiteral("1:1"));
    }

    // A missing field fails the import at its record: what earlier steps stored stays, and so do
    // the records before it. An entry that is no JSON list refuses the whole archive before any
    // step writes: the courses before it are not stored either.
    void damaged_entries_data()
    {
        QTest::addColumn<QByteArray>("notes");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("failure");
        // A missing field ends the import, while a field of the wrong type skips just its record.
        // The third record is sound and must still not be stored, since the second ends the run.
        // `stored` gives the expected log lines, and its size is also the expected number of
        // notes.
        QTest::newRow("missing key")
            << QByteArray(R"([{"surah": 1, "ayah": 1, "content": "ok"},
                              {"surah": 1, "content": "no ayah"},
                              {"surah": 1, "ayah": 3, "content": "after"}])")
            << QStringList{QStringLiteral("Added note for 1:1")}
            << QStringLiteral("Import failed: Missing key 'ayah' in note 2 of the file");
        QTest::newRow("object for a list")
            << QByteArray(R"({"surah": 1, "ayah": 1, "content": "ok"})") << QStringList()
            << QStringLiteral("Import failed: notes.json does not hold a list");
        // The text is 13 characters long, so the offset in the message points at its end, where
        // the rest of the object is missing.
        QTest::newRow("not JSON") << QByteArray("[{\"surah\": 1,") << QStringList()
                                  << QStringLiteral("Import failed: notes.json is not valid JSON: "
                                                    "unterminated object at offset 13");
        // An entry of no bytes is damage and not an empty list, which would be "[]".
        QTest::newRow("empty entry")
            << QByteArray() << QStringList()
            << QStringLiteral("Import failed: notes.json is not valid JSON: "
                              "illegal value at offset 0");
    }

    void damaged_entries()
    {
        QFETCH(QByteArray, notes);
        QFETCH(QStringList, stored);
        QFETCH(QString, failure);
        TempStore store;
        const QString path = file(QStringLiteral("damaged.zip"),
                                  archive({{"courses.json", R"([[1, "Kept", []]])"},
                                           {"notes.json", notes},
                                           {"bookmarks.json", R"([{"surah": 1, "ayah": 1}])"}},
                                          R"(["courses", "notes", "bookmarks"])"));
        const TransferRun run
            = import_archive(store.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY(!run.ok);
        // The two outcomes are told apart by the failure text: a missing key is found while the
        // records are being stored, the other defects when the entries are parsed, before a step
        // begins. A new row whose failure comes during a step needs this condition extended.
        const bool refused_whole = !failure.contains(QStringLiteral("Missing key"));
        if (refused_whole) {
            QCOMPARE(run.lines, QStringList{failure});
            QCOMPARE(run.steps.size(), 0);
        } else {
            QCOMPARE(run.lines.mid(run.lines.indexOf(QStringLiteral("Importing notes...")) + 1),
                     stored + QStringList{failure});
            // Courses and notes. The notes step counts although it failed, because it had stored a
            // note by then.
            QCOMPARE(run.steps.size(), 2);
        }
        // The sound course shows where the run stopped: it is stored when the notes fail at a
        // record, and absent when the archive is refused whole.
        QCOMPARE(store.db().get_all_courses().size(), refused_whole ? 0 : 1);
        QCOMPARE(store.db().get_all_notes().size(), stored.size());
        // The bookmark is sound and its step comes after the notes, so it must not be reached in
        // either case.
        QVERIFY(store.db().get_all_bookmarks(m_corpus.engine()).isEmpty());
    }

    // A record the store refuses ends the import; the records before it stay, and the step's
    // views are told.
    void failing_record_keeps_earlier_ones()
    {
        TempStore store;
        // The trigger makes the third insert fail inside SQLite, after the record has passed the
        // import's own checks. ABORT undoes that one statement and leaves the transaction open, so
        // the two notes before it can still be kept.
        store.raw().exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON notes WHEN NEW.content = 'boom'"
                           " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
        const QString path
            = file(QStringLiteral("boom.zip"),
                   archive({{"notes.json", R"([{"surah": 1, "ayah": 1, "content": "one"},
                                                              {"surah": 1, "ayah": 2, "content": "two"},
                                                              {"surah": 1, "ayah": 3, "content": "boom"},
                                                              {"surah": 1, "ayah": 4, "content": "four"}])"},
                            {"bookmarks.json", R"([{"surah": 1, "ayah": 1}])"}},
                           R"(["notes", "bookmarks"])"));
        const TransferRun run
            = import_archive(store.db(), m_corpus.engine(), TransferKind::All, path);
        QVERIFY(!run.ok);
        // The trigger's own message reaches the log behind "Import failed: ", and the two notes
        // logged as added are the two that the query below finds.
        QCOMPARE(
            run.lines,
            (QStringList{QStringLiteral("Importing notes..."), QStringLiteral("Added note for 1:1"),
                         QStringLiteral("Added note for 1:2"),
                         QStringLiteral("Import failed: refused by the test")}));
        // The step is listed although it ended in an error, as its two notes have to appear in the
        // views. Bookmarks are absent because their step never started.
        QCOMPARE(run.steps, QVector<TransferKind>{TransferKind::Notes});
        QCOMPARE(store.raw()
                     .scalar(QStringLiteral("SELECT group_concat(content) FROM notes"))
                     .toString(),
                 QStringLiteral("one,two"));
        QVERIFY(store.db().get_all_bookmarks(m_corpus.engine()).isEmpty());
    }

    // On a full disk the step's commit fails: the log claims nothing that was taken back, and
    // the store is as it was.
    void full_disk_claims_nothing()
    {
        SmallDisk disk(256);
        // Where the small disk cannot be mounted, the test is skipped with the reason, since that
        // says nothing about the import.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        DbManager db(disk.path());
        db.add_note(1, 1, QStringLiteral("before"));
        QString notes = QStringLiteral("[");
        // Each note has 100 letters of two bytes, so the 3000 notes bring some 600,000 bytes of
        // text into one step. The counter in front keeps the texts distinct, so they are not
        // dropped as duplicates.
        for (int i = 0; i < 3000; ++i) {
            // %1 is the separator, empty for the first record, so the list has no leading comma;
            // %2 is the counter and %3 the letters.
            notes += QStringLiteral("%1{\"surah\": 2, \"ayah\": 1, \"content\": \"%2 %3\"}")
                         .arg(i ? QStringLiteral(", ") : QString())
                         .arg(i)
                         .arg(QString(100, QChar(0x0645)));
        }
        notes += QLatin1Char(']');
        const QString path = file(QStringLiteral("many.zip"),
                                  archive({{"notes.json", notes.toUtf8()},
                                           {"bookmarks.json", R"([{"surah": 1, "ayah": 1}])"}},
                                          R"(["notes", "bookmarks"])"));
        const TransferRun run = import_archive(db, m_corpus.engine(), TransferKind::All, path);
        QVERIFY(!run.ok);
        // No "Added note" line may remain: the records succeeded one by one, but the failed commit
        // took them back. This differs from a refused record, where the earlier notes stay and so
        // do their lines.
        QCOMPARE(run.lines,
                 (QStringList{QStringLiteral("Importing notes..."),
                              QStringLiteral("Import failed: The disk is full: nothing of the "
                                             "notes was stored.")}));
        const NoteRecords kept = db.get_all_notes();
        // The note saved before the import has to survive, which shows that taking the step back
        // did not harm older data.
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().content, QStringLiteral("before"));

        // A single save on the full disk says the same plainly.
        disk.fill();
        try {
            db.add_note(1, 2, QString(2000, QChar(0x0645)));
            QFAIL("a note was stored on a full disk");
        } catch (const DbError &e) {
            QVERIFY2(is_disk_full(e), e.what());
            // The raw error is turned into the text for the user, and the kind of record passed
            // in, here "note", appears in the sentence.
            QCOMPARE(store_error_detail(e, disk_full_text(QStringLiteral("note"))),
                     QStringLiteral("The disk is full: nothing of the note was stored."));
        }
    }

    // Importing bookmarks keeps the store's cap: the oldest make way.
    void bookmark_cap()
    {
        TempStore store;
        const RawDb raw = store.raw();
        // Fills the table directly with i from 1 to 2499: surahs 101 to 2599, one minute apart, so
        // surah 101 is the oldest. These surahs do not exist, which keeps the rows apart from the
        // imported ones.
        raw.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2499)"
            " INSERT INTO bookmarks (surah, ayah, timestamp) SELECT 100 + i, 1,"
            " datetime('2020-01-01', '+' || i || ' minutes') FROM n"));
        // 1:1 comes twice, and the second replaces the first, so the import adds two rows and not
        // three.
        const QString path
            = file(QStringLiteral("marks.zip"),
                   archive({{"bookmarks.json", R"([{"surah": 1, "ayah": 1}, {"surah": 1, "ayah": 2},
                                                                  {"surah": 1, "ayah": 1}])"}},
                           R"(["bookmarks"])"));
        QVERIFY(import_archive(store.db(), m_corpus.engine(), TransferKind::Bookmarks, path).ok);
        QCOMPARE(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks")).toInt(), 2500);
        // 2,499 old ones + 1:1 and 1:2 is one too many: the oldest (surah 101) went.
        QCOMPARE(
            raw.scalar(QStringLiteral("SELECT MIN(surah) FROM bookmarks WHERE surah > 3")).toInt(),
            102);
        // Had the repeated 1:1 been kept as a row of its own, this count would be three and surah
        // 102 would have been pushed out as well.
        QCOMPARE(
            raw.scalar(QStringLiteral("SELECT COUNT(*) FROM bookmarks WHERE surah = 1")).toInt(),
            2);
    }
};

QTEST_GUILESS_MAIN(TestTransferImport)
#include "test_transfer_import.moc"
