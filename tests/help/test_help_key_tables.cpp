// Both key tables, the compact one and the guide's, against the keys of the real windows: every
// key a row names runs the command the row stands for, where the row says it acts.
#include "../ui/ui_fixture.h"
#include "models/courses/course_entry.h"
#include "models/database/db_manager.h"
#include "utils/compact_help_table.h"
#include "utils/guide_key_rows.h"
#include "views/delegates.h"
#include "views/detail_view.h"
#include "views/dialogs/bookmarks/bookmark_dialog.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/help/help_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"

#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShortcut>
#include <QtTest>

#include <functional>

namespace {

// One key of a table row, with the command and the place the row gives it.
struct KeyRow
{
    QString table; // where the row comes from, for the failure message
    QString keys; // the row's key cell as written
    QString key; // one key in Qt's portable form
    KeyPlace place;
    // Compared with the object name of a shortcut or action, or with what a dialog's key_command
    // returns.
    QString command;
};

// "Ctrl + ↑ / ↓", "← Left / Right →" and "Ctrl + Up / Ctrl + Down" each name two keys; a key
// after the first without a modifier of its own takes the first one's.
QStringList keys_of(QString cell)
{
    // Drops an arrow that only decorates a word: "← Left / Right →" becomes "Left / Right" after
    // this line and the next. In "Ctrl + ↑ / ↓" no word touches an arrow, so both stay and are
    // turned into names below. The order matters, since after the replacement the arrows can no
    // longer be told from words.
    cell.remove(QRegularExpression(QStringLiteral("[←↑]\\s+(?=\\w)")));
    cell.remove(QRegularExpression(QStringLiteral("(?<=\\w)\\s+[→↓]")));
    cell.replace(QStringLiteral("↑"), QStringLiteral("Up"));
    cell.replace(QStringLiteral("↓"), QStringLiteral("Down"));
    // Only a plus with spaces on both sides is closed up, so "Ctrl + +" gives "Ctrl++" and the
    // last plus remains as the key.
    cell.replace(QStringLiteral(" + "), QStringLiteral("+"));
    QStringList keys;
    QString modifiers;
    // The separator needs its spaces, so a slash that is itself a key, as in "Ctrl+/", is not
    // split.
    for (QString part : cell.split(QStringLiteral(" / "))) {
        part = part.trimmed();
        if (keys.isEmpty()) {
            // The search starts one character before the end, so that a plus which is the key is
            // not taken for the joint. In "Ctrl++" it finds the plus at index 4 and keeps "Ctrl+";
            // in "Ctrl+Up" the result is the same.
            const int plus = part.lastIndexOf(u'+', part.size() - 2);
            modifiers = plus < 0 ? QString() : part.left(plus + 1);
        } else if (!part.contains(u'+')) {
            // "Ctrl+Up / Down" thus gives "Ctrl+Up" and "Ctrl+Down". If the first key had no
            // modifier, nothing is added.
            part.prepend(modifiers);
        }
        keys << part;
    }
    return keys;
}

// A file that cannot be opened reads as empty text, which gives guide_rows no rows.
QString read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct GuideRowText
{
    QString section;
    // The cell's content as it stands in the page, with any tags left in; only the description is
    // reduced to plain text.
    QString keys;
    QString description;
};

// Every row of the guide's tables that has a key cell, with the plain text of its first other
// cell, in the guide's order.
QVector<GuideRowText> guide_rows(const QString &page)
{
    QVector<GuideRowText> rows;
    // A section ends at the first line that begins with its closing div tag, so divs nested inside
    // must have their closing tags indented or the section is cut short.
    const QRegularExpression section(
        QStringLiteral("<div class=\"section[^\"]*\" id=\"([^\"]+)\">(.*?)\\n</div>"),
        QRegularExpression::DotMatchesEverythingOption);
    // Matches only a row tag without attributes.
    const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                 QRegularExpression::DotMatchesEverythingOption);
    // Group 1 is filled only for a key cell, which is how the loop below tells the two kinds
    // apart. A cell with other attributes matches neither form and is passed over.
    const QRegularExpression cell(QStringLiteral("<td( class=\"shortcut-key\")?>(.*?)</td>"),
                                  QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    auto sections = section.globalMatch(page);
    while (sections.hasNext()) {
        const auto found = sections.next();
        auto rows_found = row.globalMatch(found.captured(2));
        while (rows_found.hasNext()) {
            // Fresh for each table row, so a row without a key cell cannot inherit the key of the
            // row before.
            QString key;
            QString description;
            auto cells = cell.globalMatch(rows_found.next().captured(1));
            while (cells.hasNext()) {
                const auto c = cells.next();
                if (!c.captured(1).isEmpty())
                    key = c.captured(2);
                else if (description.isNull())
                    description = c.captured(2).remove(tag).simplified();
            }
            // Header rows and tables about other things have no key cell and are left out.
            if (!key.isEmpty())
                rows.append({found.captured(1), key, description});
        }
    }
    return rows;
}

QKeyEvent key_event(const QString &key)
{
    // In Qt 5 the first entry of a sequence is one int that holds the key and its modifiers
    // together; the mask separates them. "Ctrl+Up" gives Key_Up with ControlModifier. The event is
    // only shown to key_command and is not sent to a widget.
    const int code = QKeySequence(key)[0];
    return QKeyEvent(QEvent::KeyPress, code & ~Qt::KeyboardModifierMask,
                     Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask));
}

