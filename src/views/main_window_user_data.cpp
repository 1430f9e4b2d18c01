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

void MainWindow::bookmark_current_ayah()
{
    user_data_commands->bookmark_current_ayah();
}

void MainWindow::show_bookmarks()
{
    user_data_commands->show_bookmarks();
}

void MainWindow::pin_current_verse()
{
    user_data_commands->pin_current_verse();
}

void MainWindow::show_pinned_dialog()
{
    user_data_commands->show_pinned_dialog();
}

// ---- word dictionary and notes manager

// ---- data transfer

// ---- help
