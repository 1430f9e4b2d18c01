#include "views/store_startup.h"

#include "controllers/backup_worker.h"
#include "models/courses/note_recovery.h"
#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/database/store_backups.h"
#include "models/listing/status_line.h"
#include "utils/settings.h"
#include "views/main_window.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

namespace {

// Every store action of the window runs on the thread that paints it: when another program
// holds the file, the window gives up after this long, not after the store's own five seconds.
constexpr int kWindowBusyTimeoutMs = 500;

} // namespace

StoreStartup::StoreStartup(MainWindow &window) : QObject(&window), m_window(window) { }

void StoreStartup::open_store(const std::optional<QString> &data_folder)
{
    std::unique_ptr<DbManager> &db = m_window.m_db;
    db = data_folder ? std::make_unique<DbManager>(*data_folder) : std::make_unique<DbManager>();
    db->set_busy_timeout(kWindowBusyTimeoutMs);
    // Course note recovery files of edits long past are of no use to anyone any more.
    const QString recovery = recovery_folder_of(QFileInfo(db->db_path()).absolutePath());
    if (const int removed = remove_old_recovery_files(recovery, QDateTime::currentDateTime()))
        qInfo().noquote() << "Removed" << removed << "old note recovery files from" << recovery;
    // What backups and restores killed half way left behind can be as large as the store.
    if (const int removed = StoreBackups(this->data_folder()).remove_stale_parts())
        qInfo().noquote() << "Removed" << removed << "unfinished backup or restore files";
}

QString StoreStartup::data_folder() const
{
    return QFileInfo(m_window.db()->db_path()).absolutePath();
}

void StoreStartup::start_automatic_backup()
{
    // Called once the first listing is shown: the copy runs beside the reader, not before.
    if (m_window.backup_worker())
        return;
    DbManager &db = *m_window.db();
    // Nothing changes in a store that cannot be written, so there is nothing to keep a copy of
    // (and its folder often cannot take one).
    if (db.read_only())
        return;
    BackupWorker *worker = m_window.m_backup_worker = new BackupWorker(data_folder(), &m_window);
    connect(worker, &BackupWorker::finished, this, &StoreStartup::automatic_backup_finished);
    try {
        // The copy holds a read lock for as long as it takes, which a save must wait for: it
        // is this program's own, and ends.
        if (worker->start_if_due())
            db.set_busy_timeout(DbManager::default_busy_timeout_ms);
    } catch (const std::exception &e) {
        automatic_backup_finished({}, QString::fromUtf8(e.what()));
    }
}

void StoreStartup::show_read_only_notice()
{
    const DbManager &db = *m_window.db();
    if (!db.read_only() || m_window.read_only_label())
        return;
    const QString reason = tr("%1 cannot be written (its permissions or its disk do not allow "
                              "it). Everything can be read, searched and exported, but nothing "
                              "can be saved.")
                               .arg(QDir::toNativeSeparators(db.db_path()));
    qWarning().noquote() << "Nurvelo: the data file is read-only:" << db.db_path();
    QLabel *label = m_window.m_read_only_label = new QLabel(tr("Read-only: nothing can be saved"));
    label->setObjectName(QStringLiteral("read_only_label"));
    label->setToolTip(reason);
    label->setStyleSheet(QStringLiteral("background: %1; color: white; padding: 0 6px;")
                             .arg(status_line::message_colour(MessageKind::Critical)));
    m_window.statusBar()->insertPermanentWidget(0, label);
    // The whole reason once in the middle of the line; the notice stays beside it.
    m_window.showMessage(reason, 15000, MessageKind::Critical);
}

void StoreStartup::report_settings_failures()
{
    AppSettings::set_failure_report(
        [window = QPointer<MainWindow>(&m_window)](const QString &file) {
            if (window)
                window->showMessage(tr("The settings cannot be written to %1 (is the disk full?): "
                                       "changes last only until Nurvelo ends.")
                                        .arg(QDir::toNativeSeparators(file)),
                                    10000, MessageKind::Error);
        });
}

void StoreStartup::automatic_backup_finished(const QString &path, const QString &error)
{
    m_window.db()->set_busy_timeout(kWindowBusyTimeoutMs);
    if (error.isEmpty()) {
        qInfo().noquote() << "Automatic backup:" << path;
        return;
    }
    qWarning().noquote() << "Automatic backup failed:" << error;
    m_window.showMessage(tr("Automatic backup failed: %1").arg(error), 10000, MessageKind::Error);
}
