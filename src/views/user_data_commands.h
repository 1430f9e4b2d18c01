#pragma once

#include <QObject>
#include <QPointer>

class NotesManagerDialog;
class UserDataHost;
class WordDictionaryDialog;

// The main window's commands on the reader's own data (courses, bookmarks, pinned verses, the
// word dictionary, notes, data transfer) and the help windows. It opens each dialog on first
// use, keeps it for the rest of the run and refreshes the open ones when the store changes.
// The window keeps one-line members that forward here.
class UserDataCommands final : public QObject
{
    Q_OBJECT

public:
    explicit UserDataCommands(UserDataHost &host, QObject *parent = nullptr);
    ~UserDataCommands() override;

    // ---- courses

    // ---- bookmarks and pinned verses

    // ---- word dictionary and notes manager
    void show_word_dictionary();
    void show_notes_manager();
    // The dialogs once they have been opened, else nothing.
    WordDictionaryDialog *word_dictionary() const;
    NotesManagerDialog *notes_manager() const;

    // ---- data transfer

    // ---- help

private:
    UserDataHost &m_host;

    // ---- dialog slots: created on first use, kept for the rest of the run

    // courses

    // bookmarks and pinned verses

    // word dictionary and notes manager
    QPointer<WordDictionaryDialog> word_dictionary_dialog;
    QPointer<NotesManagerDialog> notes_dialog;

    // help
};
