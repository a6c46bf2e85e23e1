#include "foundation/zip/VXZippedFileWrappers.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/zip/VXZipFunctions.h"

#include "pf/Paths.h"

#include <QDir>

namespace {

// A private temporary folder that is removed when the scope ends, also when
// an exception leaves it.
class PrivateFolder {
public:
    explicit PrivateFolder(const char* failureFormat)
    {
        pf::Ref<pf::Error> error;
        path_ = pf::makeTemporaryDirectory(QStringLiteral("tarsin_temp_"), &error);
        if (path_.isEmpty())
            throw pf::Exception(VXGenericExceptionName,
                                QString::fromLatin1(failureFormat).arg(error ? error->localizedDescription() : QString()));
    }
    ~PrivateFolder() { QDir(path_).removeRecursively(); }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    QString item(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    QString path_;
};

QString describe(const pf::Ref<pf::Error>& error) { return error ? error->localizedDescription() : QString(); }

} // namespace

void addZippingDummy(pf::FileWrapper* wrapper)
{
    if (wrapper && wrapper->isDirectory() && wrapper->fileWrappers().size() == 1)
        wrapper->addRegularFileWithContents(QByteArray(), QStringLiteral(".vindar"));
}

pf::Ref<pf::FileWrapper> fileWrapperByZipping(pf::FileWrapper* package)
{
    addZippingDummy(package);
    PrivateFolder folder("fileWrapperByZipping could not write original package: %1");
    const QString packagePath = folder.item(QStringLiteral("package"));
    const QString zipPath = folder.item(QStringLiteral("package.zip"));
    pf::Ref<pf::Error> error;
    if (!package || !package->writeToPath(packagePath, &error))
        throw pf::Exception(VXGenericExceptionName,
                            QStringLiteral("fileWrapperByZipping could not write original package: %1").arg(describe(error)));
    zipFolderFromTo(packagePath, zipPath);
    pf::Ref<pf::FileWrapper> zipped = pf::FileWrapper::readFromPath(zipPath, &error);
    if (!zipped)
        throw pf::Exception(VXGenericExceptionName,
                            QStringLiteral("fileWrapperByZipping could not create zip wrapper: %1").arg(describe(error)));
    return zipped;
}

pf::Ref<pf::FileWrapper> fileWrapperByUnzipping(const pf::FileWrapper* zipped)
{
    PrivateFolder folder("fileWrapperByUnzipping could not write zip file: %1");
    const QString zipPath = folder.item(QStringLiteral("package.zip"));
    const QString packagePath = folder.item(QStringLiteral("package"));
    pf::Ref<pf::Error> error;
    if (!zipped || !zipped->writeToPath(zipPath, &error))
        throw pf::Exception(VXGenericExceptionName,
                            QStringLiteral("fileWrapperByUnzipping could not write zip file: %1").arg(describe(error)));
    extractZipFromTo(zipPath, packagePath);
    pf::Ref<pf::FileWrapper> package = pf::FileWrapper::readFromPath(packagePath, &error);
    if (!package)
        throw pf::Exception(VXGenericExceptionName,
                            QStringLiteral("fileWrapperByUnzipping could not create package wrapper: %1").arg(describe(error)));
    return package;
}

QString generateUniqueTempFileNameWithExtension(const QString& extension)
{
    QString folder = pf::makeTemporaryDirectory(QStringLiteral("tarsin_temp_"), nullptr);
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/tarsin_temp.") + (extension.isEmpty() ? QStringLiteral("extension") : extension);
}
