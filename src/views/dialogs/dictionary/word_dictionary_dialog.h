#pragma once

#include "models/database/word_record.h"
#include "views/unsaved_work_holder.h"

#include <QDialog>
#include <QVector>

#include <exception>
#include <optional>

class DbManager;
class DefinitionHighlighter;
class Theme;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTimer;
class WordItemDelegate;

// The reader's own dictionary of words with free-text definitions. The list on the right pages
// through the words 50 at a time, filtered by a first letter or by a search term (never both);
// a click on a row shows that word's definition on the left, where it can be edited, copied or
// deleted. The whole dictionary moves to and from CSV files. Closing only hides the dialog.
//
// All actions work on the shown word (current_word_id), which follows the list's current row:
// the arrows show the word they reach, and a list of one word shows it at once. While a
// definition is edited, every control that could replace the shown word or the list is
// disabled, and the keys that would do so answer with a request to save first.
class WordDictionaryDialog : public QDialog, public UnsavedWorkHolder
{
    Q_OBJECT

public:
    static constexpr int search_delay_ms = 300;
    static constexpr int message_ms = 3000;

    // The store must outlive the dialog. The theme follows `theme` (the main window's
    // "Dark Mode") when one is given.
    WordDictionaryDialog(DbManager &db, const Theme *theme, QWidget *parent = nullptr);
    ~WordDictionaryDialog() override;

    // Listing
    void load_words();
    void on_word_selected(QListWidgetItem *item);
    void filter_by_letter(const QString &letter);
    void on_search_changed(const QString &text);
    void prev_page();
    void next_page();
    void apply_theme_styles();
    void handle_theme_change(bool dark);

    // Editing and transfer
    void set_edit_mode(bool on);
    void toggle_edit_mode();
    void on_definition_changed();
    // False when nothing was stored (no shown word, an empty definition or a store failure).
    bool save_word();
    void cancel_edit();

    // The definition being edited, when it differs from the stored one.
    std::optional<UnsavedWork> unsaved_work() const override;
    bool save_unsaved_work() override;
    void discard_unsaved_work() override;
    QVector<RecoveredWork> recovery_work() const override;
    bool restore_recovered_work(const RecoveredWork &work) override;
    void add_new_word();
    void delete_word();
    void copy_definition();
    void import_words();
    void export_words();

    // The editor's text exactly as typed.
    QString definition_text() const;
    // Whether the search typed last is still waiting for its pause.
    bool search_pending() const;

    // Widgets
    QLineEdit *search_input = nullptr;
    QLabel *title_label = nullptr;
    QSplitter *splitter = nullptr;
    QWidget *letter_area = nullptr;
    QPushButton *all_button = nullptr;
    QVector<QPushButton *> letter_buttons;
    QLabel *list_count_label = nullptr;
    QListWidget *word_list = nullptr;
    QPushButton *delete_button = nullptr;
    QPushButton *add_button = nullptr;
    QPushButton *next_button = nullptr;
    QLabel *page_label = nullptr;
    QPushButton *prev_button = nullptr;
    QPushButton *export_button = nullptr;
    QPushButton *import_button = nullptr;
    QLabel *word_label = nullptr;
    QLabel *timestamp_label = nullptr;
    QPlainTextEdit *definition_edit = nullptr;
    QPushButton *copy_button = nullptr;
    QPushButton *close_button = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *save_button = nullptr;
    QPushButton *edit_button = nullptr;
    QStatusBar *status_bar = nullptr;
    // The status bar's message, on the right as Arabic is read.
    QLabel *status_message = nullptr;
    WordItemDelegate *delegate = nullptr;
    DefinitionHighlighter *highlighter = nullptr;

    // State
    int current_page = 1;
    int page_size = 50;
    int total_words = 0;
    QString filter_letter;
    QString search_term;
    std::optional<qint64> current_word_id;
    QString original_definition;
    bool edit_mode = false;
    bool unsaved_changes = false;
    bool is_dark_theme = false;

    // The command a key runs while the focus is on the given widget, by the name the key
    // tables use; empty when the widget keeps the key.
    QString key_command(QObject *focus, const QKeyEvent &key) const;

signals:
    // The reader activated a row (double-click or Enter): the main window puts the word into
    // its search field.
    void word_selected(const QString &word, const QString &definition);
    // A page was read from the store (also when reading it failed).
    void page_loaded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build_ui();
    QWidget *build_header();
    QWidget *build_list_pane();
    QWidget *build_letter_buttons();
    QWidget *build_definition_pane();
    void connect_widgets();
    void align_text_right();
    void update_paging_buttons();
    void show_message(const QString &text, int timeout_ms = message_ms);
    // Shows a store failure in a box; the dialog keeps its state.
    void report_store_error(const QString &what, const std::exception &error);
    void apply_editing_look();
    // After a save found the shown word gone: offers to store the definition as a new word.
    bool save_as_new_word(const QString &definition);
    // Puts the stored definition back and leaves edit mode, without asking.
    void drop_edit();
    void show_record(const WordRecord &record);
    void clear_shown_word();
    void activate_row(QListWidgetItem *item);
    // Clears the search box without it counting as a search edit.
    void clear_search_box();
    void move_current_row(int step);
    // The questions of closing; true when the dialog may hide.
    bool may_close();

    DbManager &m_db;
    QTimer *m_search_timer = nullptr;
    QTimer *m_message_timer = nullptr;
};
