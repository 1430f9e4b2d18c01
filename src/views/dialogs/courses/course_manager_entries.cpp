// The course manager's entries: adding, removing and moving them, the preview of the current
// entry, running an entry in the main window, and the keys of the list, the preview and the
// drop-down.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_preview.h"
#include "views/background_run.h"
#include "views/widgets/sliced_text_fill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Acts on course entries by their kind: an "ayah" entry leads to a verse range, a "search" entry
// to a query and a "note" entry to its own text. read_entry turns a model value into that kind and
// its fields, and the preview and activation code branch on the result. Selecting a row fills the
// preview pane, while activating it runs the entry in the main window or starts editing the note.
// Changes to the list go through the model and end in request_change_check. Keys arrive in
// eventFilter, which first applies the lock of a running note edit.
struct ReadEntry
{
    // The whole entry, empty when the value is none. A note's text is read from here, under
    // user_data, and not from fields.
    std::optional<QJsonObject> object;
    QJsonObject fields;
    QString kind; // empty for a value that is no entry
};

// For a value that is no entry the kind stays empty and matches none of the kinds callers test
// for. Once a kind has matched, object is known to be set and can be read without another check.
ReadEntry read_entry(const QJsonValue &value)
{
    ReadEntry read;
    read.object = course_entry_object(value);
    if (read.object) {
        read.fields = course_entry_fields(*read.object);
        read.kind = course_entry_kind(read.fields);
    }
    return read;
}

