/*
 * Runs real downloads against a VerseServer on this machine and compares three things: the outcome
 * that is reported, the files left on disk and the requests the server saw. Each test, and each
 * row of a table, gets a new server, download and folder from init(). A test first tells the
 * server how to behave for a file name, then starts a plan, mostly through run(), which waits for
 * the finished signal. Tests that act while a download is under way call start() themselves and
 * wait for what appears on disk or at the server. The last test needs a small disk of its own and
 * is skipped where none can be mounted.
 */
#include "../store/small_disk.h"
#include "controllers/recitation_download.h"
#include "models/divisions/divisions.h"
#include "models/recitation/download_rules.h"
#include "verse_server.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using Behaviour = VerseServer::Behaviour;
using End = DownloadOutcome::End;

// Needed for the columns of these types in server_behaviours_data().
Q_DECLARE_METATYPE(Behaviour)
Q_DECLARE_METATYPE(End)

namespace {

// A plan made by hand lists just the files a test wants. Unlike download_rules::plan(), it does
// not add 1:1 for a basmalah, so surahs given as links need that file in the list as well.
download_rules::Plan plan_of(const QVector<VerseRef> &files, const QVector<int> &links = {})
{
    download_rules::Plan plan;
    plan.valid = true;
    plan.files = files;
    plan.wanted = files.size();
    plan.basmalah_surahs = links;
    return plan;
}

QByteArray read(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a comparison with the served body fails
    // instead of the test stopping here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList leftovers(const QString &folder)
{
    // Lists the partial files right in the folder. A folder that does not exist gives an empty
    // list too, so tests check the stored files besides.
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files);
}

} // namespace

class TestRecitationDownload : public QObject
{
    Q_OBJECT

    VerseServer *m_server = nullptr;
    // init() makes these three and cleanup() deletes them. They are plain pointers because each
    // test needs fresh ones while the test object itself lives on.
    RecitationDownload *m_download = nullptr;
    QTemporaryDir *m_dir = nullptr;

    // The path is only named here, not created. The reciter's folder is R in the addresses too, as
    // in /data/R/002255.mp3.
    QString folder() const { return m_dir->filePath(QStringLiteral("R")); }

    DownloadOutcome run(const download_rules::Plan &plan)
    {
        // The spy has to be there before start(), or an end reported from within start() would be
        // missed.
        QSignalSpy finished(m_download, &RecitationDownload::finished);
        // A refused start sends no outcome to wait for. The made-up one says Cancelled, so a test
        // that expects another end fails, with the reason in its message.
        if (!m_download->start(QStringLiteral("R"), folder(), plan))
            return {End::Cancelled, 0, {}, {}, QStringLiteral("not started")};
        // wait() waits for a further signal. If the end has come already, waiting would use up all
        // 30 seconds and then report no end.
        if (finished.isEmpty() && !finished.wait(30000))
            return {End::Cancelled, 0, {}, {}, QStringLiteral("no end")};
        return finished.first().first().value<DownloadOutcome>();
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        m_server = new VerseServer;
        m_download = new RecitationDownload;
        m_dir = new QTemporaryDir;
        // The server is asked for its address after it has been made. It is plain HTTP, which the
        // rules allow for this machine.
        m_download->set_base_address(QUrl(m_server->base()));
        // Short waits: a stalled server gives up after 300 ms, retries come at once.
        m_download->set_timing(300, 10);
    }
    void cleanup()
    {
        // The download goes first, while the server it talks to and the folder it writes to still
        // exist. Deleting the QTemporaryDir removes the folder with all its files.
        delete m_download;
        delete m_server;
        delete m_dir;
    }

