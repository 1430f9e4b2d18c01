// The recitation player over a real QMediaPlayer, with short generated MP3 files.
#include "../engine/fixture_corpus.h"
#include "audio_fixture.h"
#include "controllers/app_services.h"
#include "controllers/audio_controller.h"
#include "controllers/audio_host.h"
#include "controllers/verse_surface.h"
#include "models/search_engine.h"

#include <QMediaPlayer>
#include <QScopeGuard>
#include <QtTest>

#include <stdexcept>

namespace {

// A window stand-in that records what the player asks of it: the list it reads and moves, and
// the status text and folder it asks for.
class RecordingHost : public AudioHost, public VerseSurface
{
public:
    bool visible = true;
    std::optional<VerseResult> current;
    VerseResults results;
    QString folder;
    bool folder_broken = false;
    std::optional<QString> next_choice;
    QStringList messages; // the status line's, an error marked "[red] "
    StatusLine status;
    QStringList statuses;
    QList<QPair<int, int>> scrolls; // the verses announced, and those shown in their surah
    QList<int> listed_surahs;
    QVector<VerseRef> revealed; // asked of the surface as each verse started

    bool shown() const override { return visible; }
    std::optional<VerseResult> current_row() const override { return current; }
    std::optional<VerseRef> reading_verse() const override { return std::nullopt; }
    QVector<VerseRef> selected_verses() const override { return {}; }
    std::optional<Listing> listing() const override { return std::nullopt; }
    VerseResults listed_rows() const override { return results; }
    void request_listing(const Listing &listing) override
    {
        QVERIFY(listing.is_surah());
        listed_surahs << listing.surah();
    }
    void show_verse(const VerseRef &verse, bool) override
    {
        scrolls << qMakePair(verse.surah, verse.ayah);
    }
    void reveal_recited_verse(const VerseRef &verse) override { revealed << verse; }
    void step(Step, int) override { }
    void search_in_scope(const QString &, std::optional<int>, const std::optional<VerseSpan> &,
                         const QString &) override
    {
    }
    void list_search_in_surah(SearchMethod, const QString &, int) override { }
    void set_status_text(const QString &text) override { statuses << text; }
    QString audio_directory() override
    {
        if (folder_broken)
            throw std::runtime_error("cannot create the folder");
        return folder;
    }
    void store_audio_directory(const QString &path) override { folder = path; }
    std::optional<QString> choose_directory(const QString &, const QString &) override { return next_choice; }
    // A download that brings this file (none when empty), and the recitation waiting for it.
    QString coming;
    std::function<void(bool)> waiting;
    bool file_coming(const QString &path) const override
    {
        return !coming.isEmpty() && path == coming;
    }
    bool wait_for_file(const QString &path, std::function<void(bool)> ready) override
    {
        if (!file_coming(path))
            return false;
        waiting = std::move(ready);
        return true;
    }
};

// Sets only what the tests depend on; the verse text and the other fields keep their defaults.
VerseResult row(int surah, int ayah, bool pinned = false)
{
    VerseResult r;
    r.surah = surah;
    r.ayah = ayah;
    r.is_pinned = pinned;
    return r;
}

// Builds one "surah|ayah|text" line per verse, 19 in all (2 + 10 + 3 + 2 + 2). Only five surahs
// have verses, and surah 2 has more verses than there are sound files, which the missing-file
// tests rely on.
QString corpus_lines()
{
    QString lines;
    const QList<QPair<int, int>> surahs{{1, 2}, {2, 10}, {3, 3}, {9, 2}, {114, 2}};
    for (const auto &[surah, count] : surahs)
        for (int a = 1; a <= count; ++a)
            lines += QStringLiteral("%1|%2|آية\n").arg(surah).arg(a);
    return lines;
}

// Gives all 114 surahs a name, even those without verses. The name itself starts with the word
// سورة, which is why the expected status texts show that word twice.
QString chapter_lines()
{
    QString lines;
    for (int s = 1; s <= 114; ++s)
        lines += QStringLiteral("سورة %1\n").arg(s);
    return lines;
}

} // namespace

class TestAudioController : public QObject
{
    Q_OBJECT
    QScopedPointer<FixtureCorpus> m_corpus;
    QScopedPointer<SearchEngine> m_engine;
    QTemporaryDir m_audio;
    RecordingHost *m_host = nullptr;
    AppServices m_services;
    AudioController *m_player = nullptr;
    QStringList m_played; // file names, in the order they started