// Lists the events by which a reader can act on a widget. Painting, resizing and the like are left
// out, so that a locked list still draws itself.
bool is_input_event(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

void CourseManagerDialog::make_current(int row)
{
    const QModelIndex index = model->index(row);
    course_list->setCurrentIndex(index);
    course_list->scrollTo(index);
}

void CourseManagerDialog::add_note()
{
    const QModelIndex current = course_list->currentIndex();
    // A new note goes directly below the current entry: with row 2 current it becomes row 3.
    // Without a current entry it goes to the end.
    const int row = current.isValid() ? current.row() + 1 : model->rowCount();
    model->insert_entry(row, new_note_item(QDateTime::currentDateTime().toString()),
                        tr("New Note"));
    make_current(row);
    request_change_check();
}

void CourseManagerDialog::remove_entry()
{
    const QModelIndex current = course_list->currentIndex();
    if (!current.isValid())
        return;
    model->removeRow(current.row());
    request_change_check();
}

// Expects a step of -1 or +1. A move past either end is ignored, so the course is not marked as
// changed.
void CourseManagerDialog::move_entry(int step)
{
    const QModelIndex current = course_list->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    // moveRow takes the row before which the entry is placed, counted before the move. Moving row
    // 2 down gives target 3 and destination 4; moving it up gives target 1 and destination 1.
    // Passing 3 for the downward move would mean its present place.
    const int target = row + step;
    if (target < 0 || target >= model->rowCount())
        return;
    // The current index follows the moved row.
    model->moveRow({}, row, {}, step > 0 ? target + 1 : target);
    course_list->scrollTo(course_list->currentIndex());
    request_change_check();
}

// ---------------------------------------------------------------------------------------------
// The current entry and its preview

QString CourseManagerDialog::preview_text_for(const QJsonValue &entry,
                                              const Translation *translation) const
{
    const ReadEntry read = read_entry(entry);
    if (read.kind == QLatin1String("ayah")) {
        const std::optional<VerseRange> range = course_verse_range(read.fields);
        return range ? verse_range_preview(*range, search_engine, translation) : QString();
    }
    if (read.kind == QLatin1String("search")) {
        const QString query = course_string(read.fields.value(QStringLiteral("query")));
        return query.isEmpty() ? QString() : search_preview(query, search_engine, translation);
    }
    return {};
}

void CourseManagerDialog::fill_preview(const QModelIndex &index)
{
    QString text;
    const QJsonValue entry = model->entry(index.row());
    const ReadEntry read = read_entry(entry);
    // A note without text shows the placeholder, which typing replaces.
    preview->setPlaceholderText(read.kind == QLatin1String("note") ? new_note_placeholder()
                                                                   : QString());
    if (read.kind == QLatin1String("note")) {
        text = note_text_for_editing(course_string(read.object->value(QStringLiteral("user_data"))
                                                       .toObject()
                                                       .value(QStringLiteral("content"))));
    } else {
        // The search behind an entry can list thousands of verses: it runs off the event loop,
        // with the translation taken here, as the window may change it meanwhile.
        const std::shared_ptr<const Translation> translation = shown_translation(services);
        run_in_background(this, tr("Searching…"),
                          [&] { text = preview_text_for(entry, translation.get()); });
    }
    m_filling_preview = true;
    m_preview_fill->fill(text);
    m_filling_preview = false;
}

void CourseManagerDialog::on_current_row_changed(const QModelIndex &current)
{
    // Setting the index back triggers this method again; that second call finds current equal to
    // edited_row and stops, so there is no endless loop.
    if (edited_row.isValid()) {
        // The edited note stays selected.
        if (current != edited_row)
            course_list->setCurrentIndex(edited_row);
        return;
    }
    if (!current.isValid()) {
        edit_note_button->setEnabled(false);
        return;
    }
    const ReadEntry read = read_entry(model->entry(current.row()));
    // A note shows the pane even when the preview box is unchecked, since the pane is also where
    // it is edited. It stays read-only until an edit starts.
    if (read.kind == QLatin1String("note")) {
        preview->show();
        fill_preview(current);
        preview->setReadOnly(true);
        edit_note_button->setEnabled(true);
        return;
    }
    edit_note_button->setEnabled(false);
    preview->setVisible(preview_check->isChecked());
    // A hidden pane is filled when it is shown again; a search is not run for nothing.
    if (preview_check->isChecked())
        fill_preview(current);
}

// While a note is edited the pane holds the reader's text, which is written into the list as it is
// typed. Refilling it would overwrite that work, so a valid edited_row ends the method.
void CourseManagerDialog::refresh_preview()
{
    const QModelIndex current = course_list->currentIndex();
    if (edited_row.isValid() || !current.isValid() || !preview_check->isChecked()
        || is_note_entry(model->entry(current.row())))
        return;
    fill_preview(current);
}

void CourseManagerDialog::on_preview_toggled(bool on)
{
    const QModelIndex current = course_list->currentIndex();
    if (on) {
        preview->show();
        // Without the check for an edited note, switching the preview on would replace the text
        // being typed.
        if (current.isValid() && !edited_row.isValid())
            fill_preview(current);
        return;
    }
    // A current note keeps its pane when the box is unchecked.
    if (!current.isValid() || !is_note_entry(model->entry(current.row())))
        preview->hide();
}

// ---------------------------------------------------------------------------------------------
// Running an entry

void CourseManagerDialog::activate_entry(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const ReadEntry read = read_entry(model->entry(index.row()));
    if (read.kind == QLatin1String("ayah")) {
        const std::optional<VerseRange> range = course_verse_range(read.fields);
        if (!range)
            return;
        surface.request_listing(Listing::search_listing(
            SearchMethod::SurahRange,
            QStringLiteral("%1 %2 %3").arg(range->surah).arg(range->start).arg(range->end)));
        if (auto_play_check->isChecked())
            emit play_requested(range->surah, range->start, range->end);
    } else if (read.kind == QLatin1String("search")) {
        const QString query = course_string(read.fields.value(QStringLiteral("query")));
        if (!query.isEmpty())
            surface.request_listing(Listing::search_listing(SearchMethod::Text, query));
    } else if (read.kind == QLatin1String("note")) {
        if (!edited_row.isValid())
            start_note_edit();
    }
}

// ---------------------------------------------------------------------------------------------
// Keys

void CourseManagerDialog::save_from_key()
{
    if (save_course())
        services.status_line->show_message(tr("Course saved"), 2000, MessageKind::Success);
}

bool CourseManagerDialog::is_locked_while_editing(QObject *watched) const
{
    // Mouse events of a scroll area go to its viewport and key events to the list itself, so both
    // must be locked.
    return watched == course_list || watched == course_list->viewport() || watched == course_combo;
}

// Only decides and changes nothing; handle_key carries the command out. An empty name leaves the
// key to the widget: plain Up moves through the list, while Ctrl+Up moves the entry. F2 and Delete
// act on the current list entry from all three widgets.
QString CourseManagerDialog::key_command(QObject *watched, const QKeyEvent &key) const
{
    const bool ctrl = key.modifiers().testFlag(Qt::ControlModifier);
    const bool on_list = watched == course_list;
    const bool on_combo = watched == course_combo;
    const bool on_preview = watched == preview;
    if (!on_list && !on_combo && !on_preview)
        return {};
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (on_combo)
            return QStringLiteral("open_course_list");
        return on_list ? QStringLiteral("activate_entry") : QString();
    case Qt::Key_S:
        return on_preview && ctrl ? QStringLiteral("save_course") : QString();
    case Qt::Key_F2:
        return QStringLiteral("start_note_edit");
    case Qt::Key_Delete:
        return QStringLiteral("remove_entry");
    // The preview keeps Left and Right for moving its cursor.
    case Qt::Key_Left:
        return on_list || on_combo ? QStringLiteral("previous_course") : QString();
    case Qt::Key_Right:
        return on_list || on_combo ? QStringLiteral("next_course") : QString();
    case Qt::Key_Up:
        return ctrl ? QStringLiteral("move_entry_up") : QString();
    case Qt::Key_Down:
        return ctrl ? QStringLiteral("move_entry_down") : QString();
    default:
        return {};
    }
}

