/*
 * Drives the logging functions and judges them by what reaches the log file, the console or the
 * stored settings. Log lines are read back from VXLogFilePath() and split by one shared pattern
 * into time, level letter and message. The fixture keeps a sandboxed home for the length of a test
 * and resets the two diagnostic flags, which are global and would otherwise carry over into the
 * next test. Tests that count lines call VXLogInit() first, because it empties the log.
 */
#include "foundation/logging/VXLog.h"

#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include "platform/testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <thread>
#include <vector>

using pftest::SandboxedHome;
using pftest::ScopedEnvironment;

namespace {

// A file that cannot be opened gives the same empty string as an empty log, so a test that must
// tell them apart has to look at the file itself.
QString logText()
{
    QFile file(VXLogFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList logLines()
{
    return logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "2024-03-05 14:07:09: (E) message"
const QRegularExpression linePattern(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d): \\((.)\\) (.*)$"));

} // namespace

struct LogTest : ::testing::Test {
    SandboxedHome home;
    // Resetting in the destructor also covers a test that an ASSERT leaves early.
    ~LogTest() override
    {
        VXDiagnosticLoggingOn = false;
        VXDiagnosticLoggingExtremeOn = false;
    }
};

namespace {

// The text needs its trailing Z: without it Qt reads the time as local, and the result would shift
// with TZ.
std::chrono::system_clock::time_point utc(const char* isoDateTime)
{
    auto when = QDateTime::fromString(QString::fromLatin1(isoDateTime), Qt::ISODate);
    return std::chrono::system_clock::time_point(std::chrono::seconds(when.toSecsSinceEpoch()));
}

} // namespace

TEST_F(LogTest, StartCreatesTheFoldersAndEmptiesTheLog)
{
    QString expected = home.dataHome() + "/com.vindar.tarsin/Logs/Log.txt";
    // Nothing exists beforehand, so the folders found below must come from VXLogInit().
    EXPECT_FALSE(QFileInfo::exists(home.dataHome()));
    VXLogInit();
    EXPECT_EQ(VXLogFilePath(), expected);
    ASSERT_TRUE(QFileInfo(expected).isFile());
    EXPECT_EQ(QFileInfo(expected).size(), 0);

    VXLog_imp(1, "first run %d", 1);
    VXLogInit();   // the next start
    // Covers an object, a UTF-8 C string with non-ASCII letters and an unsigned long in one
    // format.
    VXLog_imp(1, "%@ and %s, %lu", pf::str("object"), "טקסט", 2UL);
    QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    auto match = linePattern.match(lines[0]);
    ASSERT_TRUE(match.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(match.captured(3), "object and טקסט, 2");
    // logLines() drops the line ends, so the final newline is checked on the raw text.
    EXPECT_TRUE(logText().endsWith('\n'));
}

TEST_F(LogTest, LevelsWriteTheirLetters)
{
    VXLogInit();
    // Levels 1 to 3 have their own letters; values on either side of that range fall back to E.
    const std::pair<int, const char*> letters[] = {{1, "E"}, {2, "D"}, {3, "A"}, {0, "E"}, {4, "E"}, {-1, "E"}, {99, "E"}};
    for (auto [level, letter] : letters)
        VXLog_imp(level, "level %d", level);
    QStringList lines = logLines();
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(lines.size(), int(std::size(letters)));
    for (size_t i = 0; i < std::size(letters); ++i) {
        auto match = linePattern.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(2), letters[i].second) << "level " << letters[i].first;
        EXPECT_EQ(match.captured(3), QStringLiteral("level %1").arg(letters[i].first));
    }
}

TEST_F(LogTest, TimeStampsAreInGmtWhateverTheLocalZone)
{
    ScopedEnvironment tz("TZ", QStringLiteral("JST-9"));   // nine hours east of GMT, no daylight saving
    EXPECT_EQ(date_string_with_time_stamp(utc("2024-03-05T14:59:59Z")), "2024-03-05 14:59:59");   // 23:59:59 local
    EXPECT_EQ(date_string_with_time_stamp(utc("2024-03-05T15:30:00Z")), "2024-03-05 15:30:00");   // next day locally
    // Local time is already 08:00:07 on 1 January 2025, so day, month and year would all differ if
    // the zone leaked in.
    EXPECT_EQ(date_string_with_time_stamp(utc("2024-12-31T23:00:07Z")), "2024-12-31 23:00:07");

    VXLogInit();
    // Read on both sides of the call because the second may change in between: with 12:00:00
    // before and 12:00:01 after, either stamp passes.
    QString before = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss");
    VXLog_imp(1, "now");
    QString after = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm:ss");
    auto match = linePattern.match(logLines().value(0));
    ASSERT_TRUE(match.hasMatch());
    EXPECT_TRUE(match.captured(1) == before || match.captured(1) == after) << match.captured(1).toStdString();
}

TEST_F(LogTest, DiagnosticSettingPersistsOnlyWhenItChanges)
{
    VXLogInit();
    EXPECT_FALSE(VXDiagnosticLoggingOn);
    EXPECT_FALSE(VXDiagnosticLoggingExtremeOn);
    QString prefs = pf::UserDefaults::standard()->path();
    EXPECT_TRUE(prefs.startsWith(home.configHome()));

    VXLogSetDiagnosticLogging(false);   // already in force: nothing is written
    // Asks whether the key exists, not for its value, since a stored false would also mean that
    // something was written.
    EXPECT_FALSE(pf::UserDefaults::withPath(prefs)->objectForKey(VXDiagnosticLoggingKey));

    VXLogSetDiagnosticLogging(true);
    EXPECT_TRUE(VXDiagnosticLoggingOn);
    EXPECT_TRUE(pf::UserDefaults::withPath(prefs)->boolForKey(VXDiagnosticLoggingKey));

    VXDiagnosticLoggingOn = false;   // as in a new process
    // Stored directly, leaving the global flag alone, so that VXLogInit() has to be what switches
    // it on.
    pf::UserDefaults::standard()->setBoolForKey(true, VXDiagnosticLoggingExtremeKey);
    VXLogInit();
    EXPECT_TRUE(VXDiagnosticLoggingOn);
    EXPECT_TRUE(VXDiagnosticLoggingExtremeOn);

    VXLogSetDiagnosticLogging(false);
    EXPECT_FALSE(pf::UserDefaults::withPath(prefs)->boolForKey(VXDiagnosticLoggingKey));
    // Switching off stores an explicit false; the key is not removed.
    EXPECT_TRUE(pf::UserDefaults::withPath(prefs)->objectForKey(VXDiagnosticLoggingKey));
}

TEST_F(LogTest, AnUnopenableLogIsReportedOnTheConsoleOnly)
{
    // A regular file where the program's data folder should be: no Logs folder
    // can be made below it (this holds even for root, unlike permissions).
    QDir().mkpath(home.dataHome());
    QFile blocker(home.dataHome() + "/com.vindar.tarsin");
    // Opening for writing creates the empty file; its size is checked at the end to show that no
    // log text went into it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    testing::internal::CaptureStderr();
    VXLogClear();
    VXLog_imp(1, "lost line");
    std::string console = testing::internal::GetCapturedStderr();
    // One message for each of the two calls, and no trace of the lost text itself.
    EXPECT_EQ(console, "unable to open log file\nunable to open log file\n");
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

TEST_F(LogTest, FailedWritesAreReportedOnTheConsoleOnly)
{
    // The log file is a link to a device on which every write fails.
    QString path = VXLogFilePath();
    // The link can be made only in an existing folder. VXLogInit() is not called here, so the test
    // relies on VXLogFilePath() to have made it.
    ASSERT_TRUE(QFile::link("/dev/full", path));
    testing::internal::CaptureStderr();
    VXLog_imp(1, "lost line");
    VXLogClear();
    std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console, "unable to write to log file\nunable to clear log file\n");
}

TEST_F(LogTest, AFullLogIsSetAsideAndBegunAnew)
{
    VXLogInit();
    const QString previous = QFileInfo(VXLogFilePath()).path() + "/Log.1.txt";
    const QString payload(1000 * 1000, QLatin1Char('x'));
    // The payloads alone come to about two and a half times the limit, more than both files may
    // hold, so the oldest lines must be dropped. A limit of 10,000,000, for example, would give 25
    // lines.
    const int count = int(VXLogFileSizeLimit * 5 / 2 / payload.size());
    for (int i = 0; i < count; ++i)
        VXLog_imp(1, "line %d %@", i, payload);

    const qint64 current = QFileInfo(VXLogFilePath()).size();
    const qint64 older = QFileInfo(previous).size();
    EXPECT_LE(current, VXLogFileSizeLimit);
    EXPECT_LE(older, VXLogFileSizeLimit);
    // Whole lines in both files, the newest last, none missing between them.
    auto numbers = [](const QString& text) {
        std::vector<int> found;
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            auto match = linePattern.match(line);
            // EXPECT is needed here, as ASSERT works only in functions that return void.
            EXPECT_TRUE(match.hasMatch());
            found.push_back(match.captured(3).section(QLatin1Char(' '), 1, 1).toInt());
        }
        return found;
    };
    // The older file is read first so that the joined list runs in the order of writing.
    QFile olderFile(previous);
    ASSERT_TRUE(olderFile.open(QIODevice::ReadOnly));
    std::vector<int> lines = numbers(QString::fromUtf8(olderFile.readAll()));
    for (int n : numbers(logText()))
        lines.push_back(n);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), count - 1);
    // Steps of exactly one rule out gaps and repeats, also where the two files meet. The first
    // number is left open because old lines may be gone.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], lines[i - 1] + 1);
    EXPECT_GT(lines.size(), size_t(VXLogFileSizeLimit / payload.size()));

    VXLogInit();   // the next start keeps nothing of this run
    EXPECT_FALSE(QFileInfo::exists(previous));
    EXPECT_EQ(QFileInfo(VXLogFilePath()).size(), 0);
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave)
{
    VXLogInit();
    const int threads = 8, perThread = 150;
    const QString payload(300, QLatin1Char('x'));
    std::vector<std::thread> workers;
    // t is captured by value because the loop changes it while threads run. The rest may be
    // references, since the workers are joined before those variables go away.
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                VXLog_imp(3, "thread %d line %d %@", t, i, payload);
        });
    for (auto& w : workers)
        w.join();
    QStringList lines = logLines();
    // 8 threads times 150 lines make 1200. A torn or merged line would change this count or fail
    // the patterns below.
    ASSERT_EQ(lines.size(), threads * perThread);
    // Tied to the constants above: one digit for the thread number and exactly 300 letters of
    // payload.
    QRegularExpression message(QStringLiteral("^thread \\d line \\d+ x{300}$"));
    for (const QString& line : lines) {
        auto match = linePattern.match(line);
        ASSERT_TRUE(match.hasMatch() && message.match(match.captured(3)).hasMatch()) << line.toStdString();
    }
}
