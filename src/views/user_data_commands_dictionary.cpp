// The commands that open the word dictionary and the notes manager.
#include "views/user_data_commands.h"

#include "controllers/app_services.h"
#include "controllers/verse_surface.h"
#include "utils/theme.h"
#include "views/dialogs/dictionary/word_dictionary_dialog.h"
#include "views/dialogs/notes/notes_manager_dialog.h"
#include "views/user_data_host.h"

// The dialog is built on the first call and reused while word_dictionary_dialog is set, so a
// second call brings back the same window.
void UserDataCommands::show_word_dictionary()
{
    if (!word_dictionary_dialog) {
        word_dictionary_dialog = new WordDictionaryDialog(*m_services.store, m_services.theme,
                                                          m_services.dialog_parent);
        // Connected only where the dialog is created: done on each call, the slot would run once
        // more per selection for every earlier call. The signal's second argument is not used.
        connect(word_dictionary_dialog, &WordDictionaryDialog::word_selected, this,
                [this](const QString &word, const QString &) { m_host.put_in_search_field(word); });
    }
    word_dictionary_dialog->show();
    // show() alone does not bring forward a window that is already visible behind others, so it is
    // raised and activated too.
    word_dictionary_dialog->raise();
    word_dictionary_dialog->activateWindow();
}

void UserDataCommands::show_notes_manager()
{
    open_notes_manager({});
}

void UserDataCommands::show_verse_notes(int surah, int ayah)
{
    open_notes_manager(QPair<int, int>(surah, ayah));
}

void UserDataCommands::open_notes_manager(const std::optional<QPair<int, int>> &verse)
{
    if (!notes_dialog) {
        notes_dialog = new NotesManagerDialog(*m_services.store, *m_services.engine,
                                              m_services.theme, m_services.dialog_parent);
        connect(notes_dialog, &NotesManagerDialog::show_ayah_requested, this,
                [this](int surah, int ayah) {
                    m_surface.show_verse(VerseRef{surah, ayah}, true);
                });
    }
    // Passed on each call, empty or not, because the dialog is reused: after show_verse_notes(2,
    // 255), show_notes_manager() hands over an empty filter in place of that verse.
    notes_dialog->set_verse_filter(verse);
    notes_dialog->show();
    notes_dialog->raise();
    notes_dialog->activateWindow();
}

// Null until show_word_dictionary() has created the dialog.
WordDictionaryDialog *UserDataCommands::word_dictionary() const
{
    return word_dictionary_dialog;
}

NotesManagerDialog *UserDataCommands::notes_manager() const
{
    return notes_dialog;
}
