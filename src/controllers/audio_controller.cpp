/*
 * Plays recitations one file at a time and keeps the listing and the status text in step with
 * them. A command for several verses stops what ran before, takes a recitation plan as its list of
 * files and calls play_next_file; the end of a file, or its failure, leads through
 * continue_after_file to the next entry. When the list runs out, end_of_sequence repeats it,
 * finishes or moves on to another surah, depending on the mode flags. Stopping clears those flags,
 * so a command sets its own only after start_afresh.
 */
#include "controllers/audio_controller.h"

#include "controllers/app_services.h"
#include "controllers/audio_host.h"
#include "controllers/verse_surface.h"
#include "models/listing/status_line.h"
#include "models/recitation/recitation_plan.h"
#include "models/search_engine.h"

#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <stdexcept>
#include <utility>

namespace {

constexpr int kLastSurah = 114;
constexpr int kNextFileDelayMs = 100;

} // namespace

AudioController::AudioController(const AppServices &services, VerseSurface &surface,
                                 AudioHost &host, QObject *parent)
    : QObject(parent)
    , m_engine(*services.engine)
    , m_status_line(*services.status_line)
    , m_surface(surface)
    , m_host(host)
{
    // Runs for as long as an error message has its time on the status line; the word that waited
    // behind it is shown on timeout.
    m_failure_time = new QTimer(this);
    m_failure_time->setSingleShot(true);
    connect(m_failure_time, &QTimer::timeout, this, [this] {
        // The slot is emptied before the word is shown, because an error shown here starts the
        // timer again and later words must find the slot free.
        if (const std::optional<Word> word = std::exchange(m_waiting, std::nullopt))
            show_word(*word);
    });
}

// The player is created on first use, so the other methods must allow for a null m_player.
QMediaPlayer *AudioController::player()
{
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
                [this](QMediaPlayer::MediaStatus status) { on_media_status_changed(status); });
        connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
                [this](QMediaPlayer::Error error) {
                    if (error != QMediaPlayer::NoError)
                        on_playback_failed();
                });
    }
    return m_player;
}

QString AudioController::file_name(int surah, int ayah)
{
    // Both numbers are padded to three digits: surah 2, ayah 5 gives 002005.mp3. Ayah 0 names the
    // basmalah file of a surah, as in 002000.mp3.
    return QStringLiteral("%1%2.mp3").arg(surah, 3, 10, QLatin1Char('0')).arg(ayah, 3, 10, QLatin1Char('0'));
}

std::optional<VerseRef> AudioController::reference_of(const QString &path)
{
    // The reverse of file_name: 002005.mp3 gives surah 2, ayah 5. Only the first six characters
    // are read, and the numbers are not checked against the verses that exist.
    const QString name = QFileInfo(path).fileName();
    bool surah_ok = false;
    bool ayah_ok = false;
    const int surah = name.leftRef(3).toInt(&surah_ok);
    const int ayah = name.midRef(3, 3).toInt(&ayah_ok);
    if (name.size() < 6 || !surah_ok || !ayah_ok)
        return std::nullopt;
    return VerseRef{surah, ayah};
}

void AudioController::announce(const VerseRef &verse)
{
    m_surface.reveal_recited_verse(verse);
    emit verse_started(verse);
}

void AudioController::message(const QString &text, int timeout, bool error)
{
    // While an error is on show a new word waits, and a later one replaces it: after an error of
    // 3000 ms and two messages within that time, only the second message follows.
    const Word word{text, timeout, error};
    if (m_failure_time->isActive()) {
        m_waiting = word;
        return;
    }
    show_word(word);
}

void AudioController::new_command()
{
    // A command's own words (a refusal, what it starts) are shown at once.
    m_failure_time->stop();
    // A word left here would come up after the next error's timeout, when its own command is long
    // over.
    m_waiting.reset();
}

void AudioController::show_word(const Word &word)
{
    m_status_line.show_message(word.text, word.timeout,
                               word.error ? MessageKind::Error : MessageKind::Success);
    // An error without a timeout starts no timer, so the next message replaces it at once.
    if (word.error && word.timeout > 0)
        m_failure_time->start(word.timeout);
}

