// The update check: version numbers, the reading of update descriptions,
// and whole checks against a server on the loopback address that answers
// well and badly.

#include "app/tests/LoopbackHTTPSServer.h"

#include "app/network/VXTarsinUpdateInfo.h"
#include "app/network/VXTarsinUpdateManager.h"
#include "app/network/VXUpdateVersion.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"

#include "platform-ui/testing/UiTestApplication.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>

#include <optional>

namespace {

// Builds a complete description that the reader accepts. The version also goes into the notes
// address, so the page a test sees opened tells which description was read. Other tests break it
// by replacing pieces of this text, so a change of wording here must be made there too: a replace
// that finds nothing leaves a valid description.
QByteArray description(const QByteArray& version, const QByteArray& extra = QByteArray())
{
    return "<?xml version=\"1.0\"?>\n<update-info>\n"
           "<full-version>" + version + "</full-version>\n"
           "<build-date>2026-11-02</build-date>\n"
           "<info-url>https://example.org/releases/" + version + "</info-url>\n"
           "<upgrade-price>0</upgrade-price>\n"
           "<download-urls><m><url-name>Main</url-name><url-data>https://example.org/t.tar</url-data></m>"
           "</download-urls>\n" + extra + "</update-info>\n";
}

} // namespace

TEST(UpdateVersions, NumbersAndDisplayStringsOfFourPartVersions)
{
    // The first three parts weigh 1000000, 10000 and 100, so 6.8.1 gives 6000000 + 80000 + 100 =
    // 6080100, and adding build 68101 gives 6148201. A part counts by its leading digits, so 7b is
    // 7 and y is 0. The display text keeps a part as written but drops parts at the end that count
    // as zero: 6.9.0 becomes 6.9, and 0.0.0 becomes nothing. Anything but exactly four parts gives
    // 0 and a question mark.
    const struct {
        const char* version;
        int64_t basic;
        int64_t full;
        const char* basicText;
        const char* fullText;
    } cases[] = {
        {"6.8.1.68101", 6080100, 6148201, "6.8.1", "6.8.1 (Build 68101)"},
        // The build part is added unscaled: this is not newer than 6.8.1.68101.
        {"6.9.0.100", 6090000, 6090100, "6.9", "6.9 (Build 100)"},
        {"7.0.0.1", 7000000, 7000001, "7", "7 (Build 1)"},
        {"0.0.0.5", 0, 5, "", " (Build 5)"},
        {"7b.1x.y.12z", 7010000, 7010012, "7b.1x", "7b.1x (Build 12z)"},
        {"6.8.1", 0, 0, "?", "?"},
        {"6.8.1.2.3", 0, 0, "?", "?"},
        {"", 0, 0, "?", "?"},
    };
    for (const auto& c : cases) {
        const QString version = QString::fromLatin1(c.version);
        EXPECT_EQ(VXBasicVersionNumberValue(version), c.basic) << c.version;
        EXPECT_EQ(VXFullVersionNumberValue(version), c.full) << c.version;
        EXPECT_EQ(VXLocalizedBasicVersionString(version), QString::fromLatin1(c.basicText)) << c.version;
        EXPECT_EQ(VXLocalizedFullVersionString(version), QString::fromLatin1(c.fullText)) << c.version;
    }
    // Twenty nines do not fit in 64 bits, whose signed maximum is about 9.2e18. The value must
    // still come out positive, not wrapped round to a negative number.
    EXPECT_EQ(VXFullVersionNumberValue(QStringLiteral("99999999999999999999.9.9.9")) > 0, true);
}

