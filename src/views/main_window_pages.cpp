// The mushaf page view beside the verse list: its switch and its key.
#include "views/main_window.h"

#include "models/mushaf/mushaf_font.h"
#include "models/search_engine.h"
#include "utils/settings.h"
#include "views/detail_view.h"
#include "views/mushaf/page_view_switch.h"
#include "views/reading/verse_list_view.h"
#include "views/widgets/notes_widget.h"

// Builds the switch between verse list and page view, handing it the window's parts in one struct.
// The list, detail view, splitter and search engine must already exist, since their pointers are
// copied or used here.
void MainWindow::create_page_view_switch()
{
    PageViewSwitch::Parts parts;
    parts.session = m_session;
    parts.list = m_list;
    parts.detail = m_detail_view;
    parts.splitter = m_splitter;
    parts.settings = m_settings.get();
    parts.theme = m_theme;
    parts.store = m_db.get();
    parts.pinned = m_pinned_verses;
    parts.status = m_status_line;
    parts.surah_names = m_search_engine->get_chapters_names();
    parts.font_file = mushaf_font::file(m_search_engine->layout());
    // Both numbers are given, so the current row is not consulted.
    parts.list_verse
        = [this](const VerseRef &verse) { load_surah_from_current_ayah(verse.surah, verse.ayah); };
    m_page_switch = new PageViewSwitch(parts, this);
}

void MainWindow::toggle_page_view()
{
    m_page_switch->toggle();
}

bool MainWindow::results_visible() const
{
    // Either view counts as results; the switch may not exist yet.
    return m_results_view->isVisible() || (m_page_switch && m_page_switch->page_shown());
}
