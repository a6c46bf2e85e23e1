#include "foundation/zip/VXZipFunctions.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/codec/VXPackageExpansionBudget.h"
#include "foundation/zip/VXZipException.h"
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

using Cause = VXZipException::Cause;

// Whether a failed call of the file system says that the destination cannot
// be written (full, read-only, no permission), as opposed to a name or an
// order of entries that the archive got wrong.
bool isWritingError(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: case EDQUOT: case EFBIG: case EROFS: case EACCES: case EPERM:
    case EIO: case EMFILE: case ENFILE: case ENOMEM: case ENOTDIR: case ENOENT:
        return true;
    default:
        return false;
    }
}

// A failure on the way: its code and the detail the exception text shows,
// and its cause in the caller's terms.
struct Failure {
    int code = VXZipFailureNone;
    QString detail;
    Cause cause = Cause::Archive;
    int errorNumber = 0;
    bool failed() const { return code != VXZipFailureNone; }
    void set(int c, const QString& d = {}, Cause why = Cause::Archive)
    {
        if (!failed()) {
            code = c;
            detail = d;
            cause = why;
        }
    }
    // A failure of a call that writes, with the error number it left.
    void setWriting(int c, const QString& d, int number)
    {
        if (!failed())
            errorNumber = number;
        set(c, d, isWritingError(number) ? Cause::Writing : Cause::Archive);
    }
};

[[noreturn]] void raise(const char* format, const Failure& f, const QString& path)
{
    QString more = f.detail.isEmpty() ? QStringLiteral("-") : f.detail;
    throw VXZipException(pf::stringWithFormat(format, f.code, path, more), f.cause,
                         f.errorNumber ? VXSystemErrorText(f.errorNumber) : QString());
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

// Makes the folder; a folder already there (a folder entry that came twice,
// or one an earlier path implied) will do. On failure errno tells why.
bool makeFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0755) == 0)
        return true;
    const int reason = errno;
    struct stat st;
    if (reason == EEXIST && ::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return true;
    errno = reason;
    return false;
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
    // On failure the error number is kept (writeError()).
    bool write(const char* bytes, size_t n)
    {
        while (n > 0) {
            ssize_t done = ::write(fd_, bytes, n);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0) {
                error_ = done < 0 ? errno : ENOSPC;
                return false;
            }
            bytes += done;
            n -= static_cast<size_t>(done);
        }
        return true;
    }
    bool close()
    {
        int fd = std::exchange(fd_, -1);
        if (::close(fd) == 0)
            return true;
        error_ = errno;
        return false;
    }
    int writeError() const { return error_; }

private:
    int fd_;
    int error_;
};

// Makes the folders of a relative path under the destination, those that
// are not there yet. Many zip tools write no entries for folders, so a
// file's folders are known only from its name. The name is safe (no "..",
// not absolute) and nothing expanded is ever a link, so every folder made
// stays inside the destination.
bool makeFolders(const QString& destination, const QString& relativePath)
{
    QString path = destination;
    for (const QString& component : relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + component;
        if (!makeFolder(path))
            return false;
    }
    return true;
}

bool existsAsRegularFile(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Leaves the entry deflated when it is the one asked for (the first of its
// name, deflated, large enough), with an empty file in its place; answers
// whether it did. An entry that cannot be read so is expanded as any other,
// which reports what is wrong with it.
bool leaveDeflated(ReadingArchive& archive, const EntryInfo& entry, const QString& target,
                   VXZipEntryLeftDeflated* leftDeflated, bool& seen)
{
    if (!leftDeflated || seen || entry.name != leftDeflated->name)
        return false;
    seen = true;
    if (entry.size < leftDeflated->smallestSize)
        return false;
    QByteArray deflated;
    if (vxzip::readCurrentEntryDeflated(archive, entry, &deflated) != EntryRead::Ok)
        return false;
    OutputFile placeholder(target);
    if (!placeholder.isOpen() || !placeholder.close())
        return false;
    leftDeflated->taken = true;
    leftDeflated->deflated = std::move(deflated);
    leftDeflated->crc = entry.crc;
    leftDeflated->size = entry.size;
    return true;
}

// Expands the current entry under the destination. Of several entries with
// one name the first is kept, as VXZipAccessor and extractFileFromZip keep it.
void expandEntry(ReadingArchive& archive, const EntryInfo& entry, const QString& destination, Failure& failure,
                 VXZipEntryLeftDeflated* leftDeflated = nullptr, bool* leftDeflatedSeen = nullptr)
{
    const QString& name = entry.name;
    bool isFolder = name.endsWith(QLatin1Char('/'));
    if (!VXZipEntryNameIsSafe(name)) {
        failure.set(isFolder ? VXZipFailureCreateFolder : VXZipFailureCreateFile, name);
        return;
    }
    if (isFolder) {
        if (!makeFolders(destination, name))
            failure.setWriting(VXZipFailureCreateFolder, name, errno);
        return;
    }
    const qsizetype lastSlash = name.lastIndexOf(QLatin1Char('/'));
    if (lastSlash > 0 && !makeFolders(destination, name.left(lastSlash))) {
        failure.setWriting(VXZipFailureCreateFile, name, errno);
        return;
    }
    const QString target = destination + QLatin1Char('/') + name;
    if (leftDeflatedSeen && leaveDeflated(archive, entry, target, leftDeflated, *leftDeflatedSeen))
        return;
    OutputFile file(target);
    if (!file.isOpen()) {
        if (file.openError() != EEXIST || !existsAsRegularFile(target))
            failure.setWriting(VXZipFailureCreateFile, name, file.openError());
        return;   // else a later entry of a name already expanded
    }
    if (entry.size > 0) {
        bool writeFailed = false;
        EntryRead read = vxzip::readCurrentEntry(archive, entry, [&](const char* bytes, size_t n) {
            writeFailed = !file.write(bytes, n);
            return !writeFailed;
        });
        if (writeFailed)
            failure.setWriting(VXZipFailureCreateFile, name, file.writeError());
        else if (read == EntryRead::OpenFailed)
            failure.set(VXZipFailureOpenEntry, name);
        else if (read != EntryRead::Ok)
            failure.set(VXZipFailureReadEntry, name);
    }
    if (!file.close())
        failure.setWriting(VXZipFailureCreateFile, name, file.writeError());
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
            failure.setWriting(VXZipFailureOpenEntry, entryName, errno);
            return;
        }
        if (!isFolder) {
            int code = writeFileToZip(item.filePath(), handle);
            if (code != VXZipFailureNone)
                failure.setWriting(code, entryName, errno);
        }
        if (zipCloseFileInZip(handle) != ZIP_OK)
            failure.setWriting(VXZipFailureCloseEntry, entryName, errno);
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
                  const std::function<bool(ReadingArchive& archive, const EntryInfo& entry)>& visit)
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
        if (!visit(archive, *entry) || failure.failed())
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
    extractZipFromTo(archivePath, destinationPath, nullptr);
}

