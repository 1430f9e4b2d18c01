#include "controllers/backup_worker.h"

#include "models/database/store_backups.h"

#include <QThread>

#include <exception>

BackupWorker::BackupWorker(const QString &data_folder, QObject *parent)
    : QObject(parent), m_data_folder(data_folder)
{
}

BackupWorker::~BackupWorker()
{
    wait();
    // Its finished() was never delivered here: the thread is done, and nothing else owns it.
    delete m_thread;
}

bool BackupWorker::is_running() const
{
    return m_thread && m_thread->isRunning();
}

void BackupWorker::wait()
{
    if (m_thread)
        m_thread->wait();
}

bool BackupWorker::start_if_due()
{
    if (m_thread)
        return false;
    StoreBackups backups(m_data_folder);
    if (!backups.backup_due())
        return false;
    m_path.clear();
    m_error.clear();
    // The thread writes the two texts; they are read only after it has finished.
    m_thread = QThread::create([this, backups]() mutable {
        try {
            m_path = backups.make_backup();
        } catch (const std::exception &e) {
            m_error = QString::fromUtf8(e.what());
        }
    });
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        emit finished(m_path, m_error);
    });
    m_thread->start(QThread::LowPriority);
    return true;
}
