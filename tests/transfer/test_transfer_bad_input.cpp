// Damaged and hostile archives: each is refused (or its bad records skipped) with a clear line,
// the store keeps its content, and no entry is inflated beyond what it may hold.
#include "models/transfer/transfer_archive.h"
#include "models/transfer/transfer_error.h"
#include "raw_zip.h"
#include "transfer_fixture.h"

#include <sys/resource.h>

// Damaged or misleading ZIP bytes are built in memory and given to the importer, which must leave
// the store untouched whether it refuses the archive or skips its records. A data table supplies
// the bytes, the expected result and the start of the last log line; one test runs a row at a time
// against a fresh store. Rows that must fail are then read again straight from memory and must
// give the same message. The last test reads the peak memory of the whole process, so it has to
// stay after the archive runs; Qt Test runs slots in declaration order.
Q_DECLARE_METATYPE(TransferKind)

namespace {

// Names all four types and the accepted source, so a row that uses it fails for its own defect and
// not for the manifest.
const QByteArray kManifest
    = R"({"version": 1, "types": ["courses", "notes", "bookmarks", "pinned"], "created": "2024-01-01T00:00:00", "source": "Velmora"})";

raw_zip::Entry manifest()
{
    return {"manifest.json", kManifest};
}

// A deflated entry of `size` zero bytes that declares `declared` bytes.
raw_zip::Entry zeros(const QByteArray &name, qint64 size, quint32 declared)
{
    // The real and the declared size are independent: the row with 300 MB of zeros declares 1 MB.
    raw_zip::Entry entry{name, raw_zip::deflated_zeros(size), 8, declared, 0};
    return entry;
}

} // namespace

class TestTransferBadInput : public QObject
{
    Q_OBJECT

    TransferCorpus m_corpus;
    QTemporaryDir m_files;

private slots:
    void hostile_archives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("last_line");

        // This record would be stored if it were read, so an unchanged store says something about
        // the archive and not about the note.
        const QByteArray notes = R"([{"surah": 1, "ayah": 1, "content": "n"}])";
        const QByteArray sound = raw_zip::build({{"notes.json", notes}, manifest()});
        // Ends at the open bracket because the detail behind it varies with the damage; the test
        // compares the start of the line.
        const QString unreadable = QStringLiteral("Import failed: Not a readable ZIP archive (");

