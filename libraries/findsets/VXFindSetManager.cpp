/*
 * Keeps find sets as record files in a library folder and answers lookups from a cached listing of
 * identifiers, names and times. The listing is built on demand from the current repository, while
 * the sets themselves are read from their files each time. Changes write the file first and then
 * drop or adjust the listing. A change reported by the asset accessor drops it too. Find actions
 * belong to a separate manager, which is used here when a set is deleted with its actions or a
 * factory set is unpacked.
 */
#include "libraries/findsets/VXFindSetManager.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/findsets/VXFindActionManager.h"
#include "libraries/findsets/VXFindLibraryMigration.h"
#include "libraries/findsets/VXFindLibraryRecords.h"
#include "libraries/findsets/VXPackedFindSet.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/NotificationCenter.h"
#include "pf/Paths.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Files are written and read under this key, so changing it would make stored sets unreadable.
const QString kSetFindSetKey = QStringLiteral("find-set");
const char* const kFindSetSummaryFormat = "%lu find sets";

// Gives null when the record's object is not a find set, even though the record itself was read.
pf::Ref<VXFindSetStorage> findSetStorageOfRecord(const VXFindLibraryRecord& record)
{
    auto* set = pf::as<VXFindSet>(record.object.get());
    return set ? pf::make<VXFindSetStorage>(record.name, pf::Ref<VXFindSet>(set)) : nullptr;
}

} // namespace

VXFindSetManager* VXFindSetManager::sharedManager()
{
    // Never destroyed: its library watch runs on a main loop that may be gone at exit.
    static VXFindSetManager* shared = new VXFindSetManager(VXFindActionManager::sharedManager());
    return shared;
}

// The action manager is kept as a plain pointer and must outlive this object. The sync manager is
// given this object's address, which the destructor withdraws.
VXFindSetManager::VXFindSetManager(VXFindActionManager* actions) : actions_(actions)
{
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::FindSets, this);
}

VXFindSetManager::~VXFindSetManager() { VXCloudSyncManager::sharedManager()->unregisterClient(this); }

QString VXFindSetManager::generateUniqueID() { return generateUUIDWithFormat("FS-%@"); }

// Version 1 gives "New Find Sets" and version 2 gives "New Find Sets/version.2", so the newer name
// lies beneath the older one. Migration reads the first and the accessor uses the second.
QString VXFindSetManager::findSetsFolderNameForVersion(unsigned version)
{
    const QString base = QStringLiteral("New Find Sets");
    return version < 2 ? base : QStringLiteral("%1/version.%2").arg(base).arg(version);
}

pf::Ref<VXFindSetStorage> VXFindSetManager::findSetStorageWithData(const QByteArray& data)
{
    VXFindLibraryRecord record;
    if (!VXFindLibraryReadRecord(data, kSetFindSetKey, VXFindSet::xmlBuilder(), &record))
        return nullptr;
    return findSetStorageOfRecord(record);
}

// Made on first use unless one was set before. The change block captures this object, so it must
// not run after the manager is gone.
VXAssetAccessor* VXFindSetManager::assetAccessor()
{
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            findSetsFolderNameForVersion(2), {findSetFileExtension()}, [this](VXAssetAccessor*) { findSetsModified(); });
    return accessor_.get();
}

// The listing goes before the notice, so an observer that asks for the sets at once gets a rebuilt
// one. The notice carries no identifier because the accessor doesn't say which file changed.
void VXFindSetManager::findSetsModified()
{
    dropFindSetsDirectory();
    pf::NotificationCenter::defaultCenter().postNotification(VXFindSetManagerFindSetChanged, nullptr);
}

void VXFindSetManager::postChange(const QString& identifier)
{
    pf::NotificationCenter::defaultCenter().postNotification(VXFindSetManagerFindSetChanged, pf::str(identifier).get());
}

// A path set on the manager takes precedence over the program's resource folder.
QString VXFindSetManager::factoryFolderPath() const
{
    return factoryFolderPath_.isEmpty() ? pf::resourceDirectory() + QLatin1Char('/') + factoryFolderName() : factoryFolderPath_;
}

