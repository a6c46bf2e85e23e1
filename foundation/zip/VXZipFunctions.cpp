#include "foundation/zip/VXZipFunctions.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/zip/VXZipSupport.h"

#include "pf/Format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vxzip::EntryInfo;
using vxzip::EntryRead;
using vxzip::ReadingArchive;

namespace {

// A failure on the way: its code and the detail the exception text shows.
struct Failure {
    int code = VXZipFailureNone;
    QString detail;
    bool failed() const { return code != VXZipFailureNone; }
    void set(int c, const QString& d = {})
    {
        if (!failed()) {
            code = c;
            detail = d;
        }
    }
};

[[noreturn]] void raise(const char* format, const Failure& f, const QString& path)
{
    QString more = f.detail.isEmpty() ? QStringLiteral("-") : f.detail;
    throw pf::Exception(VXGenericExceptionName, pf::stringWithFormat(format, f.code, path, more));
}

bool removeItem(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool makeFolder(const QString& path)
{
    if (QDir().mkdir(path))
        return true;
    QFileInfo info(path);
    return info.isDir() && !info.isSymLink();   // a folder entry that came twice
}

// Writes one expanded file; the file is new in a folder we made, and links
// are never followed. An existing file is never opened: it came from an
// earlier entry of the same name (see expandEntry).
class OutputFile {
public:
    explicit OutputFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)),
          error_(fd_ < 0 ? errno : 0)
    {
    }
    ~OutputFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    int openError() const { return error_; }
    bool write(const char* bytes, size_t n)
    {
        while (n > 0) {
            ssize_t done = ::write(fd_, bytes, n);
            if (done <= 0)
                return false;
            bytes += done;
            n -= static_cast<size_t>(done);
        }
        return true;
    }
    bool close()
    {
        int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
    int error_;
};

bool existsAsRegularFile(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Expands the current entry under the destination. Of several entries with
// one name the first is kept, as VXZipAccessor and extractFileFromZip keep it.
void expandEntry(unzFile handle, const EntryInfo& entry, const QString& destination, Failure& failure)
{
    const QString& name = entry.name;
    bool isFolder = name.endsWith(QLatin1Char('/'));
    if (!VXZipEntryNameIsSafe(name)) {
        failure.set(isFolder ? VXZipFailureCreateFolder : VXZipFailureCreateFile, name);
        return;
    }
    const QString target = destination + QLatin1Char('/') + name;
    if (isFolder) {
        if (!makeFolder(target.chopped(1)))
            failure.set(VXZipFailureCreateFolder, name);
        return;
    }
    OutputFile file(target);
    if (!file.isOpen()) {
        if (file.openError() != EEXIST || !existsAsRegularFile(target))
            failure.set(VXZipFailureCreateFile, name);
        return;   // else a later entry of a name already expanded
    }
    if (entry.size > 0) {
        bool writeFailed = false;
        EntryRead read = vxzip::readCurrentEntry(handle, entry, [&](const char* bytes, size_t n) {
            writeFailed = !file.write(bytes, n);
            return !writeFailed;
        });
        if (writeFailed)
            failure.set(VXZipFailureCreateFile, name);
        else if (read == EntryRead::OpenFailed)
            failure.set(VXZipFailureOpenEntry, name);
        else if (read != EntryRead::Ok)
            failure.set(VXZipFailureReadEntry, name);
    }
    if (!file.close())
        failure.set(VXZipFailureCreateFile, name);
}

// Walks the folder depth first in name order (hidden items included) and adds
// each item under its path relative to the root. Only files and folders
// belong to a package: pipes, sockets and devices are passed over (reading a
// pipe would wait for a writer for ever, a device might never end).
void zipFolder(zipFile handle, const QString& root, const QString& relative, const zip_fileinfo& info, Failure& failure)
{
    QDir folder(relative.isEmpty() ? root : root + QLatin1Char('/') + relative);
    const QFileInfoList items = folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    for (const QFileInfo& item : items) {
        QString name = relative.isEmpty() ? item.fileName() : relative + QLatin1Char('/') + item.fileName();
        struct stat st;
        if (::lstat(QFile::encodeName(item.filePath()).constData(), &st) != 0)
            continue;   // gone since it was listed
        if (S_ISLNK(st.st_mode)) {
            // A link would pull something from outside the package into the archive.
            failure.set(VXZipFailureReadSource, name);
            return;
        }
        if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            continue;
        bool isFolder = S_ISDIR(st.st_mode);
        QString entryName = isFolder ? name + QLatin1Char('/') : name;
        if (vxzip::openNewEntry(handle, entryName, info, true) != ZIP_OK) {
            failure.set(VXZipFailureOpenEntry, entryName);
            return;
        }
        if (!isFolder) {
            int code = writeFileToZip(item.filePath(), handle);
            if (code != VXZipFailureNone)
                failure.set(code, entryName);
        }
        if (zipCloseFileInZip(handle) != ZIP_OK)
            failure.set(VXZipFailureCloseEntry, entryName);
        if (failure.failed())
            return;
        if (isFolder)
            zipFolder(handle, root, name, info, failure);
        if (failure.failed())
            return;
    }
}

// Opens the archive and hands each entry to `visit` until it answers false or
// the entries end; failures to open, list or close go into `failure`. An
// empty archive (which minizip cannot open) has no entries.
void forEachEntry(const QString& archivePath, Failure& failure,
                  const std::function<bool(unzFile handle, const EntryInfo& entry)>& visit)
{
    ReadingArchive archive(archivePath);
    if (!archive) {
        if (!vxzip::isEmptyArchive(archivePath))
            failure.set(VXZipFailureOpenArchive);
        return;
    }
    int result = unzGoToFirstFile(archive.handle());
    if (result != UNZ_OK && result != UNZ_END_OF_LIST_OF_FILE)
        failure.set(VXZipFailureEntryInfo, QStringLiteral("0"));
    for (uint64_t index = 0; result == UNZ_OK && !failure.failed(); ++index) {
        std::optional<EntryInfo> entry = vxzip::currentEntryInfo(archive.handle());
        if (!entry) {
            failure.set(VXZipFailureEntryInfo, QString::number(index));
            break;
        }
        if (!visit(archive.handle(), *entry) || failure.failed())
            break;
        result = unzGoToNextFile(archive.handle());
        if (result != UNZ_OK && result != UNZ_END_OF_LIST_OF_FILE)
            failure.set(VXZipFailureNextEntry, entry->name);
    }
    if (archive.close() != UNZ_OK)
        failure.set(VXZipFailureCloseArchive);
}

} // namespace

bool VXZipEntryNameIsSafe(const QString& name)
{
    // A NUL would end the name where the file system reads it: "a.xml\0.txt"
    // would be written as "a.xml".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    const QStringList components = name.split(QLatin1Char('/'));
    return !components.contains(QStringLiteral(".."));
}

zip_fileinfo defaultZipFileInfo()
{
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_sec = static_cast<uInt>(now.time().second());
    info.tmz_date.tm_min = static_cast<uInt>(now.time().minute());
    info.tmz_date.tm_hour = static_cast<uInt>(now.time().hour());
    info.tmz_date.tm_mday = static_cast<uInt>(now.date().day());
    info.tmz_date.tm_mon = static_cast<uInt>(now.date().month() - 1);
    info.tmz_date.tm_year = static_cast<uInt>(now.date().year());
    return info;
}

std::optional<QString> getCurrentZipFileNameAndUncompressedSize(unzFile handle, uint64_t* size)
{
    std::optional<EntryInfo> entry = vxzip::currentEntryInfo(handle);
    if (size)
        *size = entry ? entry->size : 0;
    return entry ? std::optional<QString>(entry->name) : std::nullopt;
}

void extractZipFromTo(const QString& archivePath, const QString& destinationPath)
{
    Failure failure;
    if (!removeItem(destinationPath)) {
        failure.set(VXZipFailureRemoveDestination);
    } else if (!QDir().mkdir(destinationPath)) {
        failure.set(VXZipFailureCreateDestination, QStringLiteral("could not create folder %1").arg(destinationPath));
    } else {
        // Entries deliver exactly their declared sizes, so their sum bounds
        // what the expansion writes; it is checked before anything is.
        uint64_t total = 0;
        forEachEntry(archivePath, failure, [&](unzFile, const EntryInfo& entry) {
            total += std::min(entry.size, VXZipMaximumExpandedSize + 1);
            if (total > VXZipMaximumExpandedSize)
                failure.set(VXZipFailureReadEntry, entry.name);
            return !failure.failed();
        });
        if (!failure.failed()) {
            forEachEntry(archivePath, failure, [&](unzFile handle, const EntryInfo& entry) {
                expandEntry(handle, entry, destinationPath, failure);
                return true;
            });
        }
    }
    if (failure.failed()) {
        removeItem(destinationPath);
        raise("extractZipFromTo failed error = %d, dest = %@, more = %@", failure, destinationPath);
    }
}

std::optional<QByteArray> extractFileFromZip(const QString& entryName, const QString& archivePath)
{
    Failure failure;
    std::optional<QByteArray> found;
    forEachEntry(archivePath, failure, [&](unzFile handle, const EntryInfo& entry) {
        if (entry.name != entryName)
            return true;
        QByteArray bytes;
        EntryRead read = entry.size == 0 ? EntryRead::Ok : vxzip::readCurrentEntry(handle, entry, &bytes);
        if (read == EntryRead::OpenFailed)
            failure.set(VXZipFailureOpenEntry, entryName);
        else if (read != EntryRead::Ok)
            failure.set(VXZipFailureReadEntry, entryName);
        else
            found = bytes;
        return false;
    });
    if (failure.failed()) {
        QString more = failure.detail.isEmpty() ? QStringLiteral("-") : failure.detail;
        throw pf::Exception(VXGenericExceptionName,
                            pf::stringWithFormat("extractFileFromZip failed error = %d, archivePath = %@, fileName = %@, more = %@",
                                                 failure.code, archivePath, entryName, more));
    }
    return found;
}

void zipFolderFromTo(const QString& sourceFolderPath, const QString& archivePath)
{
    Failure failure;
    if (!removeItem(archivePath)) {
        failure.set(VXZipFailureRemoveDestination);
    } else if (zipFile handle = vxzip::createArchive(archivePath); !handle) {
        failure.set(VXZipFailureCreateZip);
    } else {
        const zip_fileinfo info = defaultZipFileInfo();
        zipFolder(handle, sourceFolderPath, QString(), info, failure);
        if (zipClose(handle, nullptr) != ZIP_OK)
            failure.set(VXZipFailureCloseArchive);
    }
    if (failure.failed()) {
        removeItem(archivePath);
        raise("zipFolderFromTo failed error = %d, dest = %@, more = %@", failure, archivePath);
    }
}

int writeFileToZip(const QString& filePath, zipFile handle)
{
    // Only a regular file is read (opening a pipe without O_NONBLOCK would
    // wait for a writer), in pieces, so a large file is never held whole.
    const int fd = ::open(QFile::encodeName(filePath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return VXZipFailureReadSource;
    struct stat st;
    int result = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? VXZipFailureNone : VXZipFailureReadSource;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    while (result == VXZipFailureNone) {
        const ssize_t n = ::read(fd, chunk.data(), static_cast<size_t>(chunk.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result = n < 0 ? VXZipFailureReadSource : VXZipFailureNone;
            break;
        }
        if (zipWriteInFileInZip(handle, chunk.constData(), static_cast<unsigned>(n)) != ZIP_OK)
            result = VXZipFailureWriteEntry;
    }
    ::close(fd);
    return result;
}

void logFilesInZip(const QString& archivePath)
{
    ReadingArchive archive(archivePath);
    if (!archive && vxzip::isEmptyArchive(archivePath))
        return;
    if (!archive)
        throw pf::Exception(VXGenericExceptionName, QStringLiteral("could not open zip file"));
    int result = unzGoToFirstFile(archive.handle());
    for (int64_t index = 0; result == UNZ_OK; ++index) {
        if (!getCurrentZipFileNameAndUncompressedSize(archive.handle(), nullptr))
            throw pf::Exception(VXGenericExceptionName, pf::stringWithFormat("trouble getting file %ld info", index));
        result = unzGoToNextFile(archive.handle());
    }
    if (result != UNZ_END_OF_LIST_OF_FILE)
        throw pf::Exception(VXGenericExceptionName, pf::stringWithFormat("trouble stepping to next file %d", result));
}
