// The data transfer dialog over the archive code, and the window's command that opens it.
#include "../ui/ui_fixture.h"
#include "models/database/pinned_verses.h"
#include "models/quran_model.h"
#include "models/search_engine.h"
#include "models/transfer/zip_writer.h"
#include "utils/settings.h"
#include "views/detail_view.h"
#include "views/dialogs/transfer/data_transfer_dialog.h"
#include "views/widgets/notes_widget.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Drives the data transfer dialog by button clicks and key presses, then checks its log, its
// signals, the store and the window behind it. Each test gets its own fixture, store and corpus
// from init(). An import test writes a zip with write_archive(), queues its path with
// UserPrompt::preset_text() and then starts the import; the queued path answers the file prompt.
// The click returns only after the run has ended, so the checks follow at once, and whatever must
// be seen during a run is put in a timer beforehand.
const QByteArray kManifest
    = R"({"version": 1, "types": ["courses", "notes", "bookmarks", "pinned"], "created": "2024-01-01T00:00:00", "source": "Velmora"})";

// Writes an archive of the given entries and a manifest naming every kind.
QString write_archive(const QString &path, const QVector<QPair<QString, QByteArray>> &entries)
{
    ZipWriter zip(path);
    for (const auto &entry : entries)
        zip.add(entry.first, entry.second);
    // The manifest goes in last, the same place the export gives it. It names all four kinds even
    // when the entries cover fewer, so these imports also show that a named kind without an entry
    // is no error.
    zip.add(QStringLiteral("manifest.json"), kManifest);
    zip.commit();
    return path;
}

