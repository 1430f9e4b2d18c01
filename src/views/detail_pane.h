#pragma once

#include "models/verse_result.h"

#include <QCoreApplication>

class MainWindow;
class QModelIndex;

// The detail view beside the list: showing a verse in it or going back to the list, and the
// commands on the note of the verse it shows. The view and its verse are the window's members.
class DetailPane
{
    Q_DECLARE_TR_FUNCTIONS(DetailPane)

public:
    explicit DetailPane(MainWindow &window);

    bool shown() const;
    void show_results();
    // The verse of a list row; a row without a verse opens nothing.
    void show_row(const QModelIndex &index);
    // False for a verse the text does not have.
    bool show_verse(int surah, int ayah);
    void show(const VerseResult &result);

    // Opens the view of the current row first when it is not shown.
    void focus_note_editor();
    void delete_note();
    // The notes manager with the notes of the verse shown.
    void show_verse_notes();
    // Saves the note when its editor has the focus; false when it does not.
    bool save_note_being_edited();
    // The verse's lines again after the shown translation changed; the note is left as it is.
    void follow_translation();

private:
    MainWindow &m_window;
};
