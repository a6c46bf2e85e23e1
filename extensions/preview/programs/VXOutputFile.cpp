#include "extensions/preview/programs/VXOutputFile.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

VXOutputFile::VXOutputFile(QString path) : path_(std::move(path)) {}

bool VXOutputFile::prepare(QString* reason)
{
    const QFileInfo target(path_);
    if (target.isDir()) {
        *reason = QStringLiteral("%1: is a folder, not the file to write").arg(path_);
        return false;
    }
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
    if (std::rename(from.constData(), QFile::encodeName(path_).constData()) != 0) {
        *reason = QStringLiteral("%1: cannot be written (%2)").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    temporary_->setAutoRemove(false);
    return true;
}
