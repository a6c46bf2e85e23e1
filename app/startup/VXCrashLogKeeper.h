#pragma once
// What is left of a run that crashed: its log. The log is emptied at every
// start, so a crash marks itself (a fatal signal writes a last line to the
// log and leaves a mark beside it), and the next start sets that log aside
// under a name of its own before the new run's log begins, then offers to
// open the log folder. Nothing is sent anywhere.

#include <QString>

class VXCrashLogKeeper {
public:
    // Before the log is emptied: when the last run crashed, its log becomes
    // "Crash Log <date>.txt" beside it; answers that file's path (empty when
    // the last run ended without crashing).
    static QString keepLogOfCrashedRun();
    // Has a fatal signal of this run note the crash in the log and leave
    // the mark, then end the process as the signal would have.
    static void installCrashHandlers();
    // Tells the person the last run crashed, and opens the log folder with
    // the desktop's file manager when asked.
    static void offerLogFolder(const QString& keptLogPath);

    static QString markerPath();
};
