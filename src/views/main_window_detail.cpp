// The detail view and the note of its verse, and copying verses to the clipboard.
#include "views/main_window.h"

#include "views/copy_commands.h"
#include "views/detail_pane.h"

// The window's detail and copy commands hold no logic of their own: each passes straight to the
// detail pane or the copy commands. Switching between list and detail, and the note actions,
// happen in the pane, so both objects must exist before these are called.
void MainWindow::show_results_view()
{
    m_detail_pane->show_results();
}

void MainWindow::show_detail_view(const QModelIndex &index)
{
    m_detail_pane->show_row(index);
}

bool MainWindow::show_verse_detail(int surah, int ayah)
{
    // The pane's answer goes back unchanged, so the caller learns the outcome from it.
    return m_detail_pane->show_verse(surah, ayah);
}

bool MainWindow::detail_view_shown() const
{
    return m_detail_pane->shown();
}

void MainWindow::focus_note_editor()
{
    m_detail_pane->focus_note_editor();
}

void MainWindow::delete_note()
{
    m_detail_pane->delete_note();
}

void MainWindow::show_verse_notes()
{
    m_detail_pane->show_verse_notes();
}

DetailView *MainWindow::verse_detail_view()
{
    return m_detail_view;
}

void MainWindow::follow_translation_beyond_rows()
{
    m_detail_pane->follow_translation();
}

void MainWindow::copy_selected_results()
{
    m_copy_commands->copy_selected();
}

void MainWindow::copy_all_results()
{
    m_copy_commands->copy_all();
}
