// The course manager: construction and layout, loading, saving, switching and deleting courses,
// change detection and the window title.
#include "views/dialogs/courses/course_manager_dialog.h"

#include "models/courses/course_entry.h"
#include "models/courses/course_entry_model.h"
#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "views/dialogs/courses/course_item_delegate.h"
#include "views/dialogs/courses/course_selection_dialog.h"
#include "views/dialogs/courses/flow_layout.h"
#include "views/user_data_host.h"
#include "views/user_prompt.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRowHeight = 32;
constexpr int kWrappedRowHeight = 64;

const QString kButtonRowStyle = QStringLiteral(
    "QPushButton { padding: 2px 5px; margin: 1px; font-size: 12px; min-height: 22px; }"
    "QCheckBox { spacing: 4px; font-size: 12px; }");

QPushButton *row_button(const QString &text, QLayout *layout)
{
    auto *button = new QPushButton(text);
    // No button of this dialog may take Enter from the title field or the lists.
    button->setAutoDefault(false);
    layout->addWidget(button);
    return button;
}

} // namespace

CourseManagerDialog::CourseManagerDialog(DbManager &store, const SearchEngine &engine,
                                         UserDataHost &host, QWidget *parent)
    : QDialog(parent), db(store), search_engine(engine), main_window(host)
{
    setWindowTitle(QStringLiteral("دروس القرآن"));
    resize(800, 600);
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

void CourseManagerDialog::build_layout()
{
    auto *layout = new QVBoxLayout(this);

    auto *navigation = new QHBoxLayout;
    prev_button = new QPushButton(QStringLiteral("←"), this);
    prev_button->setFixedSize(25, 25);
    prev_button->setAutoDefault(false);
    course_combo = new QComboBox(this);
    course_combo->setEditable(false);
    course_combo->setMinimumWidth(200);
    course_combo->setMaxVisibleItems(10);
    // A plain list rather than a menu, so that the visible count and the height hold.
    course_combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    course_combo->view()->setMaximumHeight(300);
    next_button = new QPushButton(QStringLiteral("→"), this);
    next_button->setFixedSize(25, 25);
    next_button->setAutoDefault(false);
    navigation->addWidget(prev_button);
    navigation->addWidget(course_combo, 1);
    navigation->addWidget(next_button);
    layout->addLayout(navigation);

    splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    auto *left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    title_edit = new QLineEdit(left);
    title_edit->setPlaceholderText(tr("Course Title"));
    left_layout->addWidget(title_edit);

    model = new CourseEntryModel(this);
    course_list = new QListView(left);
    course_list->setModel(model);
    course_list->setSelectionMode(QAbstractItemView::SingleSelection);
    course_list->setDragDropMode(QAbstractItemView::InternalMove);
    course_list->setDefaultDropAction(Qt::MoveAction);
    course_list->setDropIndicatorShown(true);
    course_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    course_list->setLayoutDirection(Qt::RightToLeft);
    course_list->setFont(QFont(QStringLiteral("Amiri"), 14));
    course_list->setStyleSheet(
        QStringLiteral("QListView { padding-right: 10px; }"
                       "QListView::item { padding: 4px; border-bottom: 1px solid #DDD; }"));
    delegate = new CourseItemDelegate(this, search_engine, main_window.theme_switch());
    course_list->setItemDelegate(delegate);
    left_layout->addWidget(course_list);

    preview = new QPlainTextEdit(splitter);
    preview->setReadOnly(true);
    preview->setFont(QFont(QStringLiteral("Amiri"), 14));
    preview->document()->setDocumentMargin(10);
    preview->setLayoutDirection(Qt::RightToLeft);

    splitter->addWidget(left);
    splitter->addWidget(preview);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({width() / 4, width() * 3 / 4});
    layout->addWidget(splitter, 1);

    entry_buttons = build_entry_buttons();
    dialog_buttons = build_dialog_buttons();
    layout->addWidget(entry_buttons);
    layout->addWidget(dialog_buttons);

    status_bar = new QStatusBar(this);
    status_bar->setSizeGripEnabled(false);
    status_bar->setMaximumHeight(20);
    layout->addWidget(status_bar);

    for (QObject *watched :
         {static_cast<QObject *>(course_list), static_cast<QObject *>(course_list->viewport()),
          static_cast<QObject *>(preview), static_cast<QObject *>(course_combo)})
        watched->installEventFilter(this);
}

QWidget *CourseManagerDialog::build_entry_buttons()
{
    auto *row = new QWidget(this);
    row->setStyleSheet(kButtonRowStyle);
    auto *flow = new FlowLayout(row, 2, 4);
    add_note_button = row_button(tr("Add Note"), flow);
    remove_button = row_button(tr("Remove"), flow);
    move_up_button = row_button(tr("Move Up"), flow);
    move_down_button = row_button(tr("Move Down"), flow);
    edit_note_button = row_button(tr("Edit Note"), flow);
    edit_note_button->setEnabled(false);
    auto_play_check = new QCheckBox(tr("Auto-Play"));
    flow->addWidget(auto_play_check);
    preview_check = new QCheckBox(tr("Preview"));
    preview_check->setChecked(true);
    flow->addWidget(preview_check);
    save_note_button = row_button(tr("Save Note"), flow);
    cancel_note_button = row_button(tr("Cancel"), flow);
    save_note_button->hide();
    cancel_note_button->hide();
    row->setFixedHeight(kRowHeight);
    return row;
}

QWidget *CourseManagerDialog::build_dialog_buttons()
{
    auto *row = new QWidget(this);
    row->setStyleSheet(kButtonRowStyle);
    auto *flow = new FlowLayout(row, 2, 4);
    save_button = row_button(tr("Save"), flow);
    open_button = row_button(tr("Open"), flow);
    print_button = row_button(tr("Print"), flow);
    delete_button = row_button(tr("Delete"), flow);
    refresh_button = row_button(tr("Refresh"), flow);
    close_button = row_button(tr("Close"), flow);
    row->setFixedHeight(kRowHeight);
    return row;
}

void CourseManagerDialog::connect_signals()
{
    if (QAction *theme = main_window.theme_switch()) {
        connect(theme, &QAction::toggled, this, [this] {
            course_list->style()->unpolish(course_list);
            course_list->style()->polish(course_list);
            course_list->viewport()->update();
        });
    }
    connect(prev_button, &QPushButton::clicked, this, [this] { navigate(true); });
    connect(next_button, &QPushButton::clicked, this, [this] { navigate(false); });
    connect(course_combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CourseManagerDialog::on_course_chosen);
    connect(title_edit, &QLineEdit::textChanged, this, &CourseManagerDialog::on_title_edited);

    connect(model, &QAbstractItemModel::dataChanged, this,
            &CourseManagerDialog::request_change_check);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            &CourseManagerDialog::request_change_check);
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            &CourseManagerDialog::request_change_check);
    connect(model, &QAbstractItemModel::rowsMoved, this,
            &CourseManagerDialog::request_change_check);
    connect(course_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { on_current_row_changed(current); });
    connect(course_list, &QAbstractItemView::doubleClicked, this,
            &CourseManagerDialog::activate_entry);
    connect(preview, &QPlainTextEdit::textChanged, this,
            &CourseManagerDialog::on_preview_text_changed);

    connect(add_note_button, &QPushButton::clicked, this, &CourseManagerDialog::add_note);
    connect(remove_button, &QPushButton::clicked, this, &CourseManagerDialog::remove_entry);
    connect(move_up_button, &QPushButton::clicked, this, [this] { move_entry(-1); });
    connect(move_down_button, &QPushButton::clicked, this, [this] { move_entry(+1); });
    connect(edit_note_button, &QPushButton::clicked, this, &CourseManagerDialog::start_note_edit);
    connect(preview_check, &QCheckBox::toggled, this, &CourseManagerDialog::on_preview_toggled);
    connect(save_note_button, &QPushButton::clicked, this, &CourseManagerDialog::save_note);
    connect(cancel_note_button, &QPushButton::clicked, this,
            &CourseManagerDialog::cancel_note_edit);

    connect(save_button, &QPushButton::clicked, this, [this] { save_course(); });
    connect(open_button, &QPushButton::clicked, this, &CourseManagerDialog::open_course);
    connect(print_button, &QPushButton::clicked, this, &CourseManagerDialog::print_course);
    connect(delete_button, &QPushButton::clicked, this, &CourseManagerDialog::delete_course);
    connect(refresh_button, &QPushButton::clicked, this, &CourseManagerDialog::refresh_course);
    connect(close_button, &QPushButton::clicked, this, &QWidget::hide);
}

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