        QTest::newRow("not a ZIP file") << QByteArray("plain text, not an archive\n") << false
                                        << unreadable + QStringLiteral("Not a zip archive)");
        QTest::newRow("empty file")
            << QByteArray() << false
            << QStringLiteral("Import failed: Not a ZIP archive: the file is empty");
        QTest::newRow("empty ZIP")
            << raw_zip::build({}) << false
            << QStringLiteral("Import failed: Invalid file format - missing manifest");
        // A ZIP file is located through the end record at its tail, which half a file no longer
        // has.
        QTest::newRow("truncated ZIP") << sound.left(sound.size() / 2) << false << unreadable;
        QTest::newRow("end record cut") << sound.left(sound.size() - 5) << false << unreadable;
        // The bytes replaced are the signature of a central directory header. The copy is needed
        // because replace() changes the array in place.
        QTest::newRow("central directory damaged")
            << QByteArray(sound).replace("PK\x01\x02", "PK\x09\x09") << false << unreadable;
        QTest::newRow("duplicated entry name")
            << raw_zip::build({{"notes.json", notes}, {"notes.json", "[]"}, manifest()}) << false
            << QStringLiteral("Import failed: The archive holds an entry name more than once");
        QTest::newRow("duplicated manifest")
            << raw_zip::build({manifest(), {"manifest.json", R"({"source": "Other"})"}}) << false
            << QStringLiteral("Import failed: The archive holds an entry name more than once");
        // Entries are matched by their full name, so none of these counts as notes.json. The
        // import succeeds with nothing to do.
        QTest::newRow("entries only in folders or above")
            << raw_zip::build({{"../notes.json", notes},
                               {"data/notes.json", notes},
                               {"/notes.json", notes},
                               manifest()})
            << true << QStringLiteral("Import completed successfully");
        // The entry holds 1 MB of zeros; its declared 1100 MB alone must be enough for the
        // refusal.
        QTest::newRow("declared size above 1024 MB")
            << raw_zip::build({zeros("notes.json", 1 << 20, 1100u << 20), manifest()}) << false
            << QStringLiteral("Import failed: The entry notes.json is larger than 1024 MB");
        // Three entries each within the limits (a ratio below 100 over 9 MB that are never
        // inflated), 2700 MB together: refused before anything is read or stored, the course
        // before them included.
        const QByteArray nine_mb((9 << 20) + 1, 'x');
        // The extra byte in nine_mb keeps each ratio just under 100: 943,718,400 / 9,437,185. Only
        // the sum, 3 x 900 MB, breaks a limit.
        QTest::newRow("entries above 2048 MB together")
            << raw_zip::build({{"courses.json", R"([[1, "C", []]])"},
                               {"notes.json", nine_mb, 8, 900u << 20, 0},
                               {"bookmarks.json", nine_mb, 8, 900u << 20, 0},
                               {"pinned_verses.json", nine_mb, 8, 900u << 20, 0},
                               {"pinned_groups.json", "[]"},
                               manifest()})
            << false
            << QStringLiteral("Import failed: The archive's entries hold more than 2048 MB");
        QTest::newRow("courses before a notes entry past the limit")
            << raw_zip::build({{"courses.json", R"([[1, "C", []]])"},
                               zeros("notes.json", 1 << 20, 1100u << 20),
                               manifest()})
            << false
            << QStringLiteral("Import failed: The entry notes.json is larger than 1024 MB");
        // The declared size is true and far below 1024 MB, so the ratio is the one limit broken;
        // zeros deflate to roughly a thousandth.
        QTest::newRow("compression ratio above 100")
            << raw_zip::build({zeros("notes.json", 60 << 20, 60u << 20), manifest()}) << false
            << QStringLiteral("Import failed: The entry notes.json is compressed more than 100 "
                              "times, which no export does");
        QTest::newRow("bomb in the manifest")
            << raw_zip::build({zeros("manifest.json", 60 << 20, 60u << 20)}) << false
            << QStringLiteral("Import failed: The entry manifest.json is compressed more than 100 "
                              "times, which no export does");
        // The declared 1 MB passes both the size and the ratio test, so the excess shows only
        // while inflating, which must stop there.
        QTest::newRow("bomb that declares 1 MB and holds 300 MB")
            << raw_zip::build({zeros("notes.json", 300 << 20, 1u << 20), manifest()}) << false
            << QStringLiteral("Import failed: The entry notes.json is larger than it declares");
        raw_zip::Entry bad_crc{"notes.json", notes};
        // The data itself is intact, so the error has to come from the checksum test and not from
        // parsing the JSON.
        bad_crc.crc = 12345;
        QTest::newRow("wrong checksum")
            << raw_zip::build({bad_crc, manifest()}) << false
            << QStringLiteral("Import failed: Cannot read the entry notes.json: CRC error");
        QTest::newRow("objects where lists are expected")
            << raw_zip::build(
                   {{"notes.json", R"({"surah": 1, "ayah": 1, "content": "n"})"}, manifest()})
            << false << QStringLiteral("Import failed: notes.json does not hold a list");
        // Numbers given as text are not converted: the record is skipped and the import still
        // counts as successful.
        QTest::newRow("strings where numbers are expected")
            << raw_zip::build({{"bookmarks.json", R"([{"surah": "2", "ayah": "5"}])"}, manifest()})
            << true << QStringLiteral("Import completed successfully");
        QTest::newRow("course that is an object")
            << raw_zip::build(
                   {{"courses.json", R"([{"id": 1, "title": "T", "items": []}])"}, manifest()})
            << true << QStringLiteral("Import completed successfully");
    }

    void hostile_archives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, succeeds);
        QFETCH(QString, last_line);
        TempStore store;
        const QStringList before = store.raw().dump();
        // Rows reuse this one name, so the directory listing below can expect exactly one file.
        const QString path = m_files.path() + QStringLiteral("/hostile.zip");
        write_file(path, bytes);
        const TransferRun run
            = import_archive(store.db(), m_corpus.engine(), TransferKind::All, path);
        QCOMPARE(run.ok, succeeds);
        QVERIFY2(run.lines.last().startsWith(last_line), qPrintable(run.lines.last()));
        // Skipped records and refused archives leave the store as it was.
        QCOMPARE(store.raw().dump(), before);
        // Nothing was written beside the archive (no entry is ever extracted).
        QCOMPARE(QDir(m_files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("hostile.zip")});
        // The "../notes.json" entry would land here, one level above the directory that was just
        // listed.
        QVERIFY(!QFile::exists(m_files.path() + QStringLiteral("/../notes.json")));

        // The same bytes from memory (how a fuzzer feeds the reader) fail the same way.
        if (!succeeds) {
            try {
                const TransferArchive archive
                    = TransferArchive::from_bytes(bytes, TransferKind::All);
                // Sizes are tested before the entries are read, and then each kind is read,
                // because the error may belong to one entry alone, as with the wrong checksum in
                // notes.json.
                archive.check_sizes(TransferKind::All);
                archive.courses();
                archive.notes();
                archive.bookmarks();
                archive.pinned_groups();
                archive.pinned_verses();
                QFAIL("the archive was read without an error");
            } catch (const TransferError &e) {
                // Two directions are needed: a full expected line contains the message behind
                // "Import failed: ", while for unreadable archives the message is longer than the
                // expected start.
                QVERIFY2(last_line.contains(e.message())
                             || e.message().startsWith(
                                 last_line.mid(QStringLiteral("Import failed: ").size())),
                         qPrintable(e.message()));
            }
        }
    }

    // The bombs above were refused before they were inflated: the process never came near
    // their sizes.
    void memory_stayed_low()
    {
        rusage usage{};
        QCOMPARE(getrusage(RUSAGE_SELF, &usage), 0);
        // Linux reports ru_maxrss in kilobytes. The 200 MB bound lies below the 300 MB entry, so
        // inflating that one whole would break it.
        const long peak_mb = usage.ru_maxrss / 1024;
        qInfo("peak resident memory: %ld MB", peak_mb);
        QVERIFY(peak_mb < 200);
    }
};

QTEST_GUILESS_MAIN(TestTransferBadInput)
#include "test_transfer_bad_input.moc"
