/*
 * Builds the new content in a temporary file inside the target's folder and renames it over the
 * target once it is flushed and closed. open() comes first, then write() as often as needed or a
 * writer that uses temporaryPath(), then commit(). These steps share the folder's descriptor, the
 * temporary's descriptor, its name while it has one, and the slot that lets the signal handler
 * remove it. discard() gives all of these back; it runs at the start of open(), at the end of
 * commit(), after a failed write or commit, and in the destructor.
 */
#include "pf/WholeFileWriter.h"

#include "pf/Descriptor.h"
#include "pf/FileError.h"
#include "pf/FileReplacement.h"
#include "pf/PendingRemovals.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace pf {

namespace {

// The permissions a new file of the user gets.
unsigned newFileMode()
{
    // umask() tells the old mask only while setting a new one, hence the second call that puts it
    // back. A mask of 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool procFileNamesAvailable() { return ::access("/proc/self/fd", F_OK) == 0; }

} // namespace

WholeFileWriter::WholeFileWriter(QString path, bool unnamedIfPossible)
    : path_(std::move(path)), unnamedIfPossible_(unnamedIfPossible)
{
}

WholeFileWriter::~WholeFileWriter() { discard(); }

void WholeFileWriter::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // The unlink goes through the folder's descriptor, so the folder is closed last. The slot is
    // released only after the name is gone, so a signal in between still finds it.
    if (!sibling_.isEmpty() && parentfd_ >= 0)
        ::unlinkat(parentfd_, sibling_.constData(), 0);
    sibling_.clear();
    releasePendingRemoval(slot_);
    slot_ = -1;
    if (parentfd_ >= 0)
        ::close(parentfd_);
    parentfd_ = -1;
}

bool WholeFileWriter::open(Ref<Error>* outError)
{
    discard();
    ItemPlace place;
    if (!resolveItemPlace(path_, &place, outError))
        return false;
    parent_ = place.parent;
    name_ = place.name;
    struct stat st;
    const QByteArray target = QFile::encodeName(place.path);
    mode_ = newFileMode();
    if (name_.isEmpty() || name_ == "." || name_ == ".." || ::lstat(target.constData(), &st) == 0) {
        // For an empty or dot name the lstat was not made, so those tests come first here too and
        // st is not read unfilled.
        if (name_.isEmpty() || name_ == "." || name_ == ".." || S_ISDIR(st.st_mode)) {
            setError(outError, fileError(EISDIR, QStringLiteral("%1: is a folder, not the document to write").arg(path_), path_));
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            setError(outError, fileError(EINVAL, QStringLiteral("%1: is not a regular file, so it cannot be replaced").arg(path_), path_));
            return false;
        }
        mode_ = st.st_mode & 0777;   // a private file stays private, a shared one shared
    }
    // The later create, link, rename and unlink go by this descriptor, so they stay in the same
    // folder even if its path is renamed meanwhile.
    parentfd_ = ::open(QFile::encodeName(parent_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentfd_ < 0)
        return failWithFileError(outError, errno, "Could not write “%1”", path_);
    recoverInterruptedSavesOfFile(parentfd_, place);

    if (unnamedIfPossible_ && procFileNamesAvailable()) {
        // The mode stays 0600 until commit() sets mode_, so other users cannot open the unfinished
        // file.
        fd_ = ::openat(parentfd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            unnamed_ = true;
            lockItem(fd_);
            return true;
        }
        // Only a file system without unnamed files falls back to a name.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            return failWithFileError(outError, errno, "Could not write “%1”", path_);
    }
    unnamed_ = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = temporarySiblingName(name_);
        // Named for the handler before it stands, so a kill between leaves nothing.
        slot_ = registerPendingRemoval(QFile::encodeName(parent_) + '/' + candidate, false);
        // O_EXCL refuses a name that is already taken, and only that case tries another name; a
        // different error ends the attempt.
        fd_ = ::openat(parentfd_, candidate.constData(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            sibling_ = candidate;
            lockItem(fd_);
            return true;
        }
        const int reason = errno;
        releasePendingRemoval(slot_);
        slot_ = -1;
        if (reason != EEXIST)
            return failWithFileError(outError, reason, "Could not write “%1”", path_);
    }
    return failWithFileError(outError, EEXIST, "Could not write “%1”", path_);
}

bool WholeFileWriter::write(const QByteArray& bytes, Ref<Error>* outError)
{
    if (fd_ < 0)
        return failWithFileError(outError, EBADF, "Could not write “%1”", path_);
    if (!writeAll(fd_, bytes)) {
        // Kept before discard(), whose system calls may change errno.
        const int reason = errno;
        discard();
        return failWithFileError(outError, reason, "Could not write “%1”", path_);
    }
    return true;
}

QString WholeFileWriter::temporaryPath() const
{
    if (fd_ < 0)
        return {};
    if (unnamed_)
        return QStringLiteral("/proc/self/fd/%1").arg(fd_);
    return parent_ + QLatin1Char('/') + QFile::decodeName(sibling_);
}

bool WholeFileWriter::commit(Ref<Error>* outError)
{
    // The reason arrives by value, so the cleanup in discard() cannot change it before the error
    // is made.
    const auto fail = [&](int reason) {
        discard();
        return failWithFileError(outError, reason, "Could not write “%1”", path_);
    };
    if (fd_ < 0)
        return fail(EBADF);
    // Whatever the file system kept back shows here, or in the close.
    if (::fsync(fd_) != 0)
        return fail(errno);
    if (::fchmod(fd_, mode_) != 0)
        return fail(errno);
    // A second descriptor of the same open file keeps the lock that marks the
    // temporary as in use once the first is closed.
    FileDescriptor lock(::dup(fd_));
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0)
        return fail(errno);
    // The dup above also keeps a nameless file alive, since closing its last descriptor would free
    // it. The link goes through that descriptor's /proc name because fd_ is already closed.
    if (unnamed_) {
        // A link cannot replace a file, so the finished file takes a short
        // hidden name for the moment of the rename.
        const QByteArray from = "/proc/self/fd/" + QByteArray::number(lock.get());
        for (int attempt = 0; attempt < 100 && sibling_.isEmpty(); ++attempt) {
            const QByteArray candidate = temporarySiblingName(name_);
            slot_ = registerPendingRemoval(QFile::encodeName(parent_) + '/' + candidate, false);
            if (::linkat(AT_FDCWD, from.constData(), parentfd_, candidate.constData(), AT_SYMLINK_FOLLOW) == 0) {
                sibling_ = candidate;
                break;
            }
            const int reason = errno;
            releasePendingRemoval(slot_);
            slot_ = -1;
            if (reason != EEXIST)
                return fail(reason);
        }
        if (sibling_.isEmpty())
            return fail(EEXIST);
    }
    if (::renameat(parentfd_, sibling_.constData(), parentfd_, name_.constData()) != 0)
        return fail(errno);
    // The temporary now bears the target's name, so its old name is forgotten before discard(),
    // which would otherwise try to unlink it.
    sibling_.clear();
    ::fsync(parentfd_);   // makes the rename itself durable
    discard();
    return true;
}

bool WholeFileWriter::writeWhole(const QString& path, const QByteArray& bytes, Ref<Error>* outError)
{
    WholeFileWriter file(path);
    // Each step runs only if the one before it succeeded; after a failure the destructor drops
    // what is left.
    return file.open(outError) && file.write(bytes, outError) && file.commit(outError);
}

} // namespace pf
