#pragma once
// The user's find sets: one file "<identifier>.nfs" per set in the find-set
// library, holding the set's name and its list of action identifiers (the
// actions themselves are the find action manager's). The listing is cached
// and rebuilt after a change that adds or removes a file. Factory sets,
// packed sets in the program's resources, are installed once into a
// library that was never made.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/findsets/VXFindSet.h"
#include "libraries/findsets/VXFindSetInfo.h"
#include "libraries/findsets/VXFindSetStorage.h"

#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class VXFindActionManager;

inline const QString VXFindSetManagerFindSetChanged = QStringLiteral("VXFindSetManagerFindSetChanged");

class VXFindSetManager : public pf::Object, public VXCloudSyncClientProtocol {
public:
    using Directory = std::vector<pf::Ref<VXFindSetInfo>>;

    // The process's store over the shared find action manager.
    static VXFindSetManager* sharedManager();
    // `actions` (not owned) holds the actions the sets name.
    explicit VXFindSetManager(VXFindActionManager* actions);
    ~VXFindSetManager() override;

    static QString generateUniqueID();
    static QString findSetsFolderNameForVersion(unsigned version);
    static QString findSetFileExtension() { return QStringLiteral("nfs"); }
    static QString factoryFolderName() { return QStringLiteral("factory_find_sets"); }
    static QString factoryInstalledKey() { return QStringLiteral("did-install-facotry-assets-findset-v2"); }
    // The contents of a set file, or none (bounded, see VXFindSetArchives.h).
    static pf::Ref<VXFindSetStorage> findSetStorageWithData(const QByteArray& data);

    VXAssetAccessor* assetAccessor();
    void setAssetAccessor(pf::Ref<VXAssetAccessor> accessor) { accessor_ = std::move(accessor); }
    void findSetsModified();
    // The program's resource folder unless set.
    QString factoryFolderPath() const;
    void setFactoryFolderPath(const QString& path) { factoryFolderPath_ = path; }

    pf::Ref<VXAssetItem> itemForFindSetWithUIDCreate(const QString& identifier, bool create);
    pf::Ref<VXFindSetStorage> loadFindSetStorageFromItem(const VXAssetItem* item);
    pf::Ref<VXFindSetStorage> loadFindSetStorageWithID(const QString& identifier);
    bool storeFindSetStorageInItem(const VXFindSetStorage* storage, const VXAssetItem* item);
    bool storeFindSetStorageForID(const VXFindSetStorage* storage, const QString& identifier);

    const Directory& findSetsDirectory();
    void dropFindSetsDirectory() { findSets_.reset(); }

    // Sorted by name as people read them.
    QStringList allFindSets();
    // Null when the identifier is not listed.
    QString findSetNameForIdentifier(const QString& identifier);
    pf::Ref<VXFindSet> findSetWithID(const QString& identifier);
    void addFindSetForIDName(const VXFindSet* findSet, const QString& identifier, const QString& name);
    void setFindSetForFindSetID(const VXFindSet* findSet, const QString& identifier);
    void setNameForFindSetID(const QString& name, const QString& identifier);
    // With `deleteActions`, the actions it lists go too, whatever other sets list them.
    void deleteSetWithIDDeleteActions(const QString& identifier, bool deleteActions);
    void installFactorySets();

    QString summaryForAssetRepo(const VXAssetRepo* repo) const;

    // Brings over the older library when this version's folder was never made.
    bool migrateFindSetsFromVersion(unsigned version);
    void upgradeAssetsIfNeeded() override;
    void installFactoryAssetsIfNeeded() override;
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override;
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXFindSetManager"; }

private:
    VXFindSetInfo* infoWithID(const QString& identifier);
    void postChange(const QString& identifier);

    VXFindActionManager* actions_;
    std::optional<Directory> findSets_;
    pf::Ref<VXAssetAccessor> accessor_;
    QString factoryFolderPath_;
};
