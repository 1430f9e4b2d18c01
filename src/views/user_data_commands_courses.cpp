// The main window's commands on courses: adding the current search or the selected verses to a
// course, and the course manager.
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "models/courses/course_entry.h"
#include "models/courses/verse_runs.h"
#include "models/database/db_manager.h"
#include "views/dialogs/courses/course_manager_dialog.h"
#include "views/dialogs/courses/course_selection_dialog.h"
#include "views/user_data_host.h"
#include "views/user_prompt.h"

#include <QDebug>
#include <QJsonArray>

#include <exception>
#include <functional>

namespace {

void report_store_error(const AppServices &services, const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    qWarning().noquote() << "Course store error:" << text;
    services.status_line->show_message(UserDataCommands::tr("Database error: %1").arg(text), 5000,
                                       MessageKind::Error);
}

// The stored course with that id; nothing when it is gone.
std::optional<CourseSummary> find_course(DbManager &db, qint64 course_id)
{
    const CourseSummaries courses = db.get_all_courses();
    for (const CourseSummary &course : courses) {
        if (course.id == course_id)
            return course;
    }
    return std::nullopt;
}

} // namespace

CourseManagerDialog *UserDataCommands::course_manager() const
{
    return course_dialog;
}

// Asked before a command adds to a course: the manager's note edit and its other unsaved
// changes are settled first, so that nothing it saves later can overwrite the added entries.
// False ends the command.
static bool settle_course_manager_changes(CourseManagerDialog *dialog)
{
    return !dialog || dialog->settle_before_outside_write();
}

static std::optional<qint64> pick_course(const AppServices &services)
{
    CourseSelectionDialog picker(*services.store, services.dialog_parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.get_selected_course();
}

namespace {

// What an addition did to a course's entries, and the message that says so.
struct CourseAddition
{
    bool changed = false;
    QString message;
};

} // namespace

// Lets the reader pick a course and, when it still exists, `add` to its entries. Only a changed
// course is written; the course manager then shows the picked course again.
static void add_to_picked_course(
    const AppServices &services, CourseManagerDialog *dialog,
    const std::function<CourseAddition(const CourseSummary &, QJsonArray &)> &add)
{
    const std::optional<qint64> course_id = pick_course(services);
    if (!course_id)
        return;
    try {
        const std::optional<CourseSummary> course = find_course(*services.store, *course_id);
        if (!course)
            return;
        QJsonArray items = course->items;
        const CourseAddition addition = add(*course, items);
        if (addition.changed)
            services.store->save_course(course->id, course->title, items);
        // Nothing added is no success: said in the colour of information.
        services.status_line->show_message(
            addition.message, 3000, addition.changed ? MessageKind::Success : MessageKind::Info);
    } catch (const std::exception &error) {
        report_store_error(services, error);
        return;
    }
    if (dialog)
        dialog->load_course(*course_id);
}

void UserDataCommands::add_search_to_course()
{
    if (m_host.search_method() != SearchMethod::Text) {
        m_services.status_line->show_message(tr("Only text searches can be added to courses"), 3000,
                                             MessageKind::Error);
        return;
    }
    if (m_surface.listed_rows().isEmpty()) {
        m_services.status_line->show_message(tr("No search results to add to course"), 3000,
                                             MessageKind::Error);
        return;
    }
    const QString query = m_host.search_field_text().trimmed();
    if (query.isEmpty()) {
        m_services.status_line->show_message(tr("No search query to add"), 3000,
                                             MessageKind::Error);
        return;
    }
    if (!settle_course_manager_changes(course_dialog))
        return;
    add_to_picked_course(
        m_services, course_dialog, [&](const CourseSummary &course, QJsonArray &items) {
            if (course_has_search(items, query))
                return CourseAddition{false, tr("This search already exists in the course")};
            items.append(search_item(query));
            return CourseAddition{true, tr("Added search to course: %1").arg(course.title)};
        });
}

void UserDataCommands::add_ayah_to_course()
{
    if (!settle_course_manager_changes(course_dialog))
        return;
    const QVector<VerseRef> selected = m_surface.selected_verses();
    if (selected.isEmpty()) {
        m_services.status_line->show_message(tr("No verses selected"), 3000, MessageKind::Error);
        return;
    }
    QVector<QPair<int, int>> verses;
    verses.reserve(selected.size());
    for (const VerseRef &verse : selected)
        verses.append(qMakePair(verse.surah, verse.ayah));
    add_to_picked_course(
        m_services, course_dialog, [&](const CourseSummary &course, QJsonArray &items) {
            const QVector<VerseRange> runs = group_verse_runs(verses);
            for (const VerseRange &run : runs)
                items.append(verse_range_item(run));
            return CourseAddition{true,
                                  tr("Added %1 entries to course: %2")
                                      .arg(QString::number(runs.size()), course.title)};
        });
}

void UserDataCommands::translation_changed()
{
    if (course_dialog)
        course_dialog->refresh_preview();
}

void UserDataCommands::show_course_manager()
{
    if (!course_dialog) {
        course_dialog = new CourseManagerDialog(*m_services.store, *m_services.engine, m_services,
                                                m_surface, m_services.dialog_parent);
        connect(course_dialog, &CourseManagerDialog::play_requested, this,
                [this](int surah, int start, int end) {
                    m_host.recite_verses(surah, start, end - start + 1);
                });
    }
    course_dialog->show();
    course_dialog->raise();
    course_dialog->activateWindow();
}
