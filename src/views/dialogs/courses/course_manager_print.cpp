// "Print": the course on screen as a plain text file.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "controllers/app_services.h"
#include "models/courses/course_entry_model.h"
#include "models/courses/course_text_export.h"
#include "utils/settings.h"
#include "views/background_run.h"
#include "views/user_prompt.h"

#include <QComboBox>

void CourseManagerDialog::print_course()
{
    // The stored title, as the drop-down shows it; an unsaved title edit is not used.
    const QString title = course_combo->currentText();
    const QString start
        = AppSettings().get_last_directory() + QLatin1Char('/') + title + QStringLiteral(".txt");
    const std::optional<QString> path = UserPrompt::get_save_file_name(
        this, tr("Save Course Text"), start, tr("Text Files (*.txt)"));
    if (!path)
        return;
    // A course of long searches takes a while to write out; the window keeps painting meanwhile.
    const QJsonArray entries = model->entries();
    // The shown translation's lines go under the verses.
    const std::shared_ptr<const Translation> translation = shown_translation(services);
    std::optional<QString> error;
    run_in_background(this, tr("Writing the course text…"), [&] {
        error = write_course_text(
            *path,
            course_text(course_text_lines(title, entries, search_engine, translation.get())));
    });
    if (error) {
        services.status_line->show_message(tr("Error saving file: %1").arg(*error), 5000,
                                           MessageKind::Error);
        return;
    }
    services.status_line->show_message(tr("Course saved to %1").arg(*path), 5000,
                                       MessageKind::Success);
}
