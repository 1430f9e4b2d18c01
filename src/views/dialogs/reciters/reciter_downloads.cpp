/*
 * Runs one reciter download at a time and ties it to the status line, to a player waiting for a
 * verse and to the settings. start() plans the files to fetch and notes them in m_coming; each
 * stored file leaves that set, and the end of the download empties it. A single callback can wait
 * for a verse: it gets true when the file is stored, and false when another wait replaces it or
 * the download ends first. At closing, the reciter and scope go into the settings and the download
 * pauses; resume_kept() reads them back and plans afresh.
 */
#include "views/dialogs/reciters/reciter_downloads.h"

#include "models/divisions/divisions.h"
#include "models/listing/status_line.h"
#include "models/recitation/download_texts.h"
#include "models/recitation/reciter_folder.h"
#include "models/recitation/reciters.h"
#include "utils/settings.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// The reciter key is also the flag: while it is empty nothing counts as kept, whatever the other
// three keys hold.
const QString kKeptReciter = QStringLiteral("Recitation/KeptDownload/Reciter");
const QString kKeptKind = QStringLiteral("Recitation/KeptDownload/Kind");
const QString kKeptFirst = QStringLiteral("Recitation/KeptDownload/First");
const QString kKeptLast = QStringLiteral("Recitation/KeptDownload/Last");

// Falls back to the folder name for a reciter that is not in the list, so messages always have
// something to show.
QString reciter_name(const QString &folder)
{
    const Reciter *reciter = reciters::find(folder);
    return reciter ? reciter->name_en : folder;
}

} // namespace

ReciterDownloads::ReciterDownloads(AppSettings *settings, StatusLine *status_line, QObject *parent)
    : QObject(parent), m_settings(settings), m_status_line(status_line)
{
    connect(&m_download, &RecitationDownload::progress_changed, this,
            &ReciterDownloads::on_progress);
    connect(&m_download, &RecitationDownload::finished, this, &ReciterDownloads::on_finished);
    connect(&m_download, &RecitationDownload::file_stored, this, [this](const VerseRef &verse) {
        // Surah 2, ayah 255 has the key 2255. No surah reaches 1000 ayahs, so two verses cannot
        // share a key.
        m_coming.remove(verse.surah * 1000 + verse.ayah);
        if (m_ready && verse == m_awaited) {
            // The callback is moved out and the member cleared before the call, so the callback
            // may itself begin a new wait without having it wiped afterwards.
            auto ready = std::move(m_ready);
            m_ready = nullptr;
            ready(true);
        }
    });
}

ReciterDownloads::~ReciterDownloads() = default;

QString ReciterDownloads::folder_of(const QString &reciter)
{
    return QDir(reciter_folder::root()).filePath(reciter);
}

