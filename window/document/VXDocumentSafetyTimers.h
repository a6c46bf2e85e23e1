#pragma once
// The application's two timers that keep documents safe: in the timed
// autosave mode, one that tells every open document to save every interval
// (in the default mode, one that saves edited documents in place); with
// backups on, one that tells them to back up. The documents decide
// what each tick means for them. Who starts the timers gives the clock:
// the main loop's timers by default, a test's own ticks otherwise. The
// environment variable TARSIN_SAFETY_TIMER_SECONDS, when set, makes every
// timer started tick at that many seconds instead (window tests).
//
// The backup timer follows the preferences: when "vxAutoBackupEnabled" or
// "vxAutoBackupInterval" change it starts, stops or takes the new
// interval, once the main loop has finished what it was doing. The autosave
// mode and interval are those of the launch.

#include "pf/NotificationCenter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class VXDocumentSafetyTimers {
public:
    // Runs the tick every so many seconds until the answer is destroyed.
    using RepeatingTimer = std::function<std::shared_ptr<void>(double seconds, std::function<void()> tick)>;

    // Reads the autosave mode and interval in force and the backup
    // preferences, and starts what they ask for.
    explicit VXDocumentSafetyTimers(RepeatingTimer timer = {});
    ~VXDocumentSafetyTimers();
    VXDocumentSafetyTimers(const VXDocumentSafetyTimers&) = delete;
    VXDocumentSafetyTimers& operator=(const VXDocumentSafetyTimers&) = delete;

    // A repeating timer of so many minutes that posts VXAutosaveNotification;
    // one already running at that interval is kept as it is.
    void activateAutosave(int64_t minutes);
    // The same with VXAutoBackupNotification.
    void activateAutoBackup(int64_t minutes);
    void deactivateAutoBackup();
    // The backup preferences as they stand now: the timer started at their
    // interval, or stopped.
    void userDefaultsChanged();

    // The intervals running, in seconds (0 for none): for the preferences' views and tests.
    double autosaveInterval() const { return autosaveInterval_; }
    double backupInterval() const { return backupInterval_; }

private:
    RepeatingTimer timer_;
    double autosaveInterval_ = 0;
    double backupInterval_ = 0;
    std::shared_ptr<void> autosaveTimer_;
    std::shared_ptr<void> backupTimer_;
    pf::NotificationCenter::Token defaultsObserver_ = 0;
    // Cleared when the timers go, so that a change handled later finds them gone.
    std::shared_ptr<VXDocumentSafetyTimers*> self_;
};
