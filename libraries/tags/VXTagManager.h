#pragma once
// The tags the program knows and the icon each one shows: the built-in tags
// (the PNG files of the resources' "TagIcons" folder) and the user's custom
// tags in the tags library, one package "<identification>.tag" each with the
// value in "tag.txt" and an optional "image.png". A custom tag with an image
// gives the icon of its value over a built-in tag of the same value.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/tags/VXTagInfo.h"

#include "pf/Object.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

inline const QString VXTagManagerTagListChangedNotification = QStringLiteral("VXTagManager-tag-list-changed-notification");

class VXTagManager : public pf::Object, public VXCloudSyncClientProtocol {
public:
    static QString tagsFolderName() { return QStringLiteral("Tags"); }
    static QString tagFileExtension() { return QStringLiteral("tag"); }
    static QString tagListChangedNotificationName() { return VXTagManagerTagListChangedNotification; }
    // Made on first use, never destroyed.
    static VXTagManager* sharedManager();
    // The icon file's image of a built-in tag; none when there is no file.
    static pf::Ref<VXImage> builtInTagImageForTagValue(const QString& value);

    VXTagManager();
    ~VXTagManager() override;

    VXAssetAccessor* assetAccessor();
    void setAssetAccessor(pf::Ref<VXAssetAccessor> accessor);

    QStringList builtInTags() const;
    // The built-in tags, then one per item of the library; an item whose
    // value does not read is left out (logged).
    std::vector<pf::Ref<VXTagInfo>> allTagInfos();
    VXImage* tagImageForTagValue(const QString& value);
    void clearCache();

    pf::Ref<VXAssetItem> itemForTagIdentificationCreate(const QString& identification, bool create);
    pf::Ref<VXImage> customTagImageForTagIdentification(const QString& identification);
    bool hasCustomTagImageForTagIdentification(const QString& identification);
    bool setCustomTagImageForTagIdentification(const QByteArray& png, const QString& identification);
    bool setCustomTagValueForTagIdentification(const QString& value, const QString& identification);
    void deleteCustomTagWithIdentification(const QString& identification);
    // The library changed (here, in another program or by the sync).
    void customTagsChanged();

    QString summaryForAssetRepo(const VXAssetRepo* repo) const;
    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override { return QStringLiteral("Tags"); }
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXTagManager"; }

private:
    void buildTagInfoMappings();
    // Replaces one file of the tag's package, keeping the others.
    bool writeFileOfItem(const VXAssetItem* item, const QString& fileName, const QByteArray& contents);

    bool cacheBuilt_ = false;
    QHash<QString, pf::Ref<VXTagInfo>> cacheTagInfoMapping_;
    pf::Ref<VXAssetAccessor> assetAccessor_;
};
