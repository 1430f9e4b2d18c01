// Ending the program from outside while windows hold unsaved work: SIGTERM and SIGHUP (a
// logout, a shutdown) and the window destroyed without a close request. The program keeps the
// work in the recovery folder, saves the window state and exits with status 0; the next start
// offers each piece of work back.
#include "models/unsaved_recovery.h"
#include "ui_fixture.h"
#include "unsaved_holders.h"
#include "views/user_data_commands.h"
#include "views/user_prompt.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

#ifdef NURVELO_TEST_X11
bool destroy_x11_window(unsigned long id);
#endif

using namespace unsaved_holders;

class TestSessionEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Starts the window with work in the named places; its window id once the work is there.
    std::optional<quint64> start(QProcess &process, const UiFixture &fixture,
                                 const QStringList &names, const QString &platform)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(UNSAVED_WORK_WINDOW),
                      QStringList{fixture.root(), m_home.path()} + names);
        // Other lines (the window's own messages) may come first.
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 30000 && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(200);
            out += process.readAllStandardOutput();
            const int at = out.indexOf("ready ");
            if (at >= 0 && out.indexOf('\n', at) > at)
                return out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toULongLong();
        }
        qWarning() << "The window did not get ready:" << out << process.state();
        return std::nullopt;
    }

    static QStringList kept_files(const UiFixture &fixture)
    {
        return QDir(fixture.data_folder() + QStringLiteral("/recovery"))
            .entryList({QStringLiteral("unsaved_*.json")}, QDir::Files);
    }

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }

    void ending_on_a_signal_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("signal_number");
        QTest::addColumn<int>("answer");
        QStringList all;
        for (const Holder &holder : holders()) {
            all << holder.name;
            QTest::addRow("%s, SIGTERM, restore", qPrintable(holder.name))
                << QStringList{holder.name} << SIGTERM << int(QMessageBox::Yes);
        }
        QTest::addRow("all, SIGTERM, restore") << all << SIGTERM << int(QMessageBox::Yes);
        QTest::addRow("all, SIGHUP, discard") << all << SIGHUP << int(QMessageBox::Discard);
        QTest::addRow("nothing unsaved, SIGTERM") << QStringList{} << SIGTERM << 0;
    }

    void ending_on_a_signal()
    {
        QFETCH(QStringList, names);
        QFETCH(int, signal_number);
        QFETCH(int, answer);
        clear_settings();
        UiFixture fixture;
        QProcess process;
        QVERIFY(start(process, fixture, names, QStringLiteral("offscreen")));

        ::kill(pid_t(process.processId()), signal_number);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(kept_files(fixture).size(), names.size());
        const QVector<Holder> work = chosen(names);
        {
            DbManager db(fixture.data_folder());
            for (const Holder &holder : work)
                QVERIFY2(!holder.stored(db), qPrintable(holder.name));
        }
        // The window state was saved as on a close.
        QVERIFY(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KAVRON"),
                          QStringLiteral("Nurvelo"))
                    .contains(QStringLiteral("geometry")));

        // The next start offers each piece of work.
        UserPrompt::shown().clear();
        for (int i = 0; i < names.size(); ++i)
            UserPrompt::preset_answer(QMessageBox::StandardButton(answer));
        auto window = open_fixture_window(fixture);
        QVERIFY(window);
        QTRY_COMPARE(UserPrompt::shown().count(QStringLiteral("Recovered Work")), names.size());
        QCOMPARE(UserPrompt::shown().size(), names.size());
        QVERIFY(kept_files(fixture).isEmpty());
        if (answer == QMessageBox::Discard || names.isEmpty()) {
            for (UnsavedWorkHolder *holder : window->user_data_commands()->unsaved_work_holders())
                QVERIFY(!holder->unsaved_work());
            QVERIFY(window->close());
            QCOMPARE(UserPrompt::shown().size(), names.size());
            return;
        }
        // Back on screen, unsaved, and saved by the closing question like any typed work.
        for (const Holder &holder : work)
            QVERIFY2(holder.on_screen(*window), qPrintable(holder.name));
        UserPrompt::preset_answer(QMessageBox::SaveAll);
        QCOMPARE(window->close(), true);
        DbManager db(fixture.data_folder());
        for (const Holder &holder : work)
            QVERIFY2(holder.stored(db), qPrintable(holder.name));
    }

    // Kept work whose note is gone from the store is said so, and offered again next time.
    void kept_work_that_no_longer_fits()
    {
        clear_settings();
        UiFixture fixture;
        RecoveredWork work{QStringLiteral("notes_manager"),
                           QStringLiteral("999"),
                           QStringLiteral("Notes manager: note on 2:5"),
                           QStringLiteral("نص"),
                           {{QStringLiteral("note_id"), 999}},
                           {},
                           {}};
        QVERIFY(!write_recovered_work(fixture.data_folder() + QStringLiteral("/recovery"), work,
                                      QDateTime::currentDateTime()));
        UserPrompt::shown().clear();
        UserPrompt::shown_texts().clear();
        UserPrompt::preset_answer(QMessageBox::Yes);
        auto window = open_fixture_window(fixture);
        QVERIFY(window);
        QTRY_COMPARE(UserPrompt::shown().size(), 2);
        QVERIFY(UserPrompt::shown_texts().at(0).contains(QStringLiteral("نص")));
        QVERIFY(UserPrompt::shown_texts().at(1).startsWith(
            QStringLiteral("This could not be put back on screen: Notes manager: note on 2:5.")));
        QCOMPARE(kept_files(fixture).size(), 1);
    }

    // `xdotool windowclose`: the window is destroyed without a close request. The program
    // must not go on running without a window.
    void window_destroyed_from_outside()
    {
#ifndef NURVELO_TEST_X11
        QSKIP("built without the X library");
#else
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display (run under xvfb-run)");
        clear_settings();
        UiFixture fixture;
        QProcess process;
        const std::optional<quint64> id
            = start(process, fixture, {QStringLiteral("notes panel")}, QStringLiteral("xcb"));
        QVERIFY(id && *id != 0);
        QVERIFY(destroy_x11_window(*id));
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(kept_files(fixture).size(), 1);
#endif
    }
};

QTEST_MAIN(TestSessionEnd)
#include "test_session_end.moc"
