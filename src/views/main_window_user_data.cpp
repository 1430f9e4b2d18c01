// The window's side of the commands on user data: what the commands ask of the window.
#include "views/main_window.h"

#include "models/database/pinned_verses.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_bar.h"
#include "views/widgets/search_input.h"

// ---- courses

void MainWindow::add_search_to_course()
{
    m_user_data_commands->add_search_to_course();
}

void MainWindow::add_ayah_to_course()
{
    m_user_data_commands->add_ayah_to_course();
}

void MainWindow::show_course_manager()
{
    m_user_data_commands->show_course_manager();
}

void MainWindow::select_search_method_quietly(SearchMethod method)
{
    m_search_bar->select_method_quietly(method);
}

void MainWindow::run_search(SearchMethod method, const QString &query)
{
    select_search_method_quietly(method);
    search_input()->setText(query);
    search();
}

// ---- bookmarks and pinned verses

void MainWindow::bookmark_current_ayah()
{
    m_user_data_commands->bookmark_current_ayah();
}

void MainWindow::show_bookmarks()
{
    m_user_data_commands->show_bookmarks();
}

void MainWindow::pin_current_verse()
{
    m_user_data_commands->pin_current_verse();
}

void MainWindow::show_pinned_dialog()
{
    m_user_data_commands->show_pinned_dialog();
}

// ---- word dictionary and notes manager
void MainWindow::show_word_dictionary()
{
    m_user_data_commands->show_word_dictionary();
}

void MainWindow::show_notes_manager()
{
    m_user_data_commands->show_notes_manager();
}

void MainWindow::put_in_search_field(const QString &text)
{
    // A word is searched as text: under the surah or verse-range method Enter would take it
    // for a surah name.
    select_search_method_quietly(SearchMethod::Text);
    search_input()->setText(text);
}

// ---- data transfer

void MainWindow::show_data_transfer()
{
    m_user_data_commands->show_data_transfer();
}

void MainWindow::show_backup_restore()
{
    m_user_data_commands->show_backup_restore();
}

void MainWindow::reload_pinned_verses()
{
    // A change of the pinned verses lists the rows again by itself; the note marks may have
    // changed all the same.
    if (!m_pinned_verses->reload())
        refresh_current_view();
}

// ---- help

void MainWindow::show_help_dialog()
{
    m_user_data_commands->show_help_dialog();
}

void MainWindow::show_compact_help()
{
    m_user_data_commands->show_compact_help();
}
