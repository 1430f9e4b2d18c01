// One running window per data folder. The real program is started in processes of its own on
// temporary data folders; a helper process holds a folder as a window or as a command-line write
// would, and can be killed to leave its lock behind.
#include "../store/read_only_folder.h"
#include "../ui/ui_fixture.h"
#include "cli/cli_app.h"
#include "controllers/single_instance.h"
#include "models/database/store_backups.h"
#include "models/database/store_lock.h"
#include "views/instance_start.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The program's own data folder under `data_home` (XDG_DATA_HOME).
QString folder_under(const QString &data_home)
{
    return data_home + QStringLiteral("/KAVRON/Nurvelo");
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A process whose error stream is gathered as it comes.
struct Process
{
    QProcess process;
    QString err;
    QString out;

    const QString &read_err()
    {
        err += QString::fromUtf8(process.readAllStandardError());
        return err;
    }
    const QString &read_out()
    {
        out += QString::fromUtf8(process.readAllStandardOutput());
        return out;
    }
    ~Process()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// The helper that holds `folder`, "window" or "command" as the mode; ready once it holds it.
std::unique_ptr<Process> hold_folder(const QString &folder, const QString &mode)
{
    auto holder = std::make_unique<Process>();
    holder->process.start(QStringLiteral(LOCK_HOLDER), {folder, mode});
    if (!QTest::qWaitFor(
            [&] {
                return holder->read_out().contains(QStringLiteral("ready"))
                    || holder->process.state() == QProcess::NotRunning;
            },
            10000)
        || !holder->out.contains(QStringLiteral("ready")))
        return nullptr;
    return holder;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void second_start_brings_the_first_to_the_front();
    void window_left_by_a_killed_program_is_taken_over();
    void folder_held_by_a_command_is_not_started();
    void read_only_folder_still_has_one_window();
    void cli_writes_wait_for_no_one_data();
    void cli_writes_wait_for_no_one();
    void cli_reads_work_while_the_window_runs();

private:
    // Starts the program on the fixture's text with `data_home` as XDG_DATA_HOME.
    std::unique_ptr<Process> start_program(const QString &data_home);
    // A store with a note, and a backup of it, in `folder`.
    static void make_store(const QString &folder);
    int cli(const QStringList &args, QString *err = nullptr);

    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    QString m_program;
};

void TestSingleInstance::initTestCase()
{
    isolate_user_files(m_home.path());
    m_fixture = std::make_unique<UiFixture>();
    // The program takes the tree it lies in as its application tree: the fixture's small text.
    QDir().mkpath(m_fixture->root() + QStringLiteral("/bin"));
    m_program = m_fixture->root() + QStringLiteral("/bin/nurvelo");
    QVERIFY(QFile::copy(QStringLiteral(NURVELO_TREE_ROOT "/bin/nurvelo"), m_program));
}

std::unique_ptr<Process> TestSingleInstance::start_program(const QString &data_home)
{
    auto program = std::make_unique<Process>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("nurvelo.startup.info=true;nurvelo.instance.info=true"));
    program->process.setProcessEnvironment(env);
    program->process.start(m_program, QStringList());
    return program;
}

void TestSingleInstance::make_store(const QString &folder)
{
    DbManager db(folder);
    db.add_note(1, 2, QStringLiteral("ملاحظة"));
    StoreBackups(folder).make_backup(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
}

int TestSingleInstance::cli(const QStringList &args, QString *err)
{
    QByteArray out;
    QByteArray error;
    const int status = CliApp::run(args, out, error);
    if (err)
        *err = QString::fromUtf8(error);
    return status;
}

void TestSingleInstance::second_start_brings_the_first_to_the_front()
{
    QTemporaryDir homes;
    const QString data_home = homes.filePath(QStringLiteral("one"));
    const std::unique_ptr<Process> first = start_program(data_home);
    QTRY_VERIFY_WITH_TIMEOUT(first->read_err().contains(QStringLiteral("first listing")), 30000);

    const std::unique_ptr<Process> second = start_program(data_home);
    QVERIFY(second->process.waitForFinished(30000));
    QCOMPARE(second->process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->process.exitCode(), 0);
    QVERIFY2(!second->read_err().contains(QStringLiteral("first listing")),
             qPrintable(second->err));
    QTRY_VERIFY2_WITH_TIMEOUT(
        first->read_err().contains(QStringLiteral("Brought the window to the front")),
        qPrintable(first->err), 10000);
    QCOMPARE(first->process.state(), QProcess::Running);

    // Another data folder is another program's: it starts a window of its own.
    const std::unique_ptr<Process> other = start_program(homes.filePath(QStringLiteral("two")));
    QTRY_VERIFY_WITH_TIMEOUT(other->read_err().contains(QStringLiteral("first listing")), 30000);
    QCOMPARE(other->process.state(), QProcess::Running);
}

// A window killed outright leaves its lock file and its socket behind; the next start takes
// both over, and a later start is handed to it.
void TestSingleInstance::window_left_by_a_killed_program_is_taken_over()
{
    QTemporaryDir homes;
    const QString data_home = homes.path();
    const QString folder = folder_under(data_home);
    QVERIFY(QDir().mkpath(folder));
    {
        std::unique_ptr<Process> killed = hold_folder(folder, QStringLiteral("window"));
        QVERIFY(killed);
        killed->process.kill();
        QVERIFY(killed->process.waitForFinished());
    }
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(StoreLock::file_name())));

    SingleInstance first(folder);
    QCOMPARE(first.claim(0), SingleInstance::Start::First);
    QVERIFY(first.claimed());
    QWidget window;
    window.showMinimized();
    int status = -1;
    QVERIFY(instance_start::hold(first, &window, status));
    QSignalSpy asked(&first, &SingleInstance::activation_requested);

    const std::unique_ptr<Process> second = start_program(data_home);
    QTRY_COMPARE_WITH_TIMEOUT(second->process.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second->process.exitCode(), 0);
    QCOMPARE(asked.count(), 1);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

void TestSingleInstance::folder_held_by_a_command_is_not_started()
{
    QTemporaryDir folder;
    const std::unique_ptr<Process> command = hold_folder(folder.path(), QStringLiteral("command"));
    QVERIFY(command);

    // A lock is never too old to count while its holder runs (a window runs for days).
    QFile lock_file(QDir(folder.path()).filePath(StoreLock::file_name()));
    QVERIFY(lock_file.open(QIODevice::ReadWrite));
    QVERIFY(lock_file.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                  QFileDevice::FileModificationTime));
    lock_file.close();

    SingleInstance start(folder.path());
    QCOMPARE(start.claim(300), SingleInstance::Start::Busy);
    QVERIFY(!start.claimed());
    QVERIFY2(start.busy_reason().contains(
                 QStringLiteral("lock_holder, process %1").arg(command->process.processId())),
             qPrintable(start.busy_reason()));

    // Once the command is done, the folder is free.
    command->process.closeWriteChannel();
    QVERIFY(command->process.waitForFinished());
    QCOMPARE(start.claim(0), SingleInstance::Start::First);
    QVERIFY(start.claimed());
}

