// The window's side of the commands on user data: what the commands ask of the window.
#include "views/main_window.h"

#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "views/user_data_commands.h"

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

// ---- data transfer

// ---- help

void MainWindow::show_help_dialog()
{
    user_data_commands->show_help_dialog();
}

void MainWindow::show_compact_help()
{
    user_data_commands->show_compact_help();
}

bool MainWindow::dark_theme_on() const
{
    return dark_theme();
}
