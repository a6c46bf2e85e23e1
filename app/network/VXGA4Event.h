#pragma once
// Usage statistics: a few events (launch, quit, a document opened, saved or
// exported) sent as measurement-protocol requests, and only when the person
// agreed and an address to send them to is set, by the build or in the
// settings. Neither is so by default, and nothing is asked while there is
// nowhere to send. Every key and value of a request is percent-escaped on
// its own; switching the statistics off ends the requests under way at once.
// All of it runs on the main thread.

#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

inline const QString VXAnalyticsEventAnalyticsEnabled = QStringLiteral("VXAnalyticsEventAnalyticsEnabled");
inline const QString VXAnalyticsClientIDKey = QStringLiteral("analytics client id");
inline const QString VXAnalyticsDebugKey = QStringLiteral("analytics-debug");
inline const QString VXAnalyticsEndpointKey = QStringLiteral("analytics-endpoint");
inline const QString VXAnalyticsMeasurementIDKey = QStringLiteral("analytics-measurement-id");
inline const QString VXAnalyticsConsentAskedKey = QStringLiteral("analytics-consent-asked");

// Names and values in the order they are sent.
using VXAnalyticsFields = std::vector<std::pair<QString, QString>>;

class VXGA4Event {
public:
    static void sendEventNamed(const QString& name, const VXAnalyticsFields& dimensions = {},
                               const VXAnalyticsFields& metrics = {});
    static void sendEventNamed(const QString& name, const QString& dimension, const QString& value);
    static QString formatMetric(uint64_t value);

    // The person's consent; off by default. Off ends every request at once.
    static bool analyticsEnabled();
    static void setAnalyticsEnabled(bool enabled);
    // The collection service's address ("https://host"): the settings', or
    // the build's when the settings name none; empty by default.
    static QString endpoint();
    static void setEndpoint(const QString& address);
    // Asks the person once, in plain words, whether to send statistics; only
    // when there is somewhere to send them.
    static void askForConsentOnce();
    // Whether requests are still under way.
    static bool isBusy();
    // At quit: lets the requests under way finish, for at most that long.
    static void waitWhileBusy(int milliseconds);

    static QString uniqueClientID();
    static QString measurementID();
    static QString seniorityTier(uint64_t weekOfOperation);
    static QString systemVersionString();
    static QString userAgentString();
    static bool sendDebug();
    // The request's fields for an event, in the order they are sent.
    static VXAnalyticsFields eventFields(const QString& name, const VXAnalyticsFields& dimensions,
                                         const VXAnalyticsFields& metrics);
    // key=value pairs joined by "&", each key and value escaped on its own.
    static QString paramsString(const VXAnalyticsFields& fields);
    // The request's address for those fields; empty without a usable endpoint.
    static QUrl eventURL(const VXAnalyticsFields& fields);

    // Tests trust their own certificate.
    static void setSslConfiguration(std::optional<QSslConfiguration> configuration);
};
