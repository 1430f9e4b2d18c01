// nurvelo-cli reciters and download, against a server of the test's own on 127.0.0.1.
#include "cli/cli_app.h"
#include "utils/settings.h"
#include "verse_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using Behaviour = VerseServer::Behaviour;
// Behaviour is a column type in exit_statuses_data, and QFETCH can only take it out of the table
// if the meta-type system knows it.
Q_DECLARE_METATYPE(Behaviour)

class TestCliDownload : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // One server for all slots. Its request list and the behaviours set on it carry over from slot
    // to slot, so tests compare the number of requests before and after instead of expecting a
    // fixed one.
    VerseServer m_server;

    // Runs the command inside the test process. The tests pass the same two byte arrays again and
    // again and count on holding the latest run's output alone.
    int run(QStringList args, QByteArray &out, QByteArray &err)
    {
        return CliApp::run(args, out, err);
    }
    // Builds the arguments of a download. The scope is split at blanks, so "--surah 112" becomes
    // two arguments, and --from points the command at m_server.
    QStringList download(const QString &scope, const QString &dir)
    {
        return QStringList{QStringLiteral("download"), QStringLiteral("Husary_128kbps")}
        + scope.split(QLatin1Char(' '), Qt::SkipEmptyParts)
            + QStringList{QStringLiteral("--dir"), dir, QStringLiteral("--from"), m_server.base()};
    }

