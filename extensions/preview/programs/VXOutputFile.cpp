#include "extensions/preview/programs/VXOutputFile.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

VXOutputFile::VXOutputFile(QString path) : path_(std::move(path)) {}

bool VXOutputFile::prepare(QString* reason)
{
    QFileInfo target(path_);
    if (target.isDir()) {
        *reason = QStringLiteral("%1: is a folder, not the file to write").arg(path_);
        return false;
    }
    // The answer is renamed over the path. Over a device, a pipe or a socket
    // that would replace the node itself (as root, /dev/null or /dev/stdout
    // would become a plain file), so only a regular file may stand there. A
    // link to a regular file is followed, so the link stays and its file gets
    // the answer.
    if (target.exists() && !target.isFile()) {
        *reason = QStringLiteral("%1: is not a regular file, so it cannot take the answer").arg(path_);
        return false;
    }
    if (target.isSymLink() && target.exists())
        target = QFileInfo(target.canonicalFilePath());
    writtenPath_ = target.absoluteFilePath();
    temporary_ = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                                                  QStringLiteral(".XXXXXX"));
    if (!temporary_->open()) {
        *reason = QStringLiteral("%1: cannot be written (%2)").arg(path_, temporary_->errorString());
        temporary_.reset();
        return false;
    }
    temporary_->close();
    return true;
}

QString VXOutputFile::temporaryPath() const { return temporary_ ? temporary_->fileName() : QString(); }

bool VXOutputFile::commit(QString* reason)
{
    // The temporary file is private; the answer gets the permissions any new
    // file of the user gets.
    const mode_t mask = umask(0);
    umask(mask);
    const QByteArray from = QFile::encodeName(temporaryPath());
    chmod(from.constData(), 0666 & ~mask);
    if (std::rename(from.constData(), QFile::encodeName(writtenPath_).constData()) != 0) {
        *reason = QStringLiteral("%1: cannot be written (%2)").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    temporary_->setAutoRemove(false);
    return true;
}
