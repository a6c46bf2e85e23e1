#pragma once
// An HTTPS server on the loopback address for the tests of outside
// services: its certificate is trusted only by the client configuration it
// hands out, it counts every connection made to it, records each request
// and answers as the test's handler says, well or badly.

#include <QByteArray>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace loopback {

// Made for these tests alone; valid for a century, for 127.0.0.1.
inline const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBnDCCAUGgAwIBAgIUPBc5xv8LUjwgu8sXw8xL/Im5+wQwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIzMTEwNDE0NFoYDzIxMjYxMjA3
MTA0MTQ0WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATnTnZBxqEdF5e6SvPXIK/zP3h14arGwKwltnHbR60IzXxHaOHVOP6c
a0R4PuHYivnQ0bRqb+8GB4ZZhkzektR5o28wbTAdBgNVHQ4EFgQUS1xlFZbNrfjt
YVld0Bi2TyLnFJ0wHwYDVR0jBBgwFoAUS1xlFZbNrfjtYVld0Bi2TyLnFJ0wDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDSQAwRgIhAJ5r07lAxcxk4KhWvZQXj8Db553qFZPayLN/ENlw3t8ZAiEA
4Xsz6vJ9jf5aR31xf3wzpoc3bMVLp5LNaV7MwOGl1UI=
-----END CERTIFICATE-----
)";
inline const char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgdgqOOFwi+peCGdKP
3KdTg2sbbNN3/NrsdqUgQrHeXj2hRANCAATnTnZBxqEdF5e6SvPXIK/zP3h14arG
wKwltnHbR60IzXxHaOHVOP6ca0R4PuHYivnQ0bRqb+8GB4ZZhkzektR5
-----END PRIVATE KEY-----
)";

struct Request {
    QByteArray method;
    QByteArray target;
    QByteArray headers;
};

// What the server does with one request.
enum class Answer { Respond, Stall, StreamForever };
struct Response {
    Answer answer = Answer::Respond;
    QByteArray head;  // status line and header lines, each ending in CRLF
    QByteArray body;
};

inline Response ok(const QByteArray& body)
{
    return {Answer::Respond,
            "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n",
            body};
}

class Server {
public:
    std::function<Response(const Request&)> handler = [](const Request&) { return ok(QByteArray()); };
    std::vector<Request> requests;
    int connections = 0;

    Server()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate());
        configuration.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        server_.setSslConfiguration(configuration);
        QObject::connect(&server_, &QSslServer::startedEncryptionHandshake, [this](QSslSocket*) { ++connections; });
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] { takeConnections(); });
        server_.listen(QHostAddress::LocalHost, 0);
    }
    ~Server()
    {
        for (auto& socket : sockets_)
            socket->abort();
    }

    static QSslCertificate certificate() { return QSslCertificate(QByteArray(kCertificate)); }
    // A client configuration that trusts this server's certificate only.
    static QSslConfiguration trustingClient()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates({certificate()});
        return configuration;
    }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1").arg(server_.serverPort()); }
    quint16 port() const { return server_.serverPort(); }

private:
    void takeConnections()
    {
        while (QTcpSocket* next = server_.nextPendingConnection()) {
            auto* socket = static_cast<QSslSocket*>(next);
            sockets_.emplace_back(socket);
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0 || buffer->isEmpty())
                    return;
                answer(*socket, parse(buffer->left(end)));
                buffer->clear();
            });
            if (socket->bytesAvailable() > 0)
                emit socket->readyRead();
        }
    }
    static Request parse(const QByteArray& head)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        return {first.value(0), first.value(1), head};
    }
    void answer(QSslSocket& socket, const Request& request)
    {
        requests.push_back(request);
        const Response response = handler(request);
        switch (response.answer) {
        case Answer::Stall:
            return;
        case Answer::Respond:
            socket.write(response.head + "\r\n" + response.body);
            socket.disconnectFromHost();
            return;
        case Answer::StreamForever: {
            // No length: the body goes on until the client hangs up.
            socket.write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n<update-info>");
            const QByteArray chunk(64 * 1024, 'x');
            QSslSocket* streaming = &socket;
            QObject::connect(&socket, &QSslSocket::encryptedBytesWritten, &socket, [streaming, chunk](qint64) {
                if (streaming->encryptedBytesToWrite() < 256 * 1024)
                    streaming->write(chunk);
            });
            socket.write(chunk);
            return;
        }
        }
    }

    QSslServer server_;
    std::vector<std::unique_ptr<QSslSocket>> sockets_;
};

} // namespace loopback
