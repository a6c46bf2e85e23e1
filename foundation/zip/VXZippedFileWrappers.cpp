#include "foundation/zip/VXZippedFileWrappers.h"

#include "foundation/zip/VXPrivateTemporaryFolder.h"
#include "foundation/zip/VXZipEntryAsGzip.h"
#include "foundation/zip/VXZipException.h"
#include "foundation/zip/VXZipFunctions.h"
#include "foundation/zip/VXZipMemoryArchive.h"
#include "foundation/zip/VXZipSupport.h"

#include "pf/FileError.h"
#include "pf/Paths.h"
#include "pf/WorkProgress.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

QString describe(const pf::Ref<pf::Error>& error) { return error ? error->localizedDescription() : QString(); }

// The system's words for a failed file operation, for the user's message.
QString systemReason(const pf::Ref<pf::Error>& error)
{
    if (!error)
        return {};
    return error->domain() == pf::FileErrorDomain ? VXSystemErrorText(int(error->code())) : error->localizedDescription();
}

[[noreturn]] void raiseWriting(const char* format, const pf::Ref<pf::Error>& error)
{
    throw VXZipException(QString::fromLatin1(format).arg(describe(error)), VXZipException::Cause::Writing,
                         systemReason(error));
}

[[noreturn]] void raiseZipping(const QString& step, const QString& entryName, int errorNumber = 0)
{
    throw VXZipException(QStringLiteral("zipArchiveOfFolderWrapper failed: %1 %2").arg(step, entryName),
                         VXZipException::Cause::Writing, errorNumber ? VXSystemErrorText(errorNumber) : QString());
}

bool isAcceptableChildName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Fed in the pieces in which zipFolderFromTo reads a file, so that the
// deflater sees the same calls.
bool writeEntryBytes(zipFile handle, const QByteArray& bytes)
{
    constexpr qsizetype piece = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        pf::noteWorkProgress();   // deflating is most of a save
        const auto n = static_cast<unsigned>(std::min(piece, bytes.size() - at));
        if (zipWriteInFileInZip(handle, bytes.constData() + at, n) != ZIP_OK)
            return false;
    }
    return true;
}

// Adds the folder's children under the relative path, in the order of
// zipFolderFromTo's walk (name order, each folder followed by its contents).
void zipChildren(zipFile handle, const pf::FileWrapper& folder, const QString& relative, const zip_fileinfo& info)
{
    for (const auto& [childName, child] : folder.fileWrappers()) {
        if (!isAcceptableChildName(childName))
            raiseZipping(QStringLiteral("unwritable name"), childName, EINVAL);
        const QString name = relative.isEmpty() ? childName : relative + QLatin1Char('/') + childName;
        const bool isFolder = child->isDirectory();
        const QString entryName = isFolder ? name + QLatin1Char('/') : name;
        if (vxzip::openNewEntry(handle, entryName, info, true) != ZIP_OK)
            raiseZipping(QStringLiteral("could not open entry"), entryName);
        if (!isFolder && !writeEntryBytes(handle, child->regularFileContents()))
            raiseZipping(QStringLiteral("could not write entry"), entryName);
        if (zipCloseFileInZip(handle) != ZIP_OK)
            raiseZipping(QStringLiteral("could not close entry"), entryName);
        if (isFolder)
            zipChildren(handle, *child, name, info);
    }
}

} // namespace

QByteArray zipArchiveOfFolderWrapper(const pf::FileWrapper& folder, const zip_fileinfo& info)
{
    VXZipMemoryArchive archive;
    zipFile handle = archive.create();
    if (!handle)
        raiseZipping(QStringLiteral("could not create the archive"), QString());
    try {
        if (folder.isDirectory())
            zipChildren(handle, folder, QString(), info);
    } catch (...) {
        zipClose(handle, nullptr);
        throw;
    }
    if (zipClose(handle, nullptr) != ZIP_OK)
        raiseZipping(QStringLiteral("could not close the archive"), QString());
    return archive.takeBytes();
}

void addZippingDummy(pf::FileWrapper* wrapper)
{
    if (wrapper && wrapper->isDirectory() && wrapper->fileWrappers().size() == 1)
        wrapper->addRegularFileWithContents(QByteArray(), QStringLiteral(".vindar"));
}

