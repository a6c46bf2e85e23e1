// Usage statistics: nothing is sent without consent and an address, and
// each event's request decodes to its fields exactly, whatever they hold.

#include "app/tests/LoopbackHTTPSServer.h"

#include "app/network/VXGA4Event.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

// The query of a request target, decoded pair by pair.
VXAnalyticsFields decodedQuery(const QByteArray& target)
{
    VXAnalyticsFields fields;
    // A target without a question mark gives -1 from indexOf, so mid(0) takes all of it. That lets
    // a bare query from paramsString be decoded here as well as a full request target.
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (const QByteArray& pair : query.split('&')) {
        // The pair is cut at its first equals sign before anything is decoded, so an escaped & or
        // = inside a value can't split it: "a%20b=x%2By%26z" gives "a b" and "x+y&z".
        // fromPercentEncoding leaves a plus as a plus, so a space sent as "+" would not come back
        // as a space.
        const qsizetype equals = pair.indexOf('=');
        fields.emplace_back(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
                            QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return fields;
}

// Gives the first field with the key. The marker for a missing field differs from the empty
// string, so a field sent empty and a field not sent can be told apart.
QString valueOf(const VXAnalyticsFields& fields, const QString& key)
{
    for (const auto& [k, v] : fields)
        if (k == key)
            return v;
    return QStringLiteral("<absent>");
}

} // namespace

// The event class keeps its settings in statics and in the user defaults, which outlive a test.
// The fixture therefore clears them both before and after, and points the sender at a loopback
// server of its own.
class Analytics : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        forget();
        VXGA4Event::setSslConfiguration(loopback::Server::trustingClient());
        // Stands in for the person at the alert: it records the question and answers with answer_
        // at once. It captures this, so TearDown has to put the earlier responder back before the
        // fixture is gone.
        previous_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            questions_.push_back(alert.messageText);
            return answer_;
        });
    }
    void TearDown() override
    {
        pf::ui::Alert::setResponder(previous_);
        VXGA4Event::setAnalyticsEnabled(false);
        VXGA4Event::setSslConfiguration(std::nullopt);
        // Last, so that whatever the setters above store is removed again as well.
        forget();
    }
    static void forget()
    {
        // The keys are removed, not written, so that each reads as its default again. The
        // consent-asked key must be among them, or askForConsentOnce would stay silent in a later
        // test.
        for (const QString& key : {VXAnalyticsEventAnalyticsEnabled, VXAnalyticsClientIDKey, VXAnalyticsDebugKey,
                                   VXAnalyticsEndpointKey, VXAnalyticsMeasurementIDKey, VXAnalyticsConsentAskedKey})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    // Waits at most 250 turns of 0.02 s, about five seconds, and returns without a failure if the
    // requests don't come. The caller has to check the count itself.
    void waitForRequests(size_t count)
    {
        for (int i = 0; i < 250 && server_.requests.size() < count; ++i)
            uitest::settle(0.02);
    }

    loopback::Server server_;
    std::vector<QString> questions_;
    // The alert's answer: 0 declines and 1 consents.
    int answer_ = 0;
    pf::ui::Alert::Responder previous_;
};

TEST_F(Analytics, KeysAndValuesAreEscapedSoThatEachDecodesToItself)
{
    // The cases hold the characters that have a meaning in a query. "100%25?#" shows that a
    // percent sign is escaped itself: unescaped, its "%25" would decode to a lone "%".
    const VXAnalyticsFields cases = {
        {QStringLiteral("plain"), QStringLiteral("rtf")},
        {QStringLiteral("amp"), QStringLiteral("a&b=c")},
        {QStringLiteral("plus"), QStringLiteral("1+1 = 2")},
        {QStringLiteral("space and="), QStringLiteral("  ")},
        {QStringLiteral("hebrew"), QStringLiteral("שלום, עולם")},
        {QStringLiteral("percent"), QStringLiteral("100%25?#")},
        {QStringLiteral("empty"), QString()},
    };
    const QString query = VXGA4Event::paramsString(cases);
    // The check for ASCII is needed because isLetterOrNumber is true for Hebrew letters too. A raw
    // "+" is not in the list, so it fails here.
    for (QChar c : query)
        EXPECT_TRUE((c.isLetterOrNumber() && c.unicode() < 128) || QStringLiteral("%-._~=&").contains(c)) << query.toStdString();
    EXPECT_EQ(decodedQuery(query.toLatin1()), cases);
    EXPECT_EQ(VXGA4Event::paramsString({{QStringLiteral("a b"), QStringLiteral("x+y&z")}}),
              QStringLiteral("a%20b=x%2By%26z"));
}

