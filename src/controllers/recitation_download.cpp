/*
 * Downloads a reciter's verse files over HTTP into a folder, several at a time, each into a
 * ".part" file that is renamed once it is whole. start fills a queue and pump moves jobs from it
 * into m_active; from there the reply's signals drive each transfer through on_headers, on_data
 * and on_finished. An ended file is stored, retried after a wait, or settled as missing or failed,
 * and settle pumps again and checks whether the run is over. A run ends through finish, which a
 * disk error or cancel reaches early. Signals are emitted in the middle of these steps, so
 * m_running is checked again after them.
 */
#include "controllers/recitation_download.h"

#include "models/recitation/reciter_folder.h"
#include "utils/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStorageInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using download_rules::FileCheck;

// One file under way, owned by m_active. The reply's slots hold it as a raw pointer, so it may be
// destroyed only after the reply is disconnected, as release and drop_transfers do.
struct RecitationDownload::Transfer
{
    Job job;
    QNetworkReply *reply = nullptr;
    std::unique_ptr<QFile> part;
    QByteArray head; // the file's first bytes, for the check
    qint64 size = 0; // bytes in the partial file
    std::optional<qint64> expected; // the whole file's length, when the server told it
    bool writing = false; // the answer is the file (200 or 206), its body goes to the file
    bool dropped = false; // aborted on purpose: its end means nothing
    QString refused; // a redirect that was not followed
};

RecitationDownload::RecitationDownload(QObject *parent)
    : QObject(parent), m_base(download_rules::base_address())
{
    // Qt needs both types registered to carry them through queued connections.
    qRegisterMetaType<DownloadProgress>();
    qRegisterMetaType<DownloadOutcome>();
    // Redirects are checked one by one (see start_file); certificates are checked as Qt
    // checks them, and no error of theirs is ever ignored.
    m_manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    const AppSettings settings;
    set_timing(settings.get_int(QStringLiteral("Recitation/TimeoutSeconds"), 30) * 1000,
               settings.get_int(QStringLiteral("Recitation/FirstRetryWaitMs"), 1000));
}

RecitationDownload::~RecitationDownload()
{
    // The parts stay on disk, so a later run can continue them with a range request.
    drop_transfers(true);
}

void RecitationDownload::set_timing(int timeout_ms, int first_retry_wait_ms)
{
    // At least 1 ms, because Qt takes a transfer timeout of 0 as no timeout at all.
    m_timeout_ms = qMax(1, timeout_ms);
    m_first_retry_wait_ms = qMax(0, first_retry_wait_ms);
}

QByteArray RecitationDownload::user_agent()
{
    return QByteArray("Nurvelo/") + NURVELO_VERSION
        + " (Quran reader; fetching a reciter's verse files)";
}

// False means nothing was started and no signal follows. After true, finished may already have
// been emitted before the call returns, for instance when the plan is empty or its files are all
// on disk, so listeners must be connected beforehand.
bool RecitationDownload::start(const QString &reciter, const QString &folder,
                               const download_rules::Plan &plan)
{
    // mkpath stands last, so a refused plan or address leaves no empty folder behind.
    if (m_running || !plan.valid || !download_rules::address_allowed(m_base)
        || !QDir().mkpath(folder))
        return false;
    // A retry timer left from an earlier run compares its own number with this one and does
    // nothing.
    ++m_generation;
    m_reciter = reciter;
    m_folder = QDir(folder).absolutePath();
    m_basmalah_surahs = plan.basmalah_surahs;
    m_links_made = false;
    m_queue.clear();
    for (const VerseRef &verse : plan.files)
        m_queue.push_back({verse, 1});
    m_waiting = 0;
    m_outcome = {};
    m_progress = {};
    m_progress.files_total = plan.files.size();
    m_bytes_of_stored = 0;
    m_time_before_pause_ms = 0;
    m_last_report_ms = -1000;
    m_clock.start();
    m_running = true;
    m_paused = false;
    // The opening verse may be in the folder from an earlier run; otherwise store makes the links
    // when it arrives.
    make_basmalah_links();
    if (!m_running)
        return true; // the links met a full disk: finished already said so
    report_progress(true);
    pump();
    // Needed for an empty plan, where pump settles nothing. If pump has already ended the run,
    // m_running is false and this does nothing.
    finish_if_done();
    return true;
}

