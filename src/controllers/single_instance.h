#pragma once

#include "models/database/store_lock.h"

#include <QLoggingCategory>
#include <QObject>
#include <QString>

class QLocalServer;

Q_DECLARE_LOGGING_CATEGORY(instance_log)

// One running window per data folder. The first start takes the folder's lock and listens on a
// local socket named after the folder; a later start finds the lock held, asks the running
// window through the socket to come to the front, and ends. Command-line writes take the same
// lock, and ask the socket only whether a window answers.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    enum class Start {
        // This program holds the folder (or no lock can be made there, or the folder is not
        // there yet): it starts its window.
        First,
        // A window already runs on the folder and was asked to come to the front.
        Handed,
        // Another program that is no window (a command-line write) holds the folder.
        Busy,
    };

    // An empty folder claims nothing: claim() gives First at once.
    explicit SingleInstance(const QString &data_folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Claims the folder. A window that has just taken the lock may not listen yet, and a
    // command-line write ends soon, so a held lock is tried again for up to `wait_ms`.
    // A folder that is not there yet holds no store and no window: nothing is made, and
    // claimed() stays false until a later claim() once the window has made the folder.
    Start claim(int wait_ms = 3000);
    bool claimed() const { return m_claimed; }
    // Why claim() gave Busy, naming the program that holds the folder.
    QString busy_reason() const { return m_busy_reason; }

    // The socket's name, the same for every path of the same folder. Temporary folders of tests
    // thus never meet each other's windows.
    static QString server_name(const QString &data_folder);
    // Whether a window runs on the folder and answers within `timeout_ms`; it is not raised.
    static bool window_answers(const QString &data_folder, int timeout_ms = 1000);

signals:
    // Another start asked for the window.
    void activation_requested();

private:
    // Sends `request` ("raise" or "ping") to a running window; true once it answered.
    static bool ask_window(const QString &data_folder, const QByteArray &request, int timeout_ms);
    void listen();
    void answer_connection();

    QString m_folder;
    StoreLock m_lock;
    QLocalServer *m_server = nullptr;
    QString m_busy_reason;
    bool m_claimed = false;
};