    void add_file(const QString &name, const QString &source)
    {
        // QFile::copy() does not overwrite, so a name listed twice fails here. A failed QVERIFY
        // leaves only this helper, not the function that called it.
        QVERIFY(QFile::copy(source, m_audio.filePath(name)));
    }

    // Waits until playback has come to rest: nothing started for a while and the player idle.

private slots:
    void initTestCase()
    {
        m_corpus.reset(new FixtureCorpus(chapter_lines(), corpus_lines(), corpus_lines()));
        m_engine.reset(new SearchEngine(ResourceLayout::development_at(m_corpus->root())));

        // One short tone, copied under every name the fixture needs.
        const QString tone = m_audio.filePath(QStringLiteral("tone.mp3"));
        // A failure in initTestCase() makes Qt Test skip every test of the class, so a machine
        // without sox gets this one message instead of many timeouts.
        QVERIFY2(make_tone(tone), "sox with MP3 support is needed");
        // 009000 is present although it must never be played: without the file, the surah nine
        // test would pass for the wrong reason.
        QStringList names{QStringLiteral("001000"), QStringLiteral("001001"), QStringLiteral("001002"),
                          QStringLiteral("002000"), QStringLiteral("003003"), QStringLiteral("009000"),
                          QStringLiteral("009001"), QStringLiteral("009002"), QStringLiteral("114001"),
                          QStringLiteral("114002")};
        // The number is padded to three digits, so 1 gives 002001 and 8 gives 002008. Verse 2:10
        // is in the corpus but gets no file either.
        for (int a = 1; a <= 8; ++a)
            names << QStringLiteral("002%1").arg(a, 3, 10, QLatin1Char('0'));
        // 3:1 cannot be decoded, 3:2 and 2:9 are missing.
        for (const QString &name : qAsConst(names))
            add_file(name + QStringLiteral(".mp3"), tone);
        // The file exists and has content, so it is neither missing nor empty, and the failure
        // shows only when the player tries to decode it.
        FixtureCorpus::write(m_audio.filePath(QStringLiteral("003001.mp3")), QStringLiteral("not audio at all"));
    }

    void init()
    {
        m_host = new RecordingHost;
        m_host->folder = m_audio.path();
        m_services.engine = m_engine.data();
        m_services.status_line = &m_host->status;
        QObject::connect(&m_host->status, &StatusLine::message_shown, &m_host->status,
                         [host = m_host](const QString &message, int, MessageKind kind) {
                             host->messages
                                 << (kind == MessageKind::Error ? QStringLiteral("[red] ")
                                                                : QString())
                                     + message;
                         });
        m_player = new AudioController(m_services, *m_host, *m_host);
        m_played.clear();
        connect(m_player, &AudioController::file_started, this,
                [this](const QString &path) { m_played << QFileInfo(path).completeBaseName(); });
        connect(m_player, &AudioController::verse_started, this, [this](const VerseRef &verse) {
            m_host->scrolls << qMakePair(verse.surah, verse.ayah);
        });
    }

    void cleanup()
    {
        // The reverse of init(): the player goes while the host it refers to still exists.
        delete m_player;
        delete m_host;
    }

