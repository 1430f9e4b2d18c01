// The window's reads of the user data store, kept in one place.
#include "views/main_window.h"

#include "controllers/backup_worker.h"
#include "models/courses/note_recovery.h"
#include "models/database/db_error.h"
#include "models/database/db_manager.h"
#include "models/database/store_backups.h"

#include <QDateTime>
#include <QDebug>
#include <QFileInfo>

void MainWindow::open_store(const std::optional<QString> &data_folder)
{
    db = data_folder ? std::make_unique<DbManager>(*data_folder) : std::make_unique<DbManager>();
    // Course note recovery files of edits long past are of no use to anyone any more.
    const QString recovery = recovery_folder_of(QFileInfo(db->db_path()).absolutePath());
    if (const int removed = remove_old_recovery_files(recovery, QDateTime::currentDateTime()))
        qInfo().noquote() << "Removed" << removed << "old note recovery files from" << recovery;
    // What backups and restores killed half way left behind can be as large as the store.
    if (const int removed = StoreBackups(this->data_folder()).remove_stale_parts())
        qInfo().noquote() << "Removed" << removed << "unfinished backup or restore files";
}

QString MainWindow::data_folder() const
{
    return QFileInfo(db->db_path()).absolutePath();
}

void MainWindow::start_automatic_backup()
{
    // Called once the first listing is shown: the copy runs beside the reader, not before.
    if (backup_worker)
        return;
    backup_worker = new BackupWorker(data_folder(), this);
    connect(backup_worker, &BackupWorker::finished, this, &MainWindow::automatic_backup_finished);
    try {
        backup_worker->start_if_due();
    } catch (const std::exception &e) {
        automatic_backup_finished({}, QString::fromUtf8(e.what()));
    }
}

void MainWindow::automatic_backup_finished(const QString &path, const QString &error)
{
    if (error.isEmpty()) {
        qInfo().noquote() << "Automatic backup:" << path;
        return;
    }
    qWarning().noquote() << "Automatic backup failed:" << error;
    showMessage(tr("Automatic backup failed: %1").arg(error), 10000, QStringLiteral("red"));
}

PinnedVerseRecords MainWindow::read_active_pinned_verses() const
{
    return db->get_active_pinned_verses();
}

PinnedVerseRecords MainWindow::read_active_pinned_verses_ordered() const
{
    // A store that fails here costs the pinned rows, not the list the user asked for.
    try {
        return db->get_active_pinned_verses_ordered();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error reading the pinned verses:" << e.what();
        return {};
    }
}

bool MainWindow::verse_has_note(int surah, int ayah) const
{
    return db->has_note(surah, ayah);
}
