/*
 * Runs a program to its end as a child process and hands back its exit code and both output
 * streams, with helpers that locate programs and the sample and read or write whole files. The
 * limit on file size is set in the child alone, so the test program's own writes stay unlimited.
 */
#include "exchange-programs/tests/ExportProgramSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>

#include <csignal>

namespace exportprogramtest {

QString builtProgram(const QString& relative)
{
    // Resolving the link gives the folder of the running test program, so the result does not
    // depend on the working directory.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QLatin1Char('/') + relative;
}

QString samplePath() { return qEnvironmentVariable("TARSIN_SOURCE_DIR") + QStringLiteral("/extensions/sample/tests/PlainSample.tarsin"); }

ProgramRun runTool(const QString& program, const QStringList& arguments, const QByteArray& input, qint64 limitFileSize)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    if (limitFileSize >= 0)
        process.setChildProcessModifier([limitFileSize] {
            // An ignored signal stays ignored across exec, so a write past the limit fails with an
            // error the program can report instead of killing it.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(limitFileSize), rlim_t(limitFileSize)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    ProgramRun result;
    // A program that cannot start also ends here, with exit code -1 and no output.
    if (!process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed assertion returns from this helper only; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace exportprogramtest