void RecitationDownload::pause()
{
    if (!m_running || m_paused)
        return;
    m_paused = true;
    // The time so far is set aside here; report_progress leaves the clock out while paused, so the
    // pause does not lower the speed. The loop below runs backwards because each job is pushed to
    // the front: A, B, C under way end up as A, B, C ahead of the rest.
    m_time_before_pause_ms += m_clock.elapsed();
    // The files under way go back to the front of the queue and resume from their parts.
    for (auto it = m_active.rbegin(); it != m_active.rend(); ++it)
        m_queue.push_front((*it)->job);
    drop_transfers(true);
    emit paused_changed(true);
    report_progress(true);
}

void RecitationDownload::resume()
{
    if (!m_running || !m_paused)
        return;
    m_paused = false;
    // The time before the pause is already in m_time_before_pause_ms, so the clock counts from
    // zero again.
    m_clock.restart();
    emit paused_changed(false);
    pump();
}

void RecitationDownload::cancel()
{
    if (!m_running)
        return;
    drop_transfers(false);
    m_queue.clear();
    finish(DownloadOutcome::End::Cancelled);
}

// Moves a verse to the head of the queue without interrupting the transfers under way: it starts
// when a slot is free. False when the verse is neither under way nor queued, which includes one
// waiting for its retry.
bool RecitationDownload::take_next(const VerseRef &verse)
{
    for (const auto &transfer : m_active) {
        if (transfer->job.verse == verse)
            return true;
    }
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->verse == verse) {
            // Copied first, because erase invalidates the iterator.
            const Job job = *it;
            m_queue.erase(it);
            m_queue.push_front(job);
            return true;
        }
    }
    return false;
}

QString RecitationDownload::path_of(const VerseRef &verse) const
{
    return m_folder + QLatin1Char('/') + download_rules::file_name(verse.surah, verse.ayah);
}

void RecitationDownload::pump()
{
    // start_file can settle a file at once, and settle calls pump again, so the job is popped
    // before it starts and the conditions are read anew on each turn.
    while (m_running && !m_paused && int(m_active.size()) < kParallel && !m_queue.empty()) {
        const Job job = m_queue.front();
        m_queue.pop_front();
        start_file(job);
    }
}

