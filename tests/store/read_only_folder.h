#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// A data folder that cannot be written. File permissions do not bind the superuser, so as root
// the folder is a small file system of its own (tmpfs) mounted read-only once `fill` has made
// its files; for other users the folder and its files lose their write permissions. Where
// neither can be done, why() says so and the test skips.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::function<void(const QString &folder)> &fill)
    {
#ifdef Q_OS_UNIX
        m_root = ::geteuid() == 0;
#endif
        if (m_root) {
            if (!mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=4m"), QStringLiteral("tmpfs"), m_dir.path()}))
                return;
            m_mounted = true;
            fill(path());
            if (!mount({QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()}))
                return;
        } else {
            fill(path());
            for (const QString &name : QDir(path()).entryList(QDir::Files))
                QFile::setPermissions(QDir(path()).filePath(name),
                                      QFile::ReadOwner | QFile::ReadUser);
            QFile::setPermissions(
                path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        }
        m_ready = true;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted) {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
        } else if (!m_root) {
            // The temporary folder's own removal needs its permissions back.
            QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            for (const QString &name : QDir(path()).entryList(QDir::Files))
                QFile::setPermissions(QDir(path()).filePath(name),
                                      QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool ready() const
    {
        return m_ready;
    }
    QString why() const
    {
        return m_why;
    }
    QString path() const
    {
        return m_dir.path();
    }

private:
    bool mount(const QStringList &args)
    {
        QProcess process;
        process.start(QStringLiteral("mount"), args);
        if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0)
            return true;
        m_why = QStringLiteral("cannot mount a read-only file system here: ")
            + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return false;
    }

    QTemporaryDir m_dir;
    bool m_root = false;
    bool m_mounted = false;
    bool m_ready = false;
    QString m_why;
};
