#pragma once
// What the programs' entry points share: their arguments as text.

#include <QString>
#include <QStringList>

inline QStringList programArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}
