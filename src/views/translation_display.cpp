#include "views/translation_display.h"

#include "controllers/search_request.h"
#include "models/listing/status_line.h"
#include "models/quran_model.h"
#include "views/delegates.h"
#include "views/detail_pane.h"
#include "views/main_window.h"
#include "views/reading/listing_controller.h"
#include "views/reading/verse_list_view.h"
#include "views/translation_commands.h"

#include <QListView>

TranslationDisplay::TranslationDisplay(MainWindow &window, DetailPane &detail)
    : m_window(window), m_detail(detail)
{
}

std::shared_ptr<const Translation> TranslationDisplay::shown() const
{
    const TranslationCommands *commands = m_window.translation_commands();
    if (!commands)
        return nullptr;
    if (m_window.translation_search_listed() && commands->searched())
        return commands->searched();
    return commands->shown();
}

void TranslationDisplay::changed(VerseListView &list)
{
    QuranDelegate *delegate = m_window.delegate();
    if (!delegate)
        return;
    // Rows found in one language are searched again in the language now shown (the detail view
    // and the course preview follow when the rows arrive).
    const TranslationCommands &commands = *m_window.translation_commands();
    const std::shared_ptr<const Translation> shown = commands.shown();
    const bool search_listed = m_window.translation_search_listed();
    if (search_listed && shown && shown != commands.searched()) {
        m_window.listing_controller()->search_listed_again();
        return;
    }
    // Every row is measured again with or without its line; the reader's verse is kept in view
    // through the new layout and the corrections of estimated heights that follow it.
    list.measure_rows_again();
    m_detail.follow_translation();
    // The rows of a translation search look the same either way: the switch is said in words.
    if (search_listed)
        m_window.showMessage(status_line::translation_switch_note(shown != nullptr), 5000,
                             MessageKind::Info);
}