// Keys of the main window, not of a dialog it owns.
bool in_main_window(const QObject *object)
{
    // Starts with the object itself and climbs through its parents. It is needed because
    // findChildren on the main window also goes down into the dialogs it owns.
    for (; object; object = object->parent()) {
        if (qobject_cast<const QDialog *>(object))
            return false;
    }
    return true;
}

void press(QWidget *widget, const QString &key)
{
    // Split as in key_event, but here the key is really pressed, so the widget's own handling
    // runs.
    const int code = QKeySequence(key)[0];
    Qt::Key k = Qt::Key(code & ~Qt::KeyboardModifierMask);
    // "Enter" parses to Key_Enter, which in Qt is the key on the numeric keypad.
    if (k == Qt::Key_Enter)
        k = Qt::Key_Return; // the key a keyboard's Enter sends
    QTest::keyClick(widget, k, Qt::KeyboardModifiers(code & Qt::KeyboardModifierMask));
}

} // namespace

class TestKeyTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void key_names_data();
    void key_names();
    void guide_rows_are_all_known();
    void every_row_runs_its_command();
    void shortcut_table_names_every_bound_key();

private:
    QString bound_command(KeyPlace place, const QString &key);
    bool run_probe(const KeyRow &row, QString &failure);
    QWidget *open_place(KeyPlace place);

    QTemporaryDir m_home;
    std::unique_ptr<UiFixture> m_fixture;
    // Made by the tests that need a window, after init has filled the database.
    std::unique_ptr<MainWindow> m_window;
};

void TestKeyTables::initTestCase()
{
    isolate_user_files(m_home.path());
    // Set before anything starts the web engine, which reads it at its start.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void TestKeyTables::init()
{
    // The rows are stored before a test builds its window. The move_in_list probe needs at least
    // two rows in every list it walks, hence two notes, two bookmarks, two words and a course of
    // three searches.
    m_fixture = fresh_window_fixture();
    DbManager db(m_fixture->data_folder());
    db.replace_notes(1, 1, QStringLiteral("أولى"));
    db.replace_notes(1, 2, QStringLiteral("ثانية"));
    db.add_bookmark(1, 1);
    db.add_bookmark(1, 2);
    db.add_word(QStringLiteral("رحمة"), QStringLiteral("تعريف"));
    db.add_word(QStringLiteral("كتاب"), QStringLiteral("تعريف"));
    db.save_course({}, QStringLiteral("درس"),
                   {search_item(QStringLiteral("الله")), search_item(QStringLiteral("الحمد")),
                    search_item(QStringLiteral("قل"))});
}

void TestKeyTables::cleanup()
{
    // The window was set up from the fixture, so it is destroyed first.
    m_window.reset();
    m_fixture.reset();
}

void TestKeyTables::key_names_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("arrows around words")
        << QStringLiteral("← Left / Right →") << QStringList{"Left", "Right"};
    QTest::newRow("arrows alone take the modifier")
        << QStringLiteral("Ctrl + ↑ / ↓") << QStringList{"Ctrl+Up", "Ctrl+Down"};
    QTest::newRow("both with the modifier")
        << QStringLiteral("Ctrl + Up / Ctrl + Down") << QStringList{"Ctrl+Up", "Ctrl+Down"};
    // The hard case for keys_of: the last plus is the key and the one before it joins the
    // modifier.
    QTest::newRow("plus key") << QStringLiteral("Ctrl + +") << QStringList{"Ctrl++"};
    QTest::newRow("guide form") << QStringLiteral("Shift+Up / Shift+Down")
                                << QStringList{"Shift+Up", "Shift+Down"};
}

