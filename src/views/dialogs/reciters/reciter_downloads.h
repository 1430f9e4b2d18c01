#pragma once

#include "controllers/recitation_download.h"
#include "models/recitation/download_rules.h"
#include "views/unsaved_work_holder.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

class AppSettings;
class StatusLine;

// The window's one download of a reciter's verses: it outlives the reciters' window (the
// download goes on while the reader reads), says how far it is on the status line, lets a
// recitation wait for a verse still on its way, and is kept for the next start when the
// reader closes the program in the middle of it.
class ReciterDownloads final : public QObject, public UnsavedWorkHolder
{
    Q_OBJECT
public:
    ReciterDownloads(AppSettings *settings, StatusLine *status_line, QObject *parent = nullptr);
    ~ReciterDownloads() override;

    RecitationDownload &engine() { return m_download; }
    // The folder of a reciter under the reciters' root.
    static QString folder_of(const QString &reciter);

    // Starts fetching what of the scope is not on disk; false (and `error` says why) when it
    // cannot start. A scope with nothing missing finishes at once.
    bool start(const QString &reciter, const download_rules::Scope &scope, QString *error);
    bool running() const { return m_download.is_running(); }
    QString reciter() const { return m_reciter; }

    // For the player (see AudioHost): whether a verse file is still to come from the download
    // running, and waiting for one.
    bool file_coming(const QString &path) const;
    bool wait_for_file(const QString &path, std::function<void(bool stored)> ready);

    // A download the reader kept at the last close; resumes it (true) or forgets it.
    bool resume_kept();
    bool has_kept() const;

    // The closing question: a running download is "work" that Save All keeps for the next
    // start and Discard cancels.
    std::optional<UnsavedWork> unsaved_work() const override;
    bool save_unsaved_work() override;
    void discard_unsaved_work() override;
    QVector<RecoveredWork> recovery_work() const override { return {}; }
    bool restore_recovered_work(const RecoveredWork &) override { return false; }

signals:
    void started();
    void progress_changed(const DownloadProgress &progress);
    void finished(const DownloadOutcome &outcome);

private:
    void on_progress(const DownloadProgress &progress);
    void on_finished(const DownloadOutcome &outcome);
    void forget_kept();

    AppSettings *m_settings;
    QPointer<StatusLine> m_status_line;
    RecitationDownload m_download;
    QString m_reciter;
    download_rules::Scope m_scope;
    std::optional<VerseRef> coming_verse(const QString &path) const;

    QSet<int> m_coming; // the plan's verses not stored yet, as surah * 1000 + ayah
    VerseRef m_awaited{};
    std::function<void(bool)> m_ready;
};
