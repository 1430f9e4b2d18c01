#pragma once

#include "models/recitation/recitation_plan.h"
#include "models/recitation/recitation_texts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

struct AppServices;
class AudioHost;
class VerseSurface;
class QFileInfo;
class QMediaPlayer;
class QTimer;
class SearchEngine;
class StatusLine;

// Recites verses from a folder of per-verse MP3 files ("001001.mp3"; the basmalah of a surah is
// "001000.mp3"): one verse, a run of verses, a whole surah onward into the next, or every listed
// result, with pause, stop and limited or endless repeats. Announces each verse as it starts.
class AudioController : public QObject
{
    Q_OBJECT

public:
    // The services, the surface and the host must outlive the player; it reads the text and
    // says its words on the status line, and reads and moves the verses through the surface.
    AudioController(const AppServices &services, VerseSurface &surface, AudioHost &host,
                    QObject *parent = nullptr);

    void play_current(std::optional<int> surah = std::nullopt,
                      std::optional<int> ayah = std::nullopt, int count = 1);
    void play_next_file();
    void on_media_status_changed(int status);
    void stop_playback();
    void reset_player_state();
    // "paused", "resumed" or "new_playback" (then single-verse mode is set, and nothing of an
    // earlier command is left)
    QString handle_space();
    // What the status line shows of the recitation; empty when nothing is recited.
    QString status() const { return m_status; }
    void play_current_surah();
    void play_all_results();
    void choose_audio_directory();
    void load_surah_from_current_playback();

    static QString file_name(int surah, int ayah);
    // Why a file cannot be played, never empty: the back end's words, or what is wrong with
    // the file when it has none.
    static QString failure_reason(const QString &error, const QFileInfo &file);
    // Surah and ayah of a recitation file name; nothing when the name is not one.
    static std::optional<VerseRef> reference_of(const QString &path);

    // The media back end starts on first use: bringing it up costs a noticeable part of the
    // program's start on some systems, and many sessions never recite.
    QMediaPlayer *player();
    bool has_player() const { return m_player != nullptr; }

    int current_surah = 0;
    int current_start_ayah = 0;
    QStringList sequence_files;
    int current_sequence_index = 0;
    bool playing_one = false;
    int playing_context = 0;
    bool repeat_all = false;
    int repeat_count = 0;
    int max_repeats = 0;
    bool playing_ayah_range = false;
    bool playing_basmalah = false;
    int pending_sequence_index = 0;

signals:
    // Every file handed to the player, as it starts.
    void file_started(const QString &path);
    // A verse of a run, a surah or a listing has started (ayah 0: the basmalah that opens its
    // surah), once a verse, after its file_started. A single verse recited alone is not
    // announced: the list stays where the reader is.
    void verse_started(const VerseRef &verse);

private:
    std::optional<QString> audio_folder();
    // A verse has started: the surface reveals it, then the world hears of it.
    void announce(const VerseRef &verse);
    QString verse_path(const QString &folder, int surah, int ayah) const;
    void play_file(const QString &path);
    void end_of_sequence();
    void on_playback_failed();
    // What follows the end of a file, played or failed.
    void continue_after_file();
    void message(const QString &text, int timeout, bool error = false);
    // Every command starts from a clean state: the player stopped, no sequence and no mode
    // (but the repeat settings, when a repeat command has just made them).
    void start_afresh(bool keep_repeat);
    // The status line names the file of the sequence at `index` (or its surah's basmalah).
    void show_status(int index, bool basmalah = false);
    void show_status(const recitation_texts::Playing &playing);
    // The recitation has ended: nothing of it stays in the status line.
    void finish();
    // The verses of a surah from `from` that have files in the folder.
    recitation_plan::Plan surah_plan(const QString &folder, int surah, int from) const;
    recitation_plan::HasFile has_file(const QString &folder) const;
    // The plan becomes the sequence, at its start.
    void take_plan(const QString &folder, const recitation_plan::Plan &plan);

    // Whether the surah's basmalah is recited before each file of the sequence.
    QVector<bool> m_basmalah_before;
    QMediaPlayer *m_player = nullptr;
    const SearchEngine &m_engine;
    StatusLine &m_status_line;
    VerseSurface &m_surface;
    AudioHost &m_host;
    bool m_failure_handled = false; // the loaded file has already been reported as unplayable
    // Files of the sequence that failed since one last played to its end. When a whole pass
    // has failed, playing on (or repeating) would only cycle through the same failures.
    int m_failed_in_a_row = 0;
    bool m_single_file = false; // the file playing is a single verse outside the sequence
    QString m_status;
    std::optional<recitation_texts::Playing> m_playing;
    bool m_paused = false;
    // A failure stays on the status line for its time: a word of the same recitation that
    // follows at once (the next surah, the end) waits until then instead of replacing it, the
    // latest one only when several come.
    struct Word
    {
        QString text;
        int timeout = 0;
        bool error = false;
    };
    void show_word(const Word &word);
    void new_command();
    QTimer *m_failure_time = nullptr;
    std::optional<Word> m_waiting;
    // Counts the files waited for on a download: a file that comes after the recitation
    // stopped or moved on (a newer wait) is not played.
    quint64 m_download_wait = 0;
};
