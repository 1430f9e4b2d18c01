// The window's side of the pinned verses: the refresh that puts the active group's rows on top
// of the list it shows.
#include "views/main_window.h"

#include "views/reading/verse_list_view.h"
#include "views/search_statistics_commands.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QSignalBlocker>

void MainWindow::show_listed_rows_again()
{
    // The rows a listing or a search gave do not change with the pinned verses (the text is
    // fixed for the run), so the list is rebuilt from the rows it holds rather than read and
    // searched again: the new pinned rows show at once, and the reader stays where they were.
    const VerseListView::Place place = m_list->place();
    // The search stays the listed one: its strip and statistics go on.
    const std::optional<ListedSearch> listed = m_statistics_commands->listed();
    show_list(m_list->listed_rows(), {}, false);
    if (listed)
        m_statistics_commands->search_listed(*listed);
    m_list->restore(place);
}

void MainWindow::keep_current_verse(int surah, int ayah, bool pinned_row, bool at_top)
{
    m_list->keep_current_verse(surah, ayah, pinned_row, at_top);
}

void MainWindow::open_verse(int surah, int ayah)
{
    load_and_show_ayah(surah, ayah);
}