void CourseManagerDialog::report_store_error(const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    qWarning().noquote() << "Course store error:" << text;
    status_bar->showMessage(tr("Database error: %1").arg(text), 10000);
}

bool CourseManagerDialog::course_exists(qint64 course_id) const
{
    // Tells a course that is gone from a store that cannot be read; a failing store counts as
    // holding the course, so that nothing is taken for new.
    try {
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
    current_course.reset();
    status_bar->showMessage(tr("This course is no longer stored - Save stores it as a new course"),
                            10000);
}

// ---------------------------------------------------------------------------------------------
// Loading and saving

bool CourseManagerDialog::load_course(std::optional<qint64> course_id)
{
    if (!resolve_note_edit(
            tr("You have unsaved changes to a note. Save before switching courses?")))
        return false;
    if (!course_id)
        return false;
    loading = true;
    try {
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
        unsaved_changes = false;
        request_change_check();
        if (!unsaved_changes)
            update_window_title();
    });
    return true;
}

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
        preview->clear();
    }
    edit_note_button->setEnabled(false);
    update_window_title();
    status_bar->clearMessage();
    set_arrow_buttons();
}

void CourseManagerDialog::refresh_course()
{
    if (current_course)
        load_course(current_course->id);
}

bool CourseManagerDialog::save_course()
{
    const QString title = title_edit->text();
    qint64 id = 0;
    try {
        id = db.save_course(current_course ? std::optional<qint64>(current_course->id)
                                           : std::nullopt,
                            title, model->entries());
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
    reference_title = current_course->title;
    update_window_title();
    refill_course_combo();
    set_arrow_buttons();
    return true;
}

void CourseManagerDialog::refill_course_combo()
{
    const QSignalBlocker blocker(course_combo);
    course_combo->clear();
    try {
        const CourseSummaries courses = db.get_all_courses();
        for (const CourseSummary &course : courses)
            course_combo->addItem(course.title, course.id);
    } catch (const std::exception &error) {
        report_store_error(error);
    }
    course_combo->setCurrentIndex(current_course ? course_combo->findData(current_course->id) : -1);
}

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
    if (loading || unsaved_changes)
        return;
    // Without a current course (it was deleted elsewhere) the list counts against an empty one.
    const QJsonArray stored = current_course ? current_course->items : QJsonArray();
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
    if (text != reference_title)
        request_change_check();
    if (m_titled)
        setWindowTitle(window_title_text());
}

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

void CourseManagerDialog::on_course_chosen(int index)
{
    if (loading || index < 0)
        return;
    const qint64 id = course_combo->itemData(index).toLongLong();
    if (current_course && current_course->id == id)
        return;
    if (!ask_unsaved_changes(tr("Save changes before switching courses?"))) {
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
    if (!ask_unsaved_changes(tr("Save changes before switching courses?")))
        return;
    try {
        const CourseNavigation neighbour = previous ? db.get_previous_course(current_course->id)
                                                    : db.get_next_course(current_course->id);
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
    try {
        db.delete_course(current_course->id);
        const CourseSummaries remaining = db.get_all_courses();
        const qint64 next = remaining.isEmpty() ? db.create_new_course() : remaining.first().id;
        load_course(next);
    } catch (const std::exception &error) {
        report_store_error(error);
        return;
    }
    emit course_modified();
    status_bar->showMessage(tr("Course deleted"), 3000);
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
    if (!resolve_note_edit(tr("You are currently editing a note. Save changes?"))) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CourseManagerDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int height = width() < kNarrowBelow ? kWrappedRowHeight : kRowHeight;
    entry_buttons->setFixedHeight(height);
    dialog_buttons->setFixedHeight(height);
}
