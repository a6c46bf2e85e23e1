#pragma once
// Fetches one small file from an outside address for the update check, on
// the main thread without blocking it: HTTPS only with the certificate
// checked, no redirect followed (an answer other than 200 fails), no more
// than a size limit read, and the whole exchange ended at a time-out
// however slowly the bytes come.

#include <QByteArray>
#include <QSslConfiguration>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

class VXUpdateFetcher {
public:
    // The body of a 200 answer, or none on any failure.
    using Completion = std::function<void(std::optional<QByteArray>)>;

    VXUpdateFetcher();
    ~VXUpdateFetcher();

    // Milliseconds for the whole exchange.
    int timeoutMilliseconds = 30000;
    qint64 sizeLimit = 0;
    // The certificates trusted: the system's unless a test names its own.
    std::optional<QSslConfiguration> sslConfiguration;

    // Starts a fetch; the completion comes later from the main loop, once.
    // An address that is not https fails without any connection.
    void fetch(const QUrl& url, Completion completion);
    // Ends the fetch under way; its completion is not called.
    void cancel();
    bool isFetching() const { return reply_ != nullptr; }

private:
    void finish(std::optional<QByteArray> body);

    std::unique_ptr<QNetworkAccessManager> network_;
    QNetworkReply* reply_ = nullptr;
    Completion completion_;
    int generation_ = 0;
};
