#include "foundation/zip/VXZippedFileWrappers.h"

#include "foundation/zip/VXPrivateTemporaryFolder.h"
#include "foundation/zip/VXZipException.h"
#include "foundation/zip/VXZipFunctions.h"

#include "pf/FileError.h"
#include "pf/Paths.h"

#include <QDir>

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

} // namespace

void addZippingDummy(pf::FileWrapper* wrapper)
{
    if (wrapper && wrapper->isDirectory() && wrapper->fileWrappers().size() == 1)
        wrapper->addRegularFileWithContents(QByteArray(), QStringLiteral(".vindar"));
}

pf::Ref<pf::FileWrapper> fileWrapperByZipping(pf::FileWrapper* package)
{
    addZippingDummy(package);
    VXPrivateTemporaryFolder folder;
    const QString packagePath = folder.item(QStringLiteral("package"));
    const QString zipPath = folder.item(QStringLiteral("package.zip"));
    pf::Ref<pf::Error> error;
    if (!package || !package->writeToPath(packagePath, &error))
        raiseWriting("fileWrapperByZipping could not write original package: %1", error);
    zipFolderFromTo(packagePath, zipPath);
    pf::Ref<pf::FileWrapper> zipped = pf::FileWrapper::readFromPath(zipPath, &error);
    if (!zipped)
        raiseWriting("fileWrapperByZipping could not create zip wrapper: %1", error);
    return zipped;
}

pf::Ref<pf::FileWrapper> fileWrapperByUnzipping(const pf::FileWrapper* zipped)
{
    VXPrivateTemporaryFolder folder;
    const QString zipPath = folder.item(QStringLiteral("package.zip"));
    const QString packagePath = folder.item(QStringLiteral("package"));
    pf::Ref<pf::Error> error;
    if (!zipped || !zipped->writeToPath(zipPath, &error))
        raiseWriting("fileWrapperByUnzipping could not write zip file: %1", error);
    extractZipFromTo(zipPath, packagePath);
    pf::Ref<pf::FileWrapper> package = pf::FileWrapper::readFromPath(packagePath, &error);
    if (!package)
        raiseWriting("fileWrapperByUnzipping could not create package wrapper: %1", error);
    return package;
}

QString generateUniqueTempFileNameWithExtension(const QString& extension)
{
    QString folder = pf::makeTemporaryDirectory(QStringLiteral("tarsin_temp_"), nullptr);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/tarsin_temp.") + (extension.isEmpty() ? QStringLiteral("extension") : extension);
}
