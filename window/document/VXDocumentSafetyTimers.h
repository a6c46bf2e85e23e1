#pragma once
// The application's two timers that keep documents safe: in the timed
// autosave mode, one that tells every open document to save every interval
// (in the default mode, one that saves edited documents in place); with
// backups on, one that tells them to back up. The documents decide
// what each tick means for them. Who starts the timers gives the clock:
// the main loop's timers by default, a test's own ticks otherwise. The
// environment variable TARSIN_SAFETY_TIMER_SECONDS, when set, makes every
// timer started tick at that many seconds instead (window tests).

#include <QString>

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

    // The intervals started, in seconds (0 for none): for the preferences' views and tests.
    double autosaveInterval() const { return autosaveInterval_; }
    double backupInterval() const { return backupInterval_; }

private:
    double autosaveInterval_ = 0;
    double backupInterval_ = 0;
    std::vector<std::shared_ptr<void>> timers_;
};