void TestKeyTables::key_names()
{
    QFETCH(QString, cell);
    QFETCH(QStringList, keys);
    QCOMPARE(keys_of(cell), keys);
}

void TestKeyTables::guide_rows_are_all_known()
{
    // A row added to the guide, or one whose words changed, needs its command named anew.
    const QVector<GuideRowText> page
        = guide_rows(read_file(QStringLiteral(NURVELO_TREE_ROOT "/resources/help/help_ar.html")));
    const QVector<GuideKeyRow> &known = guide_key_rows();
    // Both sides become lists of plain strings, so that a failure shows the text of the first row
    // that differs.
    QStringList page_rows;
    for (const GuideRowText &row : page)
        page_rows << row.section + u'|' + row.keys + u'|' + row.description;
    QStringList known_rows;
    for (const GuideKeyRow &row : known)
        known_rows << row.section + u'|' + row.keys + u'|' + row.description;
    // The comparison is of whole lists: the order of the rows and any repeated row count too, not
    // only which rows exist.
    QCOMPARE(page_rows, known_rows);
}

// Makes the place ready for bound_command and run_probe, which look the dialogs up again and use
// them unchecked, so this must come first. The search field and the verse's context belong to the
// main window and give the window itself. Null means that no dialog was found.
QWidget *TestKeyTables::open_place(KeyPlace place)
{
    MainWindow *w = m_window.get();
    QWidget *dialog = nullptr;
    switch (place) {
    case KeyPlace::Window:
    case KeyPlace::SearchField:
    case KeyPlace::DetailView:
        return w;
    case KeyPlace::CourseManager:
        w->show_course_manager();
        dialog = w->findChild<CourseManagerDialog *>();
        break;
    case KeyPlace::NotesManager:
        w->show_notes_manager();
        dialog = w->findChild<NotesManagerDialog *>();
        break;
    case KeyPlace::Bookmarks:
        w->show_bookmarks();
        dialog = w->findChild<BookmarkDialog *>();
        break;
    case KeyPlace::Dictionary:
        w->show_word_dictionary();
        dialog = w->findChild<WordDictionaryDialog *>();
        break;
    }
    return dialog;
}