void extractZipFromTo(const QString& archivePath, const QString& destinationPath, VXZipEntryLeftDeflated* leftDeflated)
{
    if (leftDeflated)
        *leftDeflated = VXZipEntryLeftDeflated{.name = leftDeflated->name, .smallestSize = leftDeflated->smallestSize};
    bool leftDeflatedSeen = false;
    Failure failure;
    if (!removeItem(destinationPath)) {
        failure.setWriting(VXZipFailureRemoveDestination, {}, errno);
    } else if (::mkdir(QFile::encodeName(destinationPath).constData(), 0755) != 0) {
        failure.setWriting(VXZipFailureCreateDestination, QStringLiteral("could not create folder %1").arg(destinationPath), errno);
    } else {
        // Entries deliver exactly their declared sizes, so their sum bounds
        // what the expansion writes; it is checked before anything is.
        const uint64_t budget = VXPackageExpansionBudget();
        uint64_t total = 0;
        forEachEntry(archivePath, failure, [&](ReadingArchive&, const EntryInfo& entry) {
            total += std::min(entry.size, budget + 1);
            if (total > budget)
                failure.set(VXZipFailureReadEntry, entry.name, Cause::TooLarge);
            return !failure.failed();
        });
        if (!failure.failed()) {
            forEachEntry(archivePath, failure, [&](ReadingArchive& archive, const EntryInfo& entry) {
                expandEntry(archive, entry, destinationPath, failure, leftDeflated, &leftDeflatedSeen);
                return true;
            });
        }
    }
    if (failure.failed()) {
        if (leftDeflated)
            *leftDeflated = VXZipEntryLeftDeflated{.name = leftDeflated->name, .smallestSize = leftDeflated->smallestSize};
        removeItem(destinationPath);
        raise("extractZipFromTo failed error = %d, dest = %@, more = %@", failure, destinationPath);
    }
}

std::optional<QByteArray> extractFileFromZip(const QString& entryName, const QString& archivePath)
{
    Failure failure;
    std::optional<QByteArray> found;
    forEachEntry(archivePath, failure, [&](ReadingArchive& archive, const EntryInfo& entry) {
        if (entry.name != entryName)
            return true;
        QByteArray bytes;
        EntryRead read = entry.size == 0 ? EntryRead::Ok : vxzip::readCurrentEntry(archive, entry, &bytes);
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
    zipFolderFromTo(sourceFolderPath, archivePath, defaultZipFileInfo());
}

void zipFolderFromTo(const QString& sourceFolderPath, const QString& archivePath, const zip_fileinfo& info)
{
    Failure failure;
    if (!removeItem(archivePath)) {
        failure.setWriting(VXZipFailureRemoveDestination, {}, errno);
    } else if (zipFile handle = vxzip::createArchive(archivePath); !handle) {
        failure.setWriting(VXZipFailureCreateZip, {}, errno);
    } else {
        zipFolder(handle, sourceFolderPath, QString(), info, failure);
        if (zipClose(handle, nullptr) != ZIP_OK)
            failure.setWriting(VXZipFailureCloseArchive, {}, errno);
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