std::optional<QString> AudioController::audio_folder()
{
    // Both ways to fail give nullopt, but only the exception is reported here; with no folder
    // chosen, the play commands return without a message.
    if (!m_host.audio_directory_chosen())
        return std::nullopt;
    try {
        return QDir(m_host.audio_directory()).absolutePath();
    } catch (const std::exception &e) {
        message(tr("Audio folder unavailable: %1").arg(QString::fromStdString(e.what())), 5000, true);
        return std::nullopt;
    }
}

QString AudioController::verse_path(const QString &folder, int surah, int ayah) const
{
    return folder + QLatin1Char('/') + file_name(surah, ayah);
}

void AudioController::play_file(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        // Each wait gets its own number, and stop_playback raises the counter too. A download that
        // ends after something else was started finds its number out of date and does nothing,
        // instead of cutting in.
        const quint64 wait = ++m_download_wait;
        const bool waiting = m_host.wait_for_file(path, [this, path, wait](bool stored) {
            if (wait != m_download_wait)
                return;
            if (stored) {
                play_file(path);
                return;
            }
            message(
                tr("Cannot play %1: the download ended without it").arg(QFileInfo(path).fileName()),
                3000, true);
            continue_after_file();
        });
        // With no download to wait for, the missing path still goes to the player, so that its
        // error takes the usual way through on_playback_failed.
        if (waiting) {
            message(tr("Waiting for %1 to be downloaded…").arg(QFileInfo(path).fileName()), 60000);
            return;
        }
    }
    // One failure can be reported both as an error and as InvalidMedia. This flag, cleared for
    // each new file, lets only the first report count.
    m_failure_handled = false;
    m_single_file = false;
    player()->setMedia(QUrl::fromLocalFile(path));
    player()->play();
    emit file_started(path);
}

void AudioController::play_current(std::optional<int> surah, std::optional<int> ayah, int count)
{
    new_command();
    // The selected row supplies both numbers unless both were given; a surah or an ayah on its own
    // is ignored.
    if (!surah || !ayah) {
        const std::optional<VerseResult> row = m_surface.current_row();
        if (!row) {
            message(tr("No verse selected"), 7000, true);
            return;
        }
        surah = row->surah;
        ayah = row->ayah;
    }
    const std::optional<QString> folder = audio_folder();
    if (!folder)
        return;
    // Whatever was playing is replaced, with its list and its modes: the end of this verse (or
    // run of verses) must not carry on an earlier sequence, nor an earlier command's mode.
    start_afresh(false);
    if (count == 1)
        playing_one = true;
    else
        playing_context = 1;

    // A single verse has no list. At its end play_next_file finds index 0 in an empty list and
    // calls end_of_sequence, where playing_one finishes the playback.
    if (count == 1) {
        const QString path = verse_path(*folder, *surah, *ayah);
        if (QFileInfo::exists(path)) {
            recitation_texts::Playing playing;
            playing.ayah = *ayah;
            playing.chapter = m_engine.get_chapter_name(*surah);
            playing.position = 1;
            playing.total = 1;
            show_status(playing);
            // Said before the file starts: a file that fails at once reports it after this.
            message(tr("Playing audio for Surah %1, Ayah %2").arg(*surah).arg(*ayah), 2000);
            play_file(path);
            // Set after play_file, which clears it for every file it starts.
            m_single_file = true;
        } else {
            message(tr("Audio file not found: %1").arg(path), 3000, true);
        }
        return;
    }

    current_surah = *surah;
    current_start_ayah = *ayah;
    // The run ends with the surah: the verses after its last one do not exist.
    const recitation_plan::Plan plan = recitation_plan::range(
        VerseRef{*surah, *ayah}, count, m_engine.get_verse_count(*surah), has_file(*folder));
    if (plan.missing)
        message(tr("Audio file not found: %1")
                    .arg(verse_path(*folder, plan.missing->surah, plan.missing->ayah)),
                2000, true);
    take_plan(*folder, plan);
    if (sequence_files.isEmpty() && plan.missing)
        return; // the missing file is named; there is nothing else to say
    if (sequence_files.isEmpty()) {
        message(tr("No audio files found for sequence"), 3000, true);
        return;
    }
    m_failed_in_a_row = 0;
    play_next_file();
}

