// Reading file wrappers from disk and writing them back. All work below the
// starting folder goes through descriptors relative to their parent folder
// (openat, mkdirat) with O_NOFOLLOW, so a symbolic link swapped in while a
// tree is read or written cannot lead outside it. How the written tree takes
// the place of the old one is FileReplacement's business.

#include "pf/FileWrapper.h"

#include "pf/Descriptor.h"
#include "pf/FileError.h"
#include "pf/FileReplacement.h"
#include "pf/WorkProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace pf {

class FileWrapperDisk {
public:
    // `leftOnDisk` counts the files of the read whose bytes were left on disk.
    static Ref<FileWrapper> read(int dirfd, const QByteArray& name, const QString& path, bool top, int* leftOnDisk,
                                 Ref<Error>* outError);
    static bool checkNames(const FileWrapper& w, const QString& path, Ref<Error>* outError);
    // Writes the tree as a new item. For the top item, `held` receives its
    // descriptor, locked (the mark of a save in progress), and `mode`, when
    // given, becomes its permissions.
    static bool write(int dirfd, const QByteArray& name, const FileWrapper& w, const QString& path, Ref<Error>* outError,
                      FileDescriptor* held = nullptr, std::optional<mode_t> mode = std::nullopt);

private:
    static bool readContents(int fd, QByteArray& out);
    static bool readChildren(int fd, FileWrapper& folder, const QString& path, int* leftOnDisk, Ref<Error>* outError);
    static bool writeChildren(int fd, const FileWrapper& w, const QString& path, Ref<Error>* outError);
    static bool writeContents(int fd, const FileWrapper& w, const QString& path, Ref<Error>* outError);
};

