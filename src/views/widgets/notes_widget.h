#pragma once

#include "views/unsaved_work_holder.h"
#include "views/widgets/note_editor.h"

#include <QWidget>

#include <exception>
#include <optional>

class DbManager;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class SearchEngine;

// The note on one verse, under the verse text of the detail view. The panel keeps one note per
// verse: it shows the newest stored note, saving replaces every stored note of the verse with
// the edited text, and deleting removes them all. Read-only until the edit box is checked.
class NotesWidget : public QWidget, public UnsavedWorkHolder
{
    Q_OBJECT

public:
    static constexpr int min_font_size = 8;
    static constexpr int max_font_size = 24;
    static constexpr int status_timeout_ms = 2000;

    // The store and the corpus must outlive the panel.
    NotesWidget(DbManager *db, const SearchEngine *search_engine, QWidget *parent = nullptr);

    void set_ayah(int surah, int ayah);
    void load_note();
    void save_note();
    void delete_note();
    void enable_editing();
    // Ends editing, after asking about a change not saved (Save, Discard or Cancel), and says
    // so with editing_left(); Cancel keeps editing.
    void leave_editing();
    void toggle_edit_mode(int state);
    void handle_text_change();
    void increase_font_size();
    void decrease_font_size();

    bool is_editing() const;

    // The note being edited, when its text differs from the stored one.
    std::optional<UnsavedWork> unsaved_work() const override;
    bool save_unsaved_work() override;
    void discard_unsaved_work() override;
    QVector<RecoveredWork> recovery_work() const override;
    bool restore_recovered_work(const RecoveredWork &work) override;
    // The editor's text as the user sees it (line breaks as line feeds, nothing else changed).
    QString editor_text() const;

    QLabel *verse_label = nullptr;
    NoteEditor *editor = nullptr;
    QLabel *status_label = nullptr;
    QPushButton *decrease_font_btn = nullptr;
    QPushButton *increase_font_btn = nullptr;
    QCheckBox *edit_checkbox = nullptr;
    QPushButton *back_button = nullptr;
    QPushButton *save_button = nullptr;

    std::optional<int> current_surah;
    std::optional<int> current_ayah;
    QString original_content;
    int font_size = 12;

signals:
    // A save or a delete changed the stored note of the verse.
    void note_changed(int surah, int ayah, bool has_note);
    // Editing ended from the editor's own key: the reader is done with the note.
    void editing_left();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply_readable_colours();
    void build_layout();
    void apply_font_size();
    void change_font_size(int step);
    // Shows a message in the status line; a positive timeout clears it that much later.
    void show_status(const QString &text, int timeout_ms = 0);
    void clear_status();
    void report_store_error(const QString &what, const std::exception &error);
    // Replaces the verse's notes with the text; false when the store failed (reported).
    bool store_note(const QString &content);

    DbManager *m_db = nullptr;
    const SearchEngine *m_search_engine = nullptr;
    QTimer *m_status_timer = nullptr;
};
