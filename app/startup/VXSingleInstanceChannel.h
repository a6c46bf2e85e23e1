#pragma once
// One process for all of a person's documents on a display: a later
// `tarsin FILE...` hands its files to the running process over a local
// socket in the user's runtime folder and ends. The socket is the owner's
// alone, its messages are bounded and checked, and the running process opens
// only regular files and document packages named in them.
//
// Message: "tarsin-open 1\n", the number of paths, then each path as its
// length in bytes and its UTF-8 bytes, every number ending in "\n". A text
// for a new document (`tarsin --new-from-text`): "tarsin-text 1\n", its
// length in bytes ending in "\n", and its UTF-8 bytes. Answer: "ok\n".

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

class VXSingleInstanceChannel {
public:
    static constexpr int kMaximumPaths = 256;
    static constexpr int kMaximumPathBytes = 4096;
    static constexpr int kMaximumMessageBytes = 64 + kMaximumPaths * (kMaximumPathBytes + 8);

    // The socket's path for this user, display and settings; empty when the
    // runtime folder is missing or not the user's own, and then every
    // process runs alone.
    static QString socketPath();

    // Hands the paths to the process listening at the socket; true once it
    // took them.
    static bool handOver(const QString& socketPath, const QStringList& absolutePaths);
    // Hands the text for a new document over; true once it was taken.
    static bool handOverText(const QString& socketPath, const QString& text);

    static QByteArray encode(const QStringList& paths);
    // The paths of a whole message; none for a malformed or oversized one, or
    // while more bytes are needed (needsMore is then set).
    static std::optional<QStringList> decode(const QByteArray& bytes, bool* needsMore);
    static QByteArray encodeText(const QString& text);
    // The text of a whole text message; none for a malformed one, one
    // beyond a document's bounds, or while more bytes are needed.
    static std::optional<QString> decodeText(const QByteArray& bytes, bool* needsMore);
    static qsizetype maximumTextMessageBytes();
    // Of the paths handed over, those that may be opened: absolute, and a
    // regular file or a document package's folder.
    static QStringList openablePaths(const QStringList& paths);

    VXSingleInstanceChannel();
    ~VXSingleInstanceChannel();
    // Listens at the socket (replacing one a crashed process left); false
    // when another process listens there or the socket cannot be made.
    bool listen(const QString& socketPath);
    // Receives the openable paths of every message, and those refused.
    std::function<void(const QStringList& paths)> pathsReceived;
    std::function<void(const QStringList& paths)> pathsRefused;
    // Receives the text of every text message.
    std::function<void(const QString& text)> textReceived;

private:
    void acceptConnections();
    void receivePaths(const QStringList& paths);
    static bool sendMessage(const QString& socketPath, const QByteArray& message);
    std::unique_ptr<QLocalServer> server_;
};
