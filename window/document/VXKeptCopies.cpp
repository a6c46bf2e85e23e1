/*
 * Keeps recovery copies of documents on disk, each with a small JSON description beside it. The
 * path from newCopyPath() ties everything together: infoPath() adds a suffix to it, writeInfo()
 * stores the description there, and remove() and setAside() treat both as a pair. A later run
 * calls leftBehind(), which tells its own copies by their name prefix and those of other running
 * programs by the process id in the description. Values read back are checked one by one, and one
 * out of range keeps its default.
 */
#include "window/document/VXKeptCopies.h"

#include "window/document/VXTarsinDocumentTypes.h"

#include "pf/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <atomic>

namespace {

const QString kInfoSuffix = QStringLiteral(".info");

// The names of this run's copies start with it: the process id and the
// time the run started (a later run may get the same process id).
const QString& runPrefix()
{
    // Made once, at the first call, so the time is that of the first use. Process 4321 asking
    // first at second 1000 gets "4321-1000-" and keeps it until it ends.
    static const QString prefix = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                                  QString::number(QDateTime::currentSecsSinceEpoch()) + QLatin1Char('-');
    return prefix;
}

bool removeItem(const QString& path)
{
    // isDir() follows links, so without the second test a link to a folder would have the folder's
    // content deleted instead of the link.
    const QFileInfo item(path);
    if (item.isDir() && !item.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

} // namespace

QString VXKeptCopy::displayName() const
{
    return file.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(file).fileName();
}

namespace VXKeptCopies {

QString folder()
{
    const QString path = pf::applicationSupportDirectory() + QStringLiteral("/Recovery");
    QDir().mkpath(path);
    return path;
}

QString newCopyPath()
{
    // Atomic, so two threads asking at once still get different numbers; the first copy gets 1.
    static std::atomic<int> serial{0};
    return folder() + QLatin1Char('/') + runPrefix() + QString::number(++serial) + QLatin1Char('.') +
           VXTarsinDocumentExtension;
}

QString infoPath(const QString& copyPath) { return copyPath + kInfoSuffix; }

QByteArray encodeInfo(const VXKeptCopy& copy)
{
    QJsonObject object;
    object.insert(QStringLiteral("process"), double(copy.process));
    object.insert(QStringLiteral("file"), copy.file);
    object.insert(QStringLiteral("kept"), double(copy.keptAt));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

VXKeptCopy decodeInfo(const QByteArray& bytes, const QString& copyPath)
{
    VXKeptCopy copy;
    copy.path = copyPath;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return copy;
    const QJsonObject object = document.object();
    const double process = object.value(QStringLiteral("process")).toDouble();
    // The bound is 2^32. Zero, negative or larger numbers leave the process at 0, not known, and
    // the cast below stays within qint64.
    if (process > 0 && process < 4194304 * 1024.0)
        copy.process = qint64(process);
    const QString file = object.value(QStringLiteral("file")).toString();
    // Only a whole path names the document's file.
    if (file.startsWith(QLatin1Char('/')) && file.size() < 4096 && !file.contains(QChar(0)))
        copy.file = QDir::cleanPath(file);
    const double kept = object.value(QStringLiteral("kept")).toDouble();
    // Out of range, the time stays 0, and leftBehind() takes the file's own time instead.
    if (kept > 0 && kept < 1e11)
        copy.keptAt = qint64(kept);
    return copy;
}

bool writeInfo(const VXKeptCopy& copy, QString* reason)
{
    QSaveFile file(infoPath(copy.path));
    // The steps run in order and stop at the first failure; without a commit an earlier
    // description stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(encodeInfo(copy)) < 0 || !file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    return true;
}

std::vector<VXKeptCopy> leftBehind(const std::function<bool(qint64)>& programRuns)
{
    std::vector<VXKeptCopy> copies;
    const QDir dir(folder());
    // Folders are listed too, since a package may be one. The descriptions end in ".info" and do
    // not match the pattern.
    const QStringList names =
        dir.entryList({QStringLiteral("*.") + VXTarsinDocumentExtension}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isSymLink())
            continue;
        if (name.startsWith(runPrefix()))
            continue;   // this run's own
        QByteArray bytes;
        // A missing, unreadable or oversized description leaves the bytes empty; the copy then has
        // process 0, passes the test below and is still offered.
        if (QFile info(infoPath(path)); info.size() <= 65536 && info.open(QIODevice::ReadOnly))
            bytes = info.readAll();
        VXKeptCopy copy = decodeInfo(bytes, path);
        // A copy of this process id but not of this run is an earlier run's.
        if (copy.process != 0 && copy.process != QCoreApplication::applicationPid() && programRuns(copy.process))
            continue;
        if (copy.keptAt == 0)
            copy.keptAt = QFileInfo(path).lastModified().toSecsSinceEpoch();
        copies.push_back(copy);
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const VXKeptCopy& a, const VXKeptCopy& b) { return a.keptAt < b.keptAt; });
    return copies;
}

void remove(const QString& copyPath)
{
    // An empty path would otherwise make the description's path ".info" in the current folder.
    if (copyPath.isEmpty())
        return;
    removeItem(copyPath);
    QFile::remove(infoPath(copyPath));
}

QString setAside(const QString& copyPath)
{
    const QString damaged = folder() + QStringLiteral("/Damaged");
    QDir().mkpath(damaged);
    const QString target = damaged + QLatin1Char('/') + QFileInfo(copyPath).fileName();
    // QFile::rename() does not replace an existing file, so an earlier one of this name goes
    // first.
    removeItem(target);
    QFile::remove(infoPath(target));
    if (!QFile::rename(copyPath, target))
        return QString();
    // The result is not looked at: the copy itself has moved, and a copy without a description is
    // an accepted state.
    QFile::rename(infoPath(copyPath), infoPath(target));
    return target;
}

} // namespace VXKeptCopies
