#pragma once
// Shared helpers of the attribute tests.

#include <QString>

#include <ostream>

// Lets failing expectations print texts readably.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

#include "VXLog.h"

#include <QFile>
#include <QStringList>

// The messages of the log file's lines, each with its level letter:
// "E: text". Tests empty the log first with VXLogClear.
inline QStringList loggedMessages()
{
    QFile file(VXLogFilePath());
    QStringList messages;
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype open = line.indexOf(QLatin1String(": ("));
        if (open < 0 || line.size() < open + 6)
            continue;
        messages << line.mid(open + 3, 1) + QStringLiteral(": ") + line.mid(open + 6);
    }
    return messages;
}