    void names()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("002001.mp3"));
        FixtureCorpus::write(empty, QString());
        QCOMPARE(AudioController::failure_reason(QString(), QFileInfo(empty)), QStringLiteral("the file is empty"));
        QCOMPARE(AudioController::failure_reason(QStringLiteral("x"), QFileInfo(dir.filePath(QStringLiteral("none")))),
                 QStringLiteral("the file is missing"));
        QCOMPARE(AudioController::file_name(1, 1), QStringLiteral("001001.mp3"));
        QCOMPARE(AudioController::file_name(114, 0), QStringLiteral("114000.mp3"));
        QCOMPARE(AudioController::reference_of(QStringLiteral("/x/002255.mp3")),
                 std::make_optional(VerseRef{2, 255}));
        QVERIFY(!AudioController::reference_of(QStringLiteral("/x/ab.mp3")));
    }

    // Ctrl+P: the verse and the five after it, each selected as it starts, then the end.
    void context_play()
    {
        m_host->current = row(2, 2);
        m_player->playing_context = 1;
        m_player->play_current(std::nullopt, std::nullopt, 6);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("002002"), QStringLiteral("002003"), QStringLiteral("002004"),
                                        QStringLiteral("002005"), QStringLiteral("002006"), QStringLiteral("002007")}));
        QCOMPARE(m_host->scrolls.first(), qMakePair(2, 2));
        QCOMPARE(m_host->scrolls.last(), qMakePair(2, 7));
        // Each verse is revealed through the surface, not by whoever hears the signal.
        QCOMPARE(m_host->revealed,
                 (QVector<VerseRef>{{2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}}));
        QVERIFY(m_host->statuses.first().endsWith(QStringLiteral("من سورة سورة 2  1/6</span>")));
        QVERIFY(m_host->statuses.at(m_host->statuses.size() - 2).endsWith(QStringLiteral("6/6</span>")));
        QCOMPARE(m_host->statuses.last(), QString()); // ended: nothing of it stays
        QCOMPARE(m_player->playing_context, 0);
        QVERIFY(m_host->listed_surahs.isEmpty());
    }

    // The run stops at the surah's end (surah 1 has two verses here): no word of a file missing
    // for a verse that does not exist.
    void context_play_at_the_end_of_the_surah()
    {
        m_player->playing_context = 1;
        m_player->play_current(1, 2, 6);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, QStringList{QStringLiteral("001002")});
        QVERIFY2(m_host->messages.filter(QStringLiteral("not found")).isEmpty(),
                 qPrintable(m_host->messages.join(u'|')));
        QCOMPARE(m_host->statuses.first().contains(QStringLiteral("1/1</span>")), true);
    }

    void context_play_at_the_end_of_the_files()
    {
        m_player->playing_context = 1;
        // Six verses from 2:8 are asked for, but 2:9 has no file. The sequence is cut at that gap,
        // and the message names the first file that was not found.
        m_player->play_current(2, 8, 6);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, QStringList{QStringLiteral("002008")});
        QCOMPARE(m_host->messages.first(), QStringLiteral("[red] Audio file not found: ") + m_audio.filePath(QStringLiteral("002009.mp3")));
    }

    void basmalah_before_verse_one_but_never_in_surah_nine()
    {
        m_player->playing_context = 1;
        m_player->play_current(1, 1, 2);
        WAIT_UNTIL_QUIET(m_player->player());
        m_player->play_current(9, 1, 2);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("001000"), QStringLiteral("001001"), QStringLiteral("001002"),
                                        QStringLiteral("009001"), QStringLiteral("009002")}));
        QVERIFY(m_host->statuses.first().contains(QStringLiteral("إستماع إلى البسملة من سورة سورة 1")));
        // Then verse 1 is named, not the basmalah still.
        QVERIFY2(m_host->statuses.at(1).contains(QStringLiteral("إستماع إلى الآية 1 ")),
                 qPrintable(m_host->statuses.at(1)));
    }

    // Ctrl+A from the last surah: its rest, then surah 1 from its basmalah.
    void surah_playback_wraps_into_the_first_surah()
    {
        m_host->current = row(114, 2);
        m_player->play_current_surah();
        // Surah playback would go on past this point, so the test waits for the third file and
        // stops the player itself instead of waiting for quiet.
        QTRY_VERIFY_WITH_TIMEOUT(m_played.contains(QStringLiteral("001001")), 20000);
        m_player->stop_playback();
        QCOMPARE(m_played.mid(0, 3), (QStringList{QStringLiteral("114002"), QStringLiteral("001000"), QStringLiteral("001001")}));
        // One entry only: the surah is listed once on the wrap, not again for each file.
        QCOMPARE(m_host->listed_surahs, QList<int>{1});
        QVERIFY(m_host->messages.contains(QStringLiteral("Moving to surah 1")));
    }

    void limited_repeat_over_results()
    {
        // Playback starts at the current row and the first pass is a short one: 2:4 and 2:5. The
        // second pass covers the whole list, 2:2 to 2:5, which makes six files for a limit of 2.
        m_host->results = {row(2, 2), row(2, 3), row(2, 4), row(2, 5)};
        m_host->current = row(2, 4);
        m_player->repeat_all = true;
        m_player->max_repeats = 2;
        m_player->play_all_results();
        QTRY_VERIFY_WITH_TIMEOUT(m_host->messages.contains(QStringLiteral("Repeat limit reached")), 20000);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("002004"), QStringLiteral("002005"), QStringLiteral("002002"),
                                        QStringLiteral("002003"), QStringLiteral("002004"), QStringLiteral("002005")}));
        QVERIFY(m_host->messages.contains(QStringLiteral("Playing 4 results...")));
        QVERIFY(m_host->statuses.first().endsWith(QStringLiteral(" repeating (1/2) ")));
        QVERIFY(m_host->statuses.at(m_host->statuses.size() - 2).endsWith(QStringLiteral(" repeating (2/2) ")));
        QCOMPARE(m_host->statuses.last(), QString());
        // Reaching the limit also switches the repeat off, so it cannot affect a later command.
        QVERIFY(!m_player->repeat_all);
    }

    void pinned_results_play_only_where_they_are_results()
    {
        // The pinned 2:7 is not among the plain results and is left out. The pinned 2:6 is, so it
        // plays once for its pinned row and once for its result row.
        m_host->results = {row(2, 6, true), row(2, 7, true), row(2, 6)};
        m_player->play_all_results();
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("002006"), QStringLiteral("002006")}));
    }

    void space_pauses_and_resumes()
    {
        // With nothing loaded, handle_space() starts no file: it sets playing_one and returns a
        // word that leaves the start to the caller. The play_current() call below takes that part.
        QCOMPARE(m_player->handle_space(), QStringLiteral("new_playback"));
        QVERIFY(m_player->playing_one);
        m_player->play_current(2, 2, 1);
        QTRY_COMPARE(m_player->player()->state(), QMediaPlayer::PlayingState);
        // The tone lasts only 0.2 seconds, so the pause has to follow as soon as the player is
        // seen playing.
        QCOMPARE(m_player->handle_space(), QStringLiteral("paused"));
        QCOMPARE(m_player->player()->state(), QMediaPlayer::PausedState);
        QCOMPARE(m_player->handle_space(), QStringLiteral("resumed"));
        QCOMPARE(m_player->player()->state(), QMediaPlayer::PlayingState);
        // A paused player also counts as quiet for this macro, so the wait makes sense only after
        // the resume.
        WAIT_UNTIL_QUIET(m_player->player());
        // Resuming does not announce the file again, so there is one start in the list.
        QCOMPARE(m_played, QStringList{QStringLiteral("002002")});
        QVERIFY(!m_player->playing_one);
    }

    // Each command starts from a clean state: a verse recited in the middle of a sequence is
    // recited once and ends it; a surah recited after a six-verse play goes on into the next.
    void commands_start_afresh()
    {
        m_player->play_current(2, 5, 3);
        // Waits for 002005 to start, so that the next command really breaks into a running
        // sequence; 002006 and 002007 must then never start.
        QTRY_COMPARE(m_played.size(), 1);
        m_player->play_current(2, 2, 1);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("002005"), QStringLiteral("002002")}));
        QCOMPARE(m_host->statuses.last(), QString());

        m_played.clear();
        // Surah 114 has two verses here, so the sequence ends early. It must not move on to surah
        // 1: the single listed surah checked at the end belongs to the surah command alone.
        m_player->play_current(114, 1, 6);
        WAIT_UNTIL_QUIET(m_player->player());
        m_host->current = row(114, 2);
        m_player->play_current_surah();
        QTRY_VERIFY_WITH_TIMEOUT(m_played.contains(QStringLiteral("001001")), 20000);
        m_player->stop_playback();
        QCOMPARE(m_host->listed_surahs, QList<int>{1});
    }

    // Space after a verse has played to its end recites the selected verse once: the finished
    // file is not held any more.
    void space_after_the_end_recites_the_selection_once()
    {
        QCOMPARE(m_player->handle_space(), QStringLiteral("new_playback"));
        m_player->play_current(2, 2, 1);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_player->handle_space(), QStringLiteral("new_playback"));
        QVERIFY(m_player->playing_one);
        m_player->play_current(2, 4, 1);
        WAIT_UNTIL_QUIET(m_player->player());
        // Leaves time for a stray next file to start, so that the exact list below would show it.
        QTest::qWait(500);
        QCOMPARE(m_played, (QStringList{QStringLiteral("002002"), QStringLiteral("002004")}));
        QVERIFY(m_host->listed_surahs.isEmpty());
        QCOMPARE(m_player->status(), QString());
    }

    void undecodable_file_is_reported_and_skipped()
    {
        m_player->playing_context = 1;
        m_player->play_current(3, 1, 1); // a single file: reported, nothing else
        QTRY_VERIFY_WITH_TIMEOUT(!m_host->messages.filter(QStringLiteral("Cannot play 003001.mp3")).isEmpty(), 10000);
        QVERIFY(m_host->messages.last().startsWith(QStringLiteral("[red] ")));
        QVERIFY2(!m_host->messages.last().trimmed().endsWith(QLatin1Char(':')), qPrintable(m_host->messages.last()));
        m_host->messages.clear();
        m_host->current = row(3, 1);
        m_player->play_current_surah(); // 3:1 broken, 3:2 missing, 3:3 plays
        QTRY_VERIFY_WITH_TIMEOUT(m_played.contains(QStringLiteral("003003")), 10000);
        m_player->stop_playback();
        QVERIFY(!m_host->messages.filter(QStringLiteral("Cannot play 003001.mp3")).isEmpty());
    }

    // A folder of files that all fail to decode, recited with endless repeats: one pass is
    // tried, then playback stops with one message that names the folder.
    void undecodable_pass_stops_playback()
    {
        QTemporaryDir broken;
        const QStringList names{QStringLiteral("002001.mp3"), QStringLiteral("002002.mp3"),
                                QStringLiteral("002003.mp3")};
        for (const QString &name : names)
            FixtureCorpus::write(broken.filePath(name), QStringLiteral("not audio"));
        m_host->folder = broken.path();
        m_host->results = {row(2, 1), row(2, 2), row(2, 3)};
        m_player->repeat_all = true;
        m_player->play_all_results();

        const QString stopped
            = QStringLiteral("[red] Playback stopped: no file in %1 could be played")
                  .arg(broken.path());
        QTRY_VERIFY_WITH_TIMEOUT(m_host->messages.contains(stopped), 15000);
        QTest::qWait(1500); // nothing follows
        QCOMPARE(m_host->messages.last(), stopped);
        // The first failure is reported; those after it wait for its time to pass, and the
        // end of the pass supersedes them.
        QCOMPARE(m_host->messages.filter(QStringLiteral("Cannot play")).size(), 1);
        QVERIFY(!m_player->repeat_all);
        QCOMPARE(m_player->player()->mediaStatus(), QMediaPlayer::NoMedia);
        QCOMPARE(m_played.size(), names.size());
    }

    void new_folder_forgets_the_sequence()
    {
        m_player->playing_context = 1;
        m_player->play_current(2, 2, 3);
        // The change of folder must come while a sequence is under way, with two of its files
        // still to play.
        QTRY_COMPARE(m_played.size(), 1);
        QTemporaryDir other;
        m_host->next_choice = other.path();
        m_player->choose_audio_directory();
        QCOMPARE(m_host->folder, other.path());
        QCOMPARE(m_host->messages.last(), QStringLiteral("Audio directory set to: ") + other.path());
        QVERIFY(m_player->sequence_files.isEmpty());
        QCOMPARE(m_player->current_surah, 0);
        // No file of the old folder stays loaded, which is why the space key below reports a new
        // playback and not a resume.
        QCOMPARE(m_player->player()->mediaStatus(), QMediaPlayer::NoMedia);
        QCOMPARE(m_player->handle_space(), QStringLiteral("new_playback"));
        // Three times the length of a tone: had the old sequence survived, its second file would
        // have started by now.
        QTest::qWait(600);
        QCOMPARE(m_played.size(), 1);
    }

    void refusals()
    {
        m_player->play_current();
        QCOMPARE(m_host->messages.takeLast(), QStringLiteral("[red] No verse selected"));
        m_player->play_current(2, 9, 1);
        QCOMPARE(m_host->messages.takeLast(),
                 QStringLiteral("[red] Audio file not found: ")
                     + m_audio.filePath(QStringLiteral("002009.mp3")));
        m_player->play_current(2, 9, 4);
        QCOMPARE(m_host->messages.takeLast(),
                 QStringLiteral("[red] Audio file not found: ")
                     + m_audio.filePath(QStringLiteral("002009.mp3")));
        m_player->play_current(2, 11, 4); // past the surah's end
        QCOMPARE(m_host->messages.takeLast(), QStringLiteral("[red] No audio files found for sequence"));
        m_player->play_all_results();
        QCOMPARE(m_host->messages.takeLast(), QStringLiteral("[red] No results to play"));
        m_host->visible = false;
        m_player->play_current_surah();
        QCOMPARE(m_host->messages.takeLast(), QStringLiteral("[red] Switch to results view to play current surah"));
        m_host->folder_broken = true;
        m_player->play_current(2, 2, 1);
        QVERIFY(m_host->messages.takeLast().startsWith(QStringLiteral("[red] Audio folder unavailable: ")));
        QVERIFY(m_played.isEmpty());
    }

    // Repeat mode left on over an empty list must not restart it without end.
    void repeat_over_an_empty_sequence_stops()
    {
        m_player->repeat_all = true;
        m_player->play_all_results(); // nothing to play, repeat stays on
        m_player->play_current(2, 2, 1);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, QStringList{QStringLiteral("002002")});
        QVERIFY(!m_player->repeat_all); // a new command leaves no repeat behind
    }

    // Ctrl+A across surahs: the missing files and the surahs without any are skipped, on into
    // the next surah that has one (3:1 fails, 3:2 is missing, surahs 4-8 have no files).
    // A verse whose file a download is still to bring is recited once it comes, not skipped
    // or failed; one that the download ended without is named, and the run goes on.
    void recitation_waits_for_a_file_on_its_way()
    {
        const QString missing = m_audio.filePath(QStringLiteral("002009.mp3"));
        const auto remove = qScopeGuard([&] { QFile::remove(missing); });
        m_host->coming = missing;
        m_player->play_current(2, 8, 2);
        QTRY_VERIFY_WITH_TIMEOUT(bool(m_host->waiting), 10000);
        QCOMPARE(m_played, QStringList{QStringLiteral("002008")});
        QVERIFY2(!m_host->messages.filter(QStringLiteral("Waiting for 002009.mp3")).isEmpty(),
                 qPrintable(m_host->messages.join(u'|')));
        QVERIFY(QFile::copy(m_audio.filePath(QStringLiteral("tone.mp3")), missing));
        m_host->coming.clear();
        std::exchange(m_host->waiting, nullptr)(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_played.size(), 2, 10000);
        QCOMPARE(m_played.last(), QStringLiteral("002009"));
        WAIT_UNTIL_QUIET(m_player->player());

        // The download ends without it this time.
        QFile::remove(missing);
        m_host->coming = missing;
        m_played.clear();
        m_player->play_current(2, 8, 2);
        QTRY_VERIFY_WITH_TIMEOUT(bool(m_host->waiting), 10000);
        m_host->coming.clear();
        std::exchange(m_host->waiting, nullptr)(false);
        QVERIFY2(!m_host->messages.filter(QStringLiteral("[red] Cannot play 002009.mp3")).isEmpty(),
                 qPrintable(m_host->messages.join(u'|')));
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, QStringList{QStringLiteral("002008")});
    }

    void surah_recitation_skips_missing_files_across_surahs()
    {
        m_host->current = row(2, 8);
        m_player->play_current_surah();
        QTRY_VERIFY_WITH_TIMEOUT(m_played.contains(QStringLiteral("009001")), 20000);
        m_player->stop_playback();
        QCOMPARE(m_played.mid(0, 4),
                 (QStringList{QStringLiteral("002008"), QStringLiteral("003001"),
                              QStringLiteral("003003"), QStringLiteral("009001")}));
        QCOMPARE(m_host->listed_surahs.mid(0, 2), (QList<int>{3, 9}));
    }

    // When no other surah has a file, the recitation ends with a word that says so.
    void surah_recitation_ends_when_nothing_further_can_be_played()
    {
        QTemporaryDir only;
        for (const QString &name : {QStringLiteral("002001.mp3"), QStringLiteral("002002.mp3")})
            QVERIFY(QFile::copy(m_audio.filePath(name), only.filePath(name)));
        m_host->folder = only.path();
        m_host->current = row(2, 1);
        m_player->play_current_surah();
        QTRY_VERIFY_WITH_TIMEOUT(!m_host->messages.isEmpty(), 10000);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played, (QStringList{QStringLiteral("002001"), QStringLiteral("002002")}));
        QCOMPARE(m_host->messages,
                 QStringList{QStringLiteral(
                     "[red] No further audio files after surah 2. Playback finished.")});
        QVERIFY(m_host->listed_surahs.isEmpty());
        QCOMPARE(m_host->statuses.last(), QString());
    }

    // A failure is not replaced at once by the next word of the same recitation: the end of
    // the recitation is said once "the file is empty" has had its time.
    void a_failure_keeps_the_status_line_for_its_time()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(m_audio.filePath(QStringLiteral("002001.mp3")),
                            dir.filePath(QStringLiteral("002001.mp3"))));
        FixtureCorpus::write(dir.filePath(QStringLiteral("002002.mp3")), QString());
        m_host->folder = dir.path();
        m_host->current = row(2, 1);
        m_player->play_current_surah();
        const QString failure = QStringLiteral("[red] Cannot play 002002.mp3: the file is empty");
        QTRY_VERIFY_WITH_TIMEOUT(m_host->messages.contains(failure), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_player->status(), QString(), 10000); // the recitation has ended
        QCOMPARE(m_host->messages.last(), failure);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_host->messages,
            (QStringList{failure,
                         QStringLiteral("[red] No further audio files "
                                        "after surah 2. Playback finished.")}),
            10000);
    }

    // Ctrl+R: the status line counts the passes of an endless repeat.
    void endless_repeat_counts_its_passes()
    {
        m_host->results = {row(2, 2)};
        m_player->repeat_all = true;
        m_player->play_all_results();
        QTRY_VERIFY_WITH_TIMEOUT(m_played.size() >= 3, 20000);
        m_player->stop_playback();
        QVERIFY(m_host->statuses.first().endsWith(QStringLiteral(" repeating (cycle 1) ")));
        QVERIFY(!m_host->statuses.filter(QStringLiteral(" repeating (cycle 3) ")).isEmpty());
    }

    // Each verse is announced once, as its file starts and in the order played; the basmalah
    // that opens a surah as its ayah 0.
    void each_verse_is_announced_once_in_order()
    {
        QList<QPair<int, int>> started;
        connect(m_player, &AudioController::verse_started, this, [&](const VerseRef &verse) {
            started << qMakePair(verse.surah, verse.ayah);
            // Announced with its own file, which has started just before.
            QCOMPARE(m_played.last(),
                     AudioController::file_name(verse.surah, verse.ayah).chopped(4));
        });
        m_player->play_current(2, 1, 3);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played,
                 (QStringList{QStringLiteral("002000"), QStringLiteral("002001"),
                              QStringLiteral("002002"), QStringLiteral("002003")}));
        QCOMPARE(started, (QList<QPair<int, int>>{{2, 0}, {2, 1}, {2, 2}, {2, 3}}));
        // A single verse recited alone moves nothing.
        started.clear();
        m_player->play_current(2, 4, 1);
        WAIT_UNTIL_QUIET(m_player->player());
        QCOMPARE(m_played.last(), QStringLiteral("002004"));
        QVERIFY(started.isEmpty());
    }

    // A pause is shown in the status and stays there until the recitation goes on.
    void a_pause_is_shown_until_resumed()
    {
        m_player->play_current(2, 2, 1);
        QTRY_COMPARE(m_player->player()->state(), QMediaPlayer::PlayingState);
        const QString playing = m_player->status();
        QCOMPARE(m_player->handle_space(), QStringLiteral("paused"));
        QVERIFY2(m_player->status().startsWith(QStringLiteral("⏸ Paused · ")),
                 qPrintable(m_player->status()));
        QVERIFY(m_player->status().endsWith(playing));
        QCOMPARE(m_host->statuses.last(), m_player->status());
        QCOMPARE(m_player->handle_space(), QStringLiteral("resumed"));
        QCOMPARE(m_player->status(), playing);
        QCOMPARE(m_host->statuses.last(), playing);
        m_player->stop_playback();
    }

    void current_playback_lists_its_surah()
    {
        // The host has no current row, so the 2:3 checked below can come only from the file being
        // played.
        m_player->play_current(2, 3, 1);
        QTRY_COMPARE(m_played.size(), 1);
        m_player->load_surah_from_current_playback();
        QCOMPARE(m_host->scrolls.last(), qMakePair(2, 3));
        m_player->stop_playback();
    }
};

// The host is a plain object without widgets, so an application object without a GUI is enough,
// and the test needs no display.
QTEST_GUILESS_MAIN(TestAudioController)
#include "test_audio_controller.moc"