recitation_plan::HasFile AudioController::has_file(const QString &folder) const
{
    // A file still being downloaded counts as present: it stays in the plan, and play_file waits
    // for it when its turn comes.
    return [this, folder](const VerseRef &verse) {
        const QString path = verse_path(folder, verse.surah, verse.ayah);
        return QFileInfo::exists(path) || m_host.file_coming(path);
    };
}

void AudioController::take_plan(const QString &folder, const recitation_plan::Plan &plan)
{
    // The two lists run parallel: entry i of m_basmalah_before tells whether the basmalah comes
    // before file i. An empty plan clears both.
    sequence_files.clear();
    m_basmalah_before.clear();
    for (const recitation_plan::Step &step : plan.steps) {
        sequence_files << verse_path(folder, step.verse.surah, step.verse.ayah);
        m_basmalah_before << step.basmalah;
    }
    // Playback begins at the plan's start, but a repeat begins at 0, so entries before the start
    // are first heard on the second pass.
    current_sequence_index = plan.start;
}

void AudioController::play_next_file()
{
    if (current_sequence_index >= sequence_files.size()) {
        end_of_sequence();
        return;
    }
    const QString path = sequence_files.at(current_sequence_index);
    const auto ref = reference_of(path);
    if (!ref) {
        ++current_sequence_index; // never a name we built; skip it rather than stall
        play_next_file();
        return;
    }
    const int surah = ref->surah;
    const int ayah = ref->ayah;

    // The basmalah plays as a file of its own, and the index stays where it is meanwhile. If entry
    // 0 of surah 2 is flagged, 002000.mp3 plays first; continue_after_file then plays entry 0
    // itself and sets the index to 1.
    if (!playing_basmalah && current_sequence_index < m_basmalah_before.size()
        && m_basmalah_before.at(current_sequence_index)) {
        playing_basmalah = true;
        pending_sequence_index = current_sequence_index;
        show_status(current_sequence_index, true);
        play_file(QFileInfo(path).absolutePath() + QLatin1Char('/') + file_name(surah, 0));
        announce(VerseRef{surah, 0});
        return;
    }

    show_status(current_sequence_index);
    play_file(path);
    announce(VerseRef{surah, ayah});
    // Moved on as soon as the file starts, so while a verse plays the index already points to the
    // one after it.
    ++current_sequence_index;
}

void AudioController::end_of_sequence()
{
    // Repeat is tested before the one-pass modes, so a list from play_all_results repeats although
    // playing_ayah_range is set.
    if (repeat_all) {
        // Endless repeats count their passes too: the status line shows them.
        ++repeat_count;
        // A limit of 0 means endless. The first pass counts too: with a limit of 3, the count is 1
        // and 2 after the first two passes, which start again, and 3 after the third, which
        // finishes.
        if (max_repeats > 0) {
            if (repeat_count >= max_repeats) {
                repeat_all = false;
                repeat_count = 0;
                max_repeats = 0;
                message(tr("Repeat limit reached"), 3000);
                finish();
                return;
            }
        }
        // An empty list would restart itself without end; repeat mode waits for a real one.
        if (sequence_files.isEmpty())
            return;
        current_sequence_index = 0;
        play_next_file();
        return;
    }
    // Each of these modes ends with its list. With none of them set, as play_current_surah leaves
    // it, playback goes on to another surah.
    if (playing_one || playing_context != 0 || playing_ayah_range) {
        playing_one = false;
        playing_context = 0;
        playing_ayah_range = false;
        finish();
        return;
    }

    // On to the next surah that has a file to play, skipping the missing files and the surahs
    // without any, as within a surah.
    const std::optional<QString> folder = audio_folder();
    // A next surah of 0 means there is none; a missing audio folder gives the same value and so
    // ends playback the same way.
    const int from = current_surah;
    const int next = !folder ? 0 : recitation_plan::next_surah(from, kLastSurah, [&](int surah) {
        return !surah_plan(*folder, surah, 1).steps.isEmpty();
    });
    if (next == 0) {
        message(tr("No further audio files after surah %1. Playback finished.").arg(from), 4000,
                true);
        take_plan(QString(), {});
        finish();
        return;
    }
    current_surah = next;
    current_start_ayah = 1;
    const recitation_plan::Plan plan = surah_plan(*folder, current_surah, 1);
    // The new listing is requested before play_next_file announces the first verse, which is to be
    // revealed in it.
    m_surface.request_listing(Listing::surah_listing(current_surah));
    take_plan(*folder, plan);
    // The count of failures is compared with the length of the list, so it starts again with each
    // new list.
    m_failed_in_a_row = 0;
    message(tr("Moving to surah %1").arg(current_surah), 5000);
    play_next_file();
}

