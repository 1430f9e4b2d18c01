// The recitation commands of the window, and what the player asks of it.
#include "views/main_window.h"
#include "views/mushaf/page_view_switch.h"

#include "controllers/audio_controller.h"
#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "views/recitation_commands.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>

void MainWindow::handle_space()
{
    m_recitation_commands->play_or_pause();
}

void MainWindow::read_current_verse()
{
    m_recitation_commands->read_current_verse();
}

void MainWindow::handle_ctrlp()
{
    // The player takes the six-verse mode itself, and the status line names each verse.
    audio_controller->play_current(std::nullopt, std::nullopt, 6);
}

void MainWindow::handle_repeat_all_results(bool with_limit)
{
    m_recitation_commands->repeat_all_results(with_limit);
}

void MainWindow::handle_ctrls()
{
    m_recitation_commands->save_note_or_stop();
}

void MainWindow::play_current_surah()
{
    m_recitation_commands->play_current_surah();
}

void MainWindow::play_all_results()
{
    m_recitation_commands->play_all_results();
}

void MainWindow::load_surah_from_current_playback()
{
    audio_controller->load_surah_from_current_playback();
}

void MainWindow::choose_audio_directory()
{
    audio_controller->choose_audio_directory();
}

void MainWindow::reveal_recited_verse(const VerseRef &verse)
{
    m_recitation_commands->reveal(verse);
}

// ---------------------------------------------------------------------------------------------
// What the verse surface reads and asks of the list

bool MainWindow::results_visible() const
{
    return results_view->isVisible() || (m_page_switch && m_page_switch->page_shown());
}

std::optional<VerseResult> MainWindow::current_result() const
{
    return verse_at(results_view->currentIndex());
}

VerseResults MainWindow::all_results() const
{
    return model->results();
}

void MainWindow::list_surah(int surah)
{
    // Moving the picker lists the surah; when it is there already, list it here.
    if (surah_combo()->currentIndex() != surah - 1)
        surah_combo()->setCurrentIndex(surah - 1);
    else
        handle_surah_selection(surah - 1);
}

void MainWindow::show_verse_in_surah(int surah, int ayah)
{
    load_surah_from_current_ayah(surah, ayah);
}
