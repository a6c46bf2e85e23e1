// Runs an outside converter for a test: a program with its arguments (no
// shell), the input on its standard input; the output, or none when it could
// not run or failed.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <optional>

inline std::optional<QByteArray> runOracle(const QString& program, const QStringList& arguments,
                                           const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}