// The command the real window binds to the key at the place, "" when nothing takes it there.
QString TestKeyTables::bound_command(KeyPlace place, const QString &key)
{
    MainWindow *w = m_window.get();
    const QKeySequence sequence(key);
    const QKeyEvent event = key_event(key);
    // Collects every taker. Two of them give "a, b", which equals no single command, so a key
    // bound twice is reported as wrong.
    QStringList names;
    const auto name = [](const QObject *object) {
        return object->objectName().isEmpty() ? QStringLiteral("<unnamed>") : object->objectName();
    };
    switch (place) {
    case KeyPlace::Window:
        // A disabled shortcut does not take its key, and one inside a dialog acts elsewhere, so
        // neither counts here.
        for (const QShortcut *shortcut : w->findChildren<QShortcut *>()) {
            if (shortcut->key() == sequence && shortcut->isEnabled() && in_main_window(shortcut))
                names << name(shortcut);
        }
        for (const QAction *action : w->findChildren<QAction *>()) {
            // An action can have several shortcuts, so the whole list is searched.
            if (action->shortcuts().contains(sequence) && action->isEnabled()
                && in_main_window(action))
                names << name(action);
        }
        return names.join(u", ");
    case KeyPlace::SearchField:
    case KeyPlace::DetailView:
        // Nothing is looked up for these two places; their rows can pass only through a probe.
        return {};
    case KeyPlace::CourseManager: {
        auto *dialog = w->findChild<CourseManagerDialog *>();
        // The keys may act on any of the three widgets; the first that has a command for the key
        // decides. The casts give the braced list one common type, which the loop needs.
        for (QObject *target : {static_cast<QObject *>(dialog->course_list),
                                static_cast<QObject *>(dialog->course_combo),
                                static_cast<QObject *>(dialog->preview)}) {
            const QString command = dialog->key_command(target, event);
            if (!command.isEmpty())
                return command;
        }
        return {};
    }
    case KeyPlace::NotesManager: {
        auto *dialog = w->findChild<NotesManagerDialog *>();
        // The list is asked first and the dialog itself only when the list has no command for the
        // key.
        const QString on_list = dialog->key_command(dialog->notes_list, event);
        return on_list.isEmpty() ? dialog->key_command(dialog, event) : on_list;
    }
    case KeyPlace::Bookmarks: {
        auto *dialog = w->findChild<BookmarkDialog *>();
        return dialog->key_command(dialog->list_view, event);
    }
    case KeyPlace::Dictionary: {
        auto *dialog = w->findChild<WordDictionaryDialog *>();
        // As with the notes, the list comes first; the search field is the second choice.
        const QString on_list = dialog->key_command(dialog->word_list, event);
        return on_list.isEmpty() ? dialog->key_command(dialog->search_input, event) : on_list;
    }
    }
    return {};
}

