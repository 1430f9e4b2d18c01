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
    const QString before = course_string(
        entry->value(QStringLiteral("user_data")).toObject().value(QStringLiteral("content")));
    const QString key = note_key(current);

    QString found_file;
    if (const std::optional<QString> found = find_recovery_file(recovery_folder, key)) {
        found_file = *found;
        status_bar->showMessage(tr("Found recovery file: %1").arg(found_file), 50000);
        const QString question = tr("A recovery file exists for this note:")
            + QStringLiteral("\n\n") + found_file + QStringLiteral("\n\n")
            + tr("It will be overwritten with your changes. Continue editing?");
        if (UserPrompt::question(this, tr("Recovery File Found"), question) != QMessageBox::Yes) {
            status_bar->clearMessage();
            return;
        }
    }

    content_before_editing = before;
    // The file found is the one this edit's auto-saves replace, as the question said.
    recovery_file = found_file;
    edited_row = current;
    preview->show();
    preview->setReadOnly(false);
    preview->setFocus();
    status_bar->showMessage(tr("Editing note - Auto-saves to: ") + recovery_folder, 50000);
    set_edit_controls(true);
    auto_save_timer->start();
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
    leave_edit();
    const bool saved = save_course();
    write_saved_note_file(text);
    if (saved)
        status_bar->showMessage(tr("Note saved"), 30000);
    return saved;
}

void CourseManagerDialog::write_saved_note_file(const QString &text)
{
    QDir().mkpath(recovery_folder);
    const QString path
        = QDir(recovery_folder).filePath(saved_note_file_name(QDateTime::currentSecsSinceEpoch()));
    if (const std::optional<QString> error = write_recovery_file(path, text))
        qCritical().noquote() << "Error saving recovery file:" << *error;
}

void CourseManagerDialog::cancel_note_edit()
{
    if (!edited_row.isValid())
        return;
    write_note_text(edited_row.row(), content_before_editing);
    m_filling_preview = true;
    preview->setPlainText(content_before_editing);
    m_filling_preview = false;
    leave_edit();
    status_bar->showMessage(tr("Editing canceled"), 30000);
}

void CourseManagerDialog::auto_save_note()
{
    if (!edited_row.isValid())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    if (recovery_file.isEmpty())
        recovery_file
            = QDir(recovery_folder).filePath(auto_save_file_name(note_key(edited_row), now));
    const QString path = QFileInfo(recovery_file).absoluteFilePath();
    // The folder may have gone (or never been made) since the dialog was built.
    QDir().mkpath(recovery_folder);
    if (const std::optional<QString> error
        = write_recovery_file(recovery_file, auto_save_text(now, preview->toPlainText()))) {
        qCritical().noquote() << "Error saving recovery file:" << *error;
        status_bar->showMessage(tr("Error saving recovery: %1").arg(*error), 50000);
        return;
    }
    status_bar->showMessage(tr("Auto-saved to: %1").arg(path), 30000);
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