// Null can mean that there is no current repository, that the folder refused the name, or, when
// not creating, that the file doesn't exist.
pf::Ref<VXAssetItem> VXFindSetManager::itemForFindSetWithUIDCreate(const QString& identifier, bool create)
{
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo)
        return nullptr;
    return VXFindLibraryItemInFolder(repo->rootFolder().get(), identifier, findSetFileExtension(), create);
}

pf::Ref<VXFindSetStorage> VXFindSetManager::loadFindSetStorageFromItem(const VXAssetItem* item)
{
    VXFindLibraryRecord record;
    if (!VXFindLibraryLoadRecordFromItem(item, kSetFindSetKey, VXFindSet::xmlBuilder(), "find set", &record))
        return nullptr;
    return findSetStorageOfRecord(record);
}

pf::Ref<VXFindSetStorage> VXFindSetManager::loadFindSetStorageWithID(const QString& identifier)
{
    auto item = itemForFindSetWithUIDCreate(identifier, false);
    return item ? loadFindSetStorageFromItem(item.get()) : nullptr;
}

bool VXFindSetManager::storeFindSetStorageInItem(const VXFindSetStorage* storage, const VXAssetItem* item)
{
    return VXFindLibraryStoreRecordInItem(storage->name(), storage->findSet(), kSetFindSetKey, item, "find set");
}

// Creates the file when it is missing. If no item can be had, the null is passed on, and the store
// function logs it and returns false.
bool VXFindSetManager::storeFindSetStorageForID(const VXFindSetStorage* storage, const QString& identifier)
{
    return storeFindSetStorageInItem(storage, itemForFindSetWithUIDCreate(identifier, true).get());
}

// The optional tells "not built yet" from "built and empty", so an empty library is not scanned
// again on each call. The returned reference holds until the listing is dropped.
const VXFindSetManager::Directory& VXFindSetManager::findSetsDirectory()
{
    if (findSets_)
        return *findSets_;
    Directory directory;
    if (auto repo = assetAccessor()->currentAssetRepo()) {
        for (const auto& item : repo->rootFolder()->items()) {
            // A file that can't be read as a find set is left out of the listing, so lookups by
            // its identifier find nothing even though the file exists.
            auto storage = loadFindSetStorageFromItem(item.get());
            if (storage)
                directory.push_back(pf::make<VXFindSetInfo>(VXFindLibraryIdentifierOfFile(item->name()), storage->name(),
                                                            item->modificationTimestamp()));
        }
    }
    findSets_ = std::move(directory);
    return *findSets_;
}

// The pointer belongs to the cached listing, so it must not be kept past a point where the listing
// is dropped.
VXFindSetInfo* VXFindSetManager::infoWithID(const QString& identifier)
{
    for (const auto& info : findSetsDirectory())
        if (info->findSetID() == identifier)
            return info.get();
    return nullptr;
}

QStringList VXFindSetManager::allFindSets()
{
    // A copy is sorted so that the cached listing stays in folder order. Sets with equal names
    // keep that order among themselves, because the sort is stable.
    Directory sorted = findSetsDirectory();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a->name(), b->name()) < 0; });
    QStringList identifiers;
    for (const auto& info : sorted)
        identifiers << info->findSetID();
    return identifiers;
}

QString VXFindSetManager::findSetNameForIdentifier(const QString& identifier)
{
    VXFindSetInfo* info = infoWithID(identifier);
    return info ? info->name() : QString();
}

// The listing only tells whether the set is known, and its content is then read afresh from the
// file. Either step can fail, and each logs its own message.
pf::Ref<VXFindSet> VXFindSetManager::findSetWithID(const QString& identifier)
{
    if (!infoWithID(identifier)) {
        VXLog_imp(1, "%s can't find find set info for : %@", __PRETTY_FUNCTION__, identifier);
        return nullptr;
    }
    auto storage = loadFindSetStorageWithID(identifier);
    if (!storage) {
        VXLog_imp(1, "%s can't load stored find set for : %@", __PRETTY_FUNCTION__, identifier);
        return nullptr;
    }
    return pf::Ref<VXFindSet>(storage->findSet());
}

