// The window's side of the commands on user data: what the commands ask of the window.
#include "views/main_window.h"

#include "controllers/search_request.h"
#include "models/database/db_manager.h"
#include "models/database/pinned_verses.h"
#include "models/listing/verse_rows.h"
#include "models/search_engine.h"
#include "views/detail_view.h"
#include "views/user_data_commands.h"
#include "views/widgets/notes_widget.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QSignalBlocker>

// ---- courses
#include "controllers/audio_controller.h"
#include "models/quran_model.h"
#include "views/widgets/search_input.h"

#include <QComboBox>
#include <QListView>
#include <QSignalBlocker>

void MainWindow::add_search_to_course()
{
    user_data_commands->add_search_to_course();
}

void MainWindow::add_ayah_to_course()
{
    user_data_commands->add_ayah_to_course();
}

void MainWindow::show_course_manager()
{
    user_data_commands->show_course_manager();
}

void MainWindow::select_search_method_quietly(SearchMethod method)
{
    // Quietly: a method change alone would search the old text first.
    QComboBox *combo = search_method_combo();
    const QSignalBlocker blocker(combo);
    const int index = combo->findData(QVariant::fromValue(method));
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void MainWindow::run_search(SearchMethod method, const QString &query)
{
    select_search_method_quietly(method);
    search_input()->setText(query);
    search();
}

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
void MainWindow::show_word_dictionary()
{
    user_data_commands->show_word_dictionary();
}

void MainWindow::show_notes_manager()
{
    user_data_commands->show_notes_manager();
}

void MainWindow::show_verse_notes()
{
    const NotesWidget *panel = detail_view_shown() ? detail_view->notes_widget : nullptr;
    if (!panel || !panel->current_surah || !panel->current_ayah) {
        showMessage(tr("الرجاء فتح عرض التفاصيل أولاً"), 5000, MessageKind::Error);
        return;
    }
    user_data_commands->show_verse_notes(*panel->current_surah, *panel->current_ayah);
}

void MainWindow::put_in_search_field(const QString &text)
{
    // A word is searched as text: under the surah or verse-range method Enter would take it
    // for a surah name.
    select_search_method_quietly(SearchMethod::Text);
    search_input()->setText(text);
}

// ---- data transfer

void MainWindow::show_data_transfer()
{
    user_data_commands->show_data_transfer();
}

void MainWindow::show_backup_restore()
{
    user_data_commands->show_backup_restore();
}

DetailView *MainWindow::verse_detail_view()
{
    return detail_view;
}

void MainWindow::reload_pinned_verses()
{
    // A change of the pinned verses lists the rows again by itself; the note marks may have
    // changed all the same.
    if (!m_pinned_verses->reload())
        refresh_current_view();
}

// ---- help

void MainWindow::show_help_dialog()
{
    user_data_commands->show_help_dialog();
}

void MainWindow::show_compact_help()
{
    user_data_commands->show_compact_help();
}
