#pragma once

#include "models/database/note_record.h"
#include "views/unsaved_work_holder.h"

#include <QDialog>
#include <QPair>

#include <exception>
#include <optional>

class DbManager;
class DefinitionHighlighter;
class Theme;
class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class SearchEngine;

// Every verse note of the reader, newest first, with the chosen note beside the Uthmani text of
// its verse. Unlike the notes panel of the detail view, it works on single notes by their id:
// it edits one note in place (which renews its time and moves it to the top) and deletes one
// note. Editing is switched with the checkbox; while it is on, the list and the buttons that
// would leave the note are disabled. Closing only hides the dialog; each show reloads the list.
class NotesManagerDialog : public QDialog, public UnsavedWorkHolder
{
    Q_OBJECT

public:
    static constexpr int message_ms = 2000;
    // The list takes this many rows at once and as many on each later turn of the event loop.
    static constexpr int kRowsPerTurn = 5000;

    // The store and the corpus must outlive the dialog. The theme follows `theme` (the
    // main window's "Dark Mode") when one is given.
    NotesManagerDialog(DbManager &db, const SearchEngine &corpus, const Theme *theme,
                       QWidget *parent = nullptr);
    ~NotesManagerDialog() override;

    // Reads every note again; also called by the main window after an import of notes.
    void load_notes();
    // Lists only the notes of the given verse from the next load on (all notes without one).
    // Kept while a note is being edited, which the list must go on showing.
    void set_verse_filter(const std::optional<QPair<int, int>> &verse);
    void on_note_selected();
    void on_content_changed();
    void toggle_editing(int state);
    void save_note();
    void delete_note();
    void show_ayah();
    void check_unsaved_changes_before_close();
    // A message shown as a tooltip at the dialog's top left corner for the given time.
    void show_status_message(const QString &text, int timeout_ms);
    void apply_theme_styles();
    void handle_theme_change(bool dark);

    bool is_editing() const;
    // The command a key pressed on the dialog (or, for Enter, on the list) runs, by the name
    // the key tables use; empty when the widget with the focus keeps the key.
    QString key_command(QObject *watched, const QKeyEvent &key) const;

    // The note being edited, when its text differs from the stored one.
    std::optional<UnsavedWork> unsaved_work() const override;
    bool save_unsaved_work() override;
    void discard_unsaved_work() override;
    QVector<RecoveredWork> recovery_work() const override;
    bool restore_recovered_work(const RecoveredWork &work) override;
    // The note editor's text exactly as typed.
    QString note_text() const;
    // The last message shown, for the reader of a test.
    QString last_message() const { return m_last_message; }

    QSplitter *splitter = nullptr;
    QListWidget *notes_list = nullptr;
    QSplitter *note_splitter = nullptr;
    QPlainTextEdit *verse_display = nullptr;
    QPlainTextEdit *note_content = nullptr;
    QCheckBox *edit_checkbox = nullptr;
    QPushButton *save_button = nullptr;
    QPushButton *show_button = nullptr;
    QPushButton *delete_button = nullptr;
    QPushButton *close_button = nullptr;
    DefinitionHighlighter *highlighter = nullptr;

    std::optional<NoteRecord> current_note;
    std::optional<QPair<int, int>> verse_filter;
    QString original_content;
    bool is_dark_theme = false;

signals:
    void show_ayah_requested(int surah, int ayah);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class StoreResult { Empty, Stored, StoredAsNew, Failed };

    static QString dialog_style(bool dark);
    void build_ui();
    void connect_widgets();
    // Steps shared by the Save button and the Save answers: store the trimmed text for the
    // shown note, make the text as typed the baseline and reload the list.
    StoreResult store_edited_note();
    // After an update found the shown note gone: offers to store the text as a new note of the
    // same verse.
    StoreResult store_as_new_note(const QString &content);
    static QString saved_text(StoreResult result);
    // The whole save of the Save button: the steps above, then leaving edit mode.
    StoreResult save_edited_note();
    void begin_editing();
    void leave_editing();
    void show_note(const NoteRecord &note);
    void clear_shown_note();
    void set_note_pane_look(bool editing);
    bool has_unsaved_changes() const;
    void report_store_error(const QString &what, const std::exception &error);

    DbManager &m_db;
    const SearchEngine &m_corpus;
    // Adds the next slice of rows for m_notes to the list; the rest come on a later turn.
    void add_note_rows();

    // The notes of the last load, in the list's order, and how many of them are listed yet.
    NoteRecords m_notes;
    int m_rows_listed = 0;
    // A row was selected when the list was emptied on hiding: the next load clears the choice.
    bool m_selected_when_hidden = false;
    QTimer *m_row_fill = nullptr;
    QString m_last_message;
};
