#pragma once
// The user's stored find actions and the recently used ones: one file
// "<identifier>.nfa" per action in the find-action library (a name and the
// action), the recent ones in its subfolder "recent". The listings are
// cached and rebuilt after any change; every change is told by
// VXFindActionManagerActionsChanged (the recent list by its own notice).
//
// Identifiers become file names, so one that could reach outside the
// library (see VXAssetNames.h) is refused by the library's folder.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/findsets/VXFindActionInfo.h"
#include "libraries/findsets/VXFindActionStorage.h"

#include "pf/Object.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

inline const QString VXFindActionManagerActionsChanged = QStringLiteral("VXFindActionManagerActionsChanged");
inline const QString VXFindActionManagerRecentFindActionsChagned =
    QStringLiteral("VXFindActionManagerRecentFindActionsChagned");

class VXFindActionManager : public pf::Object, public VXCloudSyncClientProtocol {
public:
    // Entries in the order the folder lists its files.
    using Directory = std::vector<pf::Ref<VXFindActionInfo>>;

    // The process's manager, made on first use.
    static VXFindActionManager* sharedManager();
    VXFindActionManager();
    ~VXFindActionManager() override;

    static QString generateUniqueID();
    static QString generateNameForFindAction(const VXFindAction* action);
    static QString findActionsFolderNameForVersion(unsigned version);
    static QString findActionFileExtension() { return QStringLiteral("nfa"); }
    static QString recentFolderName() { return QStringLiteral("recent"); }

    VXAssetAccessor* assetAccessor();
    void setAssetAccessor(pf::Ref<VXAssetAccessor> accessor) { accessor_ = std::move(accessor); }
    // Drops both listings and tells of the change.
    void findActionsModified();

    // The contents of a stored action file, or none (bounded, see VXFindSetArchives.h).
    static pf::Ref<VXFindActionStorage> findActionStorageWithData(const QByteArray& data);
    pf::Ref<VXAssetItem> itemForActionWithUIDRecentCreate(const QString& identifier, bool recent, bool create);
    pf::Ref<VXFindActionStorage> loadFindActionStorageFromItem(const VXAssetItem* item);
    pf::Ref<VXFindActionStorage> loadFindActionStorageForIDRecent(const QString& identifier, bool recent);
    bool storeActionStorageInItem(const VXFindActionStorage* storage, const VXAssetItem* item);
    bool storeActionStorageForIDRecent(const VXFindActionStorage* storage, const QString& identifier, bool recent);

    const Directory& findActionsDirectory();
    const Directory& recentActionsDirectory();
    void dropFindActionsDirectory() { findActions_.reset(); }
    void dropRecentActionsDirectory() { recentActions_.reset(); }

    // Sorted by name as people read them.
    QStringList allActions();
    bool hasFindActionWithID(const QString& identifier);
    QString findActionNameWithID(const QString& identifier);
    pf::Ref<VXFindAction> findActionWithID(const QString& identifier);
    void addFindActionForIDName(const VXFindAction* action, const QString& identifier, const QString& name);
    void setNameForFindActionWithID(const QString& name, const QString& identifier);
    void setFindActionForID(const VXFindAction* action, const QString& identifier);
    void deleteFindActionWithID(const QString& identifier);

    // Newest first.
    QStringList recentFindActions();
    QString recentFindActionNameWithID(const QString& identifier);
    pf::Ref<VXFindAction> recentFindActionWithID(const QString& identifier);
    pf::Ref<VXFindAction> lastRecentFindAction();
    void addRecentFindAction(const VXFindAction* action);

    QString summaryForAssetRepo(const VXAssetRepo* repo) const;

    // Brings over the older library when this version's folder was never made.
    bool migrateFindActionsFromVersion(unsigned version);
    void upgradeAssetsIfNeeded() override;
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override;
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;

    const char* className() const override { return "VXFindActionManager"; }

private:
    Directory buildDirectory(bool recent);
    VXFindActionInfo* infoWithID(const Directory& directory, const QString& identifier) const;
    pf::Ref<VXFindAction> loadActionWithID(const Directory& directory, const QString& identifier, bool recent,
                                           const char* caller);
    void postChange(const QString& notification);

    std::optional<Directory> findActions_;
    std::optional<Directory> recentActions_;
    pf::Ref<VXAssetAccessor> accessor_;
};
