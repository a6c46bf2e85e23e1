#pragma once
// The log file: one plain-text file per user and per program (bundle
// identifier), "<data home>/<bundle identifier>/Logs/Log.txt", emptied at
// every start so it holds the current run only.
//
// Levels and the letter written for each: 1 "E" for errors (always logged),
// 3 "A" for diagnostics (logged only when VXDiagnosticLoggingOn is set, the
// most detailed only when VXDiagnosticLoggingExtremeOn is set too), 2 "D"
// (unused); any other level writes "E".
//
// A run that logs without end (a loop that fails at every pass, salvage
// messages for a huge damaged file) must not fill the disk: when a line would
// take the log past VXLogFileSizeLimit, the log so far becomes "Log.1.txt"
// beside it (replacing an older one) and "Log.txt" starts afresh. The newest
// lines are always in "Log.txt", and both files together stay within twice
// the limit (plus one line). Emptying the log at start removes "Log.1.txt".
//
// Any thread may log. Each line is formatted before the lock is taken, then
// appended under one process-wide lock with the file opened and closed for
// that line, so a line is complete in the file when the call returns. Logging
// never fails towards the caller: problems go to stderr.

#include "pf/Format.h"

#include <QString>

#include <atomic>
#include <chrono>

// The size at which the log file is set aside and begun anew.
constexpr qint64 VXLogFileSizeLimit = 8 * 1024 * 1024;

// User-default keys read at start.
inline const QString VXDiagnosticLoggingKey = QStringLiteral("diagnostic-logging");
inline const QString VXDiagnosticLoggingExtremeKey = QStringLiteral("diagnostic-logging-extreme");

// Read by callers before they build a diagnostic message.
extern std::atomic<bool> VXDiagnosticLoggingOn;
extern std::atomic<bool> VXDiagnosticLoggingExtremeOn;

// Reads both flags from the user defaults (absent means off), then empties the
// log. Programs call it first thing.
void VXLogInit();
// Empties the log file, creating it when missing, and removes the part set
// aside when it grew too large.
void VXLogClear();
// The log file's full path; makes the Logs folder when it is missing.
QString VXLogFilePath();
// Turns diagnostic logging on or off and remembers the choice in the user
// defaults; does nothing when the setting is already in force.
void VXLogSetDiagnosticLogging(bool on);

// Appends one line for an already formatted message.
void VXLog_message(int level, const QString& message) noexcept;

// Formats the message as stringWithFormat does ("%@" for objects, "%s" for
// UTF-8 text) and appends it as one line.
template <class... A> void VXLog_imp(int level, const char* format, const A&... args) noexcept
{
    try {
        VXLog_message(level, pf::stringWithFormat(format, args...));
    } catch (...) {
        // Logging never reaches into its caller's control flow.
    }
}

// The time stamp of a line: the moment in GMT, "2024-03-05 14:07:09".
QString date_string_with_time_stamp(std::chrono::system_clock::time_point date);
