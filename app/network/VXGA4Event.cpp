/*
 * Builds usage events as https requests that carry everything in the query string, and follows
 * each one until it ends. sendEventNamed checks consent and endpoint, has eventFields and eventURL
 * build the address, and posts it with an empty body. Settings are read from the user defaults at
 * each call, so a change applies from the next event on. One process-wide sender holds the network
 * manager, the replies under way and the optional TLS configuration, without locking. Withdrawing
 * consent, changing the endpoint and reaching the end of the wait at quit all abort what is still
 * in its list.
 */
#include "app/network/VXGA4Event.h"

#include "app/support/VXInstallationInfo.h"
#include "app/support/VXTarsinVersion.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>

#ifndef TARSIN_ANALYTICS_ENDPOINT
#define TARSIN_ANALYTICS_ENDPOINT ""
#endif
#ifndef TARSIN_ANALYTICS_MEASUREMENT_ID
#define TARSIN_ANALYTICS_MEASUREMENT_ID ""
#endif

namespace {

// network stays null until the first event is really sent. A reply sits in inFlight from its post
// until it finishes or is aborted, and whichever function takes it out also schedules its
// deletion.
struct Sender {
    QNetworkAccessManager* network = nullptr;
    std::vector<QNetworkReply*> inFlight;
    std::optional<QSslConfiguration> ssl;
};

Sender& sender()
{
    // Never destroyed: the network objects must not outlive the application.
    static Sender* shared = new Sender();
    return *shared;
}

void forget(QNetworkReply* reply)
{
    // This runs inside the reply's own finished signal, so the reply is handed to deleteLater:
    // deleting it here would destroy the object while it is still emitting.
    auto& inFlight = sender().inFlight;
    inFlight.erase(std::remove(inFlight.begin(), inFlight.end(), reply), inFlight.end());
    reply->deleteLater();
}

void abortAll()
{
    // The list is swapped out before any reply is touched, so isBusy is already false and nothing
    // can change the vector while the loop walks it.
    std::vector<QNetworkReply*> replies;
    replies.swap(sender().inFlight);
    for (QNetworkReply* reply : replies) {
        // abort emits finished on the spot. Without the disconnect, the handler from
        // sendEventNamed would run forget for a reply that this loop is already disposing of.
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
}

// The endpoint as an https base address, or an empty one.
QUrl endpointBase()
{
    QString address = VXGA4Event::endpoint();
    if (address.isEmpty())
        return QUrl();
    // A host written without a scheme gets https. One written with http keeps it and is refused by
    // the check below, never quietly upgraded.
    if (!address.contains(QLatin1String("://")))
        address.prepend(QStringLiteral("https://"));
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty())
        return QUrl();
    return url;
}

QString escaped(const QString& text)
{
    // Only the unreserved characters stay: "&", "=", "+" and spaces in a
    // value cannot be read as the query's own.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

void VXGA4Event::sendEventNamed(const QString& name, const VXAnalyticsFields& dimensions, const VXAnalyticsFields& metrics)
{
    // Without somewhere to send, not even the identifier is made.
    if (!analyticsEnabled() || endpointBase().isEmpty())
        return;
    // Building the fields has a lasting effect: it makes and stores the installation's identifier
    // when there is none yet.
    const VXAnalyticsFields fields = eventFields(name, dimensions, metrics);
    const QUrl url = eventURL(fields);
    if (url.isEmpty())
        return;
    VXLog_imp(3, "================ sending analytics event: %@ ===================", name);
    VXLog_imp(3, "url: %@", url.toString());
    Sender& shared = sender();
    if (!shared.network)
        shared.network = new QNetworkAccessManager();
    QNetworkRequest request(url);
    // A redirect is not followed, so the query with the identifier in it is not repeated to
    // another host that the answer names.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgentString());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    // Milliseconds. A transfer stalled for 30 seconds is aborted, which also ends in finished, so
    // a silent server cannot keep a reply in inFlight for good.
    request.setTransferTimeout(30000);
    if (shared.ssl)
        request.setSslConfiguration(*shared.ssl);
    // The body is empty because the query already holds all the fields.
    QNetworkReply* reply = shared.network->post(request, QByteArray());
    shared.inFlight.push_back(reply);
    // finished comes after failure as well as success, so this one handler is enough to clear the
    // list. With the reply as context object, the connection ends when the reply does and the
    // captured pointer cannot dangle.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
        VXLog_imp(3, "did send analytics with success: %s", reply->error() == QNetworkReply::NoError ? "YES" : "NO");
        forget(reply);
    });
}

