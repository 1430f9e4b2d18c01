// Editing a note of the course in the preview pane: the locked controls, the recovery files
// and the questions that end an edit.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_preview.h"
#include "models/courses/note_recovery.h"
#include "views/user_prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

QString note_display_text(const QString &text)
{
    return QStringLiteral("Note: ") + note_row_preview(text);
}

} // namespace

void CourseManagerDialog::start_note_edit()
{
    const QModelIndex current = course_list->currentIndex();
    if (edited_row.isValid() || !current.isValid() || !is_note_entry(model->entry(current.row())))
        return;
    const std::optional<QJsonObject> entry = course_entry_object(model->entry(current.row()));
    const QString before = note_text_for_editing(course_string(
        entry->value(QStringLiteral("user_data")).toObject().value(QStringLiteral("content"))));
    const qint64 course_id = current_course ? current_course->id : 0;
    const QString identity = note_identity(model->entry(current.row()));

    // Text kept from an edit of this very note that was never saved: the reader sees it and
    // either takes it into the editor or lets it go.
    QString start_text = before;
    if (const std::optional<RecoveredNote> found
        = read_recovery_file(recovery_folder, course_id, identity)) {
        if (found->text == before) {
            QFile::remove(found->path); // nothing in it that the note does not hold
        } else {
            const QMessageBox::StandardButton answer = UserPrompt::question_labelled(
                this, tr("Recovered Note"), recovery_question(found->saved_at, found->text),
                QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Yes,
                {{QMessageBox::Yes, tr("Restore")}});
            if (answer == QMessageBox::Cancel)
                return;
            if (answer == QMessageBox::Discard)
                QFile::remove(found->path);
            else
                start_text = found->text;
        }
    }

    content_before_editing = before;
    recovery_file = QDir(recovery_folder).absoluteFilePath(recovery_file_name(course_id, identity));
    edited_row = current;
    preview->show();
    preview->setReadOnly(false);
    if (start_text != before)
        preview->setPlainText(start_text); // written into the list, unsaved, like typing
    preview->setFocus();
    status_bar->showMessage(tr("Editing note - Auto-saves to: ") + recovery_folder, 50000);
    set_edit_controls(true);
    auto_save_timer->start();
}

QString CourseManagerDialog::recovery_question(const QString &saved_at, const QString &text) const
{
    // A box is no place for a whole book: the start of the text says what it is.
    constexpr int shown = 1500;
    QString excerpt = text.left(shown);
    if (text.size() > shown)
        excerpt += QStringLiteral(" …");
    QString header = tr("This note has text from an edit that was not saved");
    if (!saved_at.isEmpty())
        header += QStringLiteral(" (") + tr("auto-saved at %1").arg(saved_at) + QLatin1Char(')');
    return header + QStringLiteral(":\n\n") + excerpt + QStringLiteral("\n\n")
        + tr("Restore puts this text into the editor for you to save; Discard deletes it.");
}

void CourseManagerDialog::set_edit_controls(bool on)
{
    for (QWidget *control : std::initializer_list<QWidget *>{
             add_note_button, remove_button, move_up_button, move_down_button, auto_play_check,
             preview_check, course_combo, prev_button, next_button, print_button, open_button,
             edit_note_button, save_button, close_button, delete_button, refresh_button})
        control->setEnabled(!on);
    edit_note_button->setVisible(!on);
    save_note_button->setVisible(on);
    cancel_note_button->setVisible(on);
    // The locked list takes no focus either, so Tab cannot strand the keyboard in it.
    course_list->setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
    edit_mode = on;
    if (!on)
        set_arrow_buttons();
}

void CourseManagerDialog::leave_edit()
{
    preview->setReadOnly(true);
    set_edit_controls(false);
    auto_save_timer->stop();
    edited_row = QPersistentModelIndex();
    course_list->setFocus();
}

void CourseManagerDialog::write_note_text(int row, const QString &text)
{
    std::optional<QJsonObject> entry = course_entry_object(model->entry(row));
    if (!entry)
        return;
    QJsonObject user_data = entry->value(QStringLiteral("user_data")).toObject();
    user_data.insert(QStringLiteral("content"), text);
    entry->insert(QStringLiteral("user_data"), user_data);
    model->set_entry(row, *entry, note_display_text(text));
}

void CourseManagerDialog::on_preview_text_changed()
{
    // Filling the pane from an entry writes nothing back: the text came from that entry.
    if (m_filling_preview)
        return;
    const QModelIndex row
        = edited_row.isValid() ? QModelIndex(edited_row) : course_list->currentIndex();
    if (!row.isValid() || !is_note_entry(model->entry(row.row())))
        return;
    write_note_text(row.row(), preview->toPlainText());
}

bool CourseManagerDialog::save_note()
{
    if (!edited_row.isValid())
        return true;
    const QString text = preview->toPlainText();
    write_note_text(edited_row.row(), text);
    const QString file = recovery_file;
    leave_edit();
    const bool saved = save_course();
    if (saved) {
        QFile::remove(file);
        status_bar->showMessage(tr("Note saved"), 30000);
    } else {
        // The store refused the course: the text stays in the list, and in the recovery file
        // in case the program ends before the course is saved.
        write_recovery_text(file, text);
    }
    return saved;
}

bool CourseManagerDialog::write_recovery_text(const QString &path, const QString &text)
{
    // The folder may have gone (or never been made) since the dialog was built.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (const std::optional<QString> error
        = write_recovery_file(path, auto_save_text(QDateTime::currentDateTime(), text))) {
        qCritical().noquote() << "Error saving recovery file:" << *error;
        status_bar->showMessage(tr("Error saving recovery: %1").arg(*error), 50000);
        return false;
    }
    return true;
}

void CourseManagerDialog::cancel_note_edit()
{
    if (!edited_row.isValid())
        return;
    write_note_text(edited_row.row(), content_before_editing);
    m_filling_preview = true;
    preview->setPlainText(content_before_editing);
    m_filling_preview = false;
    QFile::remove(recovery_file);
    leave_edit();
    status_bar->showMessage(tr("Editing canceled"), 30000);
}

void CourseManagerDialog::auto_save_note()
{
    if (!edited_row.isValid())
        return;
    if (write_recovery_text(recovery_file, preview->toPlainText()))
        status_bar->showMessage(tr("Auto-saved to: %1").arg(recovery_file), 30000);
}

bool CourseManagerDialog::resolve_note_edit(const QString &text)
{
    if (!edited_row.isValid())
        return true;
    const QMessageBox::StandardButton answer = UserPrompt::question(
        this, tr("Unsaved Note"), text,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save_note();
    if (answer == QMessageBox::Discard) {
        cancel_note_edit();
        return true;
    }
    return false;
}
