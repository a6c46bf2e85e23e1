#include "extensions/preview/variants/VXMiniUnzipping.h"

#include "foundation/zip/VXPrivateTemporaryFolder.h"
#include "foundation/zip/VXZipException.h"
#include "foundation/zip/VXZipFunctions.h"


pf::Ref<pf::FileWrapper> fileWrapperByMiniUnzipping(const pf::FileWrapper* zipped)
{
    // Private folders rather than bare unique names: a program killed half
    // way leaves nothing that the next run would not remove.
    VXPrivateTemporaryFolder zipFolder;
    VXPrivateTemporaryFolder expandedFolder;
    const QString zipPath = zipFolder.item(QStringLiteral("tarsin_temp.zip"));
    const QString expandedPath = expandedFolder.item(QStringLiteral("tarsin_temp"));
    if (!zipped || !zipped->writeToPath(zipPath, nullptr))
        throw VXZipException(QStringLiteral("could not write zip file"), VXZipException::Cause::Writing);
    extractZipFromTo(zipPath, expandedPath);
    return pf::FileWrapper::readFromPath(expandedPath, nullptr);
}