bool ReciterDownloads::start(const QString &reciter, const download_rules::Scope &scope,
                             QString *error)
{
    try {
        // Checked before any member is written, because m_reciter, m_scope and m_coming still
        // describe the running download.
        if (m_download.is_running()) {
            *error = tr("A download is already running.");
            return false;
        }
        const Divisions &divisions = Divisions::of_running_program();
        const QString folder = folder_of(reciter);
        const download_rules::Plan plan
            = download_rules::plan(divisions, scope, [&folder](const VerseRef &verse) {
                  return reciter_folder::has_file(folder, verse);
              });
        if (!plan.valid) {
            *error = tr("No such surah or juz.");
            return false;
        }
        m_download.set_base_address(download_rules::base_address());
        // These members are set before the engine starts: a plan with no files finishes at once,
        // and on_finished() then needs the reciter's name.
        m_reciter = reciter;
        m_scope = scope;
        m_coming.clear();
        for (const VerseRef &verse : plan.files)
            m_coming.insert(verse.surah * 1000 + verse.ayah);
        emit started();
        if (!m_download.start(reciter, folder, plan)) {
            *error = tr("The download could not start (is the address HTTPS, can %1 be made?)")
                         .arg(folder);
            return false;
        }
        // A std::exception thrown on the way becomes the error text, so callers have one kind of
        // failure to handle.
        return true;
    } catch (const std::exception &e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
}

std::optional<VerseRef> ReciterDownloads::coming_verse(const QString &path) const
{
    // m_coming counts only while the engine runs, as a failed start leaves the planned verses in
    // it.
    if (!m_download.is_running())
        return std::nullopt;
    const QFileInfo file(path);
    // Both sides are made absolute before comparing. The folder must match because another
    // reciter's file can name the same verse.
    if (file.absolutePath() != QFileInfo(m_download.folder()).absoluteFilePath())
        return std::nullopt;
    const std::optional<VerseRef> verse = download_rules::verse_of(file.fileName());
    if (!verse || !m_coming.contains(verse->surah * 1000 + verse->ayah))
        return std::nullopt;
    return verse;
}

bool ReciterDownloads::file_coming(const QString &path) const
{
    return coming_verse(path).has_value();
}

bool ReciterDownloads::wait_for_file(const QString &path, std::function<void(bool)> ready)
{
    const std::optional<VerseRef> verse = coming_verse(path);
    // On false the callback is dropped uncalled and an earlier wait stays in force, so the caller
    // must go on without the file.
    if (!verse || !m_download.take_next(*verse))
        return false;
    if (m_ready) // the recitation moved on: the earlier wait is over
        m_ready(false);
    m_awaited = *verse;
    m_ready = std::move(ready);
    // A paused download would leave the caller waiting, so asking for a verse also ends the pause.
    if (m_download.is_paused())
        m_download.resume();
    return true;
}

void ReciterDownloads::on_progress(const DownloadProgress &progress)
{
    emit progress_changed(progress);
    // Checked at each use: the QPointer turns null if the status line is destroyed before this
    // object.
    if (m_status_line)
        m_status_line->show_message(
            tr("Downloading %1: %2")
                .arg(reciter_name(m_reciter),
                     download_texts::progress_text(progress.files_done, progress.files_total,
                                                   progress.bytes_done, progress.bytes_per_second,
                                                   progress.seconds_left)),
            3000, MessageKind::Info);
}

void ReciterDownloads::on_finished(const DownloadOutcome &outcome)
{
    // Emptied before the waiting callback runs. A wait still open here means its file did not
    // arrive, so it gets false even if the download ended as complete.
    m_coming.clear();
    if (m_ready) {
        auto ready = std::move(m_ready);
        m_ready = nullptr;
        ready(false);
    }
    emit finished(outcome);
    if (!m_status_line)
        return;
    const QString name = reciter_name(m_reciter);
    switch (outcome.end) {
    case DownloadOutcome::End::Complete:
        m_status_line->show_message(tr("Download of %1 complete").arg(name), 4000);
        break;
    case DownloadOutcome::End::SomeMissing:
        m_status_line->show_message(tr("Download of %1 done; %2 files are not on the server")
                                        .arg(name)
                                        .arg(outcome.missing.size()),
                                    6000, MessageKind::Info);
        break;
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    case DownloadOutcome::End::Failed:
        m_status_line->show_message(tr("Download of %1: %2 files failed (%3)")
                                        .arg(name)
                                        .arg(outcome.failed.size())
                                        .arg(outcome.failed.value(0)),
                                    8000, MessageKind::Error);
        break;
    case DownloadOutcome::End::DiskError:
        m_status_line->show_message(outcome.message, 8000, MessageKind::Error);
        break;
    case DownloadOutcome::End::Cancelled:
        m_status_line->show_message(tr("Download cancelled"), 3000);
        break;
    }
}

bool ReciterDownloads::has_kept() const
{
    return !m_settings->value(kKeptReciter).toString().isEmpty();
}

void ReciterDownloads::forget_kept()
{
    // Clearing the reciter is enough; the kind and the bounds stay behind and are overwritten by
    // the next save.
    m_settings->set_values({{kKeptReciter, QString()}});
}

bool ReciterDownloads::resume_kept()
{
    const QString reciter = m_settings->value(kKeptReciter).toString();
    if (reciter.isEmpty())
        return false;
    download_rules::Scope scope;
    // The stored number is forced into 0 to 2 before the cast, so a 7 in the settings is read as
    // 2. A missing kind also counts as 2, with surahs 1 to 114 as the bounds.
    scope.kind = download_rules::Scope::Kind(qBound(0, m_settings->get_int(kKeptKind, 2), 2));
    scope.first = m_settings->get_int(kKeptFirst, 1);
    scope.last = m_settings->get_int(kKeptLast, 114);
    // Forgotten before starting, for two reasons: a download that cannot start is not tried again
    // at every launch, and discard_unsaved_work() cancels a running download only when nothing is
    // kept.
    forget_kept();
    QString error;
    if (!start(reciter, scope, &error)) {
        if (m_status_line)
            m_status_line->show_message(tr("The kept download did not resume: %1").arg(error), 6000,
                                        MessageKind::Error);
        return false;
    }
    return true;
}

std::optional<UnsavedWork> ReciterDownloads::unsaved_work() const
{
    if (!m_download.is_running())
        return std::nullopt;
    const DownloadProgress &p = m_download.progress();
    return UnsavedWork{tr("download of %1").arg(reciter_name(m_reciter)),
                       {tr("%1 of %2 files (Save All resumes it on the next start)")
                            .arg(p.files_done)
                            .arg(p.files_total)}};
}

bool ReciterDownloads::save_unsaved_work()
{
    if (!m_download.is_running())
        return true;
    // The whole scope is stored, not the files left. start() plans it again next time and passes
    // over what is on disk by then.
    m_settings->set_values({{kKeptReciter, m_reciter},
                            {kKeptKind, int(m_scope.kind)},
                            {kKeptFirst, m_scope.first},
                            {kKeptLast, m_scope.last}});
    // The partial files stay: the next start goes on from them.
    m_download.pause();
    return true;
}

void ReciterDownloads::discard_unsaved_work()
{
    // Called after a save too: a kept download is only paused, never cancelled, then.
    if (m_download.is_running() && !has_kept())
        m_download.cancel();
}