TEST(UpdateDescriptions, ACompleteDescriptionIsReadWhateverTheOrderAndAttributes)
{
    VXTarsinUpdateInfo info;
    ASSERT_TRUE(info.readFromData(
        "<update-info lang=\"en\"><upgrade-price>free</upgrade-price>"
        "<download-urls> <a><url-name>One</url-name><url-data>https://a.example/x</url-data></a>"
        " <b><url-data>https://b.example/x</url-data></b>"
        " <c><url-name>Three</url-name><url-data>https://c.example/x</url-data></c></download-urls>"
        "<full-version>6.0.0.1</full-version><full-version>7.1.0.2</full-version>"
        "<other>ignored</other><info-url>https://example.org/notes</info-url>"
        "<build-date>2026-11-02T10:00:00Z</build-date></update-info>"));
    // The element appears twice, and the later one counts.
    EXPECT_EQ(info.fullVersion, QStringLiteral("7.1.0.2"));
    // Here the date carries a time and a zone, while description() gives a bare date; both forms
    // are accepted. The stamp is in seconds since 1970, UTC.
    EXPECT_EQ(info.buildDateTimeStamp, double(QDateTime(QDate(2026, 11, 2), QTime(10, 0), Qt::UTC).toSecsSinceEpoch()));
    EXPECT_EQ(info.infoURL, QUrl(QStringLiteral("https://example.org/notes")));
    // The list is optional, so it is checked before it is dereferenced; the size check below
    // guards the at() calls in the same way.
    ASSERT_TRUE(info.downloadURLs);
    // The mirror without a name is skipped; the others keep their order.
    ASSERT_EQ(info.downloadURLs->size(), 2u);
    EXPECT_EQ(info.downloadURLs->at(0).urlName, QStringLiteral("One"));
    EXPECT_EQ(info.downloadURLs->at(1).urlName, QStringLiteral("Three"));
    // The description names no system version, and the field then stays at 0.
    EXPECT_EQ(info.systemVersion, 0.0);
    EXPECT_TRUE(info.isActuallyAnUpdate());
}

TEST(UpdateDescriptions, IncompleteOrForeignAnswersAreRefused)
{
    // Apart from the first, second and empty cases, each starts from a valid description and
    // spoils one thing. Renaming the root changes the opening and the closing tag alike, so that
    // case stays well-formed and fails by its name alone. The padding of the last case is as long
    // as the limit, so the text around it takes the whole over it.
    const std::pair<const char*, QByteArray> cases[] = {
        {"not XML", QByteArray("HTTP error page")},
        {"unclosed", QByteArray("<update-info><full-version>7.0.0.1</full-version>")},
        {"another root", description("7.0.0.1").replace("update-info", "update-inf")},
        {"no date", description("7.0.0.1").replace("2026-11-02", "soon")},
        {"no price", description("7.0.0.1").replace("<upgrade-price>0</upgrade-price>", "")},
        {"relative notes page", description("7.0.0.1").replace("https://example.org/releases/", "notes/")},
        {"only mirror nameless", description("7.0.0.1").replace("<url-name>Main</url-name>", "")},
        {"empty", QByteArray()},
        {"too large", description("7.0.0.1", QByteArray(VXUpdateInfoSizeLimit, ' '))},
    };
    for (const auto& [name, data] : cases) {
        VXTarsinUpdateInfo info;
        EXPECT_FALSE(info.readFromData(data)) << name;
    }
    // The same build is read without complaint and is just not newer, which keeps "up to date"
    // apart from "could not be read".
    VXTarsinUpdateInfo same;
    ASSERT_TRUE(same.readFromData(description("6.8.1.68101")));
    EXPECT_FALSE(same.isActuallyAnUpdate());
}

// Runs a real manager against a server inside the test process. check() starts the manager, its
// fetcher asks server_, the handler set by the test answers, and didFinishCheck puts the result in
// outcome_. Alerts and opened pages are recorded instead of shown.
class UpdateCheck : public testing::Test {
protected:
    void SetUp() override
    {
        uitest::application();
        forget();
        manager_ = std::make_unique<VXTarsinUpdateManager>();
        // The server's certificate is not trusted by default, so without this every check would
        // fail before a request is sent.
        manager_->fetcher().sslConfiguration = loopback::Server::trustingClient();
        // Kept short because some cases run into it on purpose; the 4500 ms bound on failing
        // checks is worked out from this value.
        manager_->fetcher().timeoutMilliseconds = 1500;
        manager_->releasePageOpener.open = [this](const QString& address) {
            opened_.push_back(address);
            return true;
        };
        manager_->didFinishCheck = [this](VXUpdateCheckOutcome outcome, const VXTarsinUpdateInfo&) { outcome_ = outcome; };
        // The responder is shared by the whole process, so the one it replaces is kept for
        // TearDown to put back. Title and text are joined by a bar so that a test can compare both
        // as one string.
        previous_ = pf::ui::Alert::setResponder([this](const pf::ui::Alert& alert) {
            alerts_.push_back(alert.messageText + u'|' + alert.informativeText);
            return answer_;
        });
    }
    void TearDown() override
    {
        // Our responder captures this fixture, so it must be gone before the fixture is.
        pf::ui::Alert::setResponder(previous_);
        manager_.reset();
        forget();
    }
    // The settings live in the standard user defaults, which outlast a fixture. They are cleared
    // before and after each test, so that no address, schedule or check date carries over.
    static void forget()
    {
        for (const QString& key : {VXCheckForUpdatesFrequencyKey, VXCheckForUpdatesLastCheckKey,
                                   VXCheckForUpdatesStagingKey, VXCheckForUpdatesAddressKey})
            pf::UserDefaults::standard()->removeObjectForKey(key);
    }
    // Runs a manual check to its outcome; fails the test after 10 s.
    std::optional<VXUpdateCheckOutcome> check(bool manual = true)
    {
        // An outcome left from an earlier check would end the wait below at once.
        outcome_.reset();
        manager_->checkForUpdates(manual);
        QElapsedTimer clock;
        clock.start();
        while (!outcome_ && clock.elapsed() < 10000)
            uitest::settle(0.02);
        // Still empty if the time ran out, and an empty optional equals no outcome, so the
        // caller's comparison fails.
        return outcome_;
    }

