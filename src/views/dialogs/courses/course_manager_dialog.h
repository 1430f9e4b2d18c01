#pragma once

#include "models/database/course_record.h"
#include "views/unsaved_work_holder.h"

#include <QDialog>
#include <QJsonValue>
#include <QMessageBox>
#include <QPersistentModelIndex>

#include <exception>
#include <optional>

class CourseEntryModel;
class CourseItemDelegate;
class DbManager;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;
class SlicedTextFill;
class SearchEngine;
class Translation;
class VerseSurface;
struct AppServices;

// The window in which the reader reads and edits one course at a time: the course's entries in
// their order, a preview of the verses or search results behind the selected entry, the
// entry's run in the main window (and its recitation), and adding, removing, reordering and
// editing entries. Closing only hides it; the course and any unsaved change stay for the next
// showing. Notes are edited in the preview pane, with recovery files written every 30 seconds.
class CourseManagerDialog final : public QDialog, public UnsavedWorkHolder
{
    Q_OBJECT

public:
    // The services and the surface (where an entry is run) must outlive the dialog.
    CourseManagerDialog(DbManager &db, const SearchEngine &search_engine,
                        const AppServices &services, VerseSurface &surface,
                        QWidget *parent = nullptr);
    ~CourseManagerDialog() override;

    // Shows the stored course with that id (nothing without an id). While a note is edited
    // the reader is asked first; false when the load did not happen.
    bool load_course(std::optional<qint64> course_id);
    // Reloads the current course from the store; nothing without a current course.
    void refresh_course();
    // Reads the list of stored courses again (after an import added some); the shown course
    // and its unsaved edits stay as they are.
    void refresh_course_list();
    // After a restore replaced the store (its unsaved work settled before): the current course
    // as restored, else the first stored one, without any question.
    void reload_after_restore();
    // Stores the title field and the list as the current course (a new course without one).
    // False when the store failed; the list and the title stay as they are.
    bool save_course();
    // Settles the note being edited and the other unsaved changes (each as the reader answers)
    // before a command outside the manager writes a course, so that no later save of this
    // window's older list can overwrite what the command wrote. False when the reader
    // cancelled or a save failed: the command must not write.
    bool settle_before_outside_write();

    // The course's unsaved title, list and notes (the note being edited among them).
    std::optional<UnsavedWork> unsaved_work() const override;
    bool save_unsaved_work() override;
    void discard_unsaved_work() override;
    QVector<RecoveredWork> recovery_work() const override;
    bool restore_recovered_work(const RecoveredWork &work) override;

    // Entry operations (the buttons and their keys).
    void add_note();
    void remove_entry();
    void move_entry(int step);
    void activate_entry(const QModelIndex &index);
    void navigate(bool previous);
    void open_course();
    void delete_course();
    void print_course();

    // Note editing.
    void start_note_edit();
    // False when the course could not be stored (the text stays in the list, unsaved).
    bool save_note();
    void cancel_note_edit();
    void auto_save_note();

    // The lines of the preview pane for the current entry (also what the benchmarks measure),
    // with the lines of `translation` when one is given.
    QString preview_text_for(const QJsonValue &entry,
                             const Translation *translation = nullptr) const;
    // Makes the preview of the current verse or search entry again, with the lines of the
    // window's shown translation (after it changed). A note, shown or being edited, stays.
    void refresh_preview();
    QString window_title_text() const;

    DbManager &db;
    const SearchEngine &search_engine;
    const AppServices &services;
    VerseSurface &surface;
    std::optional<CourseRecord> current_course;
    QString reference_title;
    bool loading = false;
    bool unsaved_changes = false;
    bool edit_mode = false;

    // Note editing state.
    QPersistentModelIndex edited_row;
    QString content_before_editing;
    // The folder "recovery" beside the store; the file of the note being edited in it.
    QString recovery_folder;
    QString recovery_file;
    QTimer *auto_save_timer = nullptr;

    CourseEntryModel *model = nullptr;
    CourseItemDelegate *delegate = nullptr;
    QPushButton *prev_button = nullptr;
    QComboBox *course_combo = nullptr;
    QPushButton *next_button = nullptr;
    QSplitter *splitter = nullptr;
    QLineEdit *title_edit = nullptr;
    QListView *course_list = nullptr;
    QPlainTextEdit *preview = nullptr;
    QWidget *entry_buttons = nullptr;
    QWidget *dialog_buttons = nullptr;
    QPushButton *add_note_button = nullptr;
    QPushButton *remove_button = nullptr;
    QPushButton *move_up_button = nullptr;
    QPushButton *move_down_button = nullptr;
    QPushButton *edit_note_button = nullptr;
    QCheckBox *auto_play_check = nullptr;
    QCheckBox *preview_check = nullptr;
    QPushButton *save_note_button = nullptr;
    QPushButton *cancel_note_button = nullptr;
    QPushButton *save_button = nullptr;
    QPushButton *open_button = nullptr;
    QPushButton *print_button = nullptr;
    QPushButton *delete_button = nullptr;
    QPushButton *refresh_button = nullptr;
    QPushButton *close_button = nullptr;
    QStatusBar *status_bar = nullptr;

    // The button rows: one line each, two below this width so that their buttons can wrap.
    static constexpr int kNarrowBelow = 557;
    static constexpr int kRowHeight = 32;
    static constexpr int kWrappedRowHeight = 64;
    static constexpr int kAutoSaveMs = 30000;

    // The command a key pressed on one of the dialog's widgets runs when no note is being
    // edited, by the name the key tables use; empty when the widget keeps the key.
    QString key_command(QObject *watched, const QKeyEvent &key) const;

signals:
    void play_requested(int surah, int start, int end);
    void course_modified();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // In course_manager_layout.cpp
    void build_layout();
    QWidget *build_entry_buttons();
    QWidget *build_dialog_buttons();
    void connect_signals();
    void open_first_course();

    void show_loaded_course(const CourseRecord &course);
    void refill_course_combo();
    void set_arrow_buttons();
    void update_window_title();
    void request_change_check();
    void on_course_chosen(int index);
    void on_title_edited(const QString &text);
    // The unsaved-changes question; false when the reader cancelled (or saving failed).
    bool ask_unsaved_changes(const QString &text);
    void on_current_row_changed(const QModelIndex &current);
    void on_preview_toggled(bool on);
    void on_preview_text_changed();
    void fill_preview(const QModelIndex &index);
    void save_from_key();
    bool handle_key(QObject *watched, QKeyEvent *key);
    bool handle_edit_key(QObject *watched, QKeyEvent *key);
    bool is_locked_while_editing(QObject *watched) const;
    void make_current(int row);
    // The course with that id is gone from the store: the list and the title stay, and the
    // next save stores them as a new course.
    void forget_missing_course(qint64 course_id);
    bool course_exists(qint64 course_id) const;
    void report_store_error(const std::exception &error);

    // Note editing
    void set_edit_controls(bool on);
    void leave_edit();
    void write_note_text(int row, const QString &text);
    // The "Unsaved Note" question; false when the reader cancelled.
    bool resolve_note_edit(const QString &text);
    // Writes the text with its header to a recovery file; false (reported) when it failed.
    bool write_recovery_text(const QString &path, const QString &text);
    QString recovery_question(const QString &saved_at, const QString &text) const;

    bool m_titled = false; // the window title has left its first form
    bool m_filling_preview = false;
    // Fills the preview pane a slice at a time: a search entry can list thousands of verses.
    SlicedTextFill *m_preview_fill = nullptr;
};
