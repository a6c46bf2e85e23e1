#include "app/startup/VXSingleInstanceChannel.h"

#include "app/startup/VXStandardInputText.h"

#include "foundation/logging/VXLog.h"

#include "pf/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kHeader = QByteArrayLiteral("tarsin-open 1\n");
const QByteArray kTextHeader = QByteArrayLiteral("tarsin-text 1\n");
// How long a peer may stay silent while it sends its message, or before it
// answers one.
constexpr int kTimeoutMilliseconds = 5000;
// The whole of a message may take that and the time of its bytes at the
// slowest rate a local socket is expected to carry them (8 MB a second),
// so that a text at its bound is taken, and a peer that sends a byte now
// and then is still let go.
constexpr qsizetype kSlowestBytesPerMillisecond = 8 * 1024 * 1024 / 1000;

int millisecondsForBytes(qsizetype bytes)
{
    return kTimeoutMilliseconds + int(bytes / kSlowestBytesPerMillisecond);
}
const QStringList kPackageExtensions = {QStringLiteral("tarsin"), QStringLiteral("tartem")};

// The runtime folder when it is absolute, ours and closed to others.
QString privateRuntimeDirectory()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.startsWith('/'))
        return {};
    struct stat status {};
    if (::stat(runtime.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()
        || (status.st_mode & 077) != 0)
        return {};
    return QString::fromLocal8Bit(runtime);
}

// A decimal number ending in "\n" at the position, at most the limit,
// written as the sender writes it: no sign, no leading zeros.
std::optional<qsizetype> readNumber(const QByteArray& bytes, qsizetype* position, qsizetype limit, bool* needsMore)
{
    const qsizetype end = bytes.indexOf('\n', *position);
    if (end < 0) {
        *needsMore = bytes.size() - *position <= 12;
        return std::nullopt;
    }
    const QByteArray digits = bytes.mid(*position, end - *position);
    if (digits.isEmpty() || digits.size() > 12 || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    const qsizetype value = digits.toLongLong();
    if (value > limit)
        return std::nullopt;
    *position = end + 1;
    return value;
}

} // namespace

QString VXSingleInstanceChannel::socketPath()
{
    const QString runtime = privateRuntimeDirectory();
    if (runtime.isEmpty())
        return {};
    // One process per display and settings: runs with other settings (or on
    // another display) are people of their own.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& part : {pf::bundleIdentifier(), QString::fromLocal8Bit(qgetenv("DISPLAY")),
                                QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY")), pf::userConfigurationDirectory(),
                                pf::userDataDirectory()})
        hash.addData((part + QLatin1Char('\n')).toUtf8());
    return runtime + QStringLiteral("/tarsin-") + QString::fromLatin1(hash.result().toHex().left(16))
        + QStringLiteral(".socket");
}

QByteArray VXSingleInstanceChannel::encode(const QStringList& paths)
{
    QByteArray message = kHeader + QByteArray::number(paths.size()) + '\n';
    for (const QString& path : paths) {
        const QByteArray bytes = path.toUtf8();
        message += QByteArray::number(bytes.size()) + '\n' + bytes;
    }
    return message;
}

std::optional<QStringList> VXSingleInstanceChannel::decode(const QByteArray& bytes, bool* needsMore)
{
    *needsMore = false;
    if (bytes.size() > kMaximumMessageBytes)
        return std::nullopt;
    if (!bytes.startsWith(kHeader)) {
        *needsMore = kHeader.startsWith(bytes);
        return std::nullopt;
    }
    qsizetype position = kHeader.size();
    const std::optional<qsizetype> count = readNumber(bytes, &position, kMaximumPaths, needsMore);
    if (!count)
        return std::nullopt;
    QStringList paths;
    for (qsizetype i = 0; i < *count; ++i) {
        const std::optional<qsizetype> length = readNumber(bytes, &position, kMaximumPathBytes, needsMore);
        if (!length)
            return std::nullopt;
        if (bytes.size() - position < *length) {
            *needsMore = true;
            return std::nullopt;
        }
        const QByteArray path = bytes.mid(position, *length);
        // A name that is not UTF-8 would come out as another file's.
        const QString decoded = QString::fromUtf8(path);
        if (path.contains('\0') || decoded.toUtf8() != path)
            return std::nullopt;
        paths << decoded;
        position += *length;
    }
    // Nothing may follow the last path.
    if (position != bytes.size())
        return std::nullopt;
    return paths;
}

QByteArray VXSingleInstanceChannel::encodeText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return kTextHeader + QByteArray::number(bytes.size()) + '\n' + bytes;
}

qsizetype VXSingleInstanceChannel::maximumTextMessageBytes()
{
    return kTextHeader.size() + 13 + VXStandardInputText::maximumBytes();
}

