#pragma once

#include "models/recitation/download_rules.h"
#include "models/verse_span.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <memory>
#include <vector>

class QNetworkReply;

// How far a download is; files and bytes count what this run fetched.
struct DownloadProgress
{
    int files_done = 0; // stored (or found missing on the server) of files_total
    int files_total = 0;
    qint64 bytes_done = 0;
    double bytes_per_second = 0;
    int seconds_left = -1; // -1 while it cannot be told
};

// How a download ended.
struct DownloadOutcome
{
    enum class End {
        Complete, // every file asked for is stored
        SomeMissing, // the server has no file for some verses (404), the rest is stored
        Failed, // some files could not be fetched after their retries (named in `failed`)
        DiskError, // writing failed (a full disk): stopped at once, `message` says so
        Cancelled,
    };
    End end = End::Complete;
    int stored = 0;
    QStringList missing; // file names the server does not have
    QStringList failed; // "NAME: reason"
    QString message; // a plain sentence for the disk error
};

Q_DECLARE_METATYPE(DownloadProgress)
Q_DECLARE_METATYPE(DownloadOutcome)

// Fetches a reciter's verse files into its folder, at most four at once, in the background
// of the event loop. Each file is written to "NAME.part" beside its place and takes its name
// only once complete and checked; a broken transfer goes on with a range request where the
// server allows it. One download at a time per object.
class RecitationDownload final : public QObject
{
    Q_OBJECT
public:
    explicit RecitationDownload(QObject *parent = nullptr);
    ~RecitationDownload() override;

    // Where the reciters' folders lie online; download_rules::base_address() by default.
    void set_base_address(const QUrl &base) { m_base = base; }
    QUrl base_address() const { return m_base; }
    // How long a file may go without a byte before the try counts as failed, and the wait
    // before the first retry (doubled for each next one). By default the settings
    // "Recitation/TimeoutSeconds" (30) and "Recitation/FirstRetryWaitMs" (1000).
    void set_timing(int timeout_ms, int first_retry_wait_ms);
    // "Nurvelo/VERSION (...)": who is asking, for the server's logs.
    static QByteArray user_agent();

    // Fetches the plan's files of `reciter` (its folder name in the archive) into `folder`.
    // Refuses (false, nothing started) while a download runs, for a base address that is not
    // HTTPS (plain HTTP only to this machine), or a folder that cannot be made. A plan with
    // nothing left to fetch (or a disk that is full at once) emits finished before it returns:
    // connect first.
    bool start(const QString &reciter, const QString &folder, const download_rules::Plan &plan);

    bool is_running() const { return m_running; }
    bool is_paused() const { return m_paused; }
    const DownloadProgress &progress() const { return m_progress; }
    QString folder() const { return m_folder; }

public slots:
    // Pausing stops the transfers under way; their partial files stay and resume() goes on
    // from them.
    void pause();
    void resume();
    // Stops and removes the partial files; what is stored stays.
    void cancel();
    // Fetches this verse's file before the others (for a recitation that reached it): true
    // when the file is queued or under way.
    bool take_next(const VerseRef &verse);

signals:
    void progress_changed(const DownloadProgress &progress);
    void file_stored(const VerseRef &verse);
    void paused_changed(bool paused);
    void finished(const DownloadOutcome &outcome);

private:
    struct Job
    {
        VerseRef verse;
        int attempt = 1;
    };
    struct Transfer;

    void pump();
    void start_file(const Job &job);
    void on_headers(Transfer *transfer);
    void on_data(Transfer *transfer);
    void on_finished(Transfer *transfer);
    bool write(Transfer *transfer, const QByteArray &bytes);
    void store(Transfer *transfer);
    void retry_or_fail(Transfer *transfer, const QString &reason, bool keep_part);
    void fail_file(const VerseRef &verse, const QString &reason);
    void settle(const VerseRef &verse);
    void make_basmalah_links();
    void stop_on_disk_error(const QString &path, const QString &reason);
    void drop_transfers(bool keep_parts);
    void release(Transfer *transfer);
    void finish_if_done();
    void finish(DownloadOutcome::End end);
    void report_progress(bool now);
    QString path_of(const VerseRef &verse) const;

    QNetworkAccessManager m_manager;
    QUrl m_base;
    int m_timeout_ms = 30000;
    int m_first_retry_wait_ms = 1000;
    static constexpr int kParallel = 4;

    QString m_reciter;
    QString m_folder;
    QVector<int> m_basmalah_surahs;
    bool m_links_made = false;
    std::deque<Job> m_queue;
    std::vector<std::unique_ptr<Transfer>> m_active;
    int m_waiting = 0; // retries waiting for their time
    quint64 m_generation = 0; // a retry scheduled for an earlier run is dropped
    bool m_running = false;
    bool m_paused = false;
    DownloadOutcome m_outcome;
    DownloadProgress m_progress;
    qint64 m_bytes_of_stored = 0;
    QElapsedTimer m_clock; // time spent downloading, pauses excluded
    qint64 m_time_before_pause_ms = 0;
    qint64 m_last_report_ms = -1000;
};
