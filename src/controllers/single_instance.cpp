#include "controllers/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(instance_log, "nurvelo.instance", QtWarningMsg)

namespace {

const QByteArray kRaise = "raise\n";
const QByteArray kPing = "ping\n";
const QByteArray kAnswer = "ok\n";

} // namespace

SingleInstance::SingleInstance(const QString &data_folder, QObject *parent)
    : QObject(parent), m_folder(data_folder), m_lock(data_folder)
{
}

SingleInstance::~SingleInstance()
{
    // The socket goes before the lock, so a start that finds the lock free never finds the
    // socket of a window that is ending.
    if (m_server)
        m_server->close();
}

QString SingleInstance::server_name(const QString &data_folder)
{
    const QFileInfo folder(data_folder);
    const QString canonical = folder.canonicalFilePath();
    const QString path = canonical.isEmpty() ? folder.absoluteFilePath() : canonical;
    // Short enough for a socket path in any temporary folder.
    return QStringLiteral("nurvelo-")
        + QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256)
                                  .toHex()
                                  .left(24));
}

bool SingleInstance::window_answers(const QString &data_folder, int timeout_ms)
{
    return ask_window(data_folder, kPing, timeout_ms);
}

bool SingleInstance::ask_window(const QString &data_folder, const QByteArray &request,
                                int timeout_ms)
{
    QLocalSocket socket;
    socket.connectToServer(server_name(data_folder));
    if (!socket.waitForConnected(timeout_ms))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeout_ms))
        return false;
    // The answer says the request was read, not only sent.
    QByteArray answer;
    const QDeadlineTimer deadline(timeout_ms);
    while (!answer.endsWith('\n') && !deadline.hasExpired()
           && socket.waitForReadyRead(int(deadline.remainingTime())))
        answer += socket.readAll();
    return answer == kAnswer;
}

SingleInstance::Start SingleInstance::claim(int wait_ms)
{
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        return Start::First;
    const QDeadlineTimer deadline(wait_ms);
    for (;;) {
        switch (m_lock.acquire()) {
        case StoreLock::State::Held:
            listen();
            return Start::First;
        case StoreLock::State::Unavailable:
            // A folder that cannot be written holds no lock, but a window that runs on it still
            // answers.
            if (ask_window(m_folder, kRaise, 1000))
                return Start::Handed;
            qCWarning(instance_log).noquote()
                << "No lock can be made in" << QDir::toNativeSeparators(m_folder);
            listen();
            return Start::First;
        case StoreLock::State::HeldElsewhere:
            if (ask_window(m_folder, kRaise, 1000))
                return Start::Handed;
            break;
        }
        if (deadline.hasExpired())
            break;
        if (m_lock.acquire(200) == StoreLock::State::Held) {
            listen();
            return Start::First;
        }
    }
    const std::optional<StoreLock::Holder> holder = m_lock.holder();
    m_busy_reason = holder
        ? tr("Another program (%1, process %2) is changing the data in %3. Start Nurvelo again "
             "once it is done.")
              .arg(holder->program)
              .arg(holder->pid)
              .arg(QDir::toNativeSeparators(m_folder))
        : tr("Another program is changing the data in %1. Start Nurvelo again once it is done.")
              .arg(QDir::toNativeSeparators(m_folder));
    return Start::Busy;
}

void SingleInstance::listen()
{
    m_claimed = true;
    const QString name = server_name(m_folder);
    m_server = new QLocalServer(this);
    // Only this user's programs may ask for the window.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket of that name was left by a window that did not end well.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name)) {
        qCWarning(instance_log).noquote()
            << "Cannot listen for other starts:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer_connection);
}

void SingleInstance::answer_connection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                // Nothing this long is a request of ours.
                if (socket->bytesAvailable() > 64)
                    socket->abort();
                return;
            }
            const QByteArray request = socket->readLine();
            if (request == kRaise) {
                qCInfo(instance_log) << "Another start asked for the window";
                emit activation_requested();
            } else if (request != kPing) {
                socket->abort();
                return;
            }
            socket->write(kAnswer);
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}
