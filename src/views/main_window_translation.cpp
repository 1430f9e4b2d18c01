// The translation line under the verses; each forwards to the translation's classes.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "views/reading/verse_list_view.h"
#include "views/translation_commands.h"
#include "views/translation_display.h"

// Answers whether a translation search is listed and which translation is shown, and passes
// toggling and changes on to the translation's own classes.
bool MainWindow::translation_search_listed() const
{
    return lists_search_in(listing(), SearchMethod::Translation);
}

std::shared_ptr<const Translation> MainWindow::shown_translation() const
{
    // Null before the display exists, so callers must check it.
    return m_translation_display ? m_translation_display->shown() : nullptr;
}

void MainWindow::toggle_translation()
{
    m_translation_commands->toggle();
}

void MainWindow::translation_changed()
{
    m_translation_display->changed(*m_list);
}