TEST_F(Analytics, WithoutConsentOrWithoutAnAddressNothingIsAskedOrSent)
{
    // The defaults: off, nowhere to send, and so no question either.
    EXPECT_FALSE(VXGA4Event::analyticsEnabled());
    EXPECT_TRUE(VXGA4Event::endpoint().isEmpty());
    VXGA4Event::askForConsentOnce();
    EXPECT_TRUE(questions_.empty());
    VXGA4Event::sendEventNamed(QStringLiteral("app_launched"));
    VXGA4Event::setAnalyticsEnabled(true);
    VXGA4Event::sendEventNamed(QStringLiteral("app_launched"));
    // Asked right after both sends, without settling: neither may have started a request, the
    // first for want of consent, the second for want of an address.
    EXPECT_FALSE(VXGA4Event::isBusy());

    // An address but no consent.
    VXGA4Event::setAnalyticsEnabled(false);
    VXGA4Event::setEndpoint(server_.base());
    VXGA4Event::sendEventNamed(QStringLiteral("app_launched"));
    // A plain-HTTP address is never used.
    VXGA4Event::setAnalyticsEnabled(true);
    // Same port as the server, so an attempt over plain HTTP would reach it. Connections are
    // counted below instead of requests, which catches even an attempt that never became a
    // request.
    VXGA4Event::setEndpoint(QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
    VXGA4Event::sendEventNamed(QStringLiteral("app_launched"));
    uitest::settle(0.5);
    EXPECT_EQ(server_.connections, 0);
}

TEST_F(Analytics, TheQuestionComesOnceAndTheEventsGoOnlyAfterYesAndStopAtOff)
{
    VXGA4Event::setEndpoint(server_.base());
    // Return answers "Don't Send".
    answer_ = 0;
    // The second call must stay silent although the first answer was no: having asked is
    // remembered apart from the answer.
    VXGA4Event::askForConsentOnce();
    VXGA4Event::askForConsentOnce();
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_FALSE(VXGA4Event::analyticsEnabled());
    VXGA4Event::sendEventNamed(QStringLiteral("app_launched"));
    uitest::settle(0.3);
    EXPECT_EQ(server_.connections, 0);

    pf::UserDefaults::standard()->removeObjectForKey(VXAnalyticsConsentAskedKey);
    answer_ = 1;
    VXGA4Event::askForConsentOnce();
    ASSERT_TRUE(VXGA4Event::analyticsEnabled());
    // Text parameters arrive with the prefix "ep." and metrics with "epn.", except "value", which
    // keeps its bare name. The metric is the largest 64-bit number; passing through a double would
    // round it to 18446744073709551616.
    VXGA4Event::sendEventNamed(QStringLiteral("document_save"), {{QStringLiteral("dformat"), QStringLiteral("rtf & more")}},
                               {{QStringLiteral("value"), VXGA4Event::formatMetric(18446744073709551615u)},
                                {QStringLiteral("words"), QStringLiteral("12")}});
    waitForRequests(1);
    ASSERT_EQ(server_.requests.size(), 1u);
    // The reference is used only until the second event is sent, since the list of requests grows
    // then and may move its elements.
    const loopback::Request& request = server_.requests[0];
    EXPECT_EQ(request.method, QByteArray("POST"));
    ASSERT_TRUE(request.target.startsWith("/g/collect?"));
    const VXAnalyticsFields fields = decodedQuery(request.target);
    EXPECT_EQ(valueOf(fields, QStringLiteral("v")), QStringLiteral("2"));
    EXPECT_EQ(valueOf(fields, QStringLiteral("en")), QStringLiteral("document_save"));
    EXPECT_EQ(valueOf(fields, QStringLiteral("_et")), QStringLiteral("1"));
    EXPECT_EQ(valueOf(fields, QStringLiteral("ep.dformat")), QStringLiteral("rtf & more"));
    EXPECT_EQ(valueOf(fields, QStringLiteral("value")), QStringLiteral("18446744073709551615"));
    EXPECT_EQ(valueOf(fields, QStringLiteral("epn.words")), QStringLiteral("12"));
    EXPECT_EQ(valueOf(fields, QStringLiteral("up.vers")), QStringLiteral("68101"));
    EXPECT_NE(valueOf(fields, QStringLiteral("up.stier")), QStringLiteral("<absent>"));
    EXPECT_EQ(valueOf(fields, QStringLiteral("_dbg")), QStringLiteral("<absent>"));
    const QString client = valueOf(fields, QStringLiteral("cid"));
    EXPECT_EQ(client.size(), 36);
    EXPECT_EQ(client, client.toLower());
    EXPECT_EQ(client, VXGA4Event::uniqueClientID());

    // Off: stopped at once, and nothing more.
    server_.handler = [](const loopback::Request&) { return loopback::Response{loopback::Answer::Stall, {}, {}}; };
    VXGA4Event::sendEventNamed(QStringLiteral("app_quit"));
    waitForRequests(2);
    EXPECT_TRUE(VXGA4Event::isBusy());
    VXGA4Event::setAnalyticsEnabled(false);
    EXPECT_FALSE(VXGA4Event::isBusy());
    const int connections = server_.connections;
    VXGA4Event::sendEventNamed(QStringLiteral("app_quit"));
    uitest::settle(0.3);
    EXPECT_EQ(server_.connections, connections);
}

TEST(AnalyticsTiers, TheWeekOfOperationGivesTheSeniorityTier)
{
    // The cases sit at the edges of tiers: week 3 is still "month" and 4 already "half-year"; 521
    // is "10-year" and 522 "eon".
    const std::pair<uint64_t, const char*> cases[] = {{0, "week"},    {3, "month"},    {4, "half-year"},
                                                      {23, "half-year"}, {51, "year"},   {260, "5-year"},
                                                      {521, "10-year"},  {522, "eon"}};
    for (const auto& [week, tier] : cases)
        EXPECT_EQ(VXGA4Event::seniorityTier(week), QString::fromLatin1(tier)) << week;
}
