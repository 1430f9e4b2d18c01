// The course's unsaved list and title kept in the recovery folder when the program ends
// without asking, and put back at the next start; reading the store again after a restore.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/note_recovery.h"
#include "models/database/db_manager.h"

#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalBlocker>

QVector<RecoveredWork> CourseManagerDialog::recovery_work() const
{
    const std::optional<UnsavedWork> work = unsaved_work();
    if (!work)
        return {};
    QJsonObject data{{QStringLiteral("title"), title_edit->text()},
                     {QStringLiteral("entries"), model->entries()},
                     {QStringLiteral("edited_row"), edit_mode ? edited_row.row() : -1}};
    if (current_course)
        data.insert(QStringLiteral("course_id"), current_course->id);
    if (edit_mode)
        data.insert(QStringLiteral("note_file"), recovery_file);
    return {
        RecoveredWork{QStringLiteral("course"),
                      current_course ? QString::number(current_course->id) : QStringLiteral("new"),
                      unsaved_work_text({*work}),
                      edit_mode ? preview->toPlainText() : QString(),
                      data,
                      {},
                      {}}};
}

bool CourseManagerDialog::restore_recovered_work(const RecoveredWork &work)
{
    if (edit_mode || unsaved_changes)
        return false;
    const QJsonObject &data = work.data;
    const QJsonValue id = data.value(QStringLiteral("course_id"));
    if (!id.isUndefined() && course_exists(id.toVariant().toLongLong())) {
        if (!load_course(id.toVariant().toLongLong()))
            return false;
    } else {
        // The course is no longer stored: the list comes back as a new course.
        current_course.reset();
        reference_title.clear();
        refill_course_combo();
        set_arrow_buttons();
    }
    const QJsonArray entries = data.value(QStringLiteral("entries")).toArray();
    model->set_entries(entries);
    title_edit->setText(data.value(QStringLiteral("title")).toString());
    request_change_check();

    // The note's own auto-save is older than the list kept here: it would only ask about an
    // earlier text of the same note.
    QFile::remove(data.value(QStringLiteral("note_file")).toString());
    const int row = data.value(QStringLiteral("edited_row")).toInt(-1);
    if (row >= 0 && row < model->rowCount() && is_note_entry(model->entry(row))) {
        course_list->setCurrentIndex(model->index(row));
        start_note_edit();
        // Cancel puts back the note as stored, not the recovered text.
        const QString identity = note_identity(model->entry(row));
        const QJsonArray stored = current_course ? current_course->items : QJsonArray();
        for (const QJsonValue &entry : stored) {
            if (note_identity(entry) == identity)
                content_before_editing = course_string(entry.toObject()
                                                           .value(QStringLiteral("user_data"))
                                                           .toObject()
                                                           .value(QStringLiteral("content")));
        }
    }
    return true;
}

void CourseManagerDialog::reload_after_restore()
{
    // Whatever was unsaved was settled before the store was replaced: nothing here is asked
    // about, and nothing of the old list may be written over the restored course.
    if (edit_mode)
        cancel_note_edit();
    unsaved_changes = false;
    if (current_course && course_exists(current_course->id)) {
        load_course(current_course->id);
        return;
    }
    current_course.reset();
    try {
        const CourseSummaries courses = db.get_all_courses();
        if (!courses.isEmpty() && load_course(courses.first().id))
            return;
    } catch (const std::exception &error) {
        report_store_error(error);
    }
    // A restored store without courses: an empty list, stored as a new course when saved.
    {
        const QSignalBlocker blocker(title_edit);
        title_edit->clear();
    }
    reference_title.clear();
    model->set_entries({});
    {
        const QSignalBlocker blocker(preview);
        preview->clear();
    }
    refill_course_combo();
    set_arrow_buttons();
    update_window_title();
}