void RecitationDownload::start_file(const Job &job)
{
    if (reciter_folder::has_file(m_folder, job.verse)) {
        // Stored meanwhile (another program, or a second plan of the same verse).
        settle(job.verse);
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->job = job;
    const QString part_path = path_of(job.verse) + QStringLiteral(".part");
    transfer->part = std::make_unique<QFile>(part_path);
    // ReadWrite keeps what an earlier attempt wrote, where WriteOnly alone would truncate it.
    // Unbuffered makes a full disk show in the write itself, not at some later flush.
    if (!transfer->part->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        stop_on_disk_error(part_path, transfer->part->errorString());
        return;
    }
    transfer->size = transfer->part->size();
    // A resumed reply brings only the later bytes, so the beginning that check_file looks at must
    // come from the part.
    transfer->head = transfer->part->read(4);
    transfer->part->seek(transfer->size);

    QNetworkRequest request(download_rules::file_url(m_base, m_reciter, job.verse));
    request.setHeader(QNetworkRequest::UserAgentHeader, user_agent());
    request.setTransferTimeout(m_timeout_ms);
    // With 5000 bytes in the part this asks for "bytes=5000-": offsets count from 0, so 5000 is
    // the first byte not yet held.
    if (transfer->size > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(transfer->size) + '-');
    transfer->reply = m_manager.get(request);
    Transfer *raw = transfer.get();
    QNetworkReply *reply = transfer->reply;
    connect(reply, &QNetworkReply::redirected, this, [raw](const QUrl &to) {
        const QUrl target = raw->reply->url().resolved(to);
        if (download_rules::address_allowed(target)) {
            emit raw->reply->redirectAllowed();
        } else {
            // Noted before the abort, which leads straight into on_finished; that reads it and
            // releases the transfer, so nothing may touch raw afterwards.
            raw->refused = target.toString();
            raw->reply->abort();
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, raw] { on_headers(raw); });
    connect(reply, &QNetworkReply::readyRead, this, [this, raw] { on_data(raw); });
    connect(reply, &QNetworkReply::finished, this, [this, raw] { on_finished(raw); });
    m_active.push_back(std::move(transfer));
}

// Decides whether the body belongs in the part, and from which position. Any status but 200 and
// 206 leaves writing false, so the text of an error page never gets into the file.
void RecitationDownload::on_headers(Transfer *transfer)
{
    const int status = transfer->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = transfer->reply->header(QNetworkRequest::ContentLengthHeader);
    if (status == 206) {
        const auto range
            = download_rules::parse_content_range(transfer->reply->rawHeader("Content-Range"));
        // Example: the part holds 5000 bytes and the range starts at 5000 with a total of 10000,
        // so 10000 is expected. If the total is not told, a Content-Length of 5000 gives the same,
        // 5000 + 5000, since it covers just the rest.
        if (range && range->first == transfer->size) {
            transfer->writing = true;
            if (range->total >= 0)
                transfer->expected = range->total;
            else if (length.isValid())
                transfer->expected = transfer->size + length.toLongLong();
            return;
        }
        // A range that does not continue the part: start the file again without one.
        transfer->writing = false;
        transfer->part->resize(0);
        transfer->size = 0;
        transfer->head.clear();
        // Ends in on_finished with writing false, so a retry does not keep the part. The transfer
        // may be gone when abort returns.
        transfer->reply->abort();
        return;
    }
    if (status == 200) {
        // The whole file (a server that ignores ranges, or none was asked): start again.
        if (transfer->size > 0) {
            transfer->part->resize(0);
            transfer->part->seek(0);
            transfer->size = 0;
            transfer->head.clear();
        }
        transfer->writing = true;
        if (length.isValid())
            transfer->expected = length.toLongLong();
    }
}

void RecitationDownload::on_data(Transfer *transfer)
{
    // Read even when the bytes are not wanted, so that an unwanted body does not pile up in the
    // reply.
    const QByteArray bytes = transfer->reply->readAll();
    if (transfer->writing && !transfer->dropped)
        write(transfer, bytes);
}

// False means the disk error has ended the run and destroyed the transfer: the caller must return
// without touching it.
bool RecitationDownload::write(Transfer *transfer, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    if (transfer->part->write(bytes) != bytes.size()) {
        stop_on_disk_error(transfer->part->fileName(), transfer->part->errorString());
        return false;
    }
    // Tops the head up to four bytes: with one byte held, three more are taken.
    if (transfer->head.size() < 4)
        transfer->head += bytes.left(4 - transfer->head.size());
    transfer->size += bytes.size();
    m_progress.bytes_done += bytes.size();
    report_progress(false);
    return true;
}

// Sorts out how a transfer ended. In each branch release comes before settling, because
// finish_if_done would otherwise still count the file as active; what is needed afterwards is
// copied out first.
void RecitationDownload::on_finished(Transfer *transfer)
{
    if (transfer->dropped)
        return;
    QNetworkReply *reply = transfer->reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const VerseRef verse = transfer->job.verse;
    const QString name = download_rules::file_name(verse.surah, verse.ayah);
    // Bytes may still lie in the reply without a readyRead of their own, and the length check
    // needs them counted.
    if (transfer->writing && !write(transfer, reply->readAll()))
        return; // the disk error ended the run
    if (!transfer->refused.isEmpty()) {
        const QString refused = transfer->refused;
        transfer->part->remove();
        release(transfer);
        fail_file(verse,
                  tr("redirected to %1, which is not a secure (HTTPS) address").arg(refused));
        return;
    }
    // A file the server does not have is no failure: it is listed apart and not retried.
    if (download_rules::is_missing_status(status)) {
        transfer->part->remove();
        release(transfer);
        m_outcome.missing << name;
        settle(verse);
        return;
    }
    if (reply->error() == QNetworkReply::NoError && transfer->writing) {
        switch (download_rules::check_file(transfer->size, transfer->expected, transfer->head)) {
        case FileCheck::Ok:
            store(transfer);
            return;
        case FileCheck::WrongLength:
            // A short file is a usable beginning: 6000 of 10000 bytes are kept and the retry asks
            // for the rest. With 12000 of 10000 the part is thrown away.
            retry_or_fail(transfer,
                          tr("received %1 of the %2 bytes announced")
                              .arg(transfer->size)
                              .arg(transfer->expected.value_or(0)),
                          transfer->size < transfer->expected.value_or(0));
            return;
        case FileCheck::Empty:
        case FileCheck::NotMp3:
            transfer->part->remove();
            release(transfer);
            fail_file(verse, tr("the server sent something that is not an MP3 file"));
            return;
        }
    }
    QString reason;
    // The transfer timeout aborts the reply, so it can show as a cancelled operation. Aborts by
    // drop_transfers never come here, as their replies are disconnected first.
    if (reply->error() == QNetworkReply::OperationCanceledError
        || reply->error() == QNetworkReply::TimeoutError)
        reason = tr("no answer for %1 seconds").arg(m_timeout_ms / 1000.0);
    else if (status >= 400)
        reason = tr("the server answered %1 %2")
                     .arg(status)
                     .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else
        reason = reply->errorString();
    // A connection that failed or broke may do better next time, whatever its status said.
    const bool broken = reply->error() != QNetworkReply::NoError
        && reply->error() < QNetworkReply::ContentAccessDenied;
    // Qt numbers connection and proxy errors below ContentAccessDenied. A connection lost after a
    // 200 is therefore judged as status 0, while a 503 is judged as 503.
    if (!download_rules::is_worth_retrying(broken ? 0 : status)) {
        transfer->part->remove();
        release(transfer);
        fail_file(verse, reason);
        return;
    }
    // What a broken transfer wrote is the file's beginning; a range request goes on from it.
    retry_or_fail(transfer, reason, transfer->writing);
}

void RecitationDownload::store(Transfer *transfer)
{
    const VerseRef verse = transfer->job.verse;
    const QString part_path = transfer->part->fileName();
    transfer->part->close();
    const QString final_path = path_of(verse);
    // std::rename replaces in one step; QFile::rename would refuse an existing name.
    if (std::rename(QFile::encodeName(part_path).constData(),
                    QFile::encodeName(final_path).constData())
        != 0) {
        // Read at once, before another call can change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        release(transfer);
        stop_on_disk_error(final_path, reason);
        return;
    }
    // The whole size, with bytes resumed from an earlier run, since it serves the average file
    // size; bytes_done counts just what this run received.
    m_bytes_of_stored += transfer->size;
    ++m_outcome.stored;
    release(transfer);
    emit file_stored(verse);
    if (verse == VerseRef{1, 1})
        make_basmalah_links();
    // A listener of file_stored may have cancelled, or the links may have met a disk error; the
    // run is then finished already.
    if (m_running)
        settle(verse);
}

void RecitationDownload::retry_or_fail(Transfer *transfer, const QString &reason, bool keep_part)
{
    const Job job{transfer->job.verse, transfer->job.attempt + 1};
    if (!keep_part)
        transfer->part->remove();
    const int wait = download_rules::retry_wait_ms(job.attempt, m_first_retry_wait_ms);
    // A negative wait means the attempts are used up.
    if (wait < 0) {
        transfer->part->remove();
        release(transfer);
        fail_file(job.verse, reason);
        return;
    }
    release(transfer);
    // Keeps finish_if_done from ending the run while this file is in neither the queue nor
    // m_active.
    ++m_waiting;
    const quint64 generation = m_generation;
    QTimer::singleShot(wait, this, [this, job, generation] {
        if (generation != m_generation || !m_running)
            return;
        --m_waiting;
        // Ahead of the files not yet tried. During a pause the job just stays queued until resume
        // pumps.
        m_queue.push_front(job);
        pump();
    });
    // The slot this file gave up goes to another one during the wait.
    pump();
}

void RecitationDownload::fail_file(const VerseRef &verse, const QString &reason)
{
    m_outcome.failed << download_rules::file_name(verse.surah, verse.ayah) + QStringLiteral(": ")
            + reason;
    settle(verse);
}

// One file of the plan is done with, stored or not.
void RecitationDownload::settle(const VerseRef &)
{
    // Stored, missing and failed files all count, so files_done reaches files_total even when some
    // never came.
    ++m_progress.files_done;
    report_progress(true);
    pump();
    finish_if_done();
}

void RecitationDownload::make_basmalah_links()
{
    const QString opening = path_of({1, 1});
    // Surah openings are made from verse 1:1, so nothing can be done before it is there; the flag
    // then limits the work to once a run.
    if (m_links_made || !reciter_folder::has_file(m_folder, {1, 1}))
        return;
    m_links_made = true;
    for (const int surah : qAsConst(m_basmalah_surahs)) {
        const QString target = path_of({surah, 0});
        if (QFileInfo::exists(target))
            continue;
#ifdef Q_OS_UNIX
        // A hard link is a second name for the same data and takes no further space for it.
        if (::link(QFile::encodeName(opening).constData(), QFile::encodeName(target).constData())
            == 0)
            continue;
#endif
        // A file system without hard links: a copy, under a temporary name until whole.
        const QString part = target + QStringLiteral(".part");
        // QFile::copy refuses to overwrite, so a leftover of an interrupted copy has to go first.
        QFile::remove(part);
        QFile source(opening);
        if (!source.copy(part)
            || std::rename(QFile::encodeName(part).constData(),
                           QFile::encodeName(target).constData())
                != 0) {
            const QString reason = source.errorString();
            QFile::remove(part);
            stop_on_disk_error(target, reason);
            return;
        }
    }
}

void RecitationDownload::stop_on_disk_error(const QString &path, const QString &reason)
{
    // Keeps a run that is already over from being finished a second time.
    if (!m_running)
        return;
    drop_transfers(false);
    m_queue.clear();
    const QStorageInfo disk(QFileInfo(path).absolutePath());
    const bool full = disk.isValid() && disk.bytesAvailable() < 1024 * 1024;
    m_outcome.message = full
        ? tr("The disk is full: the download stopped. The %1 files stored so far are kept.")
              .arg(m_outcome.stored)
        : tr("Cannot write %1 (%2): the download stopped. The %3 files stored so far are kept.")
              .arg(QDir::toNativeSeparators(path), reason)
              .arg(m_outcome.stored);
    finish(DownloadOutcome::End::DiskError);
}

void RecitationDownload::drop_transfers(bool keep_parts)
{
    // Aborting emits finished at once: the transfers are marked first, and released after.
    std::vector<std::unique_ptr<Transfer>> transfers;
    // m_active is empty from here on, so nothing called during the aborts finds a transfer that is
    // being dropped.
    transfers.swap(m_active);
    for (const auto &transfer : transfers) {
        transfer->dropped = true;
        // Nothing of the reply may reach the transfer once it is gone.
        disconnect(transfer->reply, nullptr, this, nullptr);
        transfer->reply->abort();
        transfer->reply->deleteLater();
        transfer->part->close();
        if (!keep_parts)
            transfer->part->remove();
    }
}

// Destroys the transfer, so the pointer is invalid afterwards. The reply is deleted later because
// this usually runs inside one of its own signals.
void RecitationDownload::release(Transfer *transfer)
{
    for (auto it = m_active.begin(); it != m_active.end(); ++it) {
        if (it->get() == transfer) {
            disconnect(transfer->reply, nullptr, this, nullptr);
            transfer->reply->deleteLater();
            m_active.erase(it);
            return;
        }
    }
}

void RecitationDownload::finish_if_done()
{
    if (!m_running || !m_queue.empty() || !m_active.empty() || m_waiting > 0)
        return;
    // One failed file outweighs any number of missing ones.
    if (!m_outcome.failed.isEmpty())
        finish(DownloadOutcome::End::Failed);
    else if (!m_outcome.missing.isEmpty())
        finish(DownloadOutcome::End::SomeMissing);
    else
        finish(DownloadOutcome::End::Complete);
}

void RecitationDownload::finish(DownloadOutcome::End end)
{
    // The state is settled before the signals go out, so a listener of finished can start the next
    // run at once. The new generation disarms retry timers still running.
    m_running = false;
    m_paused = false;
    ++m_generation;
    m_waiting = 0;
    m_outcome.end = end;
    report_progress(true);
    emit finished(m_outcome);
}

void RecitationDownload::report_progress(bool now)
{
    const qint64 active_ms = m_time_before_pause_ms + (m_paused ? 0 : m_clock.elapsed());
    // A few reports a second are enough for a progress bar.
    if (!now && active_ms - m_last_report_ms < 200)
        return;
    m_last_report_ms = active_ms;
    // Bytes over milliseconds, times 1000: 500000 bytes in 2000 ms are 250000 a second.
    m_progress.bytes_per_second = active_ms > 0 ? m_progress.bytes_done * 1000.0 / active_ms : 0;
    const int left = m_progress.files_total - m_progress.files_done;
    // Estimated from the average stored size: 10 files of 3000000 bytes together and 20 left make
    // 6000000 bytes to go. Until one file is stored there is no average, and -1 stands for
    // unknown.
    m_progress.seconds_left = left == 0 ? 0
        : m_outcome.stored == 0
        ? -1
        : download_rules::seconds_left(m_bytes_of_stored / m_outcome.stored * left,
                                       m_progress.bytes_per_second);
    emit progress_changed(m_progress);
}