void AudioController::on_media_status_changed(int status)
{
    if (status == QMediaPlayer::InvalidMedia) {
        on_playback_failed();
        return;
    }
    if (status != QMediaPlayer::EndOfMedia)
        return;
    // An end reported for a file that has already failed is no success and must not break the run
    // of failures.
    if (!m_failure_handled)
        m_failed_in_a_row = 0; // a file played to its end
    continue_after_file();
}

void AudioController::continue_after_file()
{
    // Reached when the basmalah has ended and also when it could not be played; either way its
    // verse comes next.
    if (playing_basmalah) {
        playing_basmalah = false;
        if (pending_sequence_index < 0 || pending_sequence_index >= sequence_files.size())
            return;
        const QString path = sequence_files.at(pending_sequence_index);
        // The verse itself now, not the basmalah before it.
        show_status(pending_sequence_index);
        play_file(path);
        if (const auto ref = reference_of(path))
            announce(*ref);
        current_sequence_index = pending_sequence_index + 1;
        return;
    }
    // The timer leaves the player's signal handler before new media is set, and puts a gap of 100
    // ms between files.
    QTimer::singleShot(kNextFileDelayMs, this, &AudioController::play_next_file);
}

// A file the back end cannot play never reaches its end; say so and go on as if it had ended,
// so a sequence never stalls silently.
void AudioController::on_playback_failed()
{
    // Ignored are a failure already handled, a player not yet created, and one that stop_playback
    // has emptied.
    if (m_failure_handled || !m_player || m_player->media().isNull())
        return;
    m_failure_handled = true;
    // Read now, because stop_playback below empties the player's media.
    const QString file = m_player->media().request().url().toLocalFile();
    // A single verse and the basmalah are no part of the sequence's passes.
    if (!m_single_file && !playing_basmalah && !sequence_files.isEmpty()
        && ++m_failed_in_a_row >= sequence_files.size()) {
        // Reached after as many failures in a row as the list has entries, the third for a list of
        // 3, so a repeated list of unplayable files does not go round forever. The message comes
        // last because stop_playback drops waiting words and ends the time of an earlier error.
        stop_playback();
        finish();
        message(tr("Playback stopped: no file in %1 could be played")
                    .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())),
                5000, true);
        return;
    }
    message(tr("Cannot play %1: %2")
                .arg(QFileInfo(file).fileName(), failure_reason(m_player->errorString(), QFileInfo(file))),
            3000, true);
    // Deferred so that new media is not set from within the player's own signal. The flag is
    // tested again because a file started in the meantime clears it, and that file must not be
    // skipped.
    QTimer::singleShot(0, this, [this] {
        if (m_failure_handled)
            continue_after_file();
    });
}

void AudioController::stop_playback()
{
    // Puts the callback of a pending download wait out of date; play_file compares the number.
    ++m_download_wait;
    if (m_player) {
        m_player->stop();
        // Without media the player's status becomes NoMedia, by which handle_space knows that
        // there is nothing to resume.
        m_player->setMedia(QMediaContent());
    }
    repeat_all = false;
    repeat_count = 0;
    max_repeats = 0;
    playing_one = false;
    playing_ayah_range = false;
    playing_basmalah = false;
    playing_context = 0;
    m_failed_in_a_row = 0;
    m_status.clear();
    m_playing.reset();
    m_paused = false;
    new_command();
}