pf::Ref<pf::FileWrapper> fileWrapperByZipping(pf::FileWrapper* package)
{
    if (!package)
        raiseZipping(QStringLiteral("no package"), QString());
    addZippingDummy(package);
    // Zipping needs no temporary folder any more, but still clears up the
    // copies that killed openings left there.
    VXPrivateTemporaryFolder::removeAbandoned();
    return pf::FileWrapper::regularFileWithContents(zipArchiveOfFolderWrapper(*package, defaultZipFileInfo()));
}

namespace {

uint64_t smallestLeftDeflated = uint64_t(pf::FileWrapper::kSizeLeftOnDisk);

const QString kMainDocumentName = QStringLiteral("main.xml");
const QString kPackedMainDocumentName = QStringLiteral("main.xml.gz");

pf::Ref<pf::FileWrapper> readPackage(const QString& packagePath)
{
    pf::Ref<pf::Error> error;
    pf::Ref<pf::FileWrapper> package = pf::FileWrapper::readFromPath(packagePath, &error);
    if (!package)
        raiseWriting("fileWrapperByUnzipping could not create package wrapper: %1", error);
    return package;
}

// Expands the archive into the private folder and reads the package back:
// its large files stay there on disk (the folder's name goes, the files
// stay readable through their descriptors) until they are asked for. A
// large deflated main document is not expanded at all: it is kept deflated
// in memory as "main.xml.gz", which the reader inflates as it parses.
pf::Ref<pf::FileWrapper> packageExpandedInto(const VXPrivateTemporaryFolder& folder, const QString& archivePath)
{
    const QString packagePath = folder.item(QStringLiteral("package"));
    VXZipEntryLeftDeflated main{.name = kMainDocumentName, .smallestSize = smallestLeftDeflated};
    extractZipFromTo(archivePath, packagePath, &main);
    pf::Ref<pf::FileWrapper> package = readPackage(packagePath);
    if (!main.taken)
        return package;
    const auto& children = package->fileWrappers();
    const auto placeholder = children.find(kMainDocumentName);
    // A package that holds a "main.xml.gz" of its own beside it is expanded
    // as it stands: the reader takes main.xml before main.xml.gz.
    if (placeholder == children.end() || !placeholder->second->isRegularFile() || children.count(kPackedMainDocumentName)) {
        extractZipFromTo(archivePath, packagePath);
        return readPackage(packagePath);
    }
    package->removeFileWrapper(placeholder->second.get());
    package->addRegularFileWithContents(VXGzipMemberOfZipEntry(main), kPackedMainDocumentName);
    return package;
}

} // namespace

uint64_t VXSmallestMainDocumentLeftDeflated() { return smallestLeftDeflated; }

VXScopedSmallestMainDocumentLeftDeflated::VXScopedSmallestMainDocumentLeftDeflated(uint64_t size)
    : previous_(std::exchange(smallestLeftDeflated, size))
{
}

VXScopedSmallestMainDocumentLeftDeflated::~VXScopedSmallestMainDocumentLeftDeflated() { smallestLeftDeflated = previous_; }

pf::Ref<pf::FileWrapper> fileWrapperByUnzipping(const pf::FileWrapper* zipped)
{
    VXPrivateTemporaryFolder folder;
    const QString zipPath = folder.item(QStringLiteral("package.zip"));
    pf::Ref<pf::Error> error;
    if (!zipped || !zipped->writeToPath(zipPath, &error))
        raiseWriting("fileWrapperByUnzipping could not write zip file: %1", error);
    return packageExpandedInto(folder, zipPath);
}

pf::Ref<pf::FileWrapper> fileWrapperByUnzippingArchiveAtPath(const QString& archivePath)
{
    VXPrivateTemporaryFolder folder;
    return packageExpandedInto(folder, archivePath);
}

QString generateUniqueTempFileNameWithExtension(const QString& extension)
{
    QString folder = pf::makeTemporaryDirectory(QStringLiteral("tarsin_temp_"), nullptr);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/tarsin_temp.") + (extension.isEmpty() ? QStringLiteral("extension") : extension);
}
