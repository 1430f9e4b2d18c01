// Starts the real program in a process of its own and checks that it does not start when its
// text or its database cannot be read: it says why on the error stream and waits in a message
// window (or, for a damaged database, the window that offers a backup) without touching the
// file. The window cannot be answered from here; the test ends the process.
#include "ui_fixture.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace {

struct Run
{
    // Still running once the message was out: a window is waiting for the user.
    bool waiting = false;
    int exit_code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString err;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void missing_text_file();
    void unreadable_database();
    void data_folder_cannot_be_made();

private:
    // Copies the program into <tree>/bin, so that it takes <tree> as its application tree.
    QString install_into(const QString &tree);
    Run run(const QString &program, const QString &data_home);
    QTemporaryDir m_dir;
};

QString TestStartup::install_into(const QString &tree)
{
    QDir().mkpath(tree + QStringLiteral("/bin"));
    const QString program = tree + QStringLiteral("/bin/nurvelo");
    QFile::remove(program);
    if (!QFile::copy(QStringLiteral(NURVELO_TREE_ROOT "/bin/nurvelo"), program))
        return {};
    return program;
}

Run TestStartup::run(const QString &program, const QString &data_home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), m_dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
    process.setProcessEnvironment(env);
    process.start(program, QStringList());
    Run result;
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(200) && clock.elapsed() < 20000) {
        result.err += QString::fromUtf8(process.readAllStandardError());
        if (result.err.contains(QStringLiteral("Nurvelo cannot start"))
            || result.err.contains(QStringLiteral("the data file is damaged"))) {
            // The message is out; a program that has not ended shows its window.
            result.waiting = !process.waitForFinished(1000);
            break;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    } else {
        result.exit_code = process.exitCode();
        result.status = process.exitStatus();
    }
    result.err += QString::fromUtf8(process.readAllStandardError());
    return result;
}

void TestStartup::missing_text_file()
{
    const QString tree = m_dir.path() + QStringLiteral("/broken");
    QDir().mkpath(tree + QStringLiteral("/resources/quran_text"));
    UiFixture::write(tree + QStringLiteral("/resources/quran_text/chapters.txt"),
                     QStringLiteral("الفاتحة\n"));
    const QString program = install_into(tree);
    QVERIFY(!program.isEmpty());
    const QString data_home = m_dir.path() + QStringLiteral("/data1");

    const Run result = run(program, data_home);
    QVERIFY(result.waiting);
    QVERIFY2(result.err.contains(QStringLiteral("Could not load quran_text/uthmani.txt")),
             qPrintable(result.err));
    // The text is read before the store is touched.
    QVERIFY(!QFileInfo::exists(data_home + QStringLiteral("/KAVRON")));
}

void TestStartup::unreadable_database()
{
    UiFixture fixture;
    const QString program = install_into(fixture.root());
    QVERIFY(!program.isEmpty());
    const QString data_home = m_dir.path() + QStringLiteral("/data2");
    const QString folder = data_home + QStringLiteral("/KAVRON/Nurvelo");
    QDir().mkpath(folder);
    const QByteArray garbage(4096, '\x5a');
    QFile file(folder + QStringLiteral("/quran_notes.db"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    const Run result = run(program, data_home);
    QVERIFY(result.waiting);
    QVERIFY2(result.err.contains(QStringLiteral("the data file is damaged")),
             qPrintable(result.err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), garbage);
}

void TestStartup::data_folder_cannot_be_made()
{
    UiFixture fixture;
    const QString program = install_into(fixture.root());
    const QString blocked = m_dir.path() + QStringLiteral("/not-a-folder");
    UiFixture::write(blocked, QStringLiteral("x"));
    const Run result = run(program, blocked);
    QVERIFY(result.waiting);
    QVERIFY2(result.err.contains(QStringLiteral("Nurvelo cannot start")), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
