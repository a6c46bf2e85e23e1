#pragma once
// The user's global style sets: one archive package "<ID>.styleset" per set
// in the library's "Style Sets/version.8" folder. Documents share the very
// set objects the store holds, so a change made in place reaches all of
// them; the store writes a set back only when it differs from its file, and
// re-reads a file only when it is newer than what was loaded.
//
// Files may come from anyone (a shared folder, a copied library): each is
// read within the bounds of VXStyleSetFileBounds.h, and a set whose
// identifier is not the file's name, or cannot name a file, is not loaded.
//
// Changes of which styles a set holds are coalesced: between
// startModification and the matching endModification each kind's store-level
// notification goes out once, after one store pass.

#include "libraries/access/VXAssetAccessor.h"
#include "libraries/access/VXCloudSyncClientProtocol.h"
#include "libraries/stylesets/VXStyleSetDocument.h"
#include "libraries/stylesets/VXStyleSetInfo.h"

#include "document/format/VXStyleSetResolver.h"
#include "foundation/undo/VXTriggerManager.h"

#include "pf/NotificationCenter.h"
#include "pf/Object.h"

#include <QString>

#include <map>
#include <vector>

inline const QString VXStyleSetManagerStyleSetListChanged = QStringLiteral("VXStyleSetManagerStyleSetListChanged");
inline const QString VXStyleSetManagerDocumentRegistered = QStringLiteral("VXStyleSetManagerDocumentRegistered");
inline const QString VXStyleSetManagerDocumentUnregistered = QStringLiteral("VXStyleSetManagerDocumentUnregistered");

class VXStyleSetManager : public pf::Object, public VXTriggerManagerDelegate, public VXStyleSetResolver,
                          public VXCloudSyncClientProtocol {
public:
    static constexpr unsigned kCurrentVersion = 8;

    static VXStyleSetManager* sharedManager();
    // The shared store if something has asked for it, else none: open
    // documents join it only once the style sets are in use, so that opening
    // a document reads no library.
    static VXStyleSetManager* existingManager();
    // Migrates an older library once, then loads the sets.
    VXStyleSetManager();
    ~VXStyleSetManager() override;

    static QString styleSetLoadedNotificationName() { return QStringLiteral("VXStyleSetManager-style-set-loaded-notification-name"); }
    // The store-level containment notification of a kind.
    static QString changedStyleContainmentNotificationName(VXStyleKind kind);
    static QString folderNameWithVersion(unsigned version);
    static QString versionFolderNameWithVersion(unsigned version);

    // A set from a package, within the file bounds; none (and a log line)
    // for anything else.
    static pf::Ref<VXStyleSet> unarchiveStyleSetWithFileWrapper(const pf::FileWrapper* fileWrapper);
    static pf::Ref<VXStyleSet> unarchiveStyleSetWithItem(const VXAssetItem* item);

    VXAssetAccessor* assetAccessor();

    // ---- lookups ----
    // Sorted by name as people read them.
    std::vector<pf::Ref<VXStyleSet>> styleSets() const;
    VXStyleSet* styleSetWithID(const QString& stylesetID) override;
    VXStyleSet* styleSetWithNameMustReturn(const QString& name, bool mustReturn);
    bool containsStyleSet(const VXStyleSet* styleSet) const;
    VXStyleSet* firstValidSet() const;
    // Made once; never an entry of the store and never written.
    VXStyleSet* getDefaultStyleSet();
    VXStyleSet* defaultStyleSet() override { return getDefaultStyleSet(); }
    const std::map<QString, pf::Ref<VXStyleSetInfo>>& globalStyleSets() const { return globalStyleSets_; }

    // ---- changes ----
    bool addStyleSet(VXStyleSet* styleSet);
    bool deleteStyleSet(VXStyleSet* styleSet);
    // The file's new time stamp, or 0 when nothing was written (the file
    // already held an equal set, or the write failed).
    double storeStyleSet(VXStyleSet* styleSet);
    double storeStyleSetInRepo(VXStyleSet* styleSet, VXAssetRepo* repo);
    void storeStyleSets();
    bool removeStyleSetFromStorage(VXStyleSet* styleSet);
    void loadStyleSets();
    void forceReload();
    void migrateStyleSetsIfNeeded();
    // Only this program's own older layout exists: the version 7 folder,
    // with items as today's. Older versions were never written by it.
    bool migrateStyleSetsFromVersion(unsigned version);

    void startModification() { triggerManager_->block(); }
    void endModification() { triggerManager_->unblock(); }

    // ---- documents (not retained) ----
    void registerDocument(VXStyleSetDocument* document);
    void unregisterDocument(VXStyleSetDocument* document);
    const std::vector<VXStyleSetDocument*>& openDocuments() const { return openDocuments_; }

    // ---- notification handlers ----
    void styleSetChangedNotification(const pf::Notification& notification);
    void styleHasBeenModifiedNotification() { storeStyleSets(); }
    void triggerManagerWillExecuteTriggerBlocksForTriggers(VXTriggerManager* manager, const pf::Array* keys) override;

    // ---- cloud sync ----
    void upgradeAssetsIfNeeded() override {}
    void installFactoryAssetsIfNeeded() override {}
    pf::Ref<VXAssetRepoCopyOperation> localToCloudCopyOperation() override;
    pf::Ref<VXAssetRepoCopyOperation> cloudToLocalCopyOperation() override;
    void reconnectToRepo() override;
    QString cloudSyncClientName() override;
    QString cloudSyncClientLocalSummary() override;
    QString cloudSyncClientCloudSummary() override;
    QString summaryForAssetRepo(const VXAssetRepo* repo) const;

    const char* className() const override { return "VXStyleSetManager"; }

private:
    void postListChanged();

    std::map<QString, pf::Ref<VXStyleSetInfo>> globalStyleSets_;
    std::vector<VXStyleSetDocument*> openDocuments_;
    pf::Ref<VXTriggerManager> triggerManager_ = VXTriggerManager::create();
    pf::Ref<VXStyleSet> defaultFallbackSet_;
    pf::Ref<VXAssetAccessor> assetAccessor_;
    std::vector<pf::NotificationCenter::Token> tokens_;
};
