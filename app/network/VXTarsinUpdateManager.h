#pragma once
// The update check: on the person's schedule (never unless chosen: daily,
// weekly or monthly) and from Help ▸ Check for Updates…, it reads the update
// description at the update address the person set (there is none by
// default, and then nothing is asked of anyone) and announces a newer build
// with a link to its release page. It downloads and installs nothing: the
// program comes from the system's packages or the person's own build.

#include "app/network/VXTarsinUpdateInfo.h"
#include "app/network/VXUpdateFetcher.h"
#include "window/aspect/VXHyperlinkOpening.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pf::ui {
class Timer;
}

inline const QString VXCheckForUpdatesFrequencyKey = QStringLiteral("VXCheckForUpdatesFrequencyKey");
inline const QString VXCheckForUpdatesLastCheckKey = QStringLiteral("check-for-updates-last-check");
inline const QString VXCheckForUpdatesStagingKey = QStringLiteral("check-for-updates-staging");
inline const QString VXCheckForUpdatesAddressKey = QStringLiteral("check-for-updates-address");

enum class VXUpdateCheckRule : int { Never = 0, Daily = 1, Weekly = 2, Monthly = 3 };
enum class VXUpdateCheckOutcome { Failed, UpToDate, UpdateAvailable };

class VXTarsinUpdateManager {
public:
    static VXTarsinUpdateManager& sharedManager();
    VXTarsinUpdateManager();
    ~VXTarsinUpdateManager();

    // Starts the schedule's timer; nothing is fetched before its first tick.
    void applicationDidFinishLaunching();

    static int automaticCheckForUpdatesRule();
    static void setAutomaticCheckForUpdatesRule(int rule);
    // The base address the update files are read under; empty when unset.
    static QString updateAddress();
    static void setUpdateAddress(const QString& address);
    // The last check that got an answer; 1970 when there was none.
    static QDateTime lastUpdateCheckDate();
    static void setLastUpdateCheckDate(const QDateTime& date);

    // The schedule's tick: checks when the rule's unit has passed since the
    // last check.
    void checkIfWeNeedToCheckForUpdates();
    // A check; a manual one always ends in an answer to the person.
    void checkForUpdates(bool manual);
    bool isFetching() const { return fetching_; }
    bool isAnnouncing() const { return announcing_; }

    // The update files' folder under the address, "…/tarsinupdate/".
    static QString updateRootAddress();

    // Tests: the fetcher's limits and certificates, the link opener, and
    // the outcome of each check once the person has been answered.
    VXUpdateFetcher& fetcher() { return fetcher_; }
    VXHyperlinkOpener releasePageOpener;
    std::function<void(VXUpdateCheckOutcome, const VXTarsinUpdateInfo&)> didFinishCheck;

    // The up-to-date alert's informative text for a rule.
    static QString upToDateInformativeText(int rule);

private:
    void fetchFile(const QString& fileName, bool lastTry, bool manual);
    void didFetchUpdate(const std::optional<VXTarsinUpdateInfo>& info, bool manual);
    void announceUpdate(const VXTarsinUpdateInfo& info);
    void finishCheck(VXUpdateCheckOutcome outcome, const VXTarsinUpdateInfo& info);

    VXUpdateFetcher fetcher_;
    std::unique_ptr<pf::ui::Timer> timer_;
    bool fetching_ = false;
    bool announcing_ = false;
};
