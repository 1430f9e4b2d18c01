// The course manager: construction, loading, saving, switching and deleting courses,
// change detection and the window title.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/note_recovery.h"
#include "models/database/db_manager.h"
#include "models/database/db_row_gone.h"
#include "models/database/disk_full.h"
#include "models/search_engine.h"
#include "views/dialogs/courses/course_selection_dialog.h"
#include "views/user_prompt.h"
#include "views/widgets/sliced_text_fill.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

CourseManagerDialog::CourseManagerDialog(DbManager &store, const SearchEngine &engine,
                                         const AppServices &app, VerseSurface &verses,
                                         QWidget *parent)
    : QDialog(parent), db(store), search_engine(engine), services(app), surface(verses)
{
    setWindowTitle(QStringLiteral("دروس القرآن"));
    resize(800, 600);
    // The dark theme gives every widget white text, disabled ones too; locked controls must
    // look locked in both themes.
    setStyleSheet(QStringLiteral("QPushButton:disabled, QCheckBox:disabled, QComboBox:disabled"
                                 " { color: #888888; }"));
    recovery_folder = recovery_folder_of(QFileInfo(db.db_path()).absolutePath());
    if (!QDir().mkpath(recovery_folder))
        qWarning().noquote() << "Cannot create the note recovery folder" << recovery_folder;

    auto_save_timer = new QTimer(this);
    auto_save_timer->setInterval(kAutoSaveMs);
    connect(auto_save_timer, &QTimer::timeout, this, &CourseManagerDialog::auto_save_note);

    build_layout();
    connect_signals();
    open_first_course();
    course_list->setFocus();
}

CourseManagerDialog::~CourseManagerDialog() = default;

// load_course catches its own store errors, so the try block here serves the listing and the
// creation of a course. The arrow buttons are set at the end on every path, because the branch
// that creates a course does not go through show_loaded_course.
void CourseManagerDialog::open_first_course()
{
    try {
        const CourseSummaries courses = db.get_all_courses();
        if (!courses.isEmpty()) {
            load_course(courses.first().id);
        } else {
            // A new course becomes current without being shown: the list and the title stay
            // empty until the next load or save.
            current_course = db.get_course(db.create_new_course());
        }
    } catch (const std::exception &error) {
        report_store_error(error);
    }
    set_arrow_buttons();
}

// The raw error text goes to the log in both cases. On the status bar a full disk gets its own
// wording instead of the database text; either message stays for ten seconds.
void CourseManagerDialog::report_store_error(const std::exception &error)
{
    qWarning().noquote() << "Course store error:" << error.what();
    if (is_disk_full(error)) {
        status_bar->showMessage(disk_full_text(QStringLiteral("course")), 10000);
        return;
    }
    status_bar->showMessage(tr("Database error: %1").arg(QString::fromUtf8(error.what())), 10000);
}

bool CourseManagerDialog::course_exists(qint64 course_id) const
{
    // Tells a course that is gone from a store that cannot be read; a failing store counts as
    // holding the course, so that nothing is taken for new.
    try {
        // Callers come here after get_course has thrown, so the list of courses is what decides
        // whether the id is still there.
        const CourseSummaries courses = db.get_all_courses();
        return std::any_of(courses.begin(), courses.end(),
                           [course_id](const CourseSummary &c) { return c.id == course_id; });
    } catch (const std::exception &) {
        return true;
    }
}

