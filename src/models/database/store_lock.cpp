#include "models/database/store_lock.h"

#include <QDir>

StoreLock::StoreLock(const QString &data_folder)
    : m_path(QDir(data_folder).filePath(file_name())), m_file(m_path)
{
    // Held for the whole life of a window: no age makes it stale, only a holder that is gone.
    m_file.setStaleLockTime(0);
}

StoreLock::State StoreLock::acquire(int wait_ms)
{
    if (m_file.isLocked())
        return State::Held;
    if (m_file.tryLock(wait_ms))
        return State::Held;
    return m_file.error() == QLockFile::LockFailedError ? State::HeldElsewhere : State::Unavailable;
}

std::optional<StoreLock::Holder> StoreLock::holder() const
{
    Holder holder;
    QString host;
    if (!m_file.getLockInfo(&holder.pid, &host, &holder.program))
        return std::nullopt;
    return holder;
}
