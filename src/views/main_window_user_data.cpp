// The window's side of the commands on user data: what the commands ask of the window.
#include "views/main_window.h"

#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_input.h"

QWidget *MainWindow::dialog_parent()
{
    return this;
}

DbManager &MainWindow::store()
{
    return *db;
}

const SearchEngine &MainWindow::corpus() const
{
    return *search_engine;
}

// ---- courses

// ---- bookmarks and pinned verses

// ---- word dictionary and notes manager
void MainWindow::show_word_dictionary()
{
    user_data_commands->show_word_dictionary();
}

void MainWindow::show_notes_manager()
{
    user_data_commands->show_notes_manager();
}

QAction *MainWindow::theme_switch()
{
    return theme_action;
}

void MainWindow::put_in_search_field(const QString &text)
{
    search_input()->setText(text);
}

void MainWindow::show_verse_in_list(int surah, int ayah)
{
    load_and_show_ayah(surah, ayah);
}

// ---- data transfer

// ---- help
