/*
 * Keeps the first launch's time and a launch counter in the user defaults, and the session's start
 * in memory, with all times read from one replaceable clock. logApplicationLaunch() has to run
 * first: until then the session's start is 0, and sessionLength() gives the time since the
 * reference date.
 */
#include "app/support/VXInstallationInfo.h"

#include "pf/UserDefaults.h"

#include <QDateTime>

#include <cmath>

namespace {

const QString kFirstLaunchDateKey = QStringLiteral("at_first_launch_date");
const QString kLaunchCountKey = QStringLiteral("at_launch_count");

// 1 January 2001 00:00 UTC in seconds since 1970.
constexpr double kReferenceDateSince1970 = 978307200;

double systemNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000 - kReferenceDateSince1970; }

double (*clock_)() = systemNow;
double sessionStart_ = 0;

} // namespace

void VXInstallationInfo::setClockForTesting(double (*now)()) { clock_ = now ? now : systemNow; }

double VXInstallationInfo::now() { return clock_(); }

void VXInstallationInfo::logApplicationLaunch()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    sessionStart_ = now();
    // Goes by whether a value is stored, so later launches leave the date alone.
    if (!defaults->objectForKey(kFirstLaunchDateKey))
        defaults->setDoubleForKey(sessionStart_, kFirstLaunchDateKey);
    defaults->setIntegerForKey(defaults->integerForKey(kLaunchCountKey) + 1, kLaunchCountKey);
}

double VXInstallationInfo::firstLaunchDate() { return pf::UserDefaults::standard()->doubleForKey(kFirstLaunchDateKey); }

int64_t VXInstallationInfo::launchCount() { return pf::UserDefaults::standard()->integerForKey(kLaunchCountKey); }

uint64_t VXInstallationInfo::weekOfOperation()
{
    // A clock set back before the first launch counts as the first week.
    const double weeks = std::floor((now() - firstLaunchDate()) / kSecondsPerWeek);
    // Ten days are 864000 / 604800 = 1.43 weeks, which gives 1. A negative count must not reach
    // the unsigned conversion.
    return weeks > 0 ? uint64_t(weeks) : 0;
}

double VXInstallationInfo::sessionLength() { return now() - sessionStart_; }
