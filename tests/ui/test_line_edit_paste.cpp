// Pastes into the one-line fields whose text is stored or searched: the NUL characters are
// dropped and the text after them kept, whichever way the text is pasted.
#include "ui_fixture.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/go_to/go_to_dialog.h"
#include "views/division_commands.h"
#include "views/user_data_commands.h"
#include "views/user_prompt.h"
#include "views/widgets/line_edit_paste.h"
#include "views/widgets/search_input.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QtTest>

namespace {

// Built from a QChar, so the string has length one and holds the NUL itself as a character.
const QString kNul(QChar(0));

// One NUL stands between the two words and one after them. A paste that stopped at the first would
// give only the first word, and one that kept them would differ from the expected text by its
// extra characters.
QString pasted()
{
    return QStringLiteral("قبل") + kNul + QStringLiteral("بعد") + kNul;
}

} // namespace

// The first test tries each way of pasting on a bare QLineEdit with the paste handling installed;
// the second goes through the fields of a real main window, so a field left without that handling
// shows up there.
class TestLineEditPaste : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase() { isolate_user_files(m_home.path()); }

    void ways_of_pasting_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("expected");
        // setText() leaves the cursor at the end, so these three ways all put the two words after
        // the letter the field starts with.
        for (const char *way : {"Ctrl+V", "Shift+Insert", "context menu"})
            QTest::newRow(way) << QString::fromLatin1(way) << QStringLiteral("سقبلبعد");
        // With the whole text selected the paste replaces the first letter instead of following
        // it.
        QTest::newRow("over a selection")
            << QStringLiteral("over a selection") << QStringLiteral("قبلبعد");
        // A read-only field has to keep its letter: dropping the NULs must not become a way round
        // the lock.
        QTest::newRow("read-only field")
            << QStringLiteral("read-only field") << QStringLiteral("س");
    }

    void ways_of_pasting()
    {
        QFETCH(QString, way);
        QFETCH(QString, expected);
        QLineEdit edit;
        LineEditPaste::install(&edit);
        edit.setText(QStringLiteral("س"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QApplication::clipboard()->setText(pasted());
        if (way == u"context menu") {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                    edit.mapToGlobal(QPoint(2, 2)));
            // The menu is opened without a nested event loop, so sendEvent() returns while it is
            // still up and it can be fetched as the active popup.
            QApplication::sendEvent(&edit, &event);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction *paste = nullptr;
            // Compared by its beginning, because Qt may add a tab and the shortcut to the entry's
            // text.
            for (QAction *action : menu->actions()) {
                if (action->text().startsWith(QStringLiteral("&Paste")))
                    paste = action;
            }
            QVERIFY(paste && paste->isEnabled());
            paste->trigger();
            // trigger() runs the action without closing the popup, so it is closed by hand.
            menu->close();
        } else if (way == u"Shift+Insert") {
            QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            if (way == u"over a selection")
                edit.selectAll();
            edit.setReadOnly(way == u"read-only field");
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(edit.text(), expected);
    }

    // Each field of the program that keeps or searches its text, as the reader reaches it;
    // with a completion list open the keys go to the list first.
    void fields_of_the_program_data()
    {
        QTest::addColumn<QString>("field");
        for (const char *field :
             {"search field", "search field, completion list open", "course title",
              "dictionary search", "go-to", "go-to, completion list open", "text prompt"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }

    void fields_of_the_program()
    {
        QFETCH(QString, field);
        // A new fixture and window for each row. The window is declared second and so is destroyed
        // first, while its fixture still exists.
        const std::unique_ptr<UiFixture> fixture = fresh_window_fixture();
        const std::unique_ptr<MainWindow> window = open_fixture_window(*fixture);
        QVERIFY(window);
        MainWindow &w = *window;
        QApplication::clipboard()->setText(pasted());

        if (field == u"text prompt") {
            // The prompt itself, as the reader sees it when naming a group or adding a word.
            UserPrompt::set_test_mode(false);
            // QCOMPARE returns from the function when it fails; the guard turns test mode on again
            // in that case too.
            const auto back = qScopeGuard([] { UserPrompt::set_test_mode(true); });
            // get_text() does not return until its dialog is closed, so the paste is queued
            // beforehand and runs inside the dialog's own event loop.
            QTimer::singleShot(0, [] {
                auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                if (auto *line = dialog->findChild<QLineEdit *>())
                    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
                // Accepted even when no field was found, so that get_text() returns and the
                // comparison reports the failure instead of the test hanging.
                dialog->accept();
            });
            QCOMPARE(UserPrompt::get_text(&w, QStringLiteral("t"), QStringLiteral("l")),
                     std::make_optional(QStringLiteral("قبلبعد")));
            return;
        }

        // The completer stays null for fields without a list; only the rows ending in "completion
        // list open" use it.
        QLineEdit *edit = nullptr;
        QCompleter *completer = nullptr;
        if (field.startsWith(u"search field")) {
            edit = w.search_input();
            completer = w.search_input()->completer_widget();
        } else if (field == u"course title") {
            w.show_course_manager();
            edit = w.user_data_commands()->course_manager()->title_edit;
        } else if (field == u"dictionary search") {
            w.show_word_dictionary();
            edit = w.findChild<WordDictionaryDialog *>()->search_input;
        } else if (field.startsWith(u"go-to")) {
            w.open_go_to();
            GoToDialog *dialog = w.division_commands()->go_to_dialog();
            QVERIFY(dialog);
            edit = dialog->line();
            completer = edit->completer();
        }
        // Stops a row whose name matches no branch above.
        QVERIFY(edit);
        // The field's own window is made active, which for the dialogs is not the main window.
        QApplication::setActiveWindow(edit->window());
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QString typed;
        QWidget *target = edit;
        if (field.endsWith(u"completion list open")) {
            // Two letters are typed to open the list. Qt::Key_A is only a filler key code; the
            // text sent with the event is what the field inserts.
            typed = QStringLiteral("ال");
            // (keyClicks takes Latin letters only)
            for (const QChar letter : qAsConst(typed))
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_A, QString(letter), Qt::NoModifier);
            QTRY_VERIFY(completer->popup()->isVisible());
            target = completer->popup();
        }
        // With the list open the key goes to the popup and still has to paste into the field,
        // after the two letters typed.
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), typed + QStringLiteral("قبلبعد"));
    }
};

QTEST_MAIN(TestLineEditPaste)
#include "test_line_edit_paste.moc"