std::optional<QString> VXSingleInstanceChannel::decodeText(const QByteArray& bytes, bool* needsMore)
{
    *needsMore = false;
    if (bytes.size() > maximumTextMessageBytes())
        return std::nullopt;
    if (!bytes.startsWith(kTextHeader)) {
        *needsMore = kTextHeader.startsWith(bytes);
        return std::nullopt;
    }
    qsizetype position = kTextHeader.size();
    const std::optional<qsizetype> length =
        readNumber(bytes, &position, VXStandardInputText::maximumBytes(), needsMore);
    if (!length)
        return std::nullopt;
    if (bytes.size() - position < *length) {
        *needsMore = true;
        return std::nullopt;
    }
    if (bytes.size() - position > *length)
        return std::nullopt;
    const QByteArray body = bytes.mid(position);
    QString reason;
    std::optional<QString> text = VXStandardInputText::textFromBytes(body, &reason);
    // A byte-order mark would not come back as sent.
    if (!text || body.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    return text;
}

QStringList VXSingleInstanceChannel::openablePaths(const QStringList& paths)
{
    QStringList openable;
    for (const QString& path : paths) {
        if (!path.startsWith(QLatin1Char('/')))
            continue;
        // What the path leads to, not the link: a FIFO or a device behind a
        // link would hold the reader for ever.
        const QFileInfo target(QFileInfo(path).canonicalFilePath());
        if (target.filePath().isEmpty())
            continue;
        if (target.isFile() || (target.isDir() && kPackageExtensions.contains(target.suffix())))
            openable << path;
    }
    return openable;
}

bool VXSingleInstanceChannel::handOver(const QString& socketPath, const QStringList& absolutePaths)
{
    return absolutePaths.size() <= kMaximumPaths && sendMessage(socketPath, encode(absolutePaths));
}

bool VXSingleInstanceChannel::handOverText(const QString& socketPath, const QString& text)
{
    return sendMessage(socketPath, encodeText(text));
}

bool VXSingleInstanceChannel::sendMessage(const QString& socketPath, const QByteArray& message)
{
    if (socketPath.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kTimeoutMilliseconds))
        return false;
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kTimeoutMilliseconds))
            return false;
    // The running process reads the whole message before it answers.
    QByteArray answer;
    while (answer.size() < 3 && socket.waitForReadyRead(millisecondsForBytes(message.size())))
        answer += socket.read(3 - answer.size());
    return answer == "ok\n";
}

VXSingleInstanceChannel::VXSingleInstanceChannel() = default;

VXSingleInstanceChannel::~VXSingleInstanceChannel()
{
    if (server_)
        server_->close();
}

bool VXSingleInstanceChannel::listen(const QString& socketPath)
{
    if (socketPath.isEmpty())
        return false;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(8);
    if (!server_->listen(socketPath)) {
        // A socket nobody answers at is what a crashed process left.
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(1000)) {
            server_.reset();
            return false;
        }
        QLocalServer::removeServer(socketPath);
        if (!server_->listen(socketPath)) {
            VXLog_imp(1, "Can't listen for documents at %@: %@", socketPath, server_->errorString());
            server_.reset();
            return false;
        }
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { acceptConnections(); });
    return true;
}

void VXSingleInstanceChannel::acceptConnections()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto* received = new QByteArray;
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QObject::destroyed, [received] { delete received; });
        // A peer that stops sending is let go, and one whose message takes
        // longer than the largest message may.
        auto* silence = new QTimer(socket);
        silence->setSingleShot(true);
        QObject::connect(silence, &QTimer::timeout, socket, [socket] { socket->abort(); });
        silence->start(kTimeoutMilliseconds);
        QTimer::singleShot(millisecondsForBytes(maximumTextMessageBytes()), socket, [socket] { socket->abort(); });
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received, silence] {
            silence->start(kTimeoutMilliseconds);
            *received += socket->read(maximumTextMessageBytes() + 1 - received->size());
            bool needsMore = false;
            const bool isText = received->startsWith(kTextHeader);
            const std::optional<QString> text = isText ? decodeText(*received, &needsMore) : std::nullopt;
            const std::optional<QStringList> paths = isText ? std::nullopt : decode(*received, &needsMore);
            if (!text && !paths) {
                // The start of either header may still become a message.
                needsMore = needsMore || kTextHeader.startsWith(*received);
                if (!needsMore || received->size() > maximumTextMessageBytes()) {
                    VXLog_imp(1, "A message handed to the running program was refused");
                    socket->abort();
                }
                return;
            }
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            if (text) {
                if (textReceived)
                    textReceived(*text);
                return;
            }
            receivePaths(*paths);
        });
    }
}

void VXSingleInstanceChannel::receivePaths(const QStringList& paths)
{
    const QStringList openable = openablePaths(paths);
    QStringList refused;
    for (const QString& path : paths)
        if (!openable.contains(path))
            refused << path;
    for (const QString& path : refused)
        VXLog_imp(1, "A path handed to the running program names no file it opens: %@", path);
    if (!refused.isEmpty() && pathsRefused)
        pathsRefused(refused);
    if (pathsReceived && (!openable.isEmpty() || paths.isEmpty()))
        pathsReceived(openable);
}
