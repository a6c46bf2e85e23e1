/*
 * Runs one request at a time and answers it through a single completion. A refused address, an
 * oversized answer, the deadline and the reply's own end all lead to finish, which drops the reply
 * and then calls the completion; cancel drops both silently. reply_ marks the request under way,
 * and generation_ plays that part for a refused address, which has no reply.
 */
#include "app/network/VXUpdateFetcher.h"

#include "pf/ui/Application.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

VXUpdateFetcher::VXUpdateFetcher() = default;

VXUpdateFetcher::~VXUpdateFetcher()
{
    cancel();
}

void VXUpdateFetcher::fetch(const QUrl& url, Completion completion)
{
    cancel();
    completion_ = std::move(completion);
    if (url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty()) {
        // Answered later, as a fetch would be, unless cancelled meanwhile.
        const int refused = ++generation_;
        pf::ui::Application::shared()->performLater([this, refused] {
            if (refused == generation_)
                finish(std::nullopt);
        });
        return;
    }
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (sslConfiguration)
        request.setSslConfiguration(*sslConfiguration);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    const qint64 limit = sizeLimit;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (limit > 0 && length.isValid() && length.toLongLong() > limit)
            finish(std::nullopt);
    });
    // Counts what has arrived, for an answer that declares no length or a wrong one.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this, limit](qint64 received, qint64) {
        if (limit > 0 && received > limit)
            finish(std::nullopt);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        if (reply != reply_)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status != 200)
            finish(std::nullopt);
        else
            finish(reply->readAll());
    });
    // The whole exchange, not the silence between bytes: a server that
    // trickles its answer is ended too.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [this] { finish(std::nullopt); });
    deadline->start(timeoutMilliseconds);
}

void VXUpdateFetcher::cancel()
{
    ++generation_;
    completion_ = nullptr;
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    // Cleared before abort, which can emit finished at once; the handler then sees a reply that is
    // no longer current and returns.
    reply_ = nullptr;
    completion_ = nullptr;
    reply->abort();
    reply->deleteLater();
}

void VXUpdateFetcher::finish(std::optional<QByteArray> body)
{
    if (body && sizeLimit > 0 && body->size() > sizeLimit)
        body.reset();
    // Taken out first, because the completion may start the next fetch, which sets completion_ and
    // reply_ anew.
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        // Disconnected first so that abort cannot lead back into finish, and deleted later because
        // finish may be running inside one of this reply's signals.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
    if (completion)
        completion(std::move(body));
}
