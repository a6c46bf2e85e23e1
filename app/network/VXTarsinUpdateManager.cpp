/*
 * Decides when an update check is due, runs it and tells the person the result. The timer's tick
 * and a manual request both reach checkForUpdates, which asks for a file named after a version
 * string and, when that fails, for a general one. The parsed description goes to didFetchUpdate,
 * which picks the alert, and finishCheck closes each check that was let through. The schedule, the
 * address and the last check date live in the user defaults and are read afresh at each use;
 * fetching_ and announcing_ keep checks from overlapping.
 */
#include "app/network/VXTarsinUpdateManager.h"

#include "app/network/VXUpdateVersion.h"
#include "app/support/VXTarsinVersion.h"

#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"
#include "pf/ui/Alert.h"
#include "pf/ui/Timer.h"

namespace {

// The tick only asks whether a check is due, so a daily check can start up to five minutes after
// its day has passed.
constexpr double kScheduleTickSeconds = 300;

// Whole days, weeks or months from one date to the other.
int64_t unitsBetween(const QDateTime& from, const QDateTime& to, int rule)
{
    // Negative when the last check is dated in the future, as after the clock was set back; the
    // result is then below 1 and no check is due.
    const int64_t seconds = from.secsTo(to);
    switch (VXUpdateCheckRule(rule)) {
    case VXUpdateCheckRule::Daily:
        return seconds / 86400;
    case VXUpdateCheckRule::Weekly:
        return seconds / (7 * 86400);
    case VXUpdateCheckRule::Monthly: {
        const QDate a = from.toUTC().date();
        const QDate b = to.toUTC().date();
        int64_t months = int64_t(b.year() - a.year()) * 12 + (b.month() - a.month());
        // A month counts only once its day and time are reached: 20 January to 10 March is two
        // calendar months apart, but 20 March is still ahead, so the answer is 1.
        if (months > 0 && from.addMonths(int(months)) > to)
            --months;
        return months;
    }
    case VXUpdateCheckRule::Never:
        break;
    }
    return 0;
}

void runAlert(const QString& message, const QString& informative)
{
    pf::ui::Alert alert;
    alert.messageText = message;
    alert.informativeText = informative;
    alert.buttons = {VXLocalizedString("OK")};
    alert.style = pf::ui::Alert::Style::Informational;
    alert.runModal();
}

} // namespace

VXTarsinUpdateManager& VXTarsinUpdateManager::sharedManager()
{
    // Never destroyed: its network objects must not outlive the application.
    static VXTarsinUpdateManager* manager = new VXTarsinUpdateManager();
    return *manager;
}

VXTarsinUpdateManager::VXTarsinUpdateManager()
{
    fetcher_.sizeLimit = VXUpdateInfoSizeLimit;
}

VXTarsinUpdateManager::~VXTarsinUpdateManager() = default;

void VXTarsinUpdateManager::applicationDidFinishLaunching()
{
    // A second call keeps the running timer rather than adding another.
    if (!timer_)
        timer_ = pf::ui::Timer::scheduled(kScheduleTickSeconds, true, [this] { checkIfWeNeedToCheckForUpdates(); });
}

int VXTarsinUpdateManager::automaticCheckForUpdatesRule()
{
    return int(pf::UserDefaults::standard()->integerForKey(VXCheckForUpdatesFrequencyKey));
}

void VXTarsinUpdateManager::setAutomaticCheckForUpdatesRule(int rule)
{
    pf::UserDefaults::standard()->setIntegerForKey(rule, VXCheckForUpdatesFrequencyKey);
}

QString VXTarsinUpdateManager::updateAddress()
{
    return pf::UserDefaults::standard()->stringForKey(VXCheckForUpdatesAddressKey).trimmed();
}

void VXTarsinUpdateManager::setUpdateAddress(const QString& address)
{
    pf::UserDefaults::standard()->setStringForKey(address.trimmed(), VXCheckForUpdatesAddressKey);
}

