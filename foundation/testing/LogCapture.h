#pragma once
// Points the log at a folder of the test's own and reads back the messages
// logged since, without their time stamps.

#include "foundation/logging/VXLog.h"

#include "platform/testing/TestSupport.h"

#include <QFile>
#include <QStringList>

class LogCapture {
public:
    LogCapture() { VXLogClear(); }

    // "(E) text" for each line, in order.
    QStringList lines() const
    {
        QFile file(VXLogFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            qsizetype at = line.indexOf(QLatin1String(": ("));
            out << (at < 0 ? line : line.mid(at + 2));
        }
        return out;
    }

private:
    pftest::SandboxedHome home_;
};