QStringList log_lines(const DataTransferDialog &dialog)
{
    // One logged message can give two lines here: the export's closing message holds a line break
    // before the path, so the path comes back as a line of its own, without a bullet.
    return dialog.progress_log->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class TestDataTransferDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    std::unique_ptr<DbManager> m_db;
    std::unique_ptr<SearchEngine> m_corpus;

    QString path(const QString &name) const { return m_fixture->root() + QLatin1Char('/') + name; }

    // Every kind button and "Close" enabled (or all disabled).
    static bool buttons_enabled(const DataTransferDialog &dialog, bool enabled)
    {
        // One button in the wrong state is enough for false, so a mixed state fails the check for
        // enabled as well as the check for disabled.
        for (TransferKind kind : transfer_kind::all_kinds()) {
            if (dialog.export_button(kind)->isEnabled() != enabled
                || dialog.import_button(kind)->isEnabled() != enabled)
                return false;
        }
        return dialog.close_button->isEnabled() == enabled;
    }

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }

    void init()
    {
        // Settings outlive a single test, because the dialog stores the last used folder in them.
        // Clearing them first keeps one test's folder from showing up in the next.
        clear_settings();
        UserPrompt::set_test_mode(true);
        // The fixture comes first because the store opens its data folder and the corpus reads its
        // layout.
        m_fixture = std::make_unique<UiFixture>();
        m_db = std::make_unique<DbManager>(m_fixture->data_folder());
        m_corpus = std::make_unique<SearchEngine>(m_fixture->layout());
    }

    void cleanup()
    {
        // Taken down before the fixture, whose folder they were built on. The store may already be
        // gone, as command_from_the_window() releases it early; resetting an empty pointer does
        // nothing.
        m_db.reset();
        m_corpus.reset();
        m_fixture.reset();
    }

    void layout()
    {
        DataTransferDialog dialog(*m_db, *m_corpus, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Data Transfer"));
        QCOMPARE(dialog.minimumSize(), QSize(600, 400));
        // The indexes below rely on findChildren() returning children in the order they were added
        // to their parent, so the export group has to be added before the import group.
        const QList<QGroupBox *> groups = dialog.findChildren<QGroupBox *>();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0)->title(), QStringLiteral("Export Data"));
        QCOMPARE(groups.at(1)->title(), QStringLiteral("Import Data"));
        QCOMPARE(groups.at(0)->findChild<QLabel *>()->text(),
                 QStringLiteral("Select data to export:"));
        QCOMPARE(groups.at(1)->findChild<QLabel *>()->text(),
                 QStringLiteral("Select data to import:"));
        const QStringList texts{QStringLiteral("Courses"), QStringLiteral("Notes"),
                                QStringLiteral("Bookmarks"), QStringLiteral("Pinned Verses"),
                                QStringLiteral("Full Backup")};
        for (QGroupBox *group : groups) {
            QStringList shown;
            // Comparing the whole list checks the order of the buttons as well as their texts, and
            // an extra button in either group fails it.
            for (QPushButton *button : group->findChildren<QPushButton *>())
                shown << button->text();
            QCOMPARE(shown, texts);
        }
        // findChildren() above searches at every depth, while this asks for the direct parent. A
        // container widget put between group and button would pass the loop but fail here.
        QCOMPARE(dialog.export_button(TransferKind::Pinned)->parent(), groups.at(0));
        QCOMPARE(dialog.import_button(TransferKind::All)->parent(), groups.at(1));
        QVERIFY(dialog.progress_log->isReadOnly());
        QVERIFY(dialog.progress_log->styleSheet().contains(QStringLiteral("1px solid #cccccc")));
        QCOMPARE(dialog.progress_log->document()->documentMargin(), 5.0);
        // The dialog is never shown in this test, so isVisible() would be false for every child
        // and would prove nothing about the bar.
        QVERIFY(dialog.progress_bar->isHidden());
        QCOMPARE(dialog.progress_bar->maximum(), 0); // no value, just busy
        QCOMPARE(dialog.close_button->text(), QStringLiteral("Close"));
    }

    void export_after_a_cancelled_choice()
    {
        m_db->add_note(2, 5, QStringLiteral("ملاحظة"));
        DataTransferDialog dialog(*m_db, *m_corpus, nullptr);
        // Marks the log so that a cancelled choice can be told from a started run: the successful
        // export further down expects its own three lines only, so a run replaces the old text.
        dialog.progress_log->setPlainText(QStringLiteral("earlier lines"));

        // No answer queued: the file dialog is cancelled and nothing changes.
        dialog.export_button(TransferKind::Notes)->click();
        // The list must hold this one title and nothing else, so a prompt left over from an
        // earlier test or a second prompt for the same click would fail here.
        QCOMPARE(UserPrompt::shown(), QStringList{QStringLiteral("Export Data")});
        QCOMPARE(dialog.progress_log->toPlainText(), QStringLiteral("earlier lines"));
        QVERIFY(buttons_enabled(dialog, true));
        dialog.import_button(TransferKind::Notes)->click();
        QCOMPARE(UserPrompt::shown().last(), QStringLiteral("Import Data"));
        QCOMPARE(dialog.progress_log->toPlainText(), QStringLiteral("earlier lines"));

        // The folder must exist beforehand, since an export does not create it. A subfolder is
        // used so that the remembered directory checked below can only come from the chosen file,
        // not from the fixture's root.
        QDir().mkpath(path(QStringLiteral("backups")));
        const QString file = path(QStringLiteral("backups/notes.zip"));
        UserPrompt::preset_text(file);
        dialog.export_button(TransferKind::Notes)->click();
        QCOMPARE(log_lines(dialog),
                 (QStringList{QStringLiteral("• Exporting notes..."),
                              QStringLiteral("• Export completed successfully to:"), file}));
        QVERIFY(QFile::exists(file));
        // Read through a new settings object, so the value must have been stored and not merely
        // kept inside the dialog.
        QCOMPARE(AppSettings().get_last_directory(), path(QStringLiteral("backups")));
        QVERIFY(buttons_enabled(dialog, true));
        QVERIFY(dialog.progress_bar->isHidden());
    }

    // While an operation runs: buttons and "Close" disabled, the bar shown, and neither Escape
    // nor the window's close button ends the dialog.
    void one_operation_at_a_time()
    {
        const QString file = write_archive(
            path(QStringLiteral("one.zip")),
            {{QStringLiteral("notes.json"), R"([{"surah": 1, "ayah": 1, "content": "n"}])"}});
        DataTransferDialog dialog(*m_db, *m_corpus, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A failed QVERIFY inside the lambda leaves only the lambda, and a timer that never fires
        // fails nothing by itself. The flag, checked after the run, proves that the checks were
        // reached.
        bool checked = false;
        // Set up before the import because the key press that starts it does not return until the
        // run is over. The lambda can see the busy state only when the import itself lets events
        // through.
        QTimer::singleShot(0, &dialog, [&] {
            checked = true;
            QVERIFY(dialog.is_busy());
            QVERIFY(buttons_enabled(dialog, false));
            QVERIFY(dialog.progress_bar->isVisible());
            QTest::keyClick(&dialog, Qt::Key_Escape);
            dialog.close();
            QVERIFY(dialog.isVisible());
        });
        UserPrompt::preset_text(file);
        // Qt gives keyboard focus only within the active window, so the dialog has to be active
        // before the button takes the focus and before focusWidget() is compared.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Disabling a focused widget makes Qt take the focus away from it. The button is disabled
        // during the run, so the focus check afterwards passes only if the dialog gives the focus
        // back.
        dialog.import_button(TransferKind::All)->setFocus();
        QTest::keyClick(dialog.import_button(TransferKind::All), Qt::Key_Space);
        QVERIFY(checked);
        // The keyboard is where it was.
        QCOMPARE(QApplication::focusWidget(), dialog.import_button(TransferKind::All));
        QVERIFY(dialog.isVisible());
        QVERIFY(buttons_enabled(dialog, true));
        QVERIFY(dialog.progress_bar->isHidden());
        QCOMPARE(log_lines(dialog).last(), QStringLiteral("• Import completed successfully"));
        // The same key that was ignored during the run must work again, so the block may not
        // outlast the operation.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // The four signals at the end of their steps, and the shown note read again, but not
    // while the reader is editing it.
    void signals_and_the_shown_note()
    {
        // The kinds refer to each other: the pinned verse names group 4, which the groups entry
        // defines. A course is an array of id, title and entries, while the other kinds use
        // objects.
        const QString file = write_archive(
            path(QStringLiteral("all.zip")),
            {{QStringLiteral("courses.json"), R"([[1, "C", []]])"},
             {QStringLiteral("notes.json"), u8R"([{"surah": 2, "ayah": 5, "content": "مستوردة"}])"},
             {QStringLiteral("bookmarks.json"), R"([{"surah": 2, "ayah": 5}])"},
             {QStringLiteral("pinned_groups.json"), R"([{"id": 4, "name": "G", "active": true}])"},
             {QStringLiteral("pinned_verses.json"),
              R"([{"surah": 2, "ayah": 5, "group_id": 4}])"}});
        // Declared before the dialog, which is given a pointer to it, so that the view is
        // destroyed after the dialog.
        DetailView view(m_db.get(), m_corpus.get());
        view.show();
        // The shown verse must be the one the archive has a note for, or the import would leave
        // the editor's text as it is and the check below would not prove a new read.
        view.notes_widget->set_ayah(2, 5);
        DataTransferDialog dialog(*m_db, *m_corpus, &view);
        QStringList order;
        connect(&dialog, &DataTransferDialog::coursesChanged,
                [&] { order << QStringLiteral("courses"); });
        connect(&dialog, &DataTransferDialog::notesChanged,
                [&] { order << QStringLiteral("notes"); });
        connect(&dialog, &DataTransferDialog::bookmarksChanged,
                [&] { order << QStringLiteral("bookmarks"); });
        connect(&dialog, &DataTransferDialog::pinnedChanged,
                [&] { order << QStringLiteral("pinned"); });

        UserPrompt::preset_text(file);
        dialog.import_button(TransferKind::All)->click();
        // Comparing the full list proves that each signal came once and in this order. The pinned
        // kind has two entries in the archive, groups and verses, but gives a single signal.
        QCOMPARE(order,
                 (QStringList{QStringLiteral("courses"), QStringLiteral("notes"),
                              QStringLiteral("bookmarks"), QStringLiteral("pinned")}));
        QCOMPARE(view.notes_widget->editor->toPlainText(), QStringLiteral("مستوردة"));

        // A note being edited keeps what the reader typed.
        view.notes_widget->enable_editing();
        view.notes_widget->editor->setPlainText(QStringLiteral("typed, not saved"));
        // Puts a text in the store that differs from the typed one. Without it, a wrong reload of
        // the note would not show up as this text in the editor.
        m_db->add_note(2, 5, QStringLiteral("newer in the store"));
        // Dropping the first import's four names leaves only the signal of the second one. That
        // import brings a note for 2:6, so notesChanged must come even when the shown verse is not
        // in the archive.
        order.clear();
        UserPrompt::preset_text(write_archive(
            path(QStringLiteral("notes.zip")),
            {{QStringLiteral("notes.json"), R"([{"surah": 2, "ayah": 6, "content": "other"}])"}}));
        dialog.import_button(TransferKind::Notes)->click();
        QCOMPARE(order, QStringList{QStringLiteral("notes")});
        QCOMPARE(view.notes_widget->editor->toPlainText(), QStringLiteral("typed, not saved"));
    }

    // 100,000 notes in one entry: all imported, every line logged, and the window's events
    // kept flowing meanwhile.
    void large_import_stays_live()
    {
        QByteArray notes = "[";
        for (int i = 0; i < 100000; ++i) {
            if (i > 0)
                notes += ", ";
            // arg() replaces every %1 at once, so the id and the content both get i and no two
            // notes are alike. The verse runs from 1 to 60 and starts over: i = 59 gives 60, i =
            // 60 gives 1.
            notes
                += QStringLiteral(
                       R"({"id": %1, "surah": 2, "ayah": %2, "content": "ملاحظة %1", "created": "2024-01-01 00:00:00"})")
                       .arg(i)
                       .arg(1 + i % 60)
                       .toUtf8();
        }
        notes += "]";
        const QString file = write_archive(path(QStringLiteral("large.zip")),
                                           {{QStringLiteral("notes.json"), notes}});
        DataTransferDialog dialog(*m_db, *m_corpus, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        // No events are processed between this start and the click, so every counted tick falls
        // within the import. A run that blocked the event loop would leave the count at 0.
        ticker.start(20);
        QElapsedTimer clock;
        clock.start();
        UserPrompt::preset_text(file);
        dialog.import_button(TransferKind::Notes)->click();
        qInfo("100,000 notes imported through the dialog in %lld ms, %d timer ticks meanwhile",
              clock.elapsed(), ticks);
        // The log has one block for each note and two more for the run itself, the last of which
        // is the closing line checked next.
        QCOMPARE(dialog.progress_log->blockCount(), 100000 + 2);
        QCOMPARE(log_lines(dialog).last(), QStringLiteral("• Import completed successfully"));
        QCOMPARE(m_db->get_all_notes().size(), 100000);
        QVERIFY(ticks > 0);
    }

    // Ctrl+Shift+E opens a new modal dialog; after its import the window reads the pinned
    // verses again, lists its view again and shows the imported note of the shown verse.
    void command_from_the_window()
    {
        m_fixture->set_pinned({{2, 1}});
        // The window opens the same data folder itself, so the test gives up its own store first.
        // Later changes go through a short-lived DbManager.
        m_db.reset();
        // The pinned entries are present but empty, so the import adds no verse of its own. A
        // second pinned verse in the window can then only come from reading the store again.
        const QString file = write_archive(
            path(QStringLiteral("from_window.zip")),
            {{QStringLiteral("notes.json"), R"([{"surah": 1, "ayah": 3, "content": "imported"}])"},
             {QStringLiteral("pinned_groups.json"), "[]"},
             {QStringLiteral("pinned_verses.json"), "[]"}});
        MainWindow window(m_fixture->setup());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The listing arrives some time after the window is shown, and the row count and the index
        // used below need it.
        QVERIFY(QTest::qWaitFor([&] { return window.listing().has_value(); }, 2000));
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // One pinned row for 2:1 stands above the seven verses of surah 1. Row 0 is the pinned
        // verse and row 1 is 1:1, so row 3 is 1:3, the verse the archive has a note for.
        QCOMPARE(window.model()->rowCount(), 1 + 7);
        window.results_view()->setCurrentIndex(window.model()->index(3)); // 1:3
        window.show_detail_view(window.results_view()->currentIndex());
        QVERIFY(window.detail_view_shown());

        // Behind the window's back, the active group gains a verse.
        DbManager(m_fixture->data_folder()).add_pinned_verse(3, 2);

        int dialogs = 0;
        // The command blocks inside the modal dialog, so the steps within it must be queued before
        // the key press. Clicking Close at the end lets keyClick() return.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<DataTransferDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            ++dialogs;
            UserPrompt::preset_text(file);
            dialog->import_button(TransferKind::All)->click();
            dialog->close_button->click();
        });
        QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(dialogs, 1);
        // The two are 2:1 from the start and 3:2, which was added behind the window's back; the
        // empty pinned entries have not removed either.
        QCOMPARE(window.pinned_verses()->records().size(), 2);
        // The surah is listed again, under both pinned rows.
        QCOMPARE(window.model()->rowCount(), 2 + 7);
        QCOMPARE(window.detail_view()->notes_widget->editor->toPlainText(),
                 QStringLiteral("imported"));

        QAction *entry = nullptr;
        for (QAction *action : window.menuBar()->actions().first()->menu()->actions()) {
            if (action->text() == QStringLiteral("Data Transfer"))
                entry = action;
        }
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+E")));
    }
};

// Widgets need a QApplication, which this main function creates. The moc file is included by hand
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestDataTransferDialog)
#include "test_data_transfer_dialog.moc"