private slots:
    void initTestCase()
    {
        // Moves the writable places of QStandardPaths away from the user's own. It comes before
        // the settings are opened, so that paths asked for later are already the test ones.
        QStandardPaths::setTestModeEnabled(true);
        AppSettings settings;
        settings.set(QStringLiteral("Recitation/FirstRetryWaitMs"), 10);
        settings.set(QStringLiteral("Recitation/TimeoutSeconds"), 2);
    }
    void cleanupTestCase()
    {
        AppSettings settings;
        // Each key that initTestCase sets gets an invalid QVariant in place of its number. A key
        // added there needs a line here too.
        settings.set(QStringLiteral("Recitation/FirstRetryWaitMs"), QVariant());
        settings.set(QStringLiteral("Recitation/TimeoutSeconds"), QVariant());
    }

    // Surah 112 has 4 verses, but 5 files are fetched, as 001001.mp3 comes along. The summary
    // therefore counts the verses asked for apart from the files fetched.
    void surah_then_nothing_left()
    {
        const QString dir = m_dir.filePath(QStringLiteral("a"));
        QByteArray out, err;
        QCOMPARE(run(download(QStringLiteral("--surah 112"), dir), out, err), 0);
        QCOMPARE(err, QByteArray());
        QCOMPARE(out,
                 QStringLiteral("Husary_128kbps: 4 of 4 files on disk in %1 (5 fetched, 0 not on "
                                "the server, 0 failed)\n")
                     .arg(dir + QStringLiteral("/Husary_128kbps"))
                     .toUtf8());
        const QString folder = dir + QStringLiteral("/Husary_128kbps/");
        for (const char *name : {"001001.mp3", "112001.mp3", "112004.mp3", "112000.mp3"})
            QVERIFY2(QFile::exists(folder + QLatin1String(name)), name);
        // The second run must not send a single request: files already on disk are not even asked
        // about.
        const int asked = m_server.requests().size();
        QCOMPARE(run(download(QStringLiteral("--surah 112"), dir), out, err), 0);
        QVERIFY(out.contains("(0 fetched"));
        QCOMPARE(m_server.requests().size(), asked);

        // What is on disk, in both forms.
        QCOMPARE(run({QStringLiteral("reciters"), QStringLiteral("--dir"), dir}, out, err), 0);
        const QStringList lines
            = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each reciter has a line, also those with nothing on disk.
        QCOMPARE(lines.size(), 19);
        // The tab keeps out folders whose names merely begin the same. value(0) gives an empty
        // string if no line matches, so the next comparison fails cleanly.
        const QString husary = lines.filter(QStringLiteral("Husary_128kbps\t")).value(0);
        QCOMPARE(husary.section(QLatin1Char('\t'), 0, 0), QStringLiteral("Husary_128kbps"));
        QCOMPARE(husary.section(QLatin1Char('\t'), 3, 4), QStringLiteral("murattal\t128"));
        // The count is 5, which takes in 001001.mp3 but not 112000.mp3, although that file is on
        // disk too.
        QCOMPARE(husary.section(QLatin1Char('\t'), 5, 6), QStringLiteral("5\t15000")); // 1:1 too
        QCOMPARE(run({QStringLiteral("reciters"), QStringLiteral("--dir"), dir,
                      QStringLiteral("--json")},
                     out, err),
                 0);
        const QJsonArray rows = QJsonDocument::fromJson(out).array();
        QCOMPARE(rows.size(), 19);
        const QJsonObject first = rows.first().toObject();
        QCOMPARE(first.value(QStringLiteral("folder")).toString(),
                 QStringLiteral("Alafasy_128kbps"));
        QCOMPARE(first.value(QStringLiteral("name_ar")).toString(),
                 QStringLiteral(u"مشاري راشد العفاسي"));
        QCOMPARE(first.value(QStringLiteral("verses")).toInt(), 0);
    }

    // A file the server does not have gives status 1, and a wrong or failed answer gives 2. Each
    // row spoils a different verse of surah 113.
    void exit_statuses_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing on the server") << "113003.mp3" << Behaviour::NotFound << 1
                                               << "nurvelo-cli: not on the server: 113003.mp3\n";
        QTest::newRow("not MP3") << "113004.mp3" << Behaviour::NotMp3 << 2
                                 << "nurvelo-cli: 113004.mp3: the server sent something that is "
                                    "not an MP3 file\n";
        // Holds just the beginning of the message, which is why exit_statuses() compares with
        // startsWith.
        QTest::newRow("server errors") << "113005.mp3" << Behaviour::ErrorsFirst << 2
                                       << "nurvelo-cli: 113005.mp3: the server answered 500";
    }
    void exit_statuses()
    {
        QFETCH(QString, file);
        QFETCH(Behaviour, behaviour);
        QFETCH(int, status);
        QFETCH(QString, message);
        m_server.set(file, behaviour, 10);
        // A folder for each row, named after its tag. In a shared one the files of an earlier row
        // would already be there and the spoiled file might never be asked for.
        const QString dir = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QByteArray out, err;
        QCOMPARE(run(download(QStringLiteral("--surah 113"), dir), out, err), status);
        QVERIFY2(err.startsWith(message.toUtf8()), err.constData());
        // One bad file must not stop the others: 5 verses less the spoiled one leaves 4.
        QVERIFY(out.contains("Husary_128kbps: 4 of 5 files on disk"));
        // The server outlives the row, so the file goes back to normal for whatever runs next.
        m_server.set(file, Behaviour::Normal);
    }

    void network_down()
    {
        // A port nothing listens on.
        QTcpServer closed;
        // With no port given the system picks a free one. It has to be read before close(), after
        // which serverPort() returns 0.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1/data").arg(closed.serverPort());
        closed.close();
        QByteArray out, err;
        // Spelled out because download() would add the address of the working server.
        QCOMPARE(run({QStringLiteral("download"), QStringLiteral("Ghamadi_40kbps"),
                      QStringLiteral("--surah"), QStringLiteral("1"), QStringLiteral("--dir"),
                      m_dir.filePath(QStringLiteral("down")), QStringLiteral("--from"), base},
                     out, err),
                 2);
        // Only the file name is compared, as the words after it describe the network error and may
        // differ between systems.
        QVERIFY2(err.startsWith("nurvelo-cli: 001001.mp3: "), err.constData());
        QVERIFY(out.contains("0 of 7 files on disk"));
    }

    // The messages are the beginnings of what is printed, without the program's name, which
    // bad_arguments() puts in front.
    void bad_arguments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("no scope") << "download Husary_128kbps"
                                  << "give one of --surah N, --juz N and --all";
        QTest::newRow("two scopes") << "download Husary_128kbps --surah 1 --all"
                                    << "give one of --surah N, --juz N and --all";
        QTest::newRow("unknown reciter") << "download Nobody_64kbps --all"
                                         << "no reciter \"Nobody_64kbps\"";
        // A path is refused like any unknown reciter, so it never becomes part of a folder name.
        QTest::newRow("path as reciter") << "download ../x --all"
                                         << "no reciter";
        QTest::newRow("surah 115") << "download Husary_128kbps --surah 115"
                                   << "the surah must be between 1 and 114";
        QTest::newRow("surah x") << "download Husary_128kbps --surah x"
                                 << "the surah must be a whole number";
        QTest::newRow("juz 31") << "download Husary_128kbps --juz 31"
                                << "the juz must be between 1 and 30";
        // Plain http is refused for another host, though the downloads above use it for the local
        // one. The ftp row shows that a local address does not excuse other schemes.
        QTest::newRow("plain http elsewhere")
            << "download Husary_128kbps --all --from http://mirror.example/data"
            << "--from must be an https:// address";
        QTest::newRow("ftp") << "download Husary_128kbps --all --from ftp://127.0.0.1/data"
                             << "--from must be an https:// address";
        QTest::newRow("two reciters") << "download Husary_128kbps Ghamadi_40kbps --all"
                                      << "wrong number of arguments";
        QTest::newRow("reciters takes no scope") << "reciters --all"
                                                 << "reciters does not take --all";
    }
    void bad_arguments()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        const QString dir = m_dir.filePath(QStringLiteral("bad"));
        QByteArray out, err;
        // Taken before the run, to show below that bad arguments are refused before anything is
        // requested or the folder is made.
        const int asked = m_server.requests().size();
        QCOMPARE(
            run(line.split(QLatin1Char(' ')) + QStringList{QStringLiteral("--dir"), dir}, out, err),
            2);
        QVERIFY2(err.startsWith("nurvelo-cli: " + message.toUtf8()), err.constData());
        QCOMPARE(m_server.requests().size(), asked);
        // The rows share this folder name, which works because none of them may create it.
        QVERIFY(!QFileInfo::exists(dir));
    }
};

// The command needs an event loop for its network traffic but no display, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestCliDownload)
#include "test_cli_download.moc"