// No lock file can be made in a folder that cannot be written; the socket still hands a second
// start to the running window.
void TestSingleInstance::read_only_folder_still_has_one_window()
{
    ReadOnlyFolder folder([](const QString &path) {
        DbManager db(path);
        db.add_note(1, 1, QStringLiteral("ملاحظة"));
    });
    if (!folder.ready())
        QSKIP(qPrintable(folder.why()));
    SingleInstance first(folder.path());
    QCOMPARE(first.claim(0), SingleInstance::Start::First);
    QVERIFY(first.claimed());
    QVERIFY(!QFileInfo::exists(QDir(folder.path()).filePath(StoreLock::file_name())));
    QSignalSpy asked(&first, &SingleInstance::activation_requested);

    // The program's own data folder, under the second start's XDG_DATA_HOME, is that folder.
    QTemporaryDir home;
    QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("KAVRON"))));
    QVERIFY(QFile::link(folder.path(), folder_under(home.path())));
    const std::unique_ptr<Process> second = start_program(home.path());
    QTRY_COMPARE_WITH_TIMEOUT(second->process.state(), QProcess::NotRunning, 30000);
    QCOMPARE(second->process.exitCode(), 0);
    QCOMPARE(asked.count(), 1);
}

void TestSingleInstance::cli_writes_wait_for_no_one_data()
{
    QTest::addColumn<QString>("holder"); // how the other process holds the folder
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refusal"); // what the message says holds the folder

    const QString window = QStringLiteral("the Nurvelo window is open on ");
    const QString command = QStringLiteral("another program (lock_holder, process ");
    for (const QString &name :
         {QStringLiteral("import"), QStringLiteral("restore"), QStringLiteral("backup")}) {
        QTest::addRow("%s while the window runs", qPrintable(name))
            << QStringLiteral("window") << name << window;
        QTest::addRow("%s while another command writes", qPrintable(name))
            << QStringLiteral("command") << name << command;
    }
}