// Keys that a list, a field or the dialog itself handles: the test presses the key and sees
// what it does. Returns false when the command has no probe.
bool TestKeyTables::run_probe(const KeyRow &row, QString &failure)
{
    MainWindow *w = m_window.get();
    QListView *results = w->results_view();
    // Returns true because the result only says that a probe exists for the command. Whether it
    // passed is told by the failure text, which stays empty on success.
    const auto fail = [&failure](const QString &what) {
        failure = what;
        return true;
    };
    const auto current_at = [results](int row_number, bool select) {
        results->setFocus();
        results->selectionModel()->setCurrentIndex(results->model()->index(row_number, 0),
                                                   select ? QItemSelectionModel::ClearAndSelect
                                                          : QItemSelectionModel::NoUpdate);
    };
    // Used for the rows that move through verses or lists; a key that does not end in "Down"
    // counts as moving up.
    const bool down = row.key.endsWith(QStringLiteral("Down"));
    const int step = down ? +1 : -1;

    if (row.command == u"move_between_verses" || row.command == u"select_consecutive_verses"
        || row.command == u"move_keeping_selection") {
        // Reached by the keys, as a reader does: Qt's list takes the anchor of a Shift
        // selection from the last plain move.
        current_at(2, true);
        // From row 2 to row 3, so the tested key starts at 3 and must end at 4 for Down or at 2
        // for Up.
        press(results, QStringLiteral("Down"));
        press(results, row.key);
        if (results->currentIndex().row() != 3 + step)
            return fail(QStringLiteral("the current verse did not move"));
        const QModelIndexList selected = results->selectionModel()->selectedRows();
        // A Shift selection holds row 3 and the neighbour it reached, so 2 rows. The other two
        // commands leave exactly one selected.
        const int expected = row.command == u"select_consecutive_verses" ? 2 : 1;
        if (selected.size() != expected)
            return fail(QStringLiteral("%1 verses selected").arg(selected.size()));
        // When the selection is kept it stays on row 3 while the current row moves on; a plain
        // move takes it along to 4 or 2. For the Shift selection the count above is enough.
        const int kept = row.command == u"move_keeping_selection" ? 3 : 3 + step;
        if (row.command != u"select_consecutive_verses" && selected.first().row() != kept)
            return fail(QStringLiteral("selected row %1").arg(selected.first().row()));
        return true;
    }
    if (row.command == u"show_detail_view") {
        current_at(1, true);
        press(results, row.key);
        if (!w->detail_view()->isVisible())
            return fail(QStringLiteral("the verse's context is not shown"));
        // All rows share one window, so the detail view is left again before the next row is
        // tried.
        w->handle_backspace();
        return true;
    }
    if (row.place == KeyPlace::DetailView) {
        NotesWidget *notes = w->detail_view()->notes_widget;
        // A context longer than the view: a verse in the middle of the long surah.
        w->load_and_show_ayah(2, 30);
        // The listing can arrive later than the call, so the current row is polled until it holds
        // 2:30. The canConvert test covers the time when there is no current row or it carries
        // other data.
        const bool listed = QTest::qWaitFor(
            [&] {
                const QVariant data = results->currentIndex().data(Qt::UserRole);
                return data.canConvert<VerseResult>() && data.value<VerseResult>().ayah == 30
                    && data.value<VerseResult>().surah == 2;
            },
            3000);
        if (!listed)
            return fail(QStringLiteral("2:30 was not listed"));
        w->show_detail_view(results->currentIndex());
        if (!w->detail_view()->isVisible())
            return fail(QStringLiteral("the verse's context is not shown"));
        // Runs at every return below, passed or failed. The unsaved note is dropped before the
        // view is left, so nothing typed here is carried into the next row.
        const auto back = qScopeGuard([&] {
            notes->discard_unsaved_work();
            w->show_results_view();
        });
        if (row.command == u"scroll_context") {
            QScrollBar *bar = w->detail_view()->text_browser->verticalScrollBar();
            // A maximum of 0 means that the text fits the view; no key could then move it and the
            // probe would prove nothing.
            if (bar->maximum() == 0)
                return fail(QStringLiteral("nothing to scroll"));
            // Starting in the middle leaves room in both directions, so Up and Down can both be
            // seen to move the bar.
            bar->setValue(bar->maximum() / 2);
            const int before = bar->value();
            w->detail_view()->text_browser->setFocus();
            press(w->detail_view()->text_browser, row.key);
            const bool forward = row.key == u"Down" || row.key == u"PgDown";
            // An unchanged value fails in either direction.
            if (forward ? bar->value() <= before : bar->value() >= before)
                return fail(QStringLiteral("the verses did not scroll"));
            return true;
        }
        if (row.command == u"press_focused_button") {
            const int before = notes->font_size;
            notes->increase_font_btn->setFocus();
            press(notes->increase_font_btn, row.key);
            // Exactly one step more, so a key that presses the button twice fails as well.
            if (notes->font_size != before + 1)
                return fail(QStringLiteral("the focused button was not pressed"));
            return true;
        }
        // The remaining commands all act on an open note, which gets a known text so that any
        // stray character shows.
        notes->enable_editing();
        notes->editor->setPlainText(QStringLiteral("نص"));
        if (row.command == u"leave_note_editor") {
            press(notes->editor, row.key);
            if (notes->editor->hasFocus())
                return fail(QStringLiteral("the focus stayed in the editor"));
            // Moving the focus is not enough: the same key must not also be written into the text.
            if (notes->editor->toPlainText() != u"نص")
                return fail(QStringLiteral("the key went into the note"));
            return true;
        }
        if (row.command == u"insert_tab") {
            // Setting the text leaves the cursor at its start, while the tab is expected after the
            // word.
            notes->editor->moveCursor(QTextCursor::End);
            press(notes->editor, row.key);
            if (notes->editor->toPlainText() != u"نص\t")
                return fail(QStringLiteral("no tab written"));
            return true;
        }
        if (row.command == u"leave_note_editing") {
            // The answer must be waiting before the key is pressed, as leaving an unsaved note may
            // ask what to do with it.
            UserPrompt::preset_answer(QMessageBox::Discard);
            press(notes->editor, row.key);
            if (notes->is_editing() || w->detail_view()->isVisible())
                return fail(QStringLiteral("still editing the note"));
            return true;
        }
        // A command at this place without a probe. As bound_command gives nothing for the detail
        // view, the caller then reports the row.
        return false;
    }
    if (row.command == u"font_size_by_wheel") {
        const int before = w->delegate()->base_font_size();
        // An angle of 120 is one notch of an ordinary wheel, so the size must grow by exactly 1.
        // The event goes to the viewport, which is where a scroll area receives the wheel.
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(results->viewport(), &wheel);
        if (w->delegate()->base_font_size() != before + 1)
            return fail(QStringLiteral("the font size did not grow"));
        return true;
    }
    if (row.command == u"search" || row.command == u"walk_history") {
        SearchLineEdit *input = w->search_input();
        input->setFocus();
        input->setText(QStringLiteral("قل"));
        // A changed number shows that a search was started, without waiting for its results.
        const quint64 before = w->search_generation();
        press(input, QStringLiteral("Enter"));
        if (w->search_generation() == before)
            return fail(QStringLiteral("no search ran"));
        if (row.command == u"walk_history") {
            // The search just run has put its text into the history. With the field emptied, Up
            // must bring that text back and Down must return to the empty field.
            input->clear();
            press(input, QStringLiteral("Up"));
            if (input->text() != u"قل")
                return fail(QStringLiteral("Up gave \"%1\"").arg(input->text()));
            press(input, QStringLiteral("Down"));
            if (!input->text().isEmpty())
                return fail(QStringLiteral("Down gave \"%1\"").arg(input->text()));
        }
        return true;
    }
    if (row.command == u"move_in_list") {
        QAbstractItemView *list = nullptr;
        if (row.place == KeyPlace::CourseManager)
            list = w->findChild<CourseManagerDialog *>()->course_list;
        else if (row.place == KeyPlace::NotesManager)
            list = w->findChild<NotesManagerDialog *>()->notes_list;
        else if (row.place == KeyPlace::Bookmarks)
            list = w->findChild<BookmarkDialog *>()->list_view;
        else if (row.place == KeyPlace::Dictionary)
            list = w->findChild<WordDictionaryDialog *>()->word_list;
        // Also catches a row that names this command for a place without a list, since the pointer
        // is then still null.
        if (!list || list->model()->rowCount() < 2)
            return fail(QStringLiteral("no list of two rows"));
        list->setFocus();
        // Starts at the end that leaves room for the move: Down goes from 0 to 1, Up from 1 to 0.
        list->setCurrentIndex(list->model()->index(down ? 0 : 1, 0));
        press(list, row.key);
        if (list->currentIndex().row() != (down ? 1 : 0))
            return fail(QStringLiteral("the list's current row did not move"));
        return true;
    }
    if (row.command == u"focus_next") {
        auto *dialog = w->findChild<NotesManagerDialog *>();
        dialog->notes_list->setFocus();
        press(dialog->notes_list, row.key);
        // Asks the dialog for its own focus child, which is known even when the dialog is not the
        // active window.
        if (dialog->focusWidget() == dialog->notes_list)
            return fail(QStringLiteral("the focus stayed on the list"));
        return true;
    }
    // Only the course manager's closing is probed by pressing the key; for other places the
    // command falls through and is checked by its binding.
    if (row.command == u"close" && row.place == KeyPlace::CourseManager) {
        auto *dialog = w->findChild<CourseManagerDialog *>();
        press(dialog->course_list, row.key);
        if (dialog->isVisible())
            return fail(QStringLiteral("the window is still shown"));
        return true;
    }
    return false;
}

