#pragma once

#include "models/verse_span.h"

#include <QCoreApplication>

class DetailPane;
class MainWindow;

// The recitation keys of the window: what they ask of the player and what the status line
// says about it.
class RecitationCommands
{
    Q_DECLARE_TR_FUNCTIONS(RecitationCommands)

public:
    RecitationCommands(MainWindow &window, DetailPane &detail);

    // Space: pauses, resumes, or recites from the current verse.
    void play_or_pause();
    // The current row's verse alone.
    void read_current_verse();
    // Every result over and over, or as many times as asked.
    void repeat_all_results(bool with_limit);
    // Ctrl+S: saves the note being edited, or else stops the recitation.
    void save_note_or_stop();
    // The listed surah, or the listed division when one is listed.
    void play_current_surah();
    void play_all_results();
    // The verse recited becomes the session's; a verse recited again is revealed again.
    void reveal(const VerseRef &verse);

private:
    MainWindow &m_window;
    DetailPane &m_detail;
};
