#pragma once

#include <QDialog>

#include <optional>

class DbManager;
class QListWidget;
class QPushButton;

// The small modal picker in which the reader chooses one stored course, newest first. It can
// also create a course and delete one; those changes stay whether the picker ends with OK or
// Cancel. The caller runs it, reads get_selected_course() when it was accepted, and drops it.
class CourseSelectionDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit CourseSelectionDialog(DbManager &db, QWidget *parent = nullptr);

    // The id of the current row's course; nothing without a current row.
    std::optional<qint64> get_selected_course() const;

    void load_courses();
    void create_new_course();
    void delete_course();

    QListWidget *course_list = nullptr;
    QPushButton *new_button = nullptr;
    QPushButton *delete_button = nullptr;

private:
    DbManager &m_db;
};