    void server_behaviours_data()
    {
        // All columns are about 002255.mp3. The number of errors matters for ErrorsFirst alone,
        // and requests counts how often that one file was asked for. An empty last_range or reason
        // is not checked.
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<int>("errors");
        QTest::addColumn<End>("end");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QByteArray>("last_range");
        QTest::addColumn<QString>("reason"); // in the failure line, which names the file
        QTest::newRow("normal") << Behaviour::Normal << 0 << End::Complete << true << 1
                                << QByteArray() << QString();
        QTest::newRow("404: missing, not retried") << Behaviour::NotFound << 0 << End::SomeMissing
                                                   << false << 1 << QByteArray() << QString();
        // Two errors and then the file make 3 requests.
        QTest::newRow("500 twice, then the file") << Behaviour::ErrorsFirst << 2 << End::Complete
                                                  << true << 3 << QByteArray() << QString();
        // The first try and three retries use up all four errors, so the server is not asked a
        // fifth time, when it would have sent the file.
        QTest::newRow("500 four times: three retries, then reported")
            << Behaviour::ErrorsFirst << 4 << End::Failed << false << 4 << QByteArray()
            << QStringLiteral("the server answered 500");
        // A body has 3000 bytes and half of it is 1500. Bytes 0 to 1499 are in the partial file,
        // so the second request starts at 1500.
        QTest::newRow("dropped half-way, then a range")
            << Behaviour::DropHalf << 0 << End::Complete << true << 2 << QByteArray("bytes=1500-")
            << QString();
        // The range is asked for but the whole file comes. It must replace the part: added to it,
        // the result would be 1500 + 3000 = 4500 bytes and no longer the served body.
        QTest::newRow("dropped, and ranges ignored: started again")
            << Behaviour::DropHalfIgnoreRanges << 0 << End::Complete << true << 2
            << QByteArray("bytes=1500-") << QString();
        // A wrong length may come from a broken connection, so it is tried again up to the limit
        // of 4 requests.
        QTest::newRow("wrong Content-Length") << Behaviour::WrongLength << 0 << End::Failed << false
                                              << 4 << QByteArray() << QString();
        // Content of the wrong kind is not tried again, hence the single request.
        QTest::newRow("not MP3") << Behaviour::NotMp3 << 0 << End::Failed << false << 1
                                 << QByteArray() << QStringLiteral("not an MP3 file");
        // The 0.3 seconds are the 300 ms that init() sets, so the two have to be changed together.
        // Each of the 4 tries waits that long.
        QTest::newRow("silent server: the timeout")
            << Behaviour::Silent << 0 << End::Failed << false << 4 << QByteArray()
            << QStringLiteral("no answer for 0.3 seconds");
        // An allowed first address is not enough: the target of a redirect is checked as well, and
        // the failure line names the address refused.
        QTest::newRow("redirect to plain HTTP refused")
            << Behaviour::RedirectToPlainHttp << 0 << End::Failed << false << 1 << QByteArray()
            << QStringLiteral("/data/R/002255.mp3, which is not a secure (HTTPS) address");
        // The first request gets the redirect and the second the file, so a good download counts 2
        // here.
        QTest::newRow("redirect on this machine followed")
            << Behaviour::RedirectHere << 0 << End::Complete << true << 2 << QByteArray()
            << QString();
    }
    void server_behaviours()
    {
        QFETCH(Behaviour, behaviour);
        QFETCH(int, errors);
        QFETCH(End, end);
        QFETCH(bool, stored);
        QFETCH(int, requests);
        QFETCH(QByteArray, last_range);
        QFETCH(QString, reason);
        const QString name = QStringLiteral("002255.mp3");
        // Set before the start, so that the first request already meets this behaviour.
        m_server->set(name, behaviour, errors);
        // A neighbour served normally shows one bad file does not stop the others.
        const DownloadOutcome outcome = run(plan_of({{2, 254}, {2, 255}}));
        // The message lists the end, the failed and missing files and the text of the outcome,
        // since a bare comparison would not tell why a row went wrong.
        QVERIFY2(outcome.end == end,
                 qPrintable(QStringLiteral("ended %1: %2 %3 %4")
                                .arg(int(outcome.end))
                                .arg(outcome.failed.join(QLatin1Char(';')),
                                     outcome.missing.join(QLatin1Char(';')), outcome.message)));
        QCOMPARE(read(folder() + QStringLiteral("/002254.mp3")),
                 VerseServer::body(QStringLiteral("002254.mp3")));
        QCOMPARE(QFile::exists(folder() + QLatin1Char('/') + name), stored);
        if (stored)
            QCOMPARE(read(folder() + QLatin1Char('/') + name), VerseServer::body(name));
        // The neighbour is stored in each row, so 1 means that just 002255.mp3 is not there.
        QCOMPARE(outcome.stored, stored ? 2 : 1);
        QCOMPARE(outcome.missing, end == End::SomeMissing ? QStringList{name} : QStringList{});
        if (end == End::Failed) {
            QCOMPARE(outcome.failed.size(), 1);
            // A failure line is the file name, a colon and the reason. An empty reason in the row
            // passes the check below, as every string contains it.
            QVERIFY2(outcome.failed.first().startsWith(name + QStringLiteral(": ")),
                     qPrintable(outcome.failed.first()));
            QVERIFY2(outcome.failed.first().contains(reason), qPrintable(outcome.failed.first()));
        } else {
            QVERIFY2(outcome.failed.isEmpty(), qPrintable(outcome.failed.join(QLatin1Char('\n'))));
        }
        QCOMPARE(m_server->count(name), requests);
        if (!last_range.isEmpty()) {
            // Later requests overwrite earlier ones, so what is left is the range of the last
            // request for this file.
            QByteArray seen;
            for (const VerseServer::Request &request : m_server->requests()) {
                if (request.name == name)
                    seen = request.range;
            }
            QCOMPARE(seen, last_range);
        }
        // No partial file may stay behind, not even for a file that failed after its last retry.
        QCOMPARE(leftovers(folder()), QStringList());
        // A file that is missing or failed counts as done too. Otherwise the progress would stop
        // short of its total.
        QCOMPARE(m_download->progress().files_done, 2);
        QVERIFY(!m_download->is_running());
    }