void VXGA4Event::sendEventNamed(const QString& name, const QString& dimension, const QString& value)
{
    // A dimension "format" with the value "pdf" goes out as ep.format=pdf, with no metrics.
    sendEventNamed(name, {{dimension, value}}, {});
}

QString VXGA4Event::formatMetric(uint64_t value)
{
    // Plain digits whatever the locale: 1234567 gives "1234567", without group separators.
    return QString::number(value);
}

bool VXGA4Event::analyticsEnabled()
{
    return pf::UserDefaults::standard()->boolForKey(VXAnalyticsEventAnalyticsEnabled);
}

void VXGA4Event::setAnalyticsEnabled(bool enabled)
{
    pf::UserDefaults::standard()->setBoolForKey(enabled, VXAnalyticsEventAnalyticsEnabled);
    // Aborted events are not kept, so agreeing again later does not resend them.
    if (!enabled)
        abortAll();
}

QString VXGA4Event::endpoint()
{
    // Trimmed first, so a setting made only of blanks counts as none and the build's address
    // applies.
    const QString set = pf::UserDefaults::standard()->stringForKey(VXAnalyticsEndpointKey).trimmed();
    return set.isEmpty() ? QStringLiteral(TARSIN_ANALYTICS_ENDPOINT) : set;
}

void VXGA4Event::setEndpoint(const QString& address)
{
    pf::UserDefaults::standard()->setStringForKey(address.trimmed(), VXAnalyticsEndpointKey);
    // Requests on their way to the old address go no further.
    abortAll();
}

void VXGA4Event::askForConsentOnce()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // Without a usable endpoint the question is not marked as asked, so a later call can still put
    // it once an address is set.
    const QUrl base = endpointBase();
    if (base.isEmpty() || defaults->boolForKey(VXAnalyticsConsentAskedKey))
        return;
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedString("Send usage statistics?");
    alert.informativeText = VXLocalizedStringWithFormat(
        "If you agree, Tarsin tells %@ when it starts and quits and when a document is opened, saved, exported or "
        "printed, with the document's format. It never sends a document's name or contents. Tarsin's version, the "
        "system's name and a random number that stands for this installation go with each message.\n\nYou can change "
        "your mind at any time in Settings, General.",
        base.host());
    // The first button, the one Return presses, sends nothing.
    alert.buttons = {VXLocalizedString("Don't Send"), VXLocalizedString("Send Statistics")};
    alert.style = pf::ui::Alert::Style::Informational;
    // Index 1 is the second button, "Send Statistics". Any other result counts as a refusal.
    const bool agreed = alert.runModal() == 1;
    // Recorded for either answer, and only once the alert has returned, so a refusal is remembered
    // and not questioned again.
    defaults->setBoolForKey(true, VXAnalyticsConsentAskedKey);
    setAnalyticsEnabled(agreed);
}

bool VXGA4Event::isBusy()
{
    return !sender().inFlight.empty();
}

void VXGA4Event::waitWhileBusy(int milliseconds)
{
    // Replies can finish only while an event loop runs, so the wait runs short loops of about 20
    // ms and looks again after each. With 100 ms that is some five rounds; with 0 the deadline has
    // already passed and the abort follows directly.
    const QDeadlineTimer deadline(milliseconds);
    while (isBusy() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Cuts off what missed the deadline. When everything finished in time the list is empty and
    // this does nothing.
    abortAll();
}

QString VXGA4Event::uniqueClientID()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    QString identifier = defaults->stringForKey(VXAnalyticsClientIDKey);
    // Made at first use and then stored, so later events and later launches carry the same
    // identifier. Clearing the stored value leads to a new one.
    if (identifier.isEmpty()) {
        identifier = generateUUIDWithFormat("%@").toLower();
        defaults->setStringForKey(identifier, VXAnalyticsClientIDKey);
    }
    return identifier;
}