QDateTime VXTarsinUpdateManager::lastUpdateCheckDate()
{
    const double seconds = pf::UserDefaults::standard()->doubleForKey(VXCheckForUpdatesLastCheckKey);
    return QDateTime::fromSecsSinceEpoch(int64_t(seconds), Qt::UTC);
}

void VXTarsinUpdateManager::setLastUpdateCheckDate(const QDateTime& date)
{
    pf::UserDefaults::standard()->setDoubleForKey(double(date.toSecsSinceEpoch()), VXCheckForUpdatesLastCheckKey);
}

QString VXTarsinUpdateManager::updateRootAddress()
{
    QString root = updateAddress();
    // Stays empty instead of becoming a bare folder name, because checkForUpdates takes an empty
    // root as no address set.
    if (root.isEmpty())
        return root;
    if (!root.endsWith(u'/'))
        root += u'/';
    const bool staging = pf::UserDefaults::standard()->boolForKey(VXCheckForUpdatesStagingKey);
    return root + QStringLiteral("tarsinupdate%1/").arg(staging ? QStringLiteral("-staging") : QString());
}

QString VXTarsinUpdateManager::upToDateInformativeText(int rule)
{
    switch (rule) {
    case 0:
        return VXLocalizedString("Tarsin will not check for updates automatically. You can set it to check for updates "
                                 "automatically in Tarsin Settings.");
    case 1:
        return VXLocalizedString("Tarsin will check for updates every day. You can change the settings for automatic "
                                 "check for updates in Tarsin Settings.");
    case 2:
        return VXLocalizedString("Tarsin will check for updates once a week. You can change the settings for automatic "
                                 "check for updates in Tarsin Settings.");
    case 3:
        return VXLocalizedString("Tarsin will check for updates once a month. You can change the settings for "
                                 "automatic check for updates in Tarsin Settings.");
    default:
        return QString();
    }
}

void VXTarsinUpdateManager::checkIfWeNeedToCheckForUpdates()
{
    const int rule = automaticCheckForUpdatesRule();
    // An empty address ends here, or each tick would report a failed check. While the update alert
    // is open a due check waits for a later tick.
    if (rule < 1 || rule > 3 || announcing_ || updateAddress().isEmpty())
        return;
    // With no earlier check the date is 1970, so the first tick under a daily, weekly or monthly
    // rule finds one due.
    if (unitsBetween(lastUpdateCheckDate(), QDateTime::currentDateTimeUtc(), rule) >= 1)
        checkForUpdates(false);
}

void VXTarsinUpdateManager::checkForUpdates(bool manual)
{
    VXLog_imp(3, "Checking for updates, Manual: %s", manual ? "YES" : "NO");
    // A second fetch would cancel the first inside the fetcher, so the request is dropped and the
    // running check goes on.
    if (fetching_) {
        VXLog_imp(3, "request to check while checking, ignoring");
        return;
    }
    if (updateRootAddress().isEmpty()) {
        // Nowhere to ask: nothing leaves the machine.
        if (manual)
            runAlert(VXLocalizedString("Check for Updates failed"),
                     VXLocalizedString("No update address is set. You can set one in Tarsin Settings."));
        finishCheck(VXUpdateCheckOutcome::Failed, VXTarsinUpdateInfo());
        return;
    }
    // Stays set through both tries and the alerts until finishCheck clears it.
    fetching_ = true;
    VXLog_imp(3, "updates root url: %@", updateRootAddress());
    fetchFile(QStringLiteral("update_for_version_%1.xml").arg(VXTarsinVersionString), false, manual);
}

