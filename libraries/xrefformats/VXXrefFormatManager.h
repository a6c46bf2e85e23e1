#pragma once
// The user's cross-reference formats, kept apart from any document: one file
// "<name>.refformat" per format in the library folder "Reference Formats"
// (local, or the shared folder when the switch is on). A file holds the
// document format's single-file archive of { "format": the format }; the
// name that counts is the file's, never the one inside. A name becomes a
// file name only through VXAssetSafeName, so no name reaches outside the
// folder. The factory formats are the program's own and are never written:
// they are listed beside the library's, and a format cannot be saved under
// a factory name. A file that does not read is skipped and logged.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/assets/VXAssetItem.h"

#include "structures/objects/VXReferenceFormat.h"

#include "pf/Object.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

inline const QString VXreferenceFormatNotificationReferenceFormatAddedOrChanged =
    QStringLiteral("VXreferenceFormatNotificationReferenceFormatAddedOrChanged");

class VXXrefFormatManager : public pf::Object, public VXCloudSyncClientProtocol {
public:
    static VXXrefFormatManager* sharedManager();
    VXXrefFormatManager();
    ~VXXrefFormatManager() override;

    static QString folderName() { return QStringLiteral("Reference Formats"); }
    static QString formatFileExtension() { return QStringLiteral("refformat"); }
    // The file a format of that name is kept in: "<name>.refformat", or a
    // generated name when that could not be a file of the folder.
    static QString fileNameForFormatName(const QString& name);
    // The format a file holds, named after the file; none when the bytes are
    // not such an archive (bounded as the find library's archives are).
    static pf::Ref<VXReferenceFormat> referenceFormatWithData(const QByteArray& data, const QString& name);
    static QByteArray dataWithReferenceFormat(const VXReferenceFormat* format);

    // The program's formats, in the order they are offered.
    static const std::vector<pf::Ref<VXReferenceFormat>>& factoryFormats();
    static bool isFactoryFormatName(const QString& name);

    VXAssetAccessor* assetAccessor();
    void setAssetAccessor(pf::Ref<VXAssetAccessor> accessor) { accessor_ = std::move(accessor); }
    void referenceFormatsFolderChanged();

    // The library's formats by their file names, sorted as people read them.
    QStringList referenceFormatNames();
    // The item of the name, compared without case; none when none.
    pf::Ref<VXAssetItem> itemForFormatName(const QString& name);
    bool referenceFormatWithNameExists(const QString& name) { return bool(itemForFormatName(name)); }
    pf::Ref<VXReferenceFormat> referenceFormatForItem(const VXAssetItem* item);
    pf::Ref<VXReferenceFormat> referenceFormatNamed(const QString& name);
    // Every library format that reads, sorted by name; those that do not
    // are logged and left out.
    std::vector<pf::Ref<VXReferenceFormat>> readableReferenceFormats();
    // Writes the format under the name (replacing the file of exactly that
    // name); false, logged, when the name is a factory one or empty, or the
    // file cannot be written. The format is stored with the name it is
    // saved under.
    bool saveReferenceFormatName(const VXReferenceFormat* format, const QString& name);

    QString summaryForAssetRepo(const VXAssetRepo* repo) const;
    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override;
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXXrefFormatManager"; }

private:
    pf::Ref<VXAssetAccessor> accessor_;
};
