// The reciters' window over a server of the test's own on 127.0.0.1: choosing a reciter,
// downloading a surah, pausing and resuming, the first recitation key without a folder, a
// recitation waiting for a verse on its way, and the closing question's line.
#include "../ui/ui_fixture.h"
#include "controllers/audio_controller.h"
#include "utils/settings.h"
#include "verse_server.h"
#include "views/dialogs/reciters/reciter_downloads.h"
#include "views/dialogs/reciters/reciters_dialog.h"
#include "views/reciter_commands.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

class TestRecitersWindow : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;
    QTemporaryDir m_root;
    std::unique_ptr<VerseServer> m_server;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<MainWindow> m_window;

    const QString kReciter = QStringLiteral("Husary_128kbps");

    RecitersDialog *open_dialog()
    {
        m_window->show_reciters();
        RecitersDialog *dialog = m_window->reciter_commands()->dialog();
        if (dialog)
            dialog->select_reciter(kReciter);
        return dialog;
    }
    QString on_disk_text(RecitersDialog *dialog)
    {
        for (int row = 0; row < dialog->table()->rowCount(); ++row)
            if (dialog->table()->item(row, 0)->data(Qt::UserRole).toString() == kReciter)
                return dialog->table()->item(row, 2)->text();
        return {};
    }
    ReciterDownloads &downloads() { return m_window->reciter_commands()->downloads(); }

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }

    void init()
    {
        m_fixture = fresh_window_fixture();
        m_server = std::make_unique<VerseServer>();
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        AppSettings settings;
        settings.set(QStringLiteral("Recitation/BaseAddress"), m_server->base());
        settings.set(QStringLiteral("Recitation/Root"), m_root.path());
        settings.set(QStringLiteral("Recitation/FirstRetryWaitMs"), 10);
        m_window = open_fixture_window(*m_fixture);
        QVERIFY(m_window);
        UserPrompt::shown_texts().clear();
    }

    void cleanup()
    {
        m_window.reset();
        m_server.reset();
        m_fixture.reset();
    }

    // The first download of a reader without a folder: the reciter becomes the recitation
    // folder, the current surah (1, seven verses) comes in, and the table counts it.
    void download_current_surah()
    {
        RecitersDialog *dialog = open_dialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(on_disk_text(dialog), QStringLiteral("0 of 6236"));
        QSignalSpy finished(&downloads(), &ReciterDownloads::finished);
        dialog->download_surah();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(finished.first().first().value<DownloadOutcome>().end,
                 DownloadOutcome::End::Complete);
        QCOMPARE(on_disk_text(dialog), QStringLiteral("7 of 6236"));
        QCOMPARE(dialog->progress_bar()->value(), dialog->progress_bar()->maximum());
        const QString folder = QDir(m_root.path()).filePath(kReciter);
        QCOMPARE(AppSettings().get_audio_directory(), folder);
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/001007.mp3")));
        // Deleting asks first: No keeps the files, Yes removes them.
        UserPrompt::preset_answer(QMessageBox::No);
        dialog->delete_selected();
        QCOMPARE(on_disk_text(dialog), QStringLiteral("7 of 6236"));
        UserPrompt::preset_answer(QMessageBox::Yes);
        dialog->delete_selected();
        QCOMPARE(on_disk_text(dialog), QStringLiteral("0 of 6236"));
    }

    // The reciters' root moves to another folder: "Move them" carries the files and the
    // recitation folder along; "Leave them" only points the window at the new, empty root.
    void move_and_leave_the_root()
    {
        const QString folder = QDir(m_root.path()).filePath(kReciter);
        QDir().mkpath(folder);
        for (const char *name : {"001001.mp3", "001002.mp3"}) {
            QFile f(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("mp3");
        }
        AppSettings().set_audio_directory(folder);
        RecitersDialog *dialog = open_dialog();
        QVERIFY(dialog);
        QCOMPARE(on_disk_text(dialog), QStringLiteral("2 of 6236"));
        QTemporaryDir second;
        const QString moved_root = second.filePath(QStringLiteral("moved"));
        QDir().mkpath(moved_root);

        UserPrompt::preset_text(moved_root);
        UserPrompt::preset_answer(QMessageBox::Yes);
        dialog->choose_root();
        QCOMPARE(AppSettings().get(QStringLiteral("Recitation/Root")).toString(), moved_root);
        const QString moved = QDir(moved_root).filePath(kReciter);
        QVERIFY(QFileInfo::exists(moved + QStringLiteral("/001002.mp3")));
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(AppSettings().get_audio_directory(), moved);
        QCOMPARE(on_disk_text(dialog), QStringLiteral("2 of 6236"));

        const QString empty_root = second.filePath(QStringLiteral("empty"));
        QDir().mkpath(empty_root);
        UserPrompt::preset_text(empty_root);
        UserPrompt::preset_answer(QMessageBox::No);
        dialog->choose_root();
        QCOMPARE(AppSettings().get(QStringLiteral("Recitation/Root")).toString(), empty_root);
        QVERIFY(QFileInfo::exists(moved + QStringLiteral("/001002.mp3")));
        QCOMPARE(on_disk_text(dialog), QStringLiteral("0 of 6236"));
        QCOMPARE(AppSettings().get_audio_directory(), QDir(empty_root).filePath(kReciter));

        // Cancelling the folder chooser changes nothing; so does a chosen folder inside the root.
        dialog->choose_root();
        UserPrompt::preset_text(QDir(empty_root).filePath(QStringLiteral("sub")));
        dialog->choose_root();
        QCOMPARE(AppSettings().get(QStringLiteral("Recitation/Root")).toString(), empty_root);
        QVERIFY(UserPrompt::shown_texts().last().contains(QStringLiteral("lies inside")));
    }

    // While a download runs the root stays: the window says why and asks for no folder.
    void root_stays_while_downloading()
    {
        m_server->delay_ms = 200;
        RecitersDialog *dialog = open_dialog();
        QVERIFY(dialog);
        QSignalSpy finished(&downloads(), &ReciterDownloads::finished);
        dialog->download_surah();
        QVERIFY(downloads().running());
        UserPrompt::shown().clear();
        dialog->choose_root();
        // The warning only: the folder chooser would have been recorded too.
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Reciters")});
        QCOMPARE(AppSettings().get(QStringLiteral("Recitation/Root")).toString(), m_root.path());
        dialog->cancel_download();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    }

    void pause_and_resume()
    {
        m_server->delay_ms = 150;
        RecitersDialog *dialog = open_dialog();
        QVERIFY(dialog);
        QSignalSpy finished(&downloads(), &ReciterDownloads::finished);
        dialog->download_surah();
        QVERIFY(downloads().running());
        dialog->pause_or_resume();
        QVERIFY(downloads().engine().is_paused());
        const int asked = m_server->requests().size();
        QTest::qWait(500);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(m_server->requests().size(), asked); // nothing is asked while paused
        dialog->pause_or_resume();
        QVERIFY(!downloads().engine().is_paused());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(on_disk_text(dialog), QStringLiteral("7 of 6236"));
    }

    // With no recitation folder chosen, Space opens the reciters' window rather than asking
    // for a folder or making one.
    void first_recitation_key_opens_the_window()
    {
        QVERIFY(AppSettings().get(QStringLiteral("AudioDirectory")).toString().isEmpty());
        m_window->results_view()->setFocus();
        QTest::keyClick(m_window->results_view(), Qt::Key_Space);
        RecitersDialog *dialog = m_window->reciter_commands()->dialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(UserPrompt::shown().isEmpty()); // no folder chooser
        QVERIFY(AppSettings().get(QStringLiteral("AudioDirectory")).toString().isEmpty());
    }

    // A recitation that reaches a verse still queued has it fetched next and is told when it
    // is there; a verse outside the download is not waited for.
    void recitation_waits_for_a_queued_verse()
    {
        m_server->delay_ms = 100;
        QString error;
        QVERIFY2(downloads().start(kReciter, download_rules::Scope::surahs(1, 1), &error),
                 qPrintable(error));
        const QString folder = QDir(m_root.path()).filePath(kReciter);
        const QString last = folder + QStringLiteral("/001007.mp3");
        QVERIFY(downloads().file_coming(last));
        QVERIFY(!downloads().file_coming(folder + QStringLiteral("/002001.mp3")));
        QVERIFY(!downloads().file_coming(m_root.path() + QStringLiteral("/Other/001007.mp3")));
        bool came = false;
        QVERIFY(downloads().wait_for_file(last, [&](bool stored) { came = stored; }));
        QTRY_VERIFY_WITH_TIMEOUT(came, 10000);
        QVERIFY(QFileInfo::exists(last));
        QVERIFY(!downloads().file_coming(last));
        // Taken before the others still queued: asked of the server before 1:5.
        QTRY_VERIFY_WITH_TIMEOUT(!downloads().running(), 10000);
        const auto asked_at = [this](const QString &name) {
            for (int i = 0; i < m_server->requests().size(); ++i)
                if (m_server->requests().at(i).name.endsWith(name))
                    return i;
            return -1;
        };
        QVERIFY(asked_at(QStringLiteral("001007.mp3")) >= 0);
        QVERIFY(asked_at(QStringLiteral("001007.mp3")) < asked_at(QStringLiteral("001005.mp3")));
    }

    // Closing during a download names it in the one question; Save All keeps it for the next
    // start, which goes on with it.
    void closing_keeps_the_download_for_the_next_start()
    {
        m_server->delay_ms = 300;
        QString error;
        QVERIFY(downloads().start(kReciter, download_rules::Scope::surahs(1, 1), &error));
        UserPrompt::preset_answer(QMessageBox::SaveAll);
        QVERIFY(m_window->user_data_commands()->settle_unsaved_work_before_quit());
        QVERIFY(!UserPrompt::shown_texts().isEmpty());
        QVERIFY2(UserPrompt::shown_texts().last().contains(
                     QStringLiteral("Download of Mahmoud Khalil Al-Husary: 0 of 7 files")),
                 qPrintable(UserPrompt::shown_texts().last()));
        QVERIFY(downloads().engine().is_paused());
        QCOMPARE(AppSettings().get(QStringLiteral("Recitation/KeptDownload/Reciter")).toString(),
                 kReciter);
        m_window.reset();

        m_server->delay_ms = 0;
        m_window = open_fixture_window(*m_fixture);
        QVERIFY(m_window);
        QSignalSpy finished(&downloads(), &ReciterDownloads::finished);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(finished.first().first().value<DownloadOutcome>().end,
                 DownloadOutcome::End::Complete);
        QVERIFY(AppSettings()
                    .get(QStringLiteral("Recitation/KeptDownload/Reciter"))
                    .toString()
                    .isEmpty());
        QVERIFY(QFileInfo::exists(
            QDir(m_root.path()).filePath(kReciter + QStringLiteral("/001007.mp3"))));
    }

    // Discard cancels the download: nothing is kept for the next start.
    void closing_and_discarding_cancels_it()
    {
        m_server->delay_ms = 300;
        QString error;
        QVERIFY(downloads().start(kReciter, download_rules::Scope::surahs(1, 1), &error));
        UserPrompt::preset_answer(QMessageBox::Discard);
        QVERIFY(m_window->user_data_commands()->settle_unsaved_work_before_quit());
        QVERIFY(!downloads().running());
        QVERIFY(AppSettings()
                    .get(QStringLiteral("Recitation/KeptDownload/Reciter"))
                    .toString()
                    .isEmpty());
    }
};

QTEST_MAIN(TestRecitersWindow)
#include "test_reciters_window.moc"
