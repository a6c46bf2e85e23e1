/*
 * Starts a program, feeds it the given input, waits up to a minute for it to end and hands back
 * its exit code and both output streams. Callers can ask beforehand whether the program is on the
 * search path.
 */
#pragma once
// Runs an outside reference program (python3, unzip, zip, uconv) from a test.

#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct ProcessResult {
    // This and ran keep their defaults when the program does not start within ten seconds.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    bool ran = false;
};

inline ProcessResult runProcess(const QString& program, const QStringList& arguments,
                                const QByteArray& input = {}, const QString& workingDirectory = {})
{
    ProcessResult result;
    QProcess p;
    // Outside tools read and write file names as UTF-8.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(program, arguments);
    if (!p.waitForStarted(10000))
        return result;
    if (!input.isEmpty())
        p.write(input);
    // Done even without input, as a program that reads to the end of its input would otherwise
    // keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    result.ran = p.exitStatus() == QProcess::NormalExit;
    result.exitCode = p.exitCode();
    result.out = p.readAllStandardOutput();
    result.err = p.readAllStandardError();
    return result;
}

inline bool programAvailable(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}
