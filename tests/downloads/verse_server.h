#pragma once

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <memory>

// A small HTTP server on 127.0.0.1 that serves a reciter's verse files and misbehaves on
// request, one behaviour per file name. Each answer closes its connection.
class VerseServer : public QObject
{
public:
    enum class Behaviour {
        Normal, // 200, ranges honoured (206)
        NotFound, // 404
        ErrorsFirst, // 500 for the first `errors` requests, then normal
        DropHalf, // the first answer breaks off half-way; ranges honoured after
        DropHalfIgnoreRanges, // the same, and every later answer is the whole file (200)
        StallHalf, // the first answer stops half-way and waits; ranges honoured after
        WrongLength, // announces more bytes than it sends, every time
        NotMp3, // a page of HTML
        Silent, // headers only, then nothing
        RedirectToPlainHttp, // 302 to plain HTTP at an address that is not loopback
        RedirectHere, // 302 to another path on this server
    };
    struct Request
    {
        QString name;
        QByteArray range;
        QByteArray user_agent;
    };

    VerseServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
        m_server.listen(QHostAddress::LocalHost);
    }

    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1/data").arg(m_server.serverPort());
    }
    void set(const QString &name, Behaviour behaviour, int errors = 0)
    {
        m_behaviours[name] = behaviour;
        m_errors[name] = errors;
    }
    // Every file's body: an ID3 header and bytes of its own.
    static QByteArray body(const QString &name, int size = 3000)
    {
        QByteArray bytes = "ID3" + name.toLatin1();
        while (bytes.size() < size)
            bytes += name.toLatin1();
        return bytes.left(size);
    }
    int file_size = 3000;
    int delay_ms = 0; // before each answer, as a distant server would take

    const QVector<Request> &requests() const { return m_requests; }
    int count(const QString &name) const
    {
        return int(std::count_if(m_requests.begin(), m_requests.end(),
                                 [&](const Request &r) { return r.name == name; }));
    }

private:
    void accept(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            const QByteArray head = buffer->left(end);
            if (delay_ms <= 0) {
                answer(socket, head);
                return;
            }
            QTimer::singleShot(delay_ms, socket, [this, socket, head] { answer(socket, head); });
        });
    }

    void answer(QTcpSocket *socket, const QByteArray &head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QByteArray path = lines.first().split(' ').value(1);
        Request request;
        request.name = QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1));
        for (const QByteArray &line : lines) {
            const QByteArray lower = line.toLower();
            if (lower.startsWith("range:"))
                request.range = line.mid(6).trimmed();
            if (lower.startsWith("user-agent:"))
                request.user_agent = line.mid(11).trimmed();
        }
        m_requests << request;
        const int seen = count(request.name);
        const QByteArray whole = body(request.name, file_size);
        const auto send = [socket](const QByteArray &status, const QByteArray &headers,
                                   const QByteArray &content, bool close = true) {
            socket->write("HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers + "\r\n"
                          + content);
            if (close)
                socket->disconnectFromHost();
        };
        const auto full = [&](int length) -> QByteArray {
            return "Content-Type: audio/mpeg\r\nContent-Length: " + QByteArray::number(length)
                + "\r\n";
        };
        const auto normal = [&] {
            const int from = request.range.startsWith("bytes=")
                ? request.range.mid(6, request.range.indexOf('-') - 6).toInt()
                : 0;
            if (from <= 0) {
                send("200 OK", full(whole.size()), whole);
                return;
            }
            send("206 Partial Content",
                 full(whole.size() - from) + "Content-Range: bytes " + QByteArray::number(from)
                     + '-' + QByteArray::number(whole.size() - 1) + '/'
                     + QByteArray::number(whole.size()) + "\r\n",
                 whole.mid(from));
        };
        switch (m_behaviours.value(request.name, Behaviour::Normal)) {
        case Behaviour::Normal:
            return normal();
        case Behaviour::NotFound:
            return send("404 Not Found", "Content-Length: 9\r\n", "not found");
        case Behaviour::ErrorsFirst:
            if (seen <= m_errors.value(request.name))
                return send("500 Internal Server Error", "Content-Length: 4\r\n", "oops");
            return normal();
        case Behaviour::DropHalf:
        case Behaviour::DropHalfIgnoreRanges:
            if (seen == 1)
                return send("200 OK", full(whole.size()), whole.left(whole.size() / 2));
            if (m_behaviours.value(request.name) == Behaviour::DropHalf)
                return normal();
            return send("200 OK", full(whole.size()), whole);
        case Behaviour::StallHalf:
            if (seen == 1)
                return send("200 OK", full(whole.size()), whole.left(whole.size() / 2), false);
            return normal();
        case Behaviour::WrongLength:
            return send("200 OK", full(whole.size() + 50), whole);
        case Behaviour::NotMp3:
            return send("200 OK", "Content-Type: text/html\r\nContent-Length: 15\r\n",
                        "<html>no</html>");
        case Behaviour::Silent:
            return send("200 OK", full(whole.size()), QByteArray(), false);
        case Behaviour::RedirectToPlainHttp:
            return send("302 Found",
                        // 0.0.0.0 is not a loopback name, yet a connection to it (should the
                        // refusal ever break) would stay on this machine.
                        "Location: http://0.0.0.0:" + QByteArray::number(m_server.serverPort())
                            + "/data/R/" + request.name.toLatin1() + "\r\nContent-Length: 0\r\n",
                        QByteArray());
        case Behaviour::RedirectHere:
            m_behaviours.remove(request.name);
            return send("302 Found",
                        "Location: /mirror/R/" + request.name.toLatin1()
                            + "\r\nContent-Length: 0\r\n",
                        QByteArray());
        }
    }

    QTcpServer m_server;
    QHash<QString, Behaviour> m_behaviours;
    QHash<QString, int> m_errors;
    QVector<Request> m_requests;
};
