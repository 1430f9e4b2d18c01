// Listing the traditional divisions, and the commands that move through them.
#include "views/main_window.h"

#include "models/divisions/division_texts.h"
#include "models/divisions/divisions.h"
#include "models/search_engine.h"
#include "views/division_commands.h"
#include "views/division_marks.h"
#include "views/reading/verse_list_view.h"
#include "views/reading_row.h"

#include <QAction>
#include <QDebug>
#include <QListView>

#include <exception>

// Commands that move by juz or page share one stepping routine, told the kind of division and a
// direction of 1 or -1. The two queries at the end read the window's state: the division now
// listed, and the verse being read.
void MainWindow::open_go_to()
{
    m_division_commands->open_go_to();
}

void MainWindow::next_juz()
{
    m_division_commands->step(DivisionKind::Juz, 1);
}

void MainWindow::previous_juz()
{
    m_division_commands->step(DivisionKind::Juz, -1);
}

void MainWindow::next_page()
{
    m_division_commands->step(DivisionKind::Page, 1);
}

void MainWindow::previous_page()
{
    m_division_commands->step(DivisionKind::Page, -1);
}

std::optional<std::pair<DivisionKind, int>> MainWindow::listed_division() const
{
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no argument.
    return ::listed_division(listing());
}

std::optional<VerseResult> MainWindow::reading_verse() const
{
    // Empty until the list exists.
    return m_list ? m_list->reading_row()->verse() : std::nullopt;
}