    // Declared before the manager, so it is destroyed after it.
    loopback::Server server_;
    std::unique_ptr<VXTarsinUpdateManager> manager_;
    std::optional<VXUpdateCheckOutcome> outcome_;
    std::vector<QString> alerts_;
    std::vector<QString> opened_;
    // The button index given to every alert. The first test sets 0, with which the release page is
    // opened.
    int answer_ = 1;
    pf::ui::Alert::Responder previous_;
};

TEST_F(UpdateCheck, ANewerBuildIsAnnouncedWithItsReleasePageAndTheSameBuildIsUpToDate)
{
    VXTarsinUpdateManager::setUpdateAddress(server_.base() + QStringLiteral("/updates"));
    server_.handler = [](const loopback::Request& request) {
        // Any other file gets an empty body, which the reader refuses, so the check can only
        // succeed through the file named for this version.
        return loopback::ok(request.target.endsWith("update_for_version_6.8.1.xml") ? description("7.0.0.1") : QByteArray());
    };
    answer_ = 0;
    EXPECT_EQ(check(), VXUpdateCheckOutcome::UpdateAvailable);
    ASSERT_EQ(server_.requests.size(), 1u);
    // The file name uses the three-part version without the build number, under a fixed folder
    // below the set address.
    EXPECT_EQ(server_.requests[0].target, QByteArray("/updates/tarsinupdate/update_for_version_6.8.1.xml"));
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_TRUE(alerts_[0].startsWith(QStringLiteral("Tarsin 7 is available!|You're currently using Tarsin 6.8.1.")))
        << alerts_[0].toStdString();
    EXPECT_EQ(opened_, std::vector<QString>{QStringLiteral("https://example.org/releases/7.0.0.1")});
    // A finished check records its time; the failing checks further down leave it at 0.
    EXPECT_GT(VXTarsinUpdateManager::lastUpdateCheckDate().toSecsSinceEpoch(), 0);

    // The version's own file missing, the latest one is read.
    server_.requests.clear();
    alerts_.clear();
    server_.handler = [](const loopback::Request& request) {
        if (request.target.endsWith("latest_update.xml"))
            return loopback::ok(description("6.8.1.68101"));
        // The 404 for the version's own file is what sends the manager on to the second file,
        // hence two requests in this order.
        return loopback::Response{loopback::Answer::Respond, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n", {}};
    };
    EXPECT_EQ(check(), VXUpdateCheckOutcome::UpToDate);
    ASSERT_EQ(server_.requests.size(), 2u);
    EXPECT_TRUE(server_.requests[1].target.endsWith("/tarsinupdate/latest_update.xml"));
    // The 0 is the schedule rule, which is off in this test.
    EXPECT_EQ(alerts_, std::vector<QString>{QStringLiteral("Your version of Tarsin is up to date|") +
                                            VXTarsinUpdateManager::upToDateInformativeText(0)});
}

TEST_F(UpdateCheck, HostileAnswersEndInCheckFailedWithinTheTimeOut)
{
    VXTarsinUpdateManager::setUpdateAddress(server_.base());
    const QString failed = QStringLiteral("Check for Updates failed|Check for updates failed because a server connection "
                                          "couldn't be established. Please try again later.");
    const std::pair<const char*, std::function<loopback::Response(const loopback::Request&)>> cases[] = {
        {"a body without end", [](const loopback::Request&) { return loopback::Response{loopback::Answer::StreamForever, {}, {}}; }},
        {"a body said to be 100 MB",
         [](const loopback::Request&) {
             // The header promises 100 × 1024 × 1024 bytes but only 1000 are sent, so neither
             // trusting the length nor waiting for the rest may hold up the check.
             return loopback::Response{loopback::Answer::Respond, "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n",
                                       QByteArray(1000, 'x')};
         }},
        {"malformed XML", [](const loopback::Request&) { return loopback::ok("<update-info><full-version>9.0.0.1<"); }},
        {"a redirect to a file",
         [](const loopback::Request&) {
             // The redirect leads from the network to a local file, and must end as a failure like
             // the others.
             return loopback::Response{loopback::Answer::Respond,
                                       "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n", {}};
         }},
        {"a stalled connection", [](const loopback::Request&) { return loopback::Response{loopback::Answer::Stall, {}, {}}; }},
    };
    for (const auto& [name, handler] : cases) {
        alerts_.clear();
        server_.handler = handler;
        QElapsedTimer clock;
        clock.start();
        // Every cause gives the same outcome and the same message; the user is not told which it
        // was.
        EXPECT_EQ(check(), VXUpdateCheckOutcome::Failed) << name;
        // Two files tried, each ended by the 1.5 s time-out at the latest.
        EXPECT_LT(clock.elapsed(), 4500) << name;
        // Two files were tried, but only one alert is shown.
        EXPECT_EQ(alerts_, std::vector<QString>{failed}) << name;
    }
    EXPECT_TRUE(opened_.empty());
    // A failed check does not count as a check, so its date stays unset.
    EXPECT_EQ(VXTarsinUpdateManager::lastUpdateCheckDate().toSecsSinceEpoch(), 0);
}

TEST_F(UpdateCheck, NothingIsAskedWithoutAnAddressOrWithTheScheduleOffOrOverPlainHTTP)
{
    // The defaults: no address, no schedule.
    EXPECT_EQ(VXTarsinUpdateManager::automaticCheckForUpdatesRule(), 0);
    EXPECT_EQ(check(), VXUpdateCheckOutcome::Failed);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_TRUE(alerts_[0].startsWith(QStringLiteral("Check for Updates failed|No update address is set.")));

    VXTarsinUpdateManager::setUpdateAddress(server_.base());
    outcome_.reset();
    // The address is set now, so only the switched-off schedule can hold the check back.
    manager_->checkIfWeNeedToCheckForUpdates();
    // That nothing happens can only be seen by waiting a while; 0.3 s gives a wrongly started
    // check time to finish.
    uitest::settle(0.3);
    EXPECT_FALSE(outcome_);

    // A weekly schedule and no check yet: the tick checks, quietly.
    alerts_.clear();
    VXTarsinUpdateManager::setAutomaticCheckForUpdatesRule(2);
    server_.handler = [](const loopback::Request&) { return loopback::ok(description("6.8.1.68101")); };
    // Called directly, not through check(), because the tick itself decides whether a check is
    // due.
    manager_->checkIfWeNeedToCheckForUpdates();
    // At most 200 × 0.02 s, so about 4 s.
    for (int i = 0; i < 200 && !outcome_; ++i)
        uitest::settle(0.02);
    EXPECT_EQ(outcome_, VXUpdateCheckOutcome::UpToDate);
    // A manual check with this result shows an alert, as an earlier test expects; a scheduled one
    // stays silent.
    EXPECT_TRUE(alerts_.empty());
    // Checked just now: the next tick asks nothing.
    outcome_.reset();
    manager_->checkIfWeNeedToCheckForUpdates();
    uitest::settle(0.3);
    EXPECT_FALSE(outcome_);
    const int connections = server_.connections;
    // The count runs over the whole test, so it also proves that the ticks before and after the
    // one check did not connect.
    EXPECT_EQ(connections, 1);

    // Plain HTTP is never tried.
    VXTarsinUpdateManager::setUpdateAddress(QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
    EXPECT_EQ(check(), VXUpdateCheckOutcome::Failed);
    // Connections are compared, not requests, so an attempt that got no further than connecting
    // would show too.
    EXPECT_EQ(server_.connections, connections);
}

TEST_F(UpdateCheck, AServerWhoseCertificateIsNotTrustedFails)
{
    // Takes back the trust that SetUp gave, leaving the system's own certificates.
    manager_->fetcher().sslConfiguration = QSslConfiguration::defaultConfiguration();
    VXTarsinUpdateManager::setUpdateAddress(server_.base());
    // The offered version would be an update, so the failure below cannot come from what the
    // description says.
    server_.handler = [](const loopback::Request&) { return loopback::ok(description("9.0.0.1")); };
    EXPECT_EQ(check(), VXUpdateCheckOutcome::Failed);
    // The TLS handshake fails before any HTTP is sent, so the handler never runs.
    EXPECT_TRUE(server_.requests.empty());
    EXPECT_TRUE(opened_.empty());
}