void CourseManagerDialog::forget_missing_course(qint64 course_id)
{
    qWarning().noquote() << "Course" << course_id << "is no longer stored";
    // Without a current course save_course passes no id, which makes the store create a course,
    // and change detection compares the list with an empty one.
    current_course.reset();
    status_bar->showMessage(tr("This course is no longer stored - Save stores it as a new course"),
                            10000);
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

bool CourseManagerDialog::load_course(std::optional<qint64> course_id)
{
    // Only a note being edited is asked about here. Other unsaved changes are replaced without a
    // question, so callers that switch courses settle them first, as on_course_chosen and navigate
    // do.
    if (!resolve_note_edit(
            tr("You have unsaved changes to a note. Save before switching courses?")))
        return false;
    if (!course_id)
        return false;
    // Filling the widgets can fire the same signals as an edit by the reader. The flag makes
    // request_change_check, on_title_edited and on_course_chosen return at once, so it must be
    // cleared on the failure path as well, or later edits would go unnoticed.
    loading = true;
    try {
        // The record is read completely before any widget changes, so a failed read leaves the
        // shown list and title as they were.
        const CourseRecord course = db.get_course(*course_id);
        show_loaded_course(course);
    } catch (const std::exception &error) {
        loading = false;
        if (!course_exists(*course_id))
            forget_missing_course(*course_id);
        else
            report_store_error(error);
        return false;
    }
    loading = false;

    QTimer::singleShot(50, this, [this] {
        course_list->doItemsLayout();
        course_list->viewport()->update();
    });
    // Late change signals of the refill must not leave the fresh course marked; a real edit
    // made in the meantime keeps its mark.
    QTimer::singleShot(100, this, [this] {
        if (!unsaved_changes || loading)
            return;
        // request_change_check returns early while the mark is set, so the mark is cleared first
        // to force a real comparison. If that finds a difference it sets the mark again; if not,
        // the title has to lose its star here.
        unsaved_changes = false;
        request_change_check();
        if (!unsaved_changes)
            update_window_title();
    });
    return true;
}

// The reference title and current_course are set before the widgets are filled: the drop-down
// selects its row by the id in current_course, and comparisons made from here on must see the new
// course and not the previous one.
void CourseManagerDialog::show_loaded_course(const CourseRecord &course)
{
    unsaved_changes = false;
    reference_title = course.title;
    current_course = course;
    refill_course_combo();
    model->set_entries(course.items);
    title_edit->setText(course.title);
    {
        const QSignalBlocker blocker(preview);
        // The preview is filled in slices, so a fill still under way for the previous course is
        // stopped before the pane is cleared; otherwise its remaining text could follow. Blocked
        // signals keep the clearing from looking like typed text.
        m_preview_fill->cancel();
        preview->clear();
    }
    edit_note_button->setEnabled(false);
    update_window_title();
    status_bar->clearMessage();
    set_arrow_buttons();
}

// Goes through load_course, so a note being edited is asked about, while other unsaved changes
// give way to the stored course.
void CourseManagerDialog::refresh_course()
{
    if (current_course)
        load_course(current_course->id);
}

void CourseManagerDialog::refresh_course_list()
{
    refill_course_combo();
    set_arrow_buttons();
}

bool CourseManagerDialog::save_course()
{
    const QString title = title_edit->text();
    qint64 id = 0;
    try {
        id = db.save_course(current_course ? std::optional<qint64>(current_course->id)
                                           : std::nullopt,
                            title, model->entries());
    } catch (const DbRowGone &) {
        // The course was removed under the dialog: nothing was written, the entries stay on
        // screen, and the next Save stores them as a new course.
        forget_missing_course(current_course->id);
        return false;
    } catch (const std::exception &error) {
        report_store_error(error);
        return false;
    }
    try {
        current_course = db.get_course(id);
    } catch (const std::exception &error) {
        if (!course_exists(id))
            forget_missing_course(id);
        else
            report_store_error(error);
        return false;
    }
    emit course_modified();
    unsaved_changes = false;
    // A failed attempt's message would otherwise stand beside the saved course.
    status_bar->clearMessage();
    reference_title = current_course->title;
    update_window_title();
    refill_course_combo();
    set_arrow_buttons();
    return true;
}

void CourseManagerDialog::refill_course_combo()
{
    // Clearing and refilling change the current index. Without the blocker that could be taken for
    // the reader choosing another course.
    const QSignalBlocker blocker(course_combo);
    course_combo->clear();
    try {
        const CourseSummaries courses = db.get_all_courses();
        for (const CourseSummary &course : courses)
            course_combo->addItem(course.title, course.id);
    } catch (const std::exception &error) {
        report_store_error(error);
    }
    // Each row carries its course id as user data. findData gives -1 when the id is not in the
    // list, for example after a failed read, and the drop-down then shows no selection.
    course_combo->setCurrentIndex(current_course ? course_combo->findData(current_course->id) : -1);
}

// Asks the store instead of counting drop-down rows. After an error a button that was not yet
// reached keeps its previous state.
void CourseManagerDialog::set_arrow_buttons()
{
    try {
        const std::optional<qint64> id
            = current_course ? std::optional<qint64>(current_course->id) : std::nullopt;
        prev_button->setEnabled(db.has_previous_course(id));
        next_button->setEnabled(db.has_next_course(id));
    } catch (const std::exception &error) {
        report_store_error(error);
    }
}

// With the untranslated text, a title field holding "Lesson 1" and unsaved changes give "Course
// Manager - Lesson 1 *"; an empty field without changes gives just "Course Manager".
QString CourseManagerDialog::window_title_text() const
{
    QString title = tr("Course Manager");
    if (!title_edit->text().isEmpty())
        title += QStringLiteral(" - ") + title_edit->text();
    if (unsaved_changes)
        title += QStringLiteral(" *");
    return title;
}

void CourseManagerDialog::update_window_title()
{
    m_titled = true;
    setWindowTitle(window_title_text());
}

// ---------------------------------------------------------------------------------------------
// Change detection and switching courses

void CourseManagerDialog::request_change_check()
{
    // The check can set the mark but does not clear it: undoing an edit by hand leaves the course
    // marked. Code that wants a fresh verdict clears unsaved_changes first and then calls this.
    // The early return also spares comparing the whole list on each further edit.
    if (loading || unsaved_changes)
        return;
    // Without a current course (it was deleted elsewhere) the list counts against an empty one.
    const QJsonArray stored = current_course ? current_course->items : QJsonArray();
    // The title is compared first because it is cheap; the entries are compared only when the
    // titles agree.
    if (title_edit->text() == reference_title && !course_entries_differ(model->entries(), stored))
        return;
    unsaved_changes = true;
    update_window_title();
    status_bar->showMessage(tr("Content modified - save needed"), 5000);
}

void CourseManagerDialog::on_title_edited(const QString &text)
{
    if (loading)
        return;
    // Text equal to the reference cannot be a title change, so no check is needed; a mark already
    // set stays.
    if (text != reference_title)
        request_change_check();
    // The window title follows each edit of the field, even when the course is already marked and
    // the check above returns early.
    if (m_titled)
        setWindowTitle(window_title_text());
}

// True means the caller may go on. Discard merely clears the mark: the edited title and list stay
// in the widgets until a load replaces them. Any answer other than Save or Discard counts as
// cancelling.
bool CourseManagerDialog::ask_unsaved_changes(const QString &text)
{
    if (!unsaved_changes)
        return true;
    const QMessageBox::StandardButton answer = UserPrompt::question(
        this, tr("Unsaved Changes"), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save_course();
    if (answer == QMessageBox::Discard) {
        unsaved_changes = false;
        update_window_title();
        return true;
    }
    return false;
}

bool CourseManagerDialog::settle_before_outside_write()
{
    // The note comes first, because settling it can change the list that the second question is
    // about.
    if (!resolve_note_edit(tr("You are editing a note in the course manager. Save it first?")))
        return false;
    // A discarded note edit can leave the list as stored: look again before asking.
    if (unsaved_changes && !loading) {
        // Cleared so that request_change_check really compares. The loading guard above matters
        // here: during a load the check would return without comparing, and the mark would be
        // lost.
        unsaved_changes = false;
        request_change_check();
        if (!unsaved_changes)
            update_window_title();
    }
    return ask_unsaved_changes(
        tr("You have unsaved changes in the course manager. Save changes first?"));
}

// Compares the widgets with the stored state afresh instead of relying on unsaved_changes. An
// empty list of parts means there is nothing to save.
std::optional<UnsavedWork> CourseManagerDialog::unsaved_work() const
{
    // The note being edited is written into the list as it is typed, so the list tells all.
    const QJsonArray stored = current_course ? current_course->items : QJsonArray();
    const QStringList parts
        = course_unsaved_parts(title_edit->text() != reference_title, model->entries(), stored);
    if (parts.isEmpty())
        return std::nullopt;
    return UnsavedWork{QStringLiteral("course \"") + title_edit->text() + QLatin1Char('"'), parts};
}

// During a note edit save_note does the work, as it also stores the course. Otherwise having
// nothing unsaved counts as success, and the store is not written.
bool CourseManagerDialog::save_unsaved_work()
{
    if (edit_mode)
        return save_note();
    return !unsaved_work() || save_course();
}

void CourseManagerDialog::discard_unsaved_work()
{
    // The edit is ended before the reload, because load_course would otherwise ask the reader
    // about a note that is to be discarded.
    cancel_note_edit();
    if (unsaved_changes && current_course)
        load_course(current_course->id);
    unsaved_changes = false;
    update_window_title();
}

void CourseManagerDialog::on_course_chosen(int index)
{
    if (loading || index < 0)
        return;
    // The id is read before the question is asked: answering Save refills the drop-down, after
    // which the same index may belong to another course.
    const qint64 id = course_combo->itemData(index).toLongLong();
    if (current_course && current_course->id == id)
        return;
    if (!ask_unsaved_changes(tr("Save changes before switching courses?"))) {
        // The drop-down already shows the refused choice, so it is set back to the current course.
        // The blocker keeps this from arriving here as a new choice.
        const QSignalBlocker blocker(course_combo);
        course_combo->setCurrentIndex(current_course ? course_combo->findData(current_course->id)
                                                     : -1);
        return;
    }
    load_course(id);
}

void CourseManagerDialog::navigate(bool previous)
{
    if (!current_course)
        return;
    // A successful save leaves current_course set and a discard does not touch it, so it can still
    // be read below.
    if (!ask_unsaved_changes(tr("Save changes before switching courses?")))
        return;
    try {
        const CourseNavigation neighbour = previous ? db.get_previous_course(current_course->id)
                                                    : db.get_next_course(current_course->id);
        // At either end of the courses there is no neighbour, and the shown course stays.
        if (neighbour.id)
            load_course(neighbour.id);
    } catch (const std::exception &error) {
        report_store_error(error);
    }
    set_arrow_buttons();
}

void CourseManagerDialog::open_course()
{
    if (unsaved_changes) {
        const QMessageBox::StandardButton answer = UserPrompt::question(
            this, tr("Unsaved Changes"), tr("Save changes before opening another course?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // Unlike ask_unsaved_changes, Discard keeps the mark here. If the picker is then
        // cancelled, the edits are still shown and still count as unsaved; loading the picked
        // course clears the mark.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save_course()))
            return;
    }
    CourseSelectionDialog picker(db, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    if (const std::optional<qint64> id = picker.get_selected_course())
        load_course(id);
}

void CourseManagerDialog::delete_course()
{
    if (!current_course)
        return;
    const QString question = tr("Are you sure you want to delete ") + QLatin1Char('"')
        + current_course->title + QStringLiteral("\"?");
    if (UserPrompt::question(this, tr("Delete Course"), question) != QMessageBox::Yes)
        return;
    bool deleted = false;
    try {
        deleted = db.delete_course(current_course->id);
        const CourseSummaries remaining = db.get_all_courses();
        const qint64 next = remaining.isEmpty() ? db.create_new_course() : remaining.first().id;
        load_course(next);
    } catch (const std::exception &error) {
        report_store_error(error);
        return;
    }
    emit course_modified();
    // Removed since it was shown (a restore, an import, another program): the list is read
    // again all the same.
    status_bar->showMessage(deleted ? tr("Course deleted")
                                    : tr("The course was no longer stored: nothing was deleted"),
                            3000);
}

// ---------------------------------------------------------------------------------------------
// Closing and size

void CourseManagerDialog::reject()
{
    // Escape never leaves a note that is being edited.
    if (edit_mode)
        return;
    QDialog::reject();
}

void CourseManagerDialog::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent closes through reject(), which refuses while a note is being edited. The
    // edit must therefore be settled first, or the window would stay open.
    if (!resolve_note_edit(tr("You are currently editing a note. Save changes?"))) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CourseManagerDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // At a width of 556 both button rows become 64 pixels high, leaving room for a second line of
    // buttons; from 557 on they are 32.
    const int height = width() < kNarrowBelow ? kWrappedRowHeight : kRowHeight;
    entry_buttons->setFixedHeight(height);
    dialog_buttons->setFixedHeight(height);
}
