// The window's side of the commands on user data: what the commands ask of the window.
#include "views/main_window.h"

#include "models/database/db_manager.h"
#include "models/search_engine.h"
#include "views/user_data_commands.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QSignalBlocker>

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

void MainWindow::show_data_transfer()
{
    user_data_commands->show_data_transfer();
}

DetailView *MainWindow::verse_detail_view()
{
    return detail_view;
}

void MainWindow::reload_pinned_verses()
{
    pinned_verses = read_active_pinned_verses();
    refresh_current_view();
}

void MainWindow::refresh_current_view()
{
    if (!current_view)
        return;
    const CurrentView view = *current_view;
    if (view.is_surah()) {
        handle_surah_selection(view.surah - 1);
        return;
    }
    // Both toolbar sets take the method quietly, so that the search runs once, below.
    const int method = search_method_combo()->findText(view.method);
    if (method >= 0) {
        for (QComboBox *combo : {search_method_combo_h, search_method_combo_v}) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(method);
        }
    }
    search_input()->setText(view.query);
    search();
}

// ---- help