// An existing record with this identifier is overwritten, name included. The listing is dropped
// even if the store failed, so the next lookup goes by what the folder holds.
void VXFindSetManager::addFindSetForIDName(const VXFindSet* findSet, const QString& identifier, const QString& name)
{
    auto storage = pf::make<VXFindSetStorage>(name, pf::Ref<VXFindSet>(const_cast<VXFindSet*>(findSet)));
    if (!storeFindSetStorageForID(storage.get(), identifier))
        VXLog_imp(1, "%s can't store find set : %@", __PRETTY_FUNCTION__, identifier);
    dropFindSetsDirectory();
}

void VXFindSetManager::setFindSetForFindSetID(const VXFindSet* findSet, const QString& identifier)
{
    if (!infoWithID(identifier)) {
        VXLog_imp(1, "%s can't find find set info for : %@", __PRETTY_FUNCTION__, identifier);
    } else if (auto storage = loadFindSetStorageWithID(identifier)) {
        storage->setFindSet(pf::Ref<VXFindSet>(const_cast<VXFindSet*>(findSet)));
        if (!storeFindSetStorageForID(storage.get(), identifier))
            VXLog_imp(1, "%s failed to store find set: %@", __PRETTY_FUNCTION__, identifier);
    }
    postChange(identifier);
}

void VXFindSetManager::setNameForFindSetID(const QString& name, const QString& identifier)
{
    VXFindSetInfo* info = infoWithID(identifier);
    if (!info) {
        VXLog_imp(1, "%s can't find find set info for : %@", __PRETTY_FUNCTION__, identifier);
        return;
    }
    // An unchanged name ends here, with no file write and no change notice.
    if (info->name() == name) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s not setting name for find set: %@ - name already set to %@", __PRETTY_FUNCTION__, identifier, name);
        return;
    }
    auto storage = loadFindSetStorageWithID(identifier);
    if (!storage)
        return;
    storage->setName(name);
    if (!storeFindSetStorageForID(storage.get(), identifier)) {
        VXLog_imp(1, "%s failed to store find set: %@", __PRETTY_FUNCTION__, identifier);
        return;
    }
    // The cached name is changed only after the file was written, so a failed store leaves both at
    // the old name. Editing the entry in place spares a rebuild of the listing.
    info->setName(name);
    postChange(identifier);
}

void VXFindSetManager::deleteSetWithIDDeleteActions(const QString& identifier, bool deleteActions)
{
    // The set has to be read before its file is removed, because the identifiers of its actions
    // are stored only there.
    auto set = findSetWithID(identifier);
    if (!set)
        VXLog_imp(1, "%s can't find find set %@", __PRETTY_FUNCTION__, identifier);
    else if (deleteActions)
        for (const QString& action : set->findActions())
            actions_->deleteFindActionWithID(action);
    // The item is looked up independently of the read above, so a file whose set can't be read is
    // still removed.
    auto item = itemForFindSetWithUIDCreate(identifier, false);
    if (!item)
        VXLog_imp(1, "%s can't load item for find set %@", __PRETTY_FUNCTION__, identifier);
    else
        item->removeFromStorage();
    dropFindSetsDirectory();
}

