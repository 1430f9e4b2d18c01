/*
 * Checks the rules a recitation download rests on, without any network: the shipped table of
 * reciters, file names and addresses, the plan of files to fetch, retry waits, the checks on a
 * received file and the tally of a folder. Most tests come in pairs, where the function ending in
 * _data fills a table and its partner runs once per row, fetching the columns by name. The
 * planning and tally tests take the verse counts from Divisions::of_running_program(). Only
 * folder_tally writes files, and they go into a temporary folder.
 */
#include "models/corpus_error.h"
#include "models/divisions/divisions.h"
#include "models/recitation/download_rules.h"
#include "models/recitation/reciter_folder.h"
#include "models/recitation/reciters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace download_rules;

// Qt has to know these types as metatypes before addColumn and QFETCH can carry them through the
// data tables below.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(FileCheck)
Q_DECLARE_METATYPE(ContentRange)

class TestDownloadRules : public QObject
{
    Q_OBJECT
private slots:
    // Test mode points the writable standard paths at separate test locations, so nothing here
    // reads or changes the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void shipped_reciters()
    {
        // The table built into the program is checked as a whole, so a reciter added or removed
        // means changing the count of 19 too.
        const QVector<Reciter> &list = reciters::shipped();
        QCOMPARE(list.size(), 19);
        for (const Reciter &reciter : list) {
            // Style and bitrate are what the archive's folder name says.
            QVERIFY2(reciter.folder.contains(QStringLiteral("%1kbps").arg(reciter.kbps)),
                     qPrintable(reciter.folder));
            // A folder that names neither Mujawwad nor Muallim counts as murattal. Husary_128kbps,
            // looked up below, is such a folder, so its row must carry the style murattal.
            const QString expected_style = reciter.folder.contains(QStringLiteral("Mujawwad"))
                ? QStringLiteral("mujawwad")
                : reciter.folder.contains(QStringLiteral("Muallim")) ? QStringLiteral("muallim")
                                                                     : QStringLiteral("murattal");
            QCOMPARE(reciter.style, expected_style);
            // Looking at the first character catches a row with the Arabic and English names
            // swapped. It needs a name that is not empty.
            QVERIFY(reciter.name_ar.at(0).script() == QChar::Script_Arabic);
        }
        // find() gives a pointer that is null for an unknown folder, so it is checked before the
        // names are read through it.
        const Reciter *husary = reciters::find(QStringLiteral("Husary_128kbps"));
        QVERIFY(husary);
        QCOMPARE(husary->name_en, QStringLiteral("Mahmoud Khalil Al-Husary"));
        QCOMPARE(husary->name_ar, QStringLiteral(u"محمود خليل الحصري"));
        // The lookup heeds case: the folder is part of the download address, and a path in an
        // address may be case-sensitive.
        QVERIFY(!reciters::find(QStringLiteral("husary_128kbps")));
    }