namespace {

bool fail(Ref<Error>* outError, int reason, const char* what, const QString& path)
{
    return failWithFileError(outError, reason, what, path);
}

bool isAcceptableChildName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// The permissions of the item a save replaces, when it is of the same kind:
// saving must not open a private document to others, nor close a shared one.
std::optional<mode_t> permissionsToKeep(int parentfd, const QByteArray& name, bool directory)
{
    struct stat st;
    if (::fstatat(parentfd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (directory ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
        return std::nullopt;
    return st.st_mode & 0777;
}

// Clears up after saves of the item that died, when its folder can be opened.
void recoverBeforeReading(const QString& path)
{
    ItemPlace place;
    if (!resolveItemPlace(path, &place, nullptr))
        return;
    FileDescriptor parent(::open(QFile::encodeName(place.parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.isOpen())
        recoverInterruptedSaves(parent.get(), place);
}

} // namespace

bool FileWrapperDisk::readContents(int fd, QByteArray& out)
{
    // A regular file says its size: room for exactly that spares the
    // doublings of a growing array, which made reading a large document
    // hold a third more than the file for a moment.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size < (qint64(1) << 40))
        out.reserve(qsizetype(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        out.append(buffer, n);
    }
}

bool FileWrapperDisk::readChildren(int fd, FileWrapper& folder, const QString& path, int* leftOnDisk, Ref<Error>* outError)
{
    DIR* dir = ::fdopendir(fd);   // owns fd from here on
    if (!dir) {
        int reason = errno;
        ::close(fd);
        return fail(outError, reason, "Could not read the folder “%1”", path);
    }
    bool ok = true;
    for (;;) {
        // Reading a child changes errno, so it is cleared before each entry:
        // the end of the listing and a failing listing look alike otherwise.
        errno = 0;
        dirent* entry = ::readdir(dir);
        if (int injected = listingFailureForTesting()) {
            entry = nullptr;
            errno = injected;
        }
        if (!entry) {
            if (errno != 0)
                ok = fail(outError, errno, "Could not read the folder “%1”", path);
            break;
        }
        QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;   // gone since it was listed
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            continue;   // links, devices, pipes and sockets are not part of a package
        QString childPath = path + QLatin1Char('/') + QFile::decodeName(name);
        Ref<FileWrapper> child = read(::dirfd(dir), name, childPath, false, leftOnDisk, outError);
        if (!child) {
            ok = false;
            break;
        }
        folder.children_[child->filename_] = child;
    }
    ::closedir(dir);
    return ok;
}

Ref<FileWrapper> FileWrapperDisk::read(int dirfd, const QByteArray& name, const QString& path, bool top, int* leftOnDisk,
                                       Ref<Error>* outError)
{
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (top ? 0 : O_NOFOLLOW);
    FileDescriptor fd(::openat(dirfd, name.constData(), flags));
    struct stat st;
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0) {
        fail(outError, errno, "Could not open “%1”", path);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        fail(outError, EINVAL, "“%1” is neither a file nor a folder", path);
        return nullptr;
    }
    auto wrapper = make<FileWrapper>(S_ISDIR(st.st_mode));
    wrapper->filename_ = QFileInfo(path).fileName();
    wrapper->preferredFilename_ = wrapper->filename_;
    if (wrapper->directory_) {
        if (!readChildren(fd.release(), *wrapper, path, leftOnDisk, outError))
            return nullptr;
    } else if (st.st_size >= FileWrapper::kSizeLeftOnDisk && *leftOnDisk < FileWrapper::kMostLeftOnDiskPerRead) {
        ++*leftOnDisk;
        wrapper->leftOnDisk_ = std::make_shared<const FileWrapper::LeftOnDisk>(
            FileWrapper::LeftOnDisk{std::move(fd), qint64(st.st_size), st.st_mtim, path, st.st_dev, st.st_ino});
    } else if (!readContents(fd.get(), wrapper->contents_)) {
        fail(outError, errno, "Could not read “%1”", path);
        return nullptr;
    }
    return wrapper;
}

// Bytes left on disk that can no longer be read fail the write: an empty
// file in their place would lose them without a word.
bool FileWrapperDisk::writeContents(int fd, const FileWrapper& w, const QString& path, Ref<Error>* outError)
{
    const QByteArray& bytes = w.regularFileContents();
    if (Error* unread = w.contentsError()) {
        setError(outError, Ref<Error>(unread));
        return false;
    }
    return writeAll(fd, bytes) || fail(outError, errno, "Could not write “%1”", path);
}

bool FileWrapperDisk::checkNames(const FileWrapper& w, const QString& path, Ref<Error>* outError)
{
    for (const auto& [name, child] : w.children_) {
        if (!isAcceptableChildName(name)) {
            setError(outError, fileError(EINVAL, QStringLiteral("The name “%1” cannot be used in the folder “%2”").arg(name, path), path));
            return false;
        }
        if (!checkNames(*child, path + QLatin1Char('/') + name, outError))
            return false;
    }
    return true;
}

bool FileWrapperDisk::write(int dirfd, const QByteArray& name, const FileWrapper& w, const QString& path,
                            Ref<Error>* outError, FileDescriptor* held, std::optional<mode_t> mode)
{
    noteWorkProgress();
    FileDescriptor fd;
    if (!w.directory_) {
        fd.reset(::openat(dirfd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.isOpen())
            return fail(outError, errno, "Could not create “%1”", path);
    } else {
        if (::mkdirat(dirfd, name.constData(), 0777) != 0)
            return fail(outError, errno, "Could not create the folder “%1”", path);
        fd.reset(::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.isOpen())
            return fail(outError, errno, "Could not open the folder “%1”", path);
    }
    if (held) {
        lockItem(fd.get());
        reportSaveStep("created");
    }
    bool ok = w.directory_ ? writeChildren(fd.get(), w, path, outError) : writeContents(fd.get(), w, path, outError);
    if (ok && mode && ::fchmod(fd.get(), *mode) != 0)
        ok = fail(outError, errno, "Could not set the permissions of “%1”", path);
    // Flushed to the disk before the rename that makes it visible.
    noteWorkProgress();
    if (ok && ::fsync(fd.get()) != 0)
        ok = fail(outError, errno, "Could not write “%1”", path);
    noteWorkProgress();
    if (!ok)
        return false;
    // The close is checked too: some file systems tell of a failed write
    // only there. A second descriptor of the same open file keeps the lock.
    if (held)
        *held = FileDescriptor(::dup(fd.get()));
    if (::close(fd.release()) != 0)
        return fail(outError, errno, "Could not write “%1”", path);
    return true;
}

bool FileWrapperDisk::writeChildren(int fd, const FileWrapper& w, const QString& path, Ref<Error>* outError)
{
    for (const auto& [childName, child] : w.children_) {
        if (!write(fd, QFile::encodeName(childName), *child, path + QLatin1Char('/') + childName, outError))
            return false;
    }
    return true;
}

Ref<FileWrapper> FileWrapper::readFromPath(const QString& path, Ref<Error>* outError)
{
    QString clean = QDir::cleanPath(path);
    recoverBeforeReading(clean);
    int leftOnDisk = 0;
    return FileWrapperDisk::read(AT_FDCWD, QFile::encodeName(clean), clean, true, &leftOnDisk, outError);
}

bool FileWrapper::writeToPath(const QString& path, Ref<Error>* outError) const
{
    return writeToPath(path, outError, nullptr);
}

bool FileWrapper::writeToPath(const QString& path, Ref<Error>* outError, ReplaceableFolderCheck mayReplace) const
{
    ItemPlace place;
    if (!resolveItemPlace(path, &place, outError))
        return false;
    const QString& target = place.path;
    if (place.name.isEmpty() || place.name == "." || place.name == "..")
        return fail(outError, EINVAL, "“%1” cannot be written over", target);
    if (!FileWrapperDisk::checkNames(*this, target, outError))
        return false;
    FileDescriptor parentfd(::open(QFile::encodeName(place.parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parentfd.isOpen())
        return fail(outError, errno, "Could not write “%1”", target);
    if (directory_)
        recoverInterruptedSaves(parentfd.get(), place);
    else
        recoverInterruptedSavesOfFile(parentfd.get(), place);

    // A folder that is not what this writer makes is never thrown away.
    const auto folderRefused = [&] {
        struct stat st;
        if (!mayReplace || ::fstatat(parentfd.get(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode) || mayReplace(target))
            return false;
        setError(outError, fileError(EISDIR, QStringLiteral("%1: is a folder, not the document to write").arg(path), target));
        return true;
    };
    if (folderRefused())
        return false;

    const QByteArray temporary = temporarySiblingName(place.name);
    FileDescriptor held;   // keeps the temporary item marked as in use until it is in place
    bool ok = FileWrapperDisk::write(parentfd.get(), temporary, *this, target, outError, &held,
                                     permissionsToKeep(parentfd.get(), place.name, directory_));
    if (ok) {
        reportSaveStep("written");
        ok = !folderRefused() && replaceWithTemporary(parentfd.get(), temporary, place, directory_, outError);
    }
    if (!ok) {
        removeTree(place.parent + QLatin1Char('/') + QFile::decodeName(temporary));
        return false;
    }
    ::fsync(parentfd.get());   // makes the rename itself durable
    return true;
}

} // namespace pf