QString VXGA4Event::measurementID()
{
    const QString set = pf::UserDefaults::standard()->stringForKey(VXAnalyticsMeasurementIDKey).trimmed();
    return set.isEmpty() ? QStringLiteral(TARSIN_ANALYTICS_MEASUREMENT_ID) : set;
}

QString VXGA4Event::seniorityTier(uint64_t week)
{
    // The limits are exclusive and must be tested in rising order: week 3 is "month", week 4 is
    // already "half-year", week 52 is "5-year" and week 522 is "eon".
    if (week == 0)
        return QStringLiteral("week");
    if (week < 4)
        return QStringLiteral("month");
    if (week < 24)
        return QStringLiteral("half-year");
    if (week < 52)
        return QStringLiteral("year");
    if (week < 261)
        return QStringLiteral("5-year");
    if (week < 522)
        return QStringLiteral("10-year");
    return QStringLiteral("eon");
}

QString VXGA4Event::systemVersionString()
{
    static const QString version =
        QStringLiteral("%1 (%2)").arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
    return version;
}

QString VXGA4Event::userAgentString()
{
    static const QString agent = QStringLiteral("Tarsin/%1 (Linux; %2)")
                                     .arg(QString::number(VXTarsinBuildNumber), QSysInfo::currentCpuArchitecture());
    return agent;
}

bool VXGA4Event::sendDebug()
{
    return pf::UserDefaults::standard()->boolForKey(VXAnalyticsDebugKey);
}

VXAnalyticsFields VXGA4Event::eventFields(const QString& name, const VXAnalyticsFields& dimensions,
                                          const VXAnalyticsFields& metrics)
{
    VXAnalyticsFields fields = {{QStringLiteral("v"), QStringLiteral("2")},
                                {QStringLiteral("tid"), measurementID()},
                                {QStringLiteral("cid"), uniqueClientID()},
                                {QStringLiteral("en"), name},
                                {QStringLiteral("_et"), QStringLiteral("1")},
                                {QStringLiteral("up.stier"), seniorityTier(VXInstallationInfo::weekOfOperation())},
                                {QStringLiteral("up.vers"), QString::number(VXTarsinBuildNumber)},
                                {QStringLiteral("up.svers"), systemVersionString()}};
    if (sendDebug())
        fields.emplace_back(QStringLiteral("_dbg"), QStringLiteral("1"));
    for (const auto& [dimension, value] : dimensions)
        fields.emplace_back(QStringLiteral("ep.") + dimension, value);
    // A metric called "value" keeps its bare name and the others get a prefix: "pages" with 3
    // becomes epn.pages=3, while "value" with 3 stays value=3.
    for (const auto& [metric, value] : metrics)
        fields.emplace_back(metric == QLatin1String("value") ? metric : QStringLiteral("epn.") + metric, value);
    return fields;
}

QString VXGA4Event::paramsString(const VXAnalyticsFields& fields)
{
    QStringList pairs;
    // The separators are added after escaping, so they stay distinct from the same characters in a
    // value: "ep.name" with "a&b" gives ep.name=a%26b.
    for (const auto& [key, value] : fields)
        pairs << escaped(key) + u'=' + escaped(value);
    return pairs.join(u'&');
}

QUrl VXGA4Event::eventURL(const VXAnalyticsFields& fields)
{
    QUrl url = endpointBase();
    if (url.isEmpty())
        return url;
    // The endpoint may have a path of its own: "/stats/" loses its last slash and becomes
    // "/stats/g/collect", and no path gives "/g/collect". A query in the endpoint's address is
    // replaced by the event's.
    QString path = url.path();
    if (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/g/collect"));
    // Already escaped: taken as it stands.
    url.setQuery(paramsString(fields), QUrl::StrictMode);
    return url;
}

void VXGA4Event::setSslConfiguration(std::optional<QSslConfiguration> configuration)
{
    // Applies to requests made from now on; those under way keep what they started with. An empty
    // optional returns to Qt's default configuration.
    sender().ssl = std::move(configuration);
}
