#include "views/recitation_commands.h"

#include "controllers/audio_controller.h"
#include "models/listing/status_line.h"
#include "models/listing/verse_rows.h"
#include "views/detail_pane.h"
#include "views/main_window.h"
#include "views/user_prompt.h"

#include <QListView>

RecitationCommands::RecitationCommands(MainWindow &window, DetailPane &detail)
    : m_window(window), m_detail(detail)
{
}

void RecitationCommands::play_or_pause()
{
    AudioController &audio = *m_window.audio_controller();
    const QString outcome = audio.handle_space();
    // The player's status carries the sign of a pause, so it stays after the message.
    if (outcome == QLatin1String("paused")) {
        m_window.showMessage(tr("Playback paused"), 2000);
    } else if (outcome == QLatin1String("resumed")) {
        m_window.showMessage(tr("Playback resumed"), 2000);
    } else {
        m_window.set_status_msg(QString());
        audio.play_current();
    }
}

void RecitationCommands::read_current_verse()
{
    AudioController &audio = *m_window.audio_controller();
    audio.stop_playback();
    const QModelIndex index = m_window.results_view()->currentIndex();
    if (!index.isValid()) {
        m_window.showMessage(tr("No verse selected"), 2000, MessageKind::Error);
        return;
    }
    const std::optional<VerseResult> verse = verse_at(index);
    if (!verse) {
        m_window.showMessage(tr("No verse data available"), 2000, MessageKind::Error);
        return;
    }
    const VerseResult row = *verse;
    audio.play_current(row.surah, row.ayah, 1);
    // A missing file has been named in red; that is not covered by a word of success.
    if (!audio.status().isEmpty())
        m_window.showMessage(tr("Playing Surah %1, Ayah %2").arg(row.surah).arg(row.ayah), 2000);
}

void RecitationCommands::repeat_all_results(bool with_limit)
{
    AudioController &audio = *m_window.audio_controller();
    if (with_limit) {
        const std::optional<int> count = UserPrompt::get_int(
            &m_window, tr("Repeat Settings"), tr("Number of repeats:"), 2, 1, 100, 1);
        if (!count || *count < 1) {
            m_window.showMessage(tr("Invalid repeat count"), 2000, MessageKind::Error);
            return;
        }
        // Nothing of an earlier recitation carries over into this one.
        audio.stop_playback();
        audio.max_repeats = *count;
        audio.repeat_count = 0;
        m_window.showMessage(tr("Repeating %1 times").arg(*count), 3000);
    } else {
        audio.stop_playback();
        audio.max_repeats = 0;
        audio.repeat_count = 0;
        m_window.showMessage(tr("Repeating all results continuously"), 3000);
    }
    audio.repeat_all = true;
    audio.play_all_results();
}

void RecitationCommands::save_note_or_stop()
{
    if (m_detail.save_note_being_edited())
        return;
    m_window.set_status_msg(QString());
    m_window.audio_controller()->stop_playback();
}

void RecitationCommands::play_current_surah()
{
    AudioController &audio = *m_window.audio_controller();
    // While a division is listed, "the current surah" is the listed division: its verses are
    // the list's own (without the pinned rows on top), from the current verse on.
    if (m_window.listed_division() && m_window.results_visible()) {
        audio.stop_playback();
        audio.play_all_results();
        return;
    }
    audio.play_current_surah();
}

void RecitationCommands::play_all_results()
{
    // Without a repeat command, the results are recited once.
    m_window.audio_controller()->stop_playback();
    m_window.audio_controller()->play_all_results();
}

void RecitationCommands::reveal(const VerseRef &verse)
{
    ReadingSession &session = *m_window.reading_session();
    if (session.recited_verse() == verse)
        session.set_recited_verse(std::nullopt, ReadingSession::Origin::Recitation);
    session.set_recited_verse(verse, ReadingSession::Origin::Recitation);
}
