// Auto-Play in the course manager recites exactly the entry's verses through the window's player.
#include "../audio/audio_fixture.h"
#include "controllers/audio_controller.h"
#include "course_fixture.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "utils/settings.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/user_data_commands.h"

#include <QCheckBox>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

// The test runs a real MainWindow and player over short tone files, starts a course entry by
// keyboard and compares the names of the files that were started with the entry's verses.
class TestCourseAudio : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_audio;

private slots:
    void initTestCase()
    {
        isolate_user_files(m_home.path());
        QVERIFY(QDir::setCurrent(m_home.path()));
        // One tone serves for all verses, since only file names are compared. The name pattern
        // fits one-digit verses: 4 gives 002004.mp3.
        const QString tone = m_audio.filePath(QStringLiteral("tone.mp3"));
        QVERIFY2(make_tone(tone), "sox with MP3 support is needed");
        // One verse more than the range on either side, so over-reading would show.
        for (int ayah = 4; ayah <= 8; ++ayah)
            QVERIFY(QFile::copy(tone, m_audio.filePath(QStringLiteral("00200%1.mp3").arg(ayah))));
    }

    void auto_play_recites_the_range_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("one verse") << 5 << 5 << QStringList{QStringLiteral("002005.mp3")};
        QTest::newRow("three verses")
            << 5 << 7
            << QStringList{QStringLiteral("002005.mp3"), QStringLiteral("002006.mp3"),
                           QStringLiteral("002007.mp3")};
    }

    void auto_play_recites_the_range()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QStringList, files);
        // Clearing has to come before the audio folder is set, or it would wipe that setting
        // again.
        clear_settings();
        UserPrompt::set_test_mode(true);
        AppSettings().set_audio_directory(m_audio.path());
        UiFixture fixture;
        fixture.set_pinned({});
        // The course is stored before the window opens on the same data folder.
        DbManager(fixture.data_folder())
            .save_course({}, QStringLiteral("C"), {verse_range_item({2, start, end})});
        MainWindow window(fixture.setup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spy must exist before playback starts, or the first file would be missed.
        QSignalSpy started(window.audio_controller(), &AudioController::file_started);

        window.show_course_manager();
        CourseManagerDialog *manager = window.user_data_commands()->course_manager();
        manager->auto_play_check->setChecked(true);
        manager->course_list->setCurrentIndex(manager->model->index(0));
        QTest::keyClick(manager->course_list, Qt::Key_Return);
        // Wait for a first file before waiting for quiet, because the player is also quiet before
        // it has begun.
        QTRY_VERIFY(started.count() >= 1);
        WAIT_UNTIL_QUIET(window.audio_controller()->player());
        QStringList played;
        for (const QList<QVariant> &args : qAsConst(started))
            played << QFileInfo(args.at(0).toString()).fileName();
        // Comparing whole lists catches a missing, repeated, misordered or extra file, such as
        // 002008.mp3 after 5 to 7.
        QCOMPARE(played, files);
    }
};

QTEST_MAIN(TestCourseAudio)
#include "test_course_audio.moc"
