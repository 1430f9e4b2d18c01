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

// The note on one verse, under the verse text of the detail view. The panel shows the newest
// stored note of the verse and works on that note alone, by its id: saving replaces its text (or
// adds the verse's first note), saving an emptied text and deleting remove it, and the verse's
// other notes (an import adds one whenever the texts differ) are left as they are. When there
// are others a line says how many notes the verse has and which key lists them all. Read-only
// until the edit box is checked.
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

    // The key that lists all notes of the shown verse, named in the line about several notes.
    static QString verse_notes_key() { return QStringLiteral("Ctrl+Alt+N"); }

    QLabel *verse_label = nullptr;
    // Shown only while the verse has more than one note.
    QLabel *notes_notice = nullptr;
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
    // The note shown (the verse's newest), and how many notes the verse has.
    std::optional<qint64> shown_note_id;
    int note_count = 0;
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
    // Stores the text as the shown note (an empty text removes it); false when nothing was
    // stored (reported).
    bool store_note(const QString &content);
    // After an update found the shown note gone: offers to add the text as a new note.
    bool store_as_new_note(const QString &content);
    // Reads the verse's notes again for the shown note's id and the count, leaving the editor.
    void read_note_count();
    void show_note_count();

    DbManager *m_db = nullptr;
    const SearchEngine *m_search_engine = nullptr;
    QTimer *m_status_timer = nullptr;
};