    void who_asks()
    {
        QCOMPARE(run(plan_of({{1, 2}})).end, End::Complete);
        QCOMPARE(m_server->requests().first().user_agent, RecitationDownload::user_agent());
        // Just the beginning is compared, so later versions pass as long as their number starts
        // with 0.
        QVERIFY(RecitationDownload::user_agent().startsWith("Nurvelo/0."));
    }

    void refuses_plain_http_elsewhere()
    {
        m_download->set_base_address(QUrl(QStringLiteral("http://mirror.example/data")));
        // The refusal is told by the return value of start() itself, before anything is under way.
        // No finished signal is awaited here.
        QVERIFY(!m_download->start(QStringLiteral("R"), folder(), plan_of({{1, 2}})));
        QVERIFY(!m_download->is_running());
    }

    void four_at_once_and_the_verse_asked_next()
    {
        // The first file comes at once; every other answer stops half-way and waits.
        QVector<VerseRef> files;
        // 2:1 is the one file that can finish. The other 39 each hold on to their place once they
        // have been asked for.
        for (int ayah = 1; ayah <= 40; ++ayah) {
            files << VerseRef{2, ayah};
            if (ayah > 1)
                m_server->set(download_rules::file_name(2, ayah), Behaviour::StallHalf);
        }
        QVERIFY(m_download->start(QStringLiteral("R"), folder(), plan_of(files)));
        // 2:1 to 2:4 take the four places. These calls come before the event loop runs again, so
        // 2:40 is in front of 2:5 by the time 2:1 ends and frees its place.
        QVERIFY(m_download->take_next({2, 40}));
        QVERIFY(m_download->take_next({2, 3})); // under way already
        // A verse that is not in the plan is refused, and the plan does not grow.
        QVERIFY(!m_download->take_next({3, 1}));
        QTRY_COMPARE(m_server->requests().size(), 5);
        // The wait must stay below the 300 ms from init(). After that the stalled files are given
        // up and tried again, which would add requests of its own.
        QTest::qWait(100);
        QCOMPARE(m_server->requests().size(), 5); // never more than four at once
        // The first four requests are 2:1 to 2:4, so index 4 is the first one made after a place
        // came free.
        QCOMPARE(m_server->requests().at(4).name, QStringLiteral("002040.mp3"));
        m_download->cancel();
    }

