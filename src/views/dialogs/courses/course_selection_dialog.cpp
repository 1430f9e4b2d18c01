/*
 * Shows the stored courses as list rows and lets the user pick, add or delete one. Creating and
 * deleting go to the database first, then load_courses() rebuilds the whole list from it, so the
 * rows are not edited in place. That rebuild destroys the old items, so item pointers must not be
 * kept across it. Exceptions from the database calls are caught in the method that made the call
 * and shown through report().
 */
#include "views/dialogs/courses/course_selection_dialog.h"

#include "models/database/db_manager.h"
#include "views/user_prompt.h"

#include <QDebug>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Rows show just the title; the id stored under this role is what selection and deletion work
// with, since row numbers change on reload.
constexpr int kIdRole = Qt::UserRole;

void report(QWidget *parent, const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    qWarning().noquote() << "Course store error:" << text;
    UserPrompt::warning(
        parent, CourseSelectionDialog::tr("Database Error"),
        CourseSelectionDialog::tr("The courses could not be read or changed:\n%1").arg(text));
}

} // namespace

CourseSelectionDialog::CourseSelectionDialog(DbManager &db, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setWindowTitle(tr("Add to Course"));
    resize(400, 400);

    auto *layout = new QVBoxLayout(this);
    course_list = new QListWidget(this);
    layout->addWidget(course_list);

    auto *buttons_row = new QHBoxLayout;
    new_button = new QPushButton(tr("New Course"), this);
    delete_button = new QPushButton(tr("Delete"), this);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_row->addWidget(new_button);
    buttons_row->addWidget(delete_button);
    buttons_row->addStretch();
    buttons_row->addWidget(box);
    layout->addLayout(buttons_row);
    // Enter in the list accepts through OK; the two others act only when clicked or pressed.
    new_button->setAutoDefault(false);
    delete_button->setAutoDefault(false);

    connect(course_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(new_button, &QPushButton::clicked, this, &CourseSelectionDialog::create_new_course);
    connect(delete_button, &QPushButton::clicked, this, &CourseSelectionDialog::delete_course);

    load_courses();
    // As a standard item view, the list makes its first row current when it takes the focus.
    course_list->setFocus();
}

// OK stays enabled without a current row, so even an accepted dialog can return nothing and the
// caller has to check.
std::optional<qint64> CourseSelectionDialog::get_selected_course() const
{
    const QListWidgetItem *item = course_list->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(kIdRole).toLongLong();
}

void CourseSelectionDialog::load_courses()
{
    // Clearing before the read means a failed read leaves an empty list, not outdated rows.
    course_list->clear();
    try {
        const CourseSummaries courses = m_db.get_all_courses();
        for (const CourseSummary &course : courses) {
            // Passing the list as parent appends the item and gives the list ownership of it.
            auto *item = new QListWidgetItem(course.title, course_list);
            item->setData(kIdRole, course.id);
        }
    } catch (const std::exception &error) {
        report(this, error);
    }
}

void CourseSelectionDialog::create_new_course()
{
    try {
        const qint64 id = m_db.create_new_course();
        load_courses();
        // The new row is found by its id: if the reloaded rows hold ids 8, 5, 3 and the new id is
        // 8, row 0 becomes current. If the reload failed, the list is empty and the loop does
        // nothing.
        for (int row = 0; row < course_list->count(); ++row) {
            if (course_list->item(row)->data(kIdRole).toLongLong() == id) {
                course_list->setCurrentRow(row);
                break;
            }
        }
    } catch (const std::exception &error) {
        report(this, error);
    }
}

void CourseSelectionDialog::delete_course()
{
    const QListWidgetItem *item = course_list->currentItem();
    if (!item) {
        UserPrompt::warning(this, tr("Warning"), tr("Please select a course to delete."));
        return;
    }
    // Title and id are copied now because load_courses() destroys the item, while the last warning
    // still needs the title.
    const QString title = item->text();
    const qint64 id = item->data(kIdRole).toLongLong();
    if (UserPrompt::question(this, tr("Confirm Delete"),
                             tr("Are you sure you want to delete '%1'?").arg(title))
        != QMessageBox::Yes)
        return;
    bool deleted = false;
    try {
        deleted = m_db.delete_course(id);
    } catch (const std::exception &error) {
        report(this, error);
        return;
    }
    // Reloads even when nothing was deleted, so a row whose course is already gone disappears too.
    load_courses();
    // With no current row, pressing Delete again asks for a selection instead of offering a
    // neighbouring course.
    course_list->setCurrentItem(nullptr);
    if (!deleted)
        UserPrompt::warning(
            this, tr("Warning"),
            tr("The course '%1' was no longer stored: nothing was deleted.").arg(title));
}