void VXTarsinUpdateManager::fetchFile(const QString& fileName, bool lastTry, bool manual)
{
    const QUrl url(updateRootAddress() + fileName);
    // No body, unreadable text and an incomplete description all count as failure. The first
    // failure asks for the general file with lastTry set, which ends the chain after two requests.
    // The fetcher has let go of this completion before calling it, so the next fetch can be
    // started from inside.
    fetcher_.fetch(url, [this, url, lastTry, manual](std::optional<QByteArray> body) {
        VXTarsinUpdateInfo info;
        const bool success = body && info.readFromData(*body);
        VXLog_imp(3, "trying %@, success: %s", url.toString(), success ? "YES" : "NO");
        if (success)
            didFetchUpdate(info, manual);
        else if (!lastTry)
            fetchFile(QStringLiteral("latest_update.xml"), true, manual);
        else
            didFetchUpdate(std::nullopt, manual);
    });
}

void VXTarsinUpdateManager::didFetchUpdate(const std::optional<VXTarsinUpdateInfo>& info, bool manual)
{
    // The last check date is left alone here, so a scheduled check that failed is tried again at
    // the next tick.
    if (!info) {
        if (manual)
            runAlert(VXLocalizedString("Check for Updates failed"),
                     VXLocalizedString("Check for updates failed because a server connection couldn't be established. "
                                       "Please try again later."));
        else
            VXLog_imp(1, "Check for update failed");
        finishCheck(VXUpdateCheckOutcome::Failed, VXTarsinUpdateInfo());
        return;
    }
    // Stored before the alerts, which wait for the person, and also when nothing newer is found,
    // since the schedule counts from the last answer.
    setLastUpdateCheckDate(QDateTime::currentDateTimeUtc());
    if (info->isActuallyAnUpdate()) {
        VXLog_imp(3, "Found an update");
        announceUpdate(*info);
        finishCheck(VXUpdateCheckOutcome::UpdateAvailable, *info);
        return;
    }
    VXLog_imp(3, "no updates available");
    if (manual)
        runAlert(VXLocalizedString("Your version of Tarsin is up to date"),
                 upToDateInformativeText(automaticCheckForUpdatesRule()));
    finishCheck(VXUpdateCheckOutcome::UpToDate, *info);
}

void VXTarsinUpdateManager::announceUpdate(const VXTarsinUpdateInfo& info)
{
    // Equal basic numbers show the builds, so the two versions differ.
    const bool sameBasic = VXBasicVersionNumberValue(info.fullVersion) == VXBasicVersionNumberValue(VXTarsinFullVersionString);
    // With 6.8.1.68101 running, an offered 6.8.1.68200 is shown as "6.8.1 (Build 68200)", while an
    // offered 6.9.0.70000 is shown as plain "6.9".
    auto shown = [sameBasic](const QString& version) {
        return sameBasic ? VXLocalizedFullVersionString(version) : VXLocalizedBasicVersionString(version);
    };
    pf::ui::Alert alert;
    alert.messageText = VXLocalizedStringWithFormat("Tarsin %@ is available!", shown(info.fullVersion));
    // The page's address as text: nothing of it is loaded here.
    alert.informativeText = VXLocalizedStringWithFormat("You're currently using Tarsin %@.", shown(VXTarsinFullVersionString)) +
                            QStringLiteral("\n\n") +
                            VXLocalizedStringWithFormat("The release notes are on %@", info.infoURL.toDisplayString());
    alert.buttons = {VXLocalizedString("Open Release Page"), VXLocalizedString("Later")};
    alert.style = pf::ui::Alert::Style::Informational;
    // Holds off the schedule's ticks while the alert waits for an answer.
    announcing_ = true;
    const int answer = alert.runModal();
    announcing_ = false;
    // Only a web address is opened; anything else the answer named is not.
    const QString scheme = info.infoURL.scheme().toLower();
    // Answer 0 is the first button, Open Release Page.
    if (answer == 0 && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        releasePageOpener.openAddress(info.infoURL.toString());
}

void VXTarsinUpdateManager::finishCheck(VXUpdateCheckOutcome outcome, const VXTarsinUpdateInfo& info)
{
    // Cleared before the callback, so that the callback can start another check.
    fetching_ = false;
    if (didFinishCheck)
        didFinishCheck(outcome, info);
}
