#pragma once
// Zip archives over minizip: the entry information every new entry gets,
// expanding an archive into a folder, zipping a folder tree, and reading
// single entries.
//
// Reading is guarded against hostile archives: an entry whose name is
// absolute, climbs out with ".." or holds NUL is never written, an entry that
// claims more than VXZipMaximumEntrySize bytes is refused before anything is
// allocated, an archive whose entries claim more than its bound together is
// refused before anything is expanded, and an entry whose bytes
// do not add up to its declared size or CRC fails. Of several entries with one
// name, every reader takes the first.
// Failures raise pf::Exception named VXGenericExceptionName with the texts
// below; the codes they carry are listed with VXZipFailure. The folder
// functions raise it as a VXZipException, which also says whether the
// archive, its size or the writing failed.

#include "pf/Error.h"

#include <QByteArray>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdint>
#include <optional>

// No entry of an archive we read may expand to more than this,
inline constexpr uint64_t VXZipMaximumEntrySize = uint64_t(1) << 30;
// nor all the entries of one archive together: what one VXZipAccessor holds.
// A small hostile archive must not fill the disk or the memory with many
// entries that are each within the first bound. What extractZipFromTo
// expands (a package) is bounded by the package's expansion budget instead
// (VXPackageExpansionBudget.h), which its main document shares.
inline constexpr uint64_t VXZipMaximumExpandedSize = uint64_t(1) << 30;

// The codes of the folder and archive functions, reported in their exception
// texts.
enum VXZipFailure : int {
    VXZipFailureNone = 0,
    VXZipFailureRemoveDestination = 1,
    VXZipFailureOpenArchive = 2,
    VXZipFailureCreateZip = 3,
    VXZipFailureOpenEntry = 4,
    VXZipFailureWriteEntry = 5,
    VXZipFailureReadSource = 6,
    VXZipFailureCloseEntry = 7,
    VXZipFailureCloseArchive = 8,
    VXZipFailureCreateFolder = 9,
    VXZipFailureCreateDestination = 10,
    VXZipFailureReadEntry = 11,
    VXZipFailureCreateFile = 12,
    VXZipFailureEntryInfo = 13,
    VXZipFailureNextEntry = 14,
};

// Entry information for a new entry: the current local date and time, all
// attributes 0.
zip_fileinfo defaultZipFileInfo();

// The current entry's name and uncompressed size; none (and size 0) when the
// information cannot be read. Names are UTF-8; a name that is not valid UTF-8
// is read byte for byte as Latin-1, so that every entry keeps a usable name.
std::optional<QString> getCurrentZipFileNameAndUncompressedSize(unzFile handle, uint64_t* size);

// Expands the archive into a new folder at the destination (whatever was
// there is removed first). The folders of an entry's path are made when no
// folder entry came before it. On failure the destination is removed and the
// exception "extractZipFromTo failed error = …, dest = …, more = …" raised.
void extractZipFromTo(const QString& archivePath, const QString& destinationPath);

// An entry that expansion may leave deflated, for a reader that inflates it
// as it reads: the first entry of the name, when it is deflated and declares
// at least `smallestSize` bytes, is not expanded. An empty file stands in its
// place, so that later entries of the name and paths through it fare as they
// would; its deflated bytes, CRC-32 and declared size are answered here, none
// of them checked yet (whoever inflates the bytes checks them). The name is
// one of the archive's top level.
struct VXZipEntryLeftDeflated {
    QString name;
    uint64_t smallestSize = 0;
    // Answers: whether the entry was left deflated, and how it stands.
    bool taken = false;
    QByteArray deflated;
    uint32_t crc = 0;
    uint64_t size = 0;
};
void extractZipFromTo(const QString& archivePath, const QString& destinationPath, VXZipEntryLeftDeflated* leftDeflated);

// The bytes of the named entry (empty for an empty entry), none when no entry
// has that name; raises "extractFileFromZip failed error = …" on failure.
std::optional<QByteArray> extractFileFromZip(const QString& entryName, const QString& archivePath);

// Zips the folder tree (hidden files included, names relative to the folder,
// folders with a trailing "/") into a new archive; symbolic links are refused,
// pipes, sockets and devices passed over.
// On failure the archive is removed and "zipFolderFromTo failed error = …"
// raised.
void zipFolderFromTo(const QString& sourceFolderPath, const QString& archivePath);
// The same with every entry dated as the information says.
void zipFolderFromTo(const QString& sourceFolderPath, const QString& archivePath, const zip_fileinfo& info);

// Writes the whole file into the open entry: 0, or VXZipFailureReadSource
// (also for anything that is not a regular file) or VXZipFailureWriteEntry.
int writeFileToZip(const QString& filePath, zipFile handle);

// Reads every entry's information and name; raises when the archive cannot be
// walked.
void logFilesInZip(const QString& archivePath);

// Whether an entry name stays inside the folder it is expanded into: not
// empty, not absolute, no ".." component, no NUL.
bool VXZipEntryNameIsSafe(const QString& name);