    void pause_resume_cancel()
    {
        QVector<VerseRef> files;
        for (int ayah = 1; ayah <= 12; ++ayah)
            files << VerseRef{3, ayah};
        m_server->set(QStringLiteral("003001.mp3"), Behaviour::StallHalf);
        QSignalSpy finished(m_download, &RecitationDownload::finished);
        QSignalSpy paused(m_download, &RecitationDownload::paused_changed);
        QVERIFY(m_download->start(QStringLiteral("R"), folder(), plan_of(files)));
        const QString part = folder() + QStringLiteral("/003001.mp3.part");
        // A file that is not there yet has size 0, so this keeps trying until the first half has
        // arrived. The QFileInfo is made anew each time, as it would otherwise keep the old size.
        QTRY_COMPARE(QFileInfo(part).size(), qint64(1500));
        // The stalled first file holds one place, while the other places go on down the list.
        QTRY_VERIFY(QFile::exists(folder() + QStringLiteral("/003004.mp3")));
        m_download->pause();
        // Paused is a state within a run: is_running() stays true until the run has ended.
        QVERIFY(m_download->is_paused() && m_download->is_running());
        QCOMPARE(paused.size(), 1);
        // Requests already on their way when the pause came may still reach the server.
        QTest::qWait(100);
        // The number is taken after the first wait, so that a late arrival does not count as a
        // request made during the pause.
        const int asked = m_server->requests().size();
        QTest::qWait(150);
        QCOMPARE(m_server->requests().size(), asked); // nothing asked while paused
        QCOMPARE(QFileInfo(part).size(), qint64(1500)); // the part stays for the range
        m_download->resume();
        QVERIFY(finished.wait(20000));
        const DownloadOutcome outcome = finished.first().first().value<DownloadOutcome>();
        QCOMPARE(outcome.end, End::Complete);
        QCOMPARE(read(folder() + QStringLiteral("/003001.mp3")),
                 VerseServer::body(QStringLiteral("003001.mp3")));
        // It went on from its part after the pause.
        QCOMPARE(m_server->count(QStringLiteral("003001.mp3")), 2);
        QVERIFY(std::any_of(m_server->requests().begin(), m_server->requests().end(),
                            [](const VerseServer::Request &r) {
                                return r.name == QStringLiteral("003001.mp3")
                                    && r.range == "bytes=1500-";
                            }));
        QCOMPARE(leftovers(folder()), QStringList());
        const DownloadProgress progress = m_download->progress();
        // The files stored before the pause count together with those after it. With nothing left
        // to fetch, the time left is 0 and not the -1 for unknown.
        QCOMPARE(progress.files_done, 12);
        QCOMPARE(progress.files_total, 12);
        QCOMPARE(progress.seconds_left, 0);
        // Twelve bodies of 3000 bytes make 36000.
        QVERIFY(progress.bytes_done >= 12 * 3000);

        // Cancel: the stored files stay, the part goes, the end is told once.
        finished.clear();
        m_server->set(QStringLiteral("004002.mp3"), Behaviour::StallHalf);
        QVERIFY(
            m_download->start(QStringLiteral("R"), folder(), plan_of({{4, 1}, {4, 2}, {4, 3}})));
        QTRY_COMPARE(QFileInfo(folder() + QStringLiteral("/004002.mp3.part")).size(), qint64(1500));
        QTRY_VERIFY(QFile::exists(folder() + QStringLiteral("/004003.mp3")));
        m_download->cancel();
        // No event loop runs between these lines, so cancel() has to send finished before it
        // returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<DownloadOutcome>().end, End::Cancelled);
        QCOMPARE(leftovers(folder()), QStringList());
        QVERIFY(QFile::exists(folder() + QStringLiteral("/004001.mp3")));
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/004002.mp3")));
        // Gives signals and replies still queued the time to arrive. None of them may report the
        // end a second time.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 1);
    }

    void a_part_from_before_goes_on()
    {
        // A partial file left by an earlier run (the program was closed) is continued.
        QDir().mkpath(folder());
        QFile part(folder() + QStringLiteral("/005001.mp3.part"));
        QVERIFY(part.open(QIODevice::WriteOnly));
        // These are the true first 1000 bytes, numbers 0 to 999. The download has to ask from 1000
        // on, and the joined file must equal the whole body.
        part.write(VerseServer::body(QStringLiteral("005001.mp3")).left(1000));
        // Closing writes out the buffered bytes, so the download finds the part at its full size.
        part.close();
        QCOMPARE(run(plan_of({{5, 1}})).end, End::Complete);
        QCOMPARE(m_server->requests().first().range, QByteArray("bytes=1000-"));
        QCOMPARE(read(folder() + QStringLiteral("/005001.mp3")),
                 VerseServer::body(QStringLiteral("005001.mp3")));
    }

