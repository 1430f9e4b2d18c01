#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

// Makes the start's automatic backup of the store on a thread of its own, so the window never
// waits for it. It touches only files (the store through a connection of its own and the backup
// folder), never the window's objects. The result comes back on the thread that started it.
class BackupWorker final : public QObject
{
    Q_OBJECT

public:
    explicit BackupWorker(const QString &data_folder, QObject *parent = nullptr);
    // Waits for a backup that is still being made: it is short, and a half-written copy is
    // deleted only by the code that made it.
    ~BackupWorker() override;

    // Starts a backup when the newest is older than a day (or there is none); false when none
    // was due or one is running.
    bool start_if_due();
    bool is_running() const;
    void wait();

signals:
    // The new backup's path, or the reason it failed (the other text is empty).
    void finished(const QString &path, const QString &error);

private:
    QString m_data_folder;
    QPointer<QThread> m_thread;
    QString m_path;
    QString m_error;
};