// Each run gives every set a fresh identifier, so a second run would add the sets again. The
// caller's defaults flag prevents that.
void VXFindSetManager::installFactorySets()
{
    auto factory = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(factoryFolderPath(), false, QStringLiteral("pfs"));
    for (const auto& item : factory->rootFolder()->items()) {
        pf::Ref<VXPackedFindSet> packed;
        pf::Ref<pf::Error> error;
        // The packed set is used right after this call, so the code relies on the block having run
        // by the time read returns.
        item->read([&](const QString& path) { packed = VXPackedFindSet::packedFindSetWithContentsOfFileError(path, &error); });
        // Unpacking also adds the set's actions to the action manager, and the resulting set
        // refers to them by identifier.
        pf::Ref<VXFindSet> set = packed ? packed->findSetByAddingPackedActionsToManager(actions_, true) : nullptr;
        if (!set) {
            VXLog_imp(1, "%s can't read factory find set %@: %@", __PRETTY_FUNCTION__, item.get(), error.get());
            continue;
        }
        // The set is named after its file: "Clean up.pfs" becomes "Clean up".
        addFindSetForIDName(set.get(), generateUniqueID(), QFileInfo(item->name()).completeBaseName());
    }
    dropFindSetsDirectory();
}

void VXFindSetManager::installFactoryAssetsIfNeeded()
{
    auto* defaults = pf::UserDefaults::standard();
    if (defaults->boolForKey(factoryInstalledKey()))
        return;
    if (!assetAccessor()->hasLocalFolder() && !VXCloudManager::sharedManager()->cloudSyncOn())
        installFactorySets();
    // The flag is set even when nothing was installed, so a library that already existed, or that
    // syncs with the cloud, is not given the factory sets later on.
    defaults->setBoolForKey(true, factoryInstalledKey());
}

QString VXFindSetManager::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    return VXFindLibraryRepoSummary(repo, kFindSetSummaryFormat);
}

pf::Ref<VXAssetRepoCopyOperation> VXFindSetManager::localToCloudCopyOperation()
{
    return VXFindLibraryCopyOperation(assetAccessor(), true);
}

pf::Ref<VXAssetRepoCopyOperation> VXFindSetManager::cloudToLocalCopyOperation()
{
    return VXFindLibraryCopyOperation(assetAccessor(), false);
}

void VXFindSetManager::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXFindSetManager::cloudSyncClientName() { return VXLocalizedString("Find Sets"); }

QString VXFindSetManager::cloudSyncClientLocalSummary() { return summaryForAssetRepo(assetAccessor()->localAssetRepo().get()); }

QString VXFindSetManager::cloudSyncClientCloudSummary()
{
    return VXFindLibraryCloudSummary(assetAccessor(), kFindSetSummaryFormat);
}

// True means that the old folder was found and looked at, not that a set was stored. Version 0 has
// nothing to bring over and returns false quietly, while versions above 1 are logged.
bool VXFindSetManager::migrateFindSetsFromVersion(unsigned version)
{
    if (version == 0)
        return false;
    if (version != 1) {
        VXLog_imp(1, "%s unsupported version: %lu", __PRETTY_FUNCTION__, static_cast<unsigned long>(version));
        return false;
    }
    return VXFindLibraryMigrateLegacyFolder(
        findSetsFolderNameForVersion(1), QStringLiteral("findset"), VXFindSet::xmlBuilder(),
        [this](const QString& identifier, const QString& name, pf::Object* object) {
            // The object is null here if it is of another class, and then nothing is stored. Old
            // identifiers are kept as they are, so a migrated set is found under the same one as
            // before.
            auto* set = pf::as<VXFindSet>(object);
            auto storage = pf::make<VXFindSetStorage>(name, pf::Ref<VXFindSet>(set));
            if (set && !storeFindSetStorageForID(storage.get(), identifier))
                VXLog_imp(1, "%s can't store find set : %@", __PRETTY_FUNCTION__, identifier);
        });
}

void VXFindSetManager::upgradeAssetsIfNeeded()
{
    // An existing local folder means this version's library was already set up, and with cloud
    // sync on the local migration is skipped as well.
    if (assetAccessor()->hasLocalFolder() || VXCloudManager::sharedManager()->cloudSyncOn())
        return;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "No find set folder for this version (%lu), trying to migrate older version", 2ul);
    if (!migrateFindSetsFromVersion(1))
        migrateFindSetsFromVersion(0);
    // Migration stores files directly, without touching the listing, so one built earlier has to
    // be dropped here for the migrated sets to show up.
    dropFindSetsDirectory();
}
