#pragma once
// How long this installation and this run have been going: the first
// launch's date and the number of launches, kept in the user defaults, and
// the moment this launch began. Times are seconds since 1 January 2001 UTC.

#include <cstdint>

class VXInstallationInfo {
public:
    static constexpr double kSecondsPerWeek = 604800;

    // Once per launch: notes the session's start, the first launch's date
    // when none is stored yet, and one more launch.
    static void logApplicationLaunch();
    static double firstLaunchDate();
    static int64_t launchCount();
    // Whole weeks since the first launch.
    static uint64_t weekOfOperation();
    static double sessionLength();

    // The clock the counts are read against (tests set their own).
    static void setClockForTesting(double (*now)());
    static double now();
};
