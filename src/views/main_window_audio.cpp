// The recitation commands of the window, and what the player asks of it.
#include "views/main_window.h"

#include "controllers/audio_controller.h"
#include "models/listing/verse_rows.h"
#include "models/quran_model.h"
#include "utils/settings.h"
#include "views/detail_view.h"
#include "views/user_prompt.h"
#include "views/widgets/notes_widget.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <QMediaPlayer>
#include <QPlainTextEdit>

void MainWindow::handle_space()
{
    const QString outcome = audio_controller->handle_space();
    // The player's status carries the sign of a pause, so it stays after the message.
    if (outcome == QLatin1String("paused")) {
        showMessage(tr("Playback paused"), 2000);
    } else if (outcome == QLatin1String("resumed")) {
        showMessage(tr("Playback resumed"), 2000);
    } else {
        set_status_msg(QString());
        audio_controller->play_current();
    }
}

void MainWindow::read_current_verse()
{
    audio_controller->stop_playback();
    const QModelIndex index = results_view->currentIndex();
    if (!index.isValid()) {
        showMessage(tr("No verse selected"), 2000, MessageKind::Error);
        return;
    }
    const std::optional<VerseResult> verse = verse_at(index);
    if (!verse) {
        showMessage(tr("No verse data available"), 2000, MessageKind::Error);
        return;
    }
    const VerseResult row = *verse;
    audio_controller->play_current(row.surah, row.ayah, 1);
    // A missing file has been named in red; that is not covered by a word of success.
    if (!audio_controller->status().isEmpty())
        showMessage(tr("Playing Surah %1, Ayah %2").arg(row.surah).arg(row.ayah), 2000);
}

void MainWindow::handle_ctrlp()
{
    // The player takes the six-verse mode itself, and the status line names each verse.
    audio_controller->play_current(std::nullopt, std::nullopt, 6);
}

void MainWindow::handle_repeat_all_results(bool with_limit)
{
    if (with_limit) {
        const std::optional<int> count = UserPrompt::get_int(this, tr("Repeat Settings"),
                                                             tr("Number of repeats:"), 2, 1, 100, 1);
        if (!count || *count < 1) {
            showMessage(tr("Invalid repeat count"), 2000, MessageKind::Error);
            return;
        }
        // Nothing of an earlier recitation carries over into this one.
        audio_controller->stop_playback();
        audio_controller->max_repeats = *count;
        audio_controller->repeat_count = 0;
        showMessage(tr("Repeating %1 times").arg(*count), 3000);
    } else {
        audio_controller->stop_playback();
        audio_controller->max_repeats = 0;
        audio_controller->repeat_count = 0;
        showMessage(tr("Repeating all results continuously"), 3000);
    }
    audio_controller->repeat_all = true;
    audio_controller->play_all_results();
}

void MainWindow::handle_ctrls()
{
    if (detail_view->isVisible() && detail_view->notes_widget->editor->hasFocus()) {
        detail_view->notes_widget->save_note();
        return;
    }
    set_status_msg(QString());
    audio_controller->stop_playback();
}

void MainWindow::play_current_surah()
{
    // While a division is listed, "the current surah" is the listed division: its verses are
    // the list's own (without the pinned rows on top), from the current verse on.
    if (listed_division() && results_visible()) {
        audio_controller->stop_playback();
        audio_controller->play_all_results();
        return;
    }
    audio_controller->play_current_surah();
}

void MainWindow::play_all_results()
{
    // Without a repeat command, the results are recited once.
    audio_controller->stop_playback();
    audio_controller->play_all_results();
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
    // A verse recited again (a repeat) is revealed again.
    if (m_session->recited_verse() == verse)
        m_session->set_recited_verse(std::nullopt, ReadingSession::Origin::Recitation);
    m_session->set_recited_verse(verse, ReadingSession::Origin::Recitation);
}

// ---------------------------------------------------------------------------------------------
// What the verse surface reads and asks of the list

bool MainWindow::results_visible() const
{
    return results_view->isVisible();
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