    void basmalah_links()
    {
        const Divisions &divisions = Divisions::of_running_program();
        // Nothing is on disk, so the plan has all verses of the three surahs to fetch, and 1:1 as
        // the source of the links.
        const auto none = [](const VerseRef &) { return false; };
        const download_rules::Plan plan
            = download_rules::plan(divisions, download_rules::Scope::surahs(8, 10), none);
        // Smaller bodies for the many files, set before run() so that all of them are served at
        // this size.
        m_server->file_size = 200; // 313 files
        QCOMPARE(run(plan).end, End::Complete);
        struct stat opening = {}, anfal = {}, yunus = {};
        // Each call has to succeed. The structs start out as zeros, and two failed calls would
        // otherwise leave equal numbers to compare below.
        QCOMPARE(::stat(QFile::encodeName(folder() + QStringLiteral("/001001.mp3")), &opening), 0);
        QCOMPARE(::stat(QFile::encodeName(folder() + QStringLiteral("/008000.mp3")), &anfal), 0);
        QCOMPARE(::stat(QFile::encodeName(folder() + QStringLiteral("/010000.mp3")), &yunus), 0);
        // Within one file system the inode number identifies the file, so equal numbers mean that
        // both names lead to the same bytes.
        QCOMPARE(anfal.st_ino, opening.st_ino); // one file, not copies
        QCOMPARE(yunus.st_ino, opening.st_ino);
        // Surah 9 has no basmalah, and surah 1 has its own as verse 1:1, so neither gets a file
        // for verse 0.
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/009000.mp3")));
        QVERIFY(!QFile::exists(folder() + QStringLiteral("/001000.mp3")));
        // Surah 9 goes without the link but not without its verses: 129 is its last one.
        QVERIFY(QFile::exists(folder() + QStringLiteral("/009129.mp3")));
    }

    void full_disk()
    {
        SmallDisk disk(96);
        // Where the disk cannot be mounted, the test is skipped with the reason and does not count
        // as failed.
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        // The target lies on the small disk. run() uses folder(), so the start and the wait are
        // written out here.
        const QString target = disk.path() + QStringLiteral("/R");
        QVector<VerseRef> files;
        // Sixty bodies of 3000 bytes come to 180000 bytes, which must be more than the small disk
        // can take for the test to mean anything.
        for (int ayah = 1; ayah <= 60; ++ayah)
            files << VerseRef{2, ayah};
        QSignalSpy finished(m_download, &RecitationDownload::finished);
        QVERIFY(m_download->start(QStringLiteral("R"), target, plan_of(files)));
        QVERIFY(finished.wait(20000));
        const DownloadOutcome outcome = finished.first().first().value<DownloadOutcome>();
        // A full disk ends the whole run with an end of its own and a message. It is not listed as
        // a failure of single files, since the next file would meet the same disk.
        QCOMPARE(outcome.end, End::DiskError);
        QVERIFY2(outcome.message.startsWith(QStringLiteral("The disk is full")),
                 qPrintable(outcome.message));
        // Both bounds matter: above 0 the disk took some files first, and below 60 it did fill up
        // on the way.
        QVERIFY(outcome.stored > 0 && outcome.stored < 60);
        // Whatever is stored is whole, and no partial file is left.
        const QStringList stored = QDir(target).entryList({QStringLiteral("*.mp3")}, QDir::Files);
        // The number reported has to agree with the names in the folder, so a file cut short by
        // the full disk may not stand there under its final name.
        QCOMPARE(stored.size(), outcome.stored);
        for (const QString &name : stored)
            QCOMPARE(read(target + QLatin1Char('/') + name), VerseServer::body(name));
        QCOMPARE(leftovers(target), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRecitationDownload)
#include "test_recitation_download.moc"