void AudioController::reset_player_state()
{
    take_plan(QString(), {});
    current_surah = 0;
    current_start_ayah = 0;
    pending_sequence_index = 0;
}

// The returned word tells the caller what happened. For new_playback no file is started here: the
// old state is reset and playing_one is set.
QString AudioController::handle_space()
{
    // A file that has played to its end (or was stopped) is not held any more: Space then
    // recites the selected verse, never the old file again and whatever followed it.
    if (m_player && m_player->mediaStatus() != QMediaPlayer::NoMedia) {
        if (m_player->state() == QMediaPlayer::PlayingState) {
            m_player->pause();
            // Set before show_status, which copies the flag into the status it builds.
            m_paused = true;
            if (m_playing)
                show_status(*m_playing);
            return QStringLiteral("paused");
        }
        if (m_player->state() == QMediaPlayer::PausedState) {
            m_player->play();
            m_paused = false;
            if (m_playing)
                show_status(*m_playing);
            return QStringLiteral("resumed");
        }
    }
    start_afresh(false);
    playing_one = true;
    return QStringLiteral("new_playback");
}

void AudioController::start_afresh(bool keep_repeat)
{
    // These three are read first because stop_playback resets them all.
    const bool repeat = repeat_all;
    const int repeats = max_repeats;
    const bool reciting = !m_status.isEmpty();
    stop_playback();
    reset_player_state();
    // The status line loses what the stopped recitation put there, and only that.
    if (reciting)
        m_host.set_status_text(QString());
    if (keep_repeat) {
        // The pass counter is not restored, so a kept repeat mode counts its passes from zero.
        repeat_all = repeat;
        max_repeats = repeats;
    }
}

void AudioController::show_status(int index, bool basmalah)
{
    if (index < 0 || index >= sequence_files.size())
        return;
    const auto ref = reference_of(sequence_files.at(index));
    if (!ref)
        return;
    recitation_texts::Playing playing;
    playing.ayah = ref->ayah;
    playing.chapter = m_engine.get_chapter_name(ref->surah);
    // Shown numbers start at 1: index 0 of 7 files is position 1 of 7, and a repeat count of 0 is
    // cycle 1.
    playing.position = index + 1;
    playing.total = sequence_files.size();
    playing.basmalah = basmalah;
    playing.repeating = repeat_all;
    playing.cycle = repeat_count + 1;
    playing.cycles = max_repeats;
    show_status(playing);
}

void AudioController::show_status(const recitation_texts::Playing &playing)
{
    // Kept so that handle_space can show the same verse again as paused or resumed. The text
    // stored in m_status also tells start_afresh that the status line holds a recitation's words.
    m_playing = playing;
    m_playing->paused = m_paused;
    m_status = recitation_texts::status(*m_playing);
    m_host.set_status_text(m_status);
}

void AudioController::finish()
{
    m_status.clear();
    m_playing.reset();
    m_paused = false;
    m_host.set_status_text(QString());
}

recitation_plan::Plan AudioController::surah_plan(const QString &folder, int surah, int from) const
{
    return recitation_plan::surah_from(surah, m_engine.get_verse_count(surah), from,
                                       has_file(folder));
}

QString AudioController::failure_reason(const QString &error, const QFileInfo &file)
{
    // The state of the file comes before the player's own text, which is used only for a file that
    // exists and has content; a fixed phrase stands in when that text is blank.
    if (!file.exists())
        return tr("the file is missing");
    if (file.size() == 0)
        return tr("the file is empty");
    if (!error.trimmed().isEmpty())
        return error.trimmed();
    return tr("the file is not audio that can be played");
}