void TestKeyTables::every_row_runs_its_command()
{
    m_window = std::make_unique<MainWindow>(m_fixture->setup());
    MainWindow *w = m_window.get();
    w->resize(1000, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(QTest::qWaitFor([&] { return w->listing().has_value(); }, 2000));

    QVector<KeyRow> rows;
    const auto add = [&rows](const QString &table, const QString &cell, const KeyCommands &to) {
        // A wheel turn is not a key sequence, so its cell is not split into keys; the row gets a
        // fixed marker that the loop below recognises.
        const QStringList keys = to.commands.contains(u"font_size_by_wheel")
            ? QStringList{QStringLiteral("Ctrl+Wheel")}
            : keys_of(cell);
        // A row gives either one command for all its keys or one for each key, in the same order.
        // Any other count would make the lookup below run past the end of the commands.
        QVERIFY2(to.commands.size() == 1 || to.commands.size() == keys.size(), qPrintable(cell));
        for (int i = 0; i < keys.size(); ++i)
            rows.append({table, cell, keys.at(i), to.place,
                         to.commands.size() == 1 ? to.commands.first() : to.commands.at(i)});
    };
    for (const CompactHelpRow &row : compact_help_rows()) {
        if (row.kind == CompactHelpRow::Kind::Entry)
            add(QStringLiteral("compact table"), row.shortcut, row.command);
    }
    for (const GuideKeyRow &row : guide_key_rows())
        add(QStringLiteral("guide #") + row.section, row.keys, row.command);

    // Mismatches are gathered rather than failing at once, so one run reports all the rows that
    // are wrong.
    QStringList wrong;
    for (const KeyRow &row : qAsConst(rows)) {
        QWidget *place = open_place(row.place);
        QVERIFY(place);
        const QString where = row.table + QStringLiteral(": ") + row.keys + QStringLiteral(" (")
            + row.key + QStringLiteral(") ");
        // A name Qt cannot read gives no key to look up or press, so the test stops here with the
        // row's text.
        if (row.key != u"Ctrl+Wheel")
            QVERIFY2(!QKeySequence(row.key).isEmpty(), qPrintable(where));
        // Asked before the probe, which may hide the dialog or change the view.
        const QString bound
            = row.key == u"Ctrl+Wheel" ? QString() : bound_command(row.place, row.key);
        QString failure;
        // With a probe, the key may be bound to nothing or to the row's own command. A foreign
        // binding is reported first, because it would explain a failed probe too.
        if (run_probe(row, failure)) {
            // The key is the list's or the field's own: nothing else may take it there.
            if (!bound.isEmpty() && bound != row.command)
                wrong << where + QStringLiteral("is taken by ") + bound;
            else if (!failure.isEmpty())
                wrong << where + row.command + QStringLiteral(": ") + failure;
        } else if (bound != row.command) {
            // Without a probe the key is not pressed: the name of what it is bound to has to equal
            // the row's command. An empty name in the message means that nothing takes the key.
            wrong << where + QStringLiteral("runs \"") + bound + QStringLiteral("\", the row says ")
                    + row.command;
        }
        // Dialogs are put away so that the next row starts from the main window, which itself
        // stays open.
        if (QWidget *dialog = place == w ? nullptr : place)
            dialog->hide();
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(u'\n' + wrong.join(u'\n')));
}

void TestKeyTables::shortcut_table_names_every_bound_key()
{
    // Every key the main window or its menu binds has its row in the shortcut table.
    m_window = std::make_unique<MainWindow>(m_fixture->setup());
    // Keys pass through QKeySequence on both sides, so two spellings of one key compare as equal
    // text.
    QSet<QString> listed;
    for (const CompactHelpRow &row : compact_help_rows()) {
        if (row.kind == CompactHelpRow::Kind::Entry) {
            for (const QString &key : keys_of(row.shortcut))
                listed << QKeySequence(key).toString();
        }
    }
    QStringList missing;
    const auto check = [&](const QKeySequence &key, const QObject *owner) {
        // Unlike bound_command, this also counts disabled shortcuts and actions, since a key that
        // is off for the moment still needs its row.
        if (!key.isEmpty() && in_main_window(owner) && !listed.contains(key.toString()))
            missing << key.toString() + QStringLiteral(" (") + owner->objectName() + u')';
    };
    for (const QShortcut *shortcut : m_window->findChildren<QShortcut *>())
        check(shortcut->key(), shortcut);
    for (const QAction *action : m_window->findChildren<QAction *>()) {
        // Each of an action's keys is checked by itself, so an alternative key without a row is
        // found too.
        for (const QKeySequence &key : action->shortcuts())
            check(key, action);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestKeyTables)
#include "test_help_key_tables.moc"
