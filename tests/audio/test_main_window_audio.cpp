// The window's recitation keys over the real player, with short generated MP3 files.
#include "../ui/ui_fixture.h"
#include "audio_fixture.h"
#include "controllers/audio_controller.h"
#include "models/quran_model.h"
#include "utils/settings.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMediaPlayer>
#include <QtTest>

#include <algorithm>

class TestMainWindowAudio : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QTemporaryDir m_audio;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_played;
    QStringList m_messages;

    MainWindow &w() { return *m_window; }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w().results_view(), Qt::Key(k), modifiers);
    }

    void select_row(int row)
    {
        QTRY_VERIFY(w().model()->rowCount() > row);
        w().results_view()->setCurrentIndex(w().model()->index(row));
    }


private slots:
    void initTestCase()
    {
        isolate_user_files(m_home.path());
        const QString tone = m_audio.filePath(QStringLiteral("tone.mp3"));
        QVERIFY2(make_tone(tone), "sox with MP3 support is needed");
        QStringList names{QStringLiteral("001000"), QStringLiteral("003001"), QStringLiteral("003002"),
                          QStringLiteral("003003")};
        for (int a = 1; a <= 7; ++a)
            names << QStringLiteral("001%1").arg(a, 3, 10, QLatin1Char('0'));
        for (const QString &name : qAsConst(names))
            QVERIFY(QFile::copy(tone, m_audio.filePath(name + QStringLiteral(".mp3"))));
    }

    void init()
    {
        clear_settings();
        UserPrompt::set_test_mode(true);
        AppSettings().set_audio_directory(m_audio.path());
        m_fixture = std::make_unique<UiFixture>();
        m_fixture->set_pinned({});
        m_window = std::make_unique<MainWindow>(m_fixture->setup());
        w().resize(1000, 700);
        w().show();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(w().listing().has_value());
        m_played.clear();
        connect(w().audio_controller(), &AudioController::file_started, this,
                [this](const QString &path) { m_played << QFileInfo(path).completeBaseName(); });
        w().results_view()->setFocus();
    }

    void cleanup()
    {
        w().audio_controller()->stop_playback();
        m_window.reset();
        m_fixture.reset();
    }

    // Ctrl+P: the current verse and five after it, the list following, then the end.
    void ctrl_p_recites_six_verses()
    {
        select_row(1);
        key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(w().status_msg().endsWith(QStringLiteral("1/6</span>")));
        // A short message in the middle gives the verse back to the status line when it ends.
        QTRY_COMPARE(m_played.size(), 2);
        w().showMessage(QStringLiteral("short"), 50);
        QTRY_VERIFY(w().result_count_label()->text().contains(QStringLiteral("إستماع إلى الآية")));
        WAIT_UNTIL_QUIET(w().audio_controller()->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("001002"), QStringLiteral("001003"), QStringLiteral("001004"),
                                        QStringLiteral("001005"), QStringLiteral("001006"), QStringLiteral("001007")}));
        QCOMPARE(w().results_view()->currentIndex().row(), 6);
        QCOMPARE(w().status_msg(), QString()); // nothing is recited any more

        // Then Ctrl+A recites the rest of the surah and goes on past surah 2, which has no
        // files here, to surah 3, listed as it begins.
        select_row(5);
        key(Qt::Key_A, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(m_played.size() >= 10, 20000);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_played.mid(6, 4),
                 (QStringList{QStringLiteral("001006"), QStringLiteral("001007"),
                              QStringLiteral("003001"), QStringLiteral("003002")}));
        QCOMPARE(w().listing()->surah(), 3);
    }

    // While a division is listed, Ctrl+A recites the listed verses from the current one, across
    // the surahs the division spans, and ends with the division: manzil 1 holds the whole
    // fixture text, and the verses with files are those of surahs 1 and 3.
    void ctrl_a_recites_the_listed_division()
    {
        w().list_division(DivisionKind::Manzil, 1);
        QTRY_VERIFY(w().listing() && w().listing()->is_division());
        QTRY_COMPARE(w().model()->results().size(), 70);
        select_row(5);
        key(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(m_played.size(), 1);
        WAIT_UNTIL_QUIET(w().audio_controller()->player());
        QTest::qWait(300);
        QCOMPARE(m_played, (QStringList{QStringLiteral("001006"), QStringLiteral("001007"),
                                        QStringLiteral("003001"), QStringLiteral("003002"),
                                        QStringLiteral("003003")}));
        QVERIFY(w().listing()->is_division());
    }

    // Space after the verse has ended recites the selected verse once, not the old one and on.
    void space_after_the_end_recites_the_selection()
    {
        select_row(1);
        key(Qt::Key_Space);
        WAIT_UNTIL_QUIET(w().audio_controller()->player());
        select_row(3);
        key(Qt::Key_Space);
        WAIT_UNTIL_QUIET(w().audio_controller()->player());
        QTest::qWait(500);
        QCOMPARE(m_played, (QStringList{QStringLiteral("001002"), QStringLiteral("001004")}));
        QCOMPARE(w().listing()->surah(), 1);
        QCOMPARE(w().status_msg(), QString());
    }

    void space_pauses_resumes_and_ctrl_s_stops()
    {
        select_row(2);
        key(Qt::Key_Space);
        QTRY_COMPARE(w().audio_controller()->player()->state(), QMediaPlayer::PlayingState);
        key(Qt::Key_Space);
        QVERIFY(w().status_msg().startsWith(QStringLiteral("⏸ Paused · ")));
        QCOMPARE(w().audio_controller()->player()->state(), QMediaPlayer::PausedState);
        // The sign stays once the short message has passed.
        QTRY_VERIFY(!w().status_line()->message_active());
        QVERIFY(w().result_count_label()->text().contains(QStringLiteral("⏸ Paused")));
        key(Qt::Key_Space);
        QVERIFY2(w().status_msg().contains(QStringLiteral("إستماع إلى الآية 3")), qPrintable(w().status_msg()));
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w().audio_controller()->player()->mediaStatus(), QMediaPlayer::NoMedia);
        QCOMPARE(w().status_msg(), QString());
        QCOMPARE(m_played, QStringList{QStringLiteral("001003")});
    }

    // Ctrl+Shift+R with 2 from the second of three verses: 2, 3, then 1, 2, 3.
    void limited_repeat_from_the_keyboard()
    {
        w().surah_combo()->setCurrentIndex(2);
        QTRY_COMPARE(w().listing()->surah(), 3);
        select_row(1);
        UserPrompt::preset_text(QStringLiteral("2"));
        key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(UserPrompt::shown().contains(QStringLiteral("Repeat Settings")));
        WAIT_UNTIL_QUIET(w().audio_controller()->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("003002"), QStringLiteral("003003"), QStringLiteral("003001"),
                                        QStringLiteral("003002"), QStringLiteral("003003")}));
        QVERIFY(!w().audio_controller()->repeat_all);

        key(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // no answer: cancelled
        QVERIFY(!w().audio_controller()->repeat_all);
        QCOMPARE(m_played.size(), 5);
    }

    // Ctrl+A belongs to the list: nothing while the detail view replaces it.
    void ctrl_a_only_on_the_list_and_ctrl_k_follows_the_recitation()
    {
        select_row(4);
        key(Qt::Key_Return);
        QTRY_VERIFY(!w().results_view()->isVisible());
        QTest::keyClick(&w(), Qt::Key_A, Qt::ControlModifier);
        QTest::qWait(300);
        QVERIFY(m_played.isEmpty());
        key(Qt::Key_Backspace);
        QTRY_VERIFY(w().results_view()->isVisible());
        key(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(m_played.size(), 1);
        QCOMPARE(m_played.first(), QStringLiteral("001005"));

        w().surah_combo()->setCurrentIndex(2);
        QTRY_COMPARE(w().listing()->surah(), 3);
        key(Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(w().listing()->surah(), 1);
    }

    // Ctrl+A starts at the selected verse when a file before it is missing.
    void ctrl_a_starts_at_the_selected_verse_past_a_missing_file()
    {
        QTemporaryDir folder;
        for (int a = 1; a <= 10; ++a) {
            if (a != 3)
                QVERIFY(QFile::copy(
                    m_audio.filePath(QStringLiteral("001001.mp3")),
                    folder.filePath(QStringLiteral("002%1.mp3").arg(a, 3, 10, QLatin1Char('0')))));
        }
        AppSettings().set_audio_directory(folder.path());
        w().surah_combo()->setCurrentIndex(1);
        QTRY_COMPARE(w().listing()->surah(), 2);
        select_row(4);
        key(Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(m_played.size(), 1);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_played.first(), QStringLiteral("002005"));
    }

    // The recitation moves the current row from verse to verse, and the verses the reader has
    // selected stay selected.
    void a_recitation_keeps_the_selection_of_several_verses()
    {
        select_row(1);
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        const auto selected_rows = [this] {
            QList<int> rows;
            for (const QModelIndex &index : w().results_view()->selectionModel()->selectedIndexes())
                rows << index.row();
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        QCOMPARE(selected_rows(), (QList<int>{1, 2, 3})); // 1:2 to 1:4
        key(Qt::Key_A, Qt::ControlModifier);
        QTRY_VERIFY(m_played.size() >= 2);
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_played.mid(0, 2),
                 (QStringList{QStringLiteral("001004"), QStringLiteral("001005")}));
        // The row of the last verse that started (001005 is row 4).
        QCOMPARE(w().results_view()->currentIndex().row(), m_played.last().right(3).toInt() - 1);
        QCOMPARE(selected_rows(), (QList<int>{1, 2, 3}));
    }

    // Space and Ctrl+Space on a verse without a file name the file, in red, and nothing covers it.
    void a_missing_file_is_named()
    {
        w().surah_combo()->setCurrentIndex(1); // surah 2 has no files here
        QTRY_COMPARE(w().listing()->surah(), 2);
        select_row(0);
        const QString expected = QStringLiteral("Audio file not found: ")
            + QDir(m_audio.path()).absoluteFilePath(QStringLiteral("002001.mp3"));
        for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
            key(Qt::Key_Space, modifiers);
            QCOMPARE(w().result_count_label()->text(), expected);
            QVERIFY(w().result_count_label()->styleSheet().contains(QStringLiteral("red")));
        }
        QVERIFY(m_played.isEmpty());
    }

    void new_audio_folder_from_the_menu_key()
    {
        QTemporaryDir other;
        UserPrompt::preset_text(other.path());
        key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(AppSettings().get_audio_directory(), other.path());
        select_row(0);
        key(Qt::Key_Space);
        QTest::qWait(300);
        QVERIFY(m_played.isEmpty()); // no files in the new folder
    }
};

QTEST_MAIN(TestMainWindowAudio)
#include "test_main_window_audio.moc"
