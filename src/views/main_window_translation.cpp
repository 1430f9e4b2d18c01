// The translation line under the verses: the window's side of showing, hiding and changing it.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "models/listing/status_line.h"
#include "models/quran_model.h"
#include "views/delegates.h"
#include "views/reading/listing_controller.h"
#include "views/reading/verse_list_view.h"
#include "views/translation_commands.h"

#include <QListView>

bool MainWindow::translation_search_listed() const
{
    return lists_search_in(listing(), SearchMethod::Translation);
}

std::shared_ptr<const Translation> MainWindow::shown_translation() const
{
    if (!translation_commands)
        return nullptr;
    // The rows of a translation search show the translation they were found in.
    if (translation_search_listed() && translation_commands->searched())
        return translation_commands->searched();
    return translation_commands->shown();
}

void MainWindow::toggle_translation()
{
    translation_commands->toggle();
}

void MainWindow::translation_changed()
{
    if (!delegate)
        return;
    // Rows found in one language are searched again in the language now shown (the detail view
    // and the course preview follow when the rows arrive).
    const std::shared_ptr<const Translation> shown = translation_commands->shown();
    if (translation_search_listed() && shown && shown != translation_commands->searched()) {
        m_listing->search_listed_again();
        return;
    }
    // Every row is measured again with or without its line; the reader's verse is kept in view
    // through the new layout and the corrections of estimated heights that follow it.
    m_list->measure_rows_again();
    follow_translation_beyond_rows();
    // The rows of a translation search look the same either way: the switch is said in words.
    if (translation_search_listed())
        showMessage(status_line::translation_switch_note(shown != nullptr), 5000,
                    MessageKind::Info);
}