// The names must match those key_command returns; a name without a branch here ends in false and
// the widget gets the key. True means the key is used up, even when the command had nothing to do,
// such as Delete without a current entry.
bool CourseManagerDialog::handle_key(QObject *watched, QKeyEvent *key)
{
    const QString command = key_command(watched, *key);
    if (command == u"open_course_list")
        course_combo->showPopup();
    else if (command == u"activate_entry")
        activate_entry(course_list->currentIndex());
    else if (command == u"save_course")
        save_from_key();
    else if (command == u"start_note_edit")
        start_note_edit();
    else if (command == u"remove_entry")
        remove_entry();
    else if (command == u"previous_course" || command == u"next_course")
        navigate(command == u"previous_course");
    else if (command == u"move_entry_up" || command == u"move_entry_down")
        move_entry(command == u"move_entry_up" ? -1 : +1);
    else
        return false;
    return true;
}

// Keys not claimed here go on to the pane as normal typing. Ctrl+S ends in save_note instead of
// save_course, so that the edit itself is settled.
bool CourseManagerDialog::handle_edit_key(QObject *watched, QKeyEvent *key)
{
    if (watched != preview)
        return false;
    if (key->key() == Qt::Key_S && key->modifiers().testFlag(Qt::ControlModifier)) {
        save_note();
        return true;
    }
    // Escape neither cancels the edit nor closes the dialog.
    return key->key() == Qt::Key_Escape;
}

bool CourseManagerDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The lock comes before the key handling, so that during an edit neither the list nor the
    // drop-down can change the current entry or course. Returning true drops the event.
    if (edit_mode && is_locked_while_editing(watched) && is_input_event(event->type()))
        return true;
    if (event->type() == QEvent::KeyPress
        && (watched == course_list || watched == preview || watched == course_combo)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // No exception may leave an event handler; a store failure is reported where it
        // happens, anything else is logged here.
        try {
            // False passes the key on to the widget. Which handler runs depends on edit_mode
            // alone, so the ordinary commands, such as deleting an entry, cannot run from a key
            // during an edit.
            return edit_mode ? handle_edit_key(watched, key) : handle_key(watched, key);
        } catch (const std::exception &error) {
            report_store_error(error);
            // After a failure the key still counts as handled, so the widget does not act on it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
