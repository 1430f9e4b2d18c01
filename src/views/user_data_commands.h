#pragma once

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QVector>

#include <optional>

struct AppServices;
class NotesManagerDialog;
struct RecoveredWork;
class UnsavedWorkHolder;
class UserDataHost;
class VerseSurface;
class WordDictionaryDialog;

// The main window's commands on the reader's own data (courses, bookmarks, pinned verses, the
// word dictionary, notes, data transfer) and the help windows. It opens each dialog on first
// use, keeps it for the rest of the run and refreshes the open ones when the store changes.
// The window keeps one-line members that forward here.
class UserDataCommands final : public QObject
{
    Q_OBJECT

public:
    // The services, the surface and the host must outlive the commands.
    UserDataCommands(const AppServices &services, VerseSurface &surface, UserDataHost &host,
                     QObject *parent = nullptr);
    ~UserDataCommands() override;

    // ---- courses
    void add_search_to_course();
    void add_ayah_to_course();
    void show_course_manager();
    class CourseManagerDialog *course_manager() const;
    // The window's shown translation changed: the course manager's preview follows it.
    void translation_changed();

    // ---- bookmarks and pinned verses
    void bookmark_current_ayah();
    void show_bookmarks();
    // Opens the verse of the bookmarks list's current row in the main window.
    void load_selected_bookmark();
    // A double-click in the bookmarks list: open its verse and hide the dialog.
    void open_bookmark_and_hide();
    void pin_current_verse();
    void show_pinned_dialog();
    // After another group became the active one, or the pinned verses dialog saved changes or
    // deleted a group: the window's copy is read again and the list shows the new pinned rows.
    void active_group_changed();
    void pinned_verses_changed();

    // ---- word dictionary and notes manager
    void show_word_dictionary();
    void show_notes_manager();
    // The notes manager listing only the notes of one verse.
    void show_verse_notes(int surah, int ayah);
    // The dialogs once they have been opened, else nothing.
    WordDictionaryDialog *word_dictionary() const;
    NotesManagerDialog *notes_manager() const;

    // ---- data transfer
    // Opens a new data transfer dialog, modal, and refreshes what its imports changed.
    void show_data_transfer();
    // Opens the list of automatic backups, modal; after a restore the window and every open
    // dialog read the store again.
    void show_backup_restore();
    void reload_after_restore();

    // ---- closing
    // The dialogs and the notes panel that can hold unsaved work, in the order they are named.
    QVector<UnsavedWorkHolder *> unsaved_work_holders() const;
    // A holder that lives outside these dialogs (a download running); named last.
    void add_unsaved_work_holder(UnsavedWorkHolder *holder) { m_other_holders << holder; }
    // Asks once, naming everything unsaved, whether to save it all, discard it or cancel; then
    // saves or drops it without further questions. True when the program may close: nothing
    // was unsaved, it was discarded, or every save worked. Cancel and a failed save leave
    // everything (the work that could not be saved included) on screen.
    bool settle_unsaved_work_before_quit();
    // The same question before a restore replaces the store ("Save all before restoring?");
    // true when the restore may go on.
    bool settle_unsaved_work_before_restore();
    // For an end of the program that cannot ask (a logout, a termination signal): every
    // holder's unsaved work goes to the recovery folder beside the store, then is dropped
    // from the screen so that nothing asks while the program ends. Work that cannot be
    // written there is saved to the store instead, the lesser loss. Returns how many pieces
    // of work were kept.
    int keep_unsaved_work_for_recovery();
    // Offers each piece of work kept by such an end, with Restore (back on screen, unsaved)
    // or Discard; a piece that is neither answered nor restored is offered again next time.
    void offer_recovered_work();
    QString recovery_folder() const;

    // ---- help
    void show_help_dialog();
    void show_compact_help();

private:
    QVector<UnsavedWorkHolder *> m_other_holders;
    // Filled in as the window comes up.
    const AppServices &m_services;
    VerseSurface &m_surface;
    UserDataHost &m_host;

    bool settle_unsaved_work(const QString &question, const QString &failure);
    // Opens the window that holds work of that kind and returns it as a holder; null for a
    // kind this program does not know.
    UnsavedWorkHolder *open_holder_for(const RecoveredWork &work);

    // ---- dialog slots: created on first use, kept for the rest of the run

    // courses
    QPointer<class CourseManagerDialog> course_dialog;

    // bookmarks and pinned verses
    QPointer<class BookmarkDialog> bookmark_dialog;
    QPointer<class PinnedVersesDialog> pinned_dialog;
    bool reread_pinned_verses();

    // word dictionary and notes manager
    void open_notes_manager(const std::optional<QPair<int, int>> &verse);
    QPointer<WordDictionaryDialog> word_dictionary_dialog;
    QPointer<NotesManagerDialog> notes_dialog;

    // help
    QPointer<class HelpDialog> help_dialog;
    QPointer<class CompactHelpDialog> compact_help_dialog;
};