    void table_errors_data()
    {
        // Each row holds the bytes of one table and a piece of the error text it must cause. The
        // fields, parted by tabs, are folder, Arabic name, English name, style and bitrate.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message"); // empty: the table reads
        // The two escaped bytes are the UTF-8 form of the Arabic letter that table_errors()
        // expects as name_ar. The comment and the blank line before the row must not count as
        // reciters, so the list has one entry.
        QTest::newRow("comments and blanks")
            << QByteArray("# x\n\nA_64kbps\t\xd8\xa3\tA\tmurattal\t64\n") << QString();
        QTest::newRow("four fields") << QByteArray("\nA\tb\tc\tmurattal\n")
                                     << QStringLiteral("t.tsv, line 2: expected 5 fields");
        // The folder becomes part of a path on disk and in the address, so a name that could lead
        // out of its parent folder is refused. The next row refuses a plain slash as well.
        QTest::newRow("path in folder")
            << QByteArray("../x\tb\tc\tmurattal\t64\n") << QStringLiteral("is not a folder name");
        QTest::newRow("slash in folder")
            << QByteArray("a/b\tb\tc\tmurattal\t64\n") << QStringLiteral("is not a folder name");
        QTest::newRow("style") << QByteArray("A\tb\tc\tfast\t64\n")
                               << QStringLiteral("the style must be");
        QTest::newRow("bitrate") << QByteArray("A\tb\tc\tmurattal\tx\n")
                                 << QStringLiteral("the bitrate");
        // The folder alone is the key: a different style does not make the second A another
        // reciter. The error names the second line, where the repeat stands.
        QTest::newRow("twice") << QByteArray("A\tb\tc\tmurattal\t64\nA\tb\tc\tmujawwad\t64\n")
                               << QStringLiteral("line 2: A is listed twice");
    }
    void table_errors()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // parse() either returns the list or throws a CorpusError, and each row allows just one of
        // the two. Reaching the line after the call with a message expected means a bad table got
        // through.
        try {
            const QVector<Reciter> list = reciters::parse(text, QStringLiteral("t.tsv"));
            QVERIFY2(message.isEmpty(), "the table should have been refused");
            QCOMPARE(list.size(), 1);
            QCOMPARE(list.first().name_ar, QStringLiteral(u"أ"));
            QCOMPARE(list.first().kbps, 64);
        } catch (const CorpusError &e) {
            // The test for an empty message is needed because every string contains the empty one.
            // Without it, an error thrown for the good table would pass.
            QVERIFY2(!message.isEmpty() && e.message().contains(message), qPrintable(e.message()));
        }
    }

    void names_and_addresses()
    {
        // Surah and verse are each padded to three digits, so names have a fixed length and sort
        // in the order of the text. Verse 0 is the name of a surah's basmalah, as 114000.mp3
        // below.
        QCOMPARE(file_name(2, 255), QStringLiteral("002255.mp3"));
        QCOMPARE(file_name(114, 0), QStringLiteral("114000.mp3"));
        QCOMPARE(verse_of(QStringLiteral("002255.mp3")), std::optional<VerseRef>(VerseRef{2, 255}));
        // The whole name has to match, so a partial file ending in .part is not taken for a stored
        // verse.
        QCOMPARE(verse_of(QStringLiteral("002255.mp3.part")), std::nullopt);
        QCOMPARE(verse_of(QStringLiteral("0022a5.mp3")), std::nullopt);
        // A base address with a closing slash, as here, and one without, as in the next check,
        // must both give one slash before the folder. Resolving a relative address against a base
        // without the slash would drop its last segment, data.
        QCOMPARE(file_url(QUrl(QStringLiteral("https://m.example/data/")),
                          QStringLiteral("Alafasy_128kbps"), {2, 255})
                     .toString(),
                 QStringLiteral("https://m.example/data/Alafasy_128kbps/002255.mp3"));
        QCOMPARE(file_url(QUrl(QStringLiteral("http://127.0.0.1:8080/data")), QStringLiteral("R"),
                          {1, 1})
                     .toString(),
                 QStringLiteral("http://127.0.0.1:8080/data/R/001001.mp3"));
        // Nothing here sets another address, so the default has to come back.
        QCOMPARE(base_address(), QUrl(default_base_address()));
    }

    void addresses_allowed_data()
    {
        // HTTPS is allowed to any named host, plain HTTP just to this machine. The refused rows
        // are near misses of one or the other.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://mirror.example/data" << true;
        // Schemes do not depend on case, and QUrl turns them into lower case when it parses the
        // address.
        QTest::newRow("HTTPS upper case") << "HTTPS://mirror.example/data" << true;
        QTest::newRow("http elsewhere") << "http://mirror.example/data" << false;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8080/data" << true;
        QTest::newRow("http 127.5.0.1") << "http://127.5.0.1/data" << true;
        QTest::newRow("http localhost") << "http://localhost/data" << true;
        QTest::newRow("http ::1") << "http://[::1]:80/data" << true;
        QTest::newRow("http 128.0.0.1") << "http://128.0.0.1/data" << false;
        QTest::newRow("http 0.0.0.0") << "http://0.0.0.0:80/data" << false;
        QTest::newRow("http private range") << "http://192.168.1.1/data" << false;
        // The host has to be localhost as a whole. A comparison by prefix would let this name,
        // which can belong to another machine, through over plain HTTP.
        QTest::newRow("localhost as a prefix") << "http://localhost.example/data" << false;
        // Being on this machine does not help another scheme: the exception for loopback is for
        // http alone.
        QTest::newRow("ftp") << "ftp://127.0.0.1/data" << false;
        QTest::newRow("file") << "file:///tmp/data" << false;
        QTest::newRow("no host") << "https:///data" << false;
    }
    void addresses_allowed()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(address_allowed(QUrl(url)), allowed);
    }

    void plans_data()
    {
        // Rows of kind 1 use just the column first, and rows of kind 2 neither first nor last. The
        // expected files follow from the rule in plans() that every verse divisible by three is on
        // disk.
        QTest::addColumn<int>("kind"); // 0 surahs, 1 juz, 2 all
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<bool>("opening_on_disk");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<QVector<int>>("links"); // the first and last surah linked, how many
        QTest::addColumn<QString>("files"); // the first two files fetched and the last
        QTest::addColumn<int>("count"); // how many files are fetched, -1 unchecked
        // Seven verses are wanted. 1:3 and 1:6 are on disk, which leaves 5 to fetch, from 1:1 to
        // 1:7.
        QTest::newRow("al-Fatiha: its 1:1 is a verse, no link")
            << 0 << 1 << 1 << false << true << 7 << QVector<int>{} << "1:1 1:2 1:7" << 5;
        // Of 129 verses 43 are divisible by three, which leaves 86. 9:129 is one of those on disk,
        // so the last file fetched is 9:128.
        QTest::newRow("at-Tawbah has no basmalah")
            << 0 << 9 << 9 << false << true << 129 << QVector<int>{} << "9:1 9:2 9:128" << 86;
        // 1:1 is fetched for the link but not counted as wanted: wanted stays 4, while the files
        // are 1:1 and the verses 1, 2 and 4 of surah 112.
        QTest::newRow("al-Ikhlas needs 1:1 for its basmalah")
            << 0 << 112 << 112 << false << true << 4 << QVector<int>{112, 112, 1}
            << "1:1 112:1 112:4" << 4;
        QTest::newRow("1:1 already there") << 0 << 112 << 112 << true << true << 4
                                           << QVector<int>{112, 112, 1} << "112:1 112:2 112:4" << 3;
        // Wanted are the 313 verses of the three surahs. Less every third, 50, 86 and 73 are left,
        // and with 1:1 that makes 210 files. Surah 9 lies inside the range but gets no link, hence
        // 2 links and not 3.
        QTest::newRow("a range across 9")
            << 0 << 8 << 10 << false << true << 75 + 129 + 109 << QVector<int>{8, 10, 2}
            << "1:1 8:1 10:109" << 1 + 50 + 86 + 73;
        QTest::newRow("juz 30") << 1 << 30 << 30 << false << true << 564
                                << QVector<int>{78, 114, 37} << "1:1 78:1 114:5" << -1;
        // Here 1:1 is both a wanted verse and the source of the link for surah 2, and it must be
        // listed once. The juz ends at 2:141, which is on disk, so the last file is 2:140.
        QTest::newRow("juz 1 starts in al-Fatiha")
            << 1 << 1 << 1 << false << true << 148 << QVector<int>{2, 2, 1} << "1:1 1:2 2:140"
            << -1;
        // 112 links are the 114 surahs less 1 and 9.
        QTest::newRow("all") << 2 << 0 << 0 << false << true << 6236 << QVector<int>{2, 114, 112}
                             << "1:1 1:2 114:5" << -1;
        // A scope outside the text gives a plan that is not valid and has nothing wanted and no
        // files, here and in the three rows below.
        QTest::newRow("surah 0") << 0 << 0 << 0 << false << false << 0 << QVector<int>{} << "" << 0;
        QTest::newRow("surah 115")
            << 0 << 115 << 115 << false << false << 0 << QVector<int>{} << "" << 0;
        QTest::newRow("backwards")
            << 0 << 5 << 4 << false << false << 0 << QVector<int>{} << "" << 0;
        QTest::newRow("juz 31") << 1 << 31 << 31 << false << false << 0 << QVector<int>{} << ""
                                << 0;
    }
    void plans()
    {
        QFETCH(int, kind);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(bool, opening_on_disk);
        QFETCH(bool, valid);
        QFETCH(int, wanted);
        QFETCH(QVector<int>, links);
        QFETCH(QString, files);
        QFETCH(int, count);
        const Scope scope = kind == 0 ? Scope::surahs(first, last)
            : kind == 1               ? Scope::juz(first)
                                      : Scope::all();
        // Every third verse (and 1:1 as the row says) is on disk already.
        const auto on_disk = [&](const VerseRef &verse) {
            // 1:1 follows the column of its own, because whether it is on disk decides if a plan
            // for other surahs has to fetch it.
            return verse == VerseRef{1, 1} ? opening_on_disk : verse.ayah % 3 == 0;
        };
        // The name is qualified because the local variable of the same name would otherwise hide
        // the function in its own initialiser.
        const Plan plan = download_rules::plan(Divisions::of_running_program(), scope, on_disk);
        QCOMPARE(plan.valid, valid);
        QCOMPARE(plan.wanted, wanted);
        if (count >= 0)
            QCOMPARE(plan.files.size(), count);
        // A refused plan has no files, and the checks below read its first, second and last one.
        if (!valid)
            return;
        if (links.isEmpty()) {
            QVERIFY(plan.basmalah_surahs.isEmpty());
        } else {
            QCOMPARE(plan.basmalah_surahs.first(), links.at(0));
            QCOMPARE(plan.basmalah_surahs.last(), links.at(1));
            QCOMPARE(plan.basmalah_surahs.size(), links.at(2));
            QVERIFY(!plan.basmalah_surahs.contains(9) && !plan.basmalah_surahs.contains(1));
        }
        const auto text
            = [](const VerseRef &v) { return QStringLiteral("%1:%2").arg(v.surah).arg(v.ayah); };
        // at(1) needs two files or more. The shortest valid row fetches three, so a new row with
        // fewer would need its own check.
        QCOMPARE(text(plan.files.at(0)) + QLatin1Char(' ') + text(plan.files.at(1))
                     + QLatin1Char(' ') + text(plan.files.last()),
                 files);
        // In the order of the text, none twice, none on disk.
        for (int i = 1; i < plan.files.size(); ++i)
            QVERIFY(plan.files.at(i - 1) < plan.files.at(i));
        for (const VerseRef &verse : plan.files)
            QVERIFY(!on_disk(verse));
    }

    void retries()
    {
        // The first argument is the number of the try about to be made, the second the wait before
        // try 2, doubled for each later one: try 4 waits 1000 * 2 * 2 = 4000 ms. -1 means there is
        // no wait to make.
        QCOMPARE(retry_wait_ms(1, 1000), -1); // the first try does not wait
        QCOMPARE(retry_wait_ms(2, 1000), 1000);
        QCOMPARE(retry_wait_ms(3, 1000), 2000);
        QCOMPARE(retry_wait_ms(4, 1000), 4000);
        QCOMPARE(retry_wait_ms(5, 1000), -1); // three retries, then the file is reported
        QVERIFY(is_missing_status(404) && is_missing_status(410) && !is_missing_status(500));
        // 0 is no HTTP status at all, and it counts as worth another try. 404 and 410 are in the
        // other list: a file the server does not have is reported as missing at once.
        for (int status : {0, 408, 429, 500, 502, 503})
            QVERIFY2(is_worth_retrying(status), qPrintable(QString::number(status)));
        for (int status : {400, 403, 404, 410})
            QVERIFY2(!is_worth_retrying(status), qPrintable(QString::number(status)));
    }

    void file_checks_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<FileCheck>("verdict");
        // An empty optional stands for a download whose length was not told. The size is then not
        // compared, and the first bytes decide.
        const std::optional<qint64> none;
        QTest::newRow("ID3") << qint64(100) << std::optional<qint64>(100) << QByteArray("ID3\x04")
                             << FileCheck::Ok;
        // An MPEG audio frame starts with eleven set bits: the whole first byte and the top three
        // of the second. 0xfb and 0xe3 both have those three, while 0xc0 further down has two and
        // is refused.
        QTest::newRow("frame sync, no length")
            << qint64(100) << none << QByteArray("\xff\xfb\x90") << FileCheck::Ok;
        QTest::newRow("MPEG 2.5 sync")
            << qint64(100) << none << QByteArray("\xff\xe3") << FileCheck::Ok;
        // The head is a good one here, so the length alone must lead to the refusal, one byte
        // short or one too many.
        QTest::newRow("short") << qint64(99) << std::optional<qint64>(100) << QByteArray("ID3")
                               << FileCheck::WrongLength;
        QTest::newRow("long") << qint64(101) << std::optional<qint64>(100) << QByteArray("ID3")
                              << FileCheck::WrongLength;
        QTest::newRow("HTML") << qint64(100) << none << QByteArray("<!DO") << FileCheck::NotMp3;
        QTest::newRow("ten sync bits only")
            << qint64(100) << none << QByteArray("\xff\xc0") << FileCheck::NotMp3;
        // The first byte would fit a frame, but there is no second one to look at. The check must
        // not read past the end of the head.
        QTest::newRow("one byte") << qint64(1) << none << QByteArray("\xff") << FileCheck::NotMp3;
        // The size agrees with the expected length of 0, yet an empty file must not pass as Ok.
        QTest::newRow("empty") << qint64(0) << std::optional<qint64>(0) << QByteArray()
                               << FileCheck::Empty;
    }
    void file_checks()
    {
        QFETCH(qint64, size);
        QFETCH(std::optional<qint64>, expected);
        QFETCH(QByteArray, head);
        QFETCH(FileCheck, verdict);
        QCOMPARE(check_file(size, expected, head), verdict);
    }

    void content_ranges_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<ContentRange>("range");
        // Both ends are included, so 100-199 is 100 bytes and 199 is the last one of 200.
        QTest::newRow("whole") << QByteArray("bytes 100-199/200") << true
                               << ContentRange{100, 199, 200};
        // A server may write * for a total it does not know, which is kept as -1.
        QTest::newRow("unknown total")
            << QByteArray("bytes 0-9/*") << true << ContentRange{0, 9, -1};
        QTest::newRow("case, blanks")
            << QByteArray(" Bytes 5-5/6 ") << true << ContentRange{5, 5, 6};
        // Bytes count from 0, so the last one of 200 is 199 and an end of 200 is one too far.
        QTest::newRow("past the total") << QByteArray("bytes 0-200/200") << false << ContentRange{};
        QTest::newRow("backwards") << QByteArray("bytes 9-0/10") << false << ContentRange{};
        QTest::newRow("unsatisfied") << QByteArray("bytes */200") << false << ContentRange{};
        QTest::newRow("other unit") << QByteArray("items 0-1/2") << false << ContentRange{};
        QTest::newRow("negative") << QByteArray("bytes -1-5/6") << false << ContentRange{};
        // Twenty digits do not fit into 64 bits. The header must be refused, not read as some
        // wrapped number.
        QTest::newRow("huge") << QByteArray("bytes 0-1/99999999999999999999") << false
                              << ContentRange{};
        QTest::newRow("empty") << QByteArray() << false << ContentRange{};
    }
    void content_ranges()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, valid);
        QFETCH(ContentRange, range);
        const std::optional<ContentRange> parsed = parse_content_range(header);
        // The refused rows carry an empty ContentRange just to fill the column. The value is read
        // and compared for valid rows alone.
        QCOMPARE(bool(parsed), valid);
        if (valid)
            QVERIFY(*parsed == range);
    }

    void time_left()
    {
        // Bytes left over bytes per second: 1000 / 100 = 10 seconds. A speed of 0 gives -1, for
        // not known, instead of a division by zero.
        QCOMPARE(seconds_left(1000, 100.0), 10);
        QCOMPARE(seconds_left(1000, 0.0), -1);
        QCOMPARE(seconds_left(0, 50.0), 0);
    }

    void folder_tally()
    {
        // Two files count, 001001 and 114006, with 10 + 20 = 30 bytes. Each of the others breaks
        // one rule and must add neither to the verses nor to the bytes.
        QTemporaryDir dir;
        const auto put = [&](const QString &name, int size) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file is closed when the lambda ends, so its bytes are on disk before the tally
            // reads the sizes.
            file.write(QByteArray(size, 'x'));
        };
        put(QStringLiteral("001001.mp3"), 10);
        put(QStringLiteral("114006.mp3"), 20);
        put(QStringLiteral("112000.mp3"), 10); // a basmalah is no verse
        put(QStringLiteral("001008.mp3"), 10); // al-Fatiha has seven
        put(QStringLiteral("002001.mp3"), 0); // empty: not stored
        put(QStringLiteral("002002.mp3.part"), 10);
        put(QStringLiteral("notes.txt"), 10);
        const reciter_folder::Tally tally
            = reciter_folder::tally(dir.path(), Divisions::of_running_program());
        QCOMPARE(tally.verses, 2);
        QCOMPARE(tally.bytes, qint64(30));
        QVERIFY(reciter_folder::has_file(dir.path(), {114, 6}));
        // has_file() agrees with the tally: an empty file is there by name but does not count as
        // stored.
        QVERIFY(!reciter_folder::has_file(dir.path(), {2, 1}));
        // A folder that does not exist yet is tallied as empty and is no error, as for a reciter
        // with nothing downloaded.
        QCOMPARE(reciter_folder::tally(dir.filePath(QStringLiteral("none")),
                                       Divisions::of_running_program())
                     .verses,
                 0);
    }
};

// No window is needed, so the test runs without a display.
QTEST_GUILESS_MAIN(TestDownloadRules)
#include "test_download_rules.moc"
