// Reading file wrappers from disk and writing them back. All work below the
// starting folder goes through descriptors relative to their parent folder
// (openat, mkdirat) with O_NOFOLLOW, so a symbolic link swapped in while a
// tree is read or written cannot lead outside it.

#include "pf/FileWrapper.h"

#include "pf/Descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace pf {

class FileWrapperDisk {
public:
    static Ref<FileWrapper> read(int dirfd, const QByteArray& name, const QString& path, bool top, Ref<Error>* outError);
    static bool checkNames(const FileWrapper& w, const QString& path, Ref<Error>* outError);
    static bool write(int dirfd, const QByteArray& name, const FileWrapper& w, const QString& path, Ref<Error>* outError);
    static bool replace(int parentfd, const QByteArray& temporary, const QByteArray& target, bool isDirectory,
                        const QString& path, Ref<Error>* outError);

private:
    static bool readContents(int fd, QByteArray& out);
    static bool readChildren(int fd, FileWrapper& folder, const QString& path, Ref<Error>* outError);
};

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    explicit Descriptor(int fd = -1) : fd(fd) {}
    ~Descriptor() { if (fd >= 0) ::close(fd); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int release() { int f = fd; fd = -1; return f; }
    int fd;
};

// `what` holds "%1" for the path. The reason comes first so that errno is read
// before anything else can change it.
bool fail(Ref<Error>* outError, int reason, const char* what, const QString& path)
{
    setError(outError, fileError(reason, QString::fromUtf8(what).arg(path), path));
    return false;
}

// A hidden sibling name nobody can guess.
QByteArray randomSiblingName(const char* purpose)
{
    return QByteArray(".tarsin-") + purpose + '-' +
           QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
}

void removeTree(const QString& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(QFile::encodeName(path).toStdString()), ignored);
}

bool isAcceptableChildName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

bool FileWrapperDisk::readContents(int fd, QByteArray& out)
{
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

bool FileWrapperDisk::readChildren(int fd, FileWrapper& folder, const QString& path, Ref<Error>* outError)
{
    DIR* dir = ::fdopendir(fd);   // owns fd from here on
    if (!dir) {
        int reason = errno;
        ::close(fd);
        return fail(outError, reason, "Could not read the folder “%1”", path);
    }
    bool ok = true;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;   // gone since it was listed
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            continue;   // links, devices, pipes and sockets are not part of a package
        QString childPath = path + QLatin1Char('/') + QFile::decodeName(name);
        Ref<FileWrapper> child = read(::dirfd(dir), name, childPath, false, outError);
        if (!child) {
            ok = false;
            break;
        }
        folder.children_[child->filename_] = child;
    }
    ::closedir(dir);
    return ok;
}

Ref<FileWrapper> FileWrapperDisk::read(int dirfd, const QByteArray& name, const QString& path, bool top,
                                       Ref<Error>* outError)
{
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (top ? 0 : O_NOFOLLOW);
    Descriptor fd(::openat(dirfd, name.constData(), flags));
    struct stat st;
    if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0) {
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
        if (!readChildren(fd.release(), *wrapper, path, outError))
            return nullptr;
    } else if (!readContents(fd.fd, wrapper->contents_)) {
        fail(outError, errno, "Could not read “%1”", path);
        return nullptr;
    }
    return wrapper;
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
                            Ref<Error>* outError)
{
    if (!w.directory_) {
        Descriptor fd(::openat(dirfd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd.fd < 0)
            return fail(outError, errno, "Could not create “%1”", path);
        // Flushed to the disk before the rename that makes it visible.
        if (!writeAll(fd.fd, w.contents_) || ::fsync(fd.fd) != 0)
            return fail(outError, errno, "Could not write “%1”", path);
        return true;
    }
    if (::mkdirat(dirfd, name.constData(), 0777) != 0)
        return fail(outError, errno, "Could not create the folder “%1”", path);
    Descriptor folder(::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.fd < 0)
        return fail(outError, errno, "Could not open the folder “%1”", path);
    for (const auto& [childName, child] : w.children_) {
        if (!write(folder.fd, QFile::encodeName(childName), *child, path + QLatin1Char('/') + childName, outError))
            return false;
    }
    return true;
}

bool FileWrapperDisk::replace(int parentfd, const QByteArray& temporary, const QByteArray& target, bool isDirectory,
                              const QString& path, Ref<Error>* outError)
{
    struct stat st;
    bool exists = ::fstatat(parentfd, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists || (!isDirectory && !S_ISDIR(st.st_mode))) {
        // Nothing there, or a file over a file: one atomic rename.
        if (::renameat(parentfd, temporary.constData(), parentfd, target.constData()) != 0)
            return fail(outError, errno, "Could not replace “%1”", path);
        return true;
    }
    // A folder cannot be renamed over a non-empty folder (or a file over a
    // folder): move the old one aside first, and back if the new one fails.
    QByteArray aside = randomSiblingName("old");
    if (::renameat(parentfd, target.constData(), parentfd, aside.constData()) != 0)
        return fail(outError, errno, "Could not move “%1” aside to replace it", path);
    if (::renameat(parentfd, temporary.constData(), parentfd, target.constData()) != 0) {
        int reason = errno;
        ::renameat(parentfd, aside.constData(), parentfd, target.constData());
        return fail(outError, reason, "Could not replace “%1”", path);
    }
    removeTree(QFileInfo(path).path() + QLatin1Char('/') + QFile::decodeName(aside));
    return true;
}

Ref<FileWrapper> FileWrapper::readFromPath(const QString& path, Ref<Error>* outError)
{
    QString clean = QDir::cleanPath(path);
    return FileWrapperDisk::read(AT_FDCWD, QFile::encodeName(clean), clean, true, outError);
}

bool FileWrapper::writeToPath(const QString& path, Ref<Error>* outError) const
{
    QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString parent = QFileInfo(target).path();
    QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    if (name.isEmpty() || name == "." || name == "..")
        return fail(outError, EINVAL, "“%1” cannot be written over", target);
    if (!FileWrapperDisk::checkNames(*this, target, outError))
        return false;
    Descriptor parentfd(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parentfd.fd < 0)
        return fail(outError, errno, "Could not write “%1”", target);

    QByteArray temporary = randomSiblingName("save");
    if (!FileWrapperDisk::write(parentfd.fd, temporary, *this, target, outError) ||
        !FileWrapperDisk::replace(parentfd.fd, temporary, name, directory_, target, outError)) {
        removeTree(parent + QLatin1Char('/') + QFile::decodeName(temporary));
        return false;
    }
    ::fsync(parentfd.fd);   // makes the rename itself durable
    return true;
}

} // namespace pf
