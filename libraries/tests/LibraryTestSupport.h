#pragma once
// A scratch root for library tests: the library folder inside it, a folder
// beside it that no library operation may touch, and the list of every
// file under the root to compare before and after.

#include "libraries/assets/VXAssetRepo.h"

#include "pf/RunLoop.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace librarytest {

inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry below the folder (links not followed) with its size, sorted.
inline QStringList listTree(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries << QDir(folder).relativeFilePath(info.filePath()) + QLatin1Char(' ') + QString::number(info.isSymLink() ? -1 : info.size());
    }
    entries.sort();
    return entries;
}

inline QStringList itemNames(const VXAssetFolder& folder)
{
    QStringList names;
    for (const auto& item : folder.items())
        names << item->name();
    names.sort();
    return names;
}

// Runs the main loop until the condition holds or the time is up.
inline bool runMainLoopUntil(const std::function<bool()>& done, double seconds)
{
    pf::RunLoop::main().runUntil(done, seconds);
    return done();
}

} // namespace librarytest