// Refused with the holder named, and nothing changed; the same command goes through once the
// folder is free. A lock left by a killed command is no hindrance.
void TestSingleInstance::cli_writes_wait_for_no_one()
{
    QFETCH(QString, holder);
    QFETCH(QString, command);
    QFETCH(QString, refusal);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    make_store(folder);
    const QString archive = dir.filePath(QStringLiteral("all.zip"));
    const QString corpus = m_fixture->root() + QStringLiteral("/resources/quran_text");
    QCOMPARE(cli({QStringLiteral("export"), QStringLiteral("all"), archive,
                  QStringLiteral("--data"), folder, QStringLiteral("--corpus"), corpus}),
             0);
    QStringList args{command};
    if (command == QStringLiteral("import"))
        args << QStringLiteral("all") << archive << QStringLiteral("--corpus") << corpus;
    if (command == QStringLiteral("restore"))
        args << StoreBackups(folder).backup_files().first();
    args << QStringLiteral("--data") << folder;
    const QString store = QDir(folder).filePath(DbManager::file_name());
    const QByteArray before = file_bytes(store);
    const QStringList backups_before = StoreBackups(folder).backup_files();

    std::unique_ptr<Process> other = hold_folder(folder, holder);
    QVERIFY(other);
    QString err;
    QCOMPARE(cli(args, &err), 2);
    QVERIFY2(err.contains(refusal + (holder == QStringLiteral("window") ? folder : QString())),
             qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("nothing was changed")), qPrintable(err));
    QCOMPARE(file_bytes(store), before);
    QCOMPARE(StoreBackups(folder).backup_files(), backups_before);

    other->process.kill();
    QVERIFY(other->process.waitForFinished());
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(StoreLock::file_name())));
    QCOMPARE(cli(args, &err), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // The command let go of the folder when it was done.
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(StoreLock::file_name())));
}

void TestSingleInstance::cli_reads_work_while_the_window_runs()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    make_store(folder);
    const std::unique_ptr<Process> window = hold_folder(folder, QStringLiteral("window"));
    QVERIFY(window);
    QString err;
    QCOMPARE(cli({QStringLiteral("export"), QStringLiteral("notes"),
                  dir.filePath(QStringLiteral("notes.zip")), QStringLiteral("--data"), folder,
                  QStringLiteral("--corpus"),
                  m_fixture->root() + QStringLiteral("/resources/quran_text")},
                 &err),
             0);
    QCOMPARE(cli({QStringLiteral("backups"), QStringLiteral("--data"), folder}, &err), 0);
    // Asking whether a window answers does not bring it to the front.
    QVERIFY(!window->read_out().contains(QStringLiteral("raised")));
}

QTEST_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
