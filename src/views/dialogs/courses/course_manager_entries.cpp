// The course manager's entries: adding, removing and moving them, the preview of the current
// entry, running an entry in the main window, and the keys of the list, the preview and the
// drop-down.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_preview.h"
#include "views/background_run.h"
#include "views/user_data_host.h"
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

struct ReadEntry
{
    std::optional<QJsonObject> object;
    QJsonObject fields;
    QString kind; // empty for a value that is no entry
};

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

void CourseManagerDialog::move_entry(int step)
{
    const QModelIndex current = course_list->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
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

QString CourseManagerDialog::preview_text_for(const QJsonValue &entry) const
{
    const ReadEntry read = read_entry(entry);
    if (read.kind == QLatin1String("ayah")) {
        const std::optional<VerseRange> range = course_verse_range(read.fields);
        return range ? verse_range_preview(*range, search_engine) : QString();
    }
    if (read.kind == QLatin1String("search")) {
        const QString query = course_string(read.fields.value(QStringLiteral("query")));
        return query.isEmpty() ? QString() : search_preview(query, search_engine);
    }
    return {};
}

void CourseManagerDialog::fill_preview(const QModelIndex &index)
{
    QString text;
    const QJsonValue entry = model->entry(index.row());
    const ReadEntry read = read_entry(entry);
    if (read.kind == QLatin1String("note")) {
        text = course_string(read.object->value(QStringLiteral("user_data"))
                                 .toObject()
                                 .value(QStringLiteral("content")));
    } else {
        // The search behind an entry can list thousands of verses: it runs off the event loop.
        run_in_background(this, tr("Searching…"), [&] { text = preview_text_for(entry); });
    }
    m_filling_preview = true;
    m_preview_fill->fill(text);
    m_filling_preview = false;
}

void CourseManagerDialog::on_current_row_changed(const QModelIndex &current)
{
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

void CourseManagerDialog::on_preview_toggled(bool on)
{
    const QModelIndex current = course_list->currentIndex();
    if (on) {
        preview->show();
        if (current.isValid() && !edited_row.isValid())
            fill_preview(current);
        return;
    }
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
        main_window.run_search(
            QStringLiteral("Surah FirstAyah LastAyah"),
            QStringLiteral("%1 %2 %3").arg(range->surah).arg(range->start).arg(range->end));
        if (auto_play_check->isChecked())
            emit play_requested(range->surah, range->start, range->end);
    } else if (read.kind == QLatin1String("search")) {
        const QString query = course_string(read.fields.value(QStringLiteral("query")));
        if (!query.isEmpty())
            main_window.run_search(QStringLiteral("Text"), query);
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
        main_window.show_message(tr("Course saved"), 2000, QStringLiteral("#4CAF50"));
}

bool CourseManagerDialog::is_locked_while_editing(QObject *watched) const
{
    return watched == course_list || watched == course_list->viewport() || watched == course_combo;
}

bool CourseManagerDialog::handle_key(QObject *watched, QKeyEvent *key)
{
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    const bool on_list = watched == course_list;
    const bool on_combo = watched == course_combo;
    const bool on_preview = watched == preview;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (on_combo) {
            course_combo->showPopup();
            return true;
        }
        if (on_list) {
            activate_entry(course_list->currentIndex());
            return true;
        }
        return false;
    case Qt::Key_S:
        if (on_preview && ctrl) {
            save_from_key();
            return true;
        }
        return false;
    case Qt::Key_F2:
        start_note_edit();
        return true;
    case Qt::Key_Delete:
        remove_entry();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (on_list || on_combo) {
            navigate(key->key() == Qt::Key_Left);
            return true;
        }
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl) {
            move_entry(key->key() == Qt::Key_Up ? -1 : +1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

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
    if (edit_mode && is_locked_while_editing(watched) && is_input_event(event->type()))
        return true;
    if (event->type() == QEvent::KeyPress
        && (watched == course_list || watched == preview || watched == course_combo)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // No exception may leave an event handler; a store failure is reported where it
        // happens, anything else is logged here.
        try {
            return edit_mode ? handle_edit_key(watched, key) : handle_key(watched, key);
        } catch (const std::exception &error) {
            report_store_error(error);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