void AudioController::play_current_surah()
{
    new_command();
    if (!m_surface.shown()) {
        message(tr("Switch to results view to play current surah"), 2000, true);
        return;
    }
    int surah = 0;
    int ayah = 0;
    if (const std::optional<VerseResult> row = m_surface.current_row()) {
        surah = row->surah;
        ayah = row->ayah;
    } else {
        // With no row selected, ayah stays 0 and the plan is asked for from before the first
        // verse. A listing without a surah of its own falls back to surah 1.
        surah = listed_surah(m_surface.listing()).value_or(1);
    }
    const VerseResults verses = m_engine.search_by_surah(surah);
    if (verses.isEmpty())
        return;
    const std::optional<QString> folder = audio_folder();
    if (!folder)
        return;
    // From the selected verse, or the next one with a file when its own is missing.
    const recitation_plan::Plan plan = surah_plan(*folder, surah, ayah);
    // The plan is tested before start_afresh, so a surah with nothing to play leaves the present
    // recitation running.
    if (plan.steps.isEmpty()) {
        message(tr("No audio files found for current surah"), 3000, true);
        return;
    }
    start_afresh(false);
    current_surah = surah;
    take_plan(*folder, plan);
    playing_ayah_range = false;
    current_start_ayah = 1;
    play_next_file();
}

void AudioController::play_all_results()
{
    new_command();
    const VerseResults results = m_surface.listed_rows();
    if (results.isEmpty()) {
        message(tr("No results to play"), 3000, true);
        return;
    }
    // Holds the verses that have an ordinary row. A pinned row counts only if its verse is among
    // them: if 2-255 is listed only as pinned, it is not played.
    QSet<QString> ordinary;
    for (const VerseResult &row : results) {
        if (!row.is_pinned)
            ordinary.insert(QStringLiteral("%1-%2").arg(row.surah).arg(row.ayah));
    }
    const std::optional<QString> folder = audio_folder();
    if (!folder)
        return;
    // Repeat mode is what the repeat commands set just before; nothing else stays.
    start_afresh(true);
    QVector<VerseRef> listed;
    for (const VerseResult &row : results) {
        if (row.is_pinned && !ordinary.contains(QStringLiteral("%1-%2").arg(row.surah).arg(row.ayah)))
            continue;
        listed << VerseRef{row.surah, row.ayah};
    }
    std::optional<VerseRef> from;
    // The selected row is passed to the plan as the place to begin; without one, the plan gets no
    // such verse.
    if (const std::optional<VerseResult> row = m_surface.current_row())
        from = VerseRef{row->surah, row->ayah};
    take_plan(*folder, recitation_plan::listing(listed, from, has_file(*folder)));
    if (sequence_files.isEmpty()) {
        message(tr("No audio files found in results"), 3000, true);
        return;
    }
    // Set after start_afresh, which clears it. It ends playback with the list, where otherwise the
    // next surah would follow.
    playing_ayah_range = true;
    message(tr("Playing %1 results...").arg(sequence_files.size()), 3000);
    play_next_file();
}

void AudioController::choose_audio_directory()
{
    new_command();
    QString start;
    try {
        start = m_host.audio_directory();
    } catch (const std::exception &) {
        start = QDir::homePath(); // the chooser still opens; the user picks a folder that works
    }
    const std::optional<QString> chosen = m_host.choose_directory(tr("Select Audio Directory"), start);
    // Cancelling changes neither the folder nor what is playing.
    if (!chosen || chosen->isEmpty())
        return;
    m_host.store_audio_directory(*chosen);
    message(tr("Audio directory set to: %1").arg(*chosen), 3000);
    // The list holds full paths into the previous folder, so it is dropped together with the
    // playback.
    stop_playback();
    reset_player_state();
}

void AudioController::load_surah_from_current_playback()
{
    // The verse is read back from the name of the loaded file, so this works while paused too;
    // during a basmalah the ayah is 0.
    if (!m_player || m_player->media().isNull())
        return;
    const QUrl url = m_player->media().request().url();
    if (!url.isLocalFile())
        return;
    if (const auto ref = reference_of(url.toLocalFile()))
        m_surface.show_verse(*ref, false);
}
