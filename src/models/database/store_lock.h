#pragma once

#include <QLockFile>
#include <QString>

#include <optional>

// The one lock of a data folder, the file "nurvelo.lock" in it: the window holds it for as long
// as it runs, and each command-line write for its length, so two programs never write the same
// store at once. A lock left by a program that ended without letting go (killed, or its machine
// stopped) is taken over: the lock file names its process, and a process that is gone holds
// nothing.
class StoreLock
{
public:
    enum class State {
        Held, // this program holds the lock now
        HeldElsewhere, // a running program holds it
        // No lock file can be made in the folder (it cannot be written, or is missing). Nothing
        // can be written there either, so going on without it loses nothing.
        Unavailable,
    };
    // The program that holds the lock, as the lock file names it.
    struct Holder
    {
        qint64 pid = 0;
        QString program; // the name of its executable
    };

    explicit StoreLock(const QString &data_folder);
    // Lets go of the lock (the file is removed).
    ~StoreLock() = default;
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    static QString file_name() { return QStringLiteral("nurvelo.lock"); }
    QString path() const { return m_path; }

    // Takes the lock, waiting for up to `wait_ms` while another program holds it.
    State acquire(int wait_ms = 0);
    bool held() const { return m_file.isLocked(); }
    void release() { m_file.unlock(); }
    // Who holds the lock, when another program does.
    std::optional<Holder> holder() const;

private:
    QString m_path;
    QLockFile m_file;
};
