/*
 * Keeps find actions in an asset folder, one file per action, with the recent ones in a subfolder
 * of the same repo. Lookups start from two listings that are built on demand by reading the files;
 * these hold identifiers, names and file times, while an action itself is read from its file on
 * each request. An edit writes the file first, then updates or drops a listing that no longer
 * matches, and last posts a notification, so observers that query back see the new state. The
 * accessor's change callback drops both listings, which makes outside changes show up at the next
 * query. The manager is also a cloud sync client and can carry over actions from an older folder.
 */
#include "libraries/findsets/VXFindActionManager.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/findsets/VXFindLibraryMigration.h"
#include "libraries/findsets/VXFindLibraryRecords.h"

#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/interface/VXLocalization.h"
#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/NotificationCenter.h"
#include "pf/String.h"

#include <algorithm>
#include <mutex>

namespace {

// Reading and writing share this key, so changing it would leave the files already stored
// unreadable.
const QString kStoredActionKey = QStringLiteral("find-action");
// Used for the local and the cloud summary alike, so the two texts can be compared directly.
const char* const kSummaryFormat = "%lu find actions";

} // namespace

namespace {

pf::Ref<VXFindActionStorage> findActionStorageOfRecord(const VXFindLibraryRecord& record)
{
    // The record holds a plain object, so its class is checked here. Anything other than a find
    // action gives null, which callers treat like a file that could not be read.
    auto* action = pf::as<VXFindAction>(record.object.get());
    return action ? pf::make<VXFindActionStorage>(record.name, pf::Ref<VXFindAction>(action)) : nullptr;
}

} // namespace

pf::Ref<VXFindActionStorage> VXFindActionManager::findActionStorageWithData(const QByteArray& data)
{
    VXFindLibraryRecord record;
    if (!VXFindLibraryReadRecord(data, kStoredActionKey, VXFindAction::xmlBuilder(), &record))
        return nullptr;
    return findActionStorageOfRecord(record);
}

VXFindActionManager* VXFindActionManager::sharedManager()
{
    // Never destroyed: its library watch runs on a main loop that may be gone at exit.
    static VXFindActionManager* shared = new VXFindActionManager();
    return shared;
}

VXFindActionManager::VXFindActionManager()
{
    // This runs while the static in sharedManager() is still being initialised, so registration
    // must not call back into sharedManager() on the same thread. The sync manager is handed a
    // plain pointer, which the destructor takes back.
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::FindActions, this);
}

VXFindActionManager::~VXFindActionManager() { VXCloudSyncManager::sharedManager()->unregisterClient(this); }

QString VXFindActionManager::generateUniqueID() { return generateUUIDWithFormat("FA-%@"); }

// Builds a display name from the plain text of both expressions. Finding "a" and replacing with
// "b" gives "a <=> b", and finding "a" with no replacement gives "a". With no find text the
// localized placeholder is used, even when there is a replacement; a null action ends there too.
QString VXFindActionManager::generateNameForFindAction(const VXFindAction* action)
{
    const QString find = action && action->findExpression() ? action->findExpression()->plainTextRepresentation(true) : QString();
    const QString replace =
        action && action->replaceExpression() ? action->replaceExpression()->plainTextRepresentation(true) : QString();
    if (!find.isEmpty() && !replace.isEmpty())
        return QStringLiteral("%1 <=> %2").arg(find, replace);
    if (!find.isEmpty())
        return find;
    return VXLocalizedString("empty Find Action");
}

// Versions 0 and 1 share the bare folder "New Find Actions"; version 2 gives "New Find
// Actions/version.2", nested inside the old folder.
QString VXFindActionManager::findActionsFolderNameForVersion(unsigned version)
{
    const QString base = QStringLiteral("New Find Actions");
    return version < 2 ? base : QStringLiteral("%1/version.%2").arg(base).arg(version);
}

VXAssetAccessor* VXFindActionManager::assetAccessor()
{
    // Created on first use and then kept. The block captures this manager unretained, so the
    // manager has to stay alive for as long as the accessor can report changes.
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            findActionsFolderNameForVersion(2), {findActionFileExtension()}, [this](VXAssetAccessor*) { findActionsModified(); });
    return accessor_.get();
}

void VXFindActionManager::findActionsModified()
{
    // The callback does not say which folder changed, so both listings go. They must be dropped
    // before the notification, or an observer that queries at once would still get the old
    // entries.
    dropFindActionsDirectory();
    dropRecentActionsDirectory();
    postChange(VXFindActionManagerActionsChanged);
}

void VXFindActionManager::postChange(const QString& notification)
{
    pf::NotificationCenter::defaultCenter().postNotification(notification, this);
}

// Finds the file for an identifier in the root folder or, for recent actions, in the recent
// subfolder. Only with create set is a missing subfolder made, so plain lookups leave the disk
// untouched. Null means there is no repo, no recent folder or no such item.
pf::Ref<VXAssetItem> VXFindActionManager::itemForActionWithUIDRecentCreate(const QString& identifier, bool recent, bool create)
{
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo)
        return nullptr;
    pf::Ref<VXAssetFolder> folder = repo->rootFolder();
    if (recent) {
        folder = repo->subfolderNamed(recentFolderName());
        if (!folder && create) {
            pf::Ref<pf::Error> error;
            folder = repo->makeSubfolderNamedError(recentFolderName(), &error);
            if (!folder)
                VXLog_imp(1, "%s unable to create recent subfolder: %@", __PRETTY_FUNCTION__, error.get());
        }
        if (!folder)
            return nullptr;
    }
    return VXFindLibraryItemInFolder(folder.get(), identifier, findActionFileExtension(), create);
}

pf::Ref<VXFindActionStorage> VXFindActionManager::loadFindActionStorageFromItem(const VXAssetItem* item)
{
    VXFindLibraryRecord record;
    if (!VXFindLibraryLoadRecordFromItem(item, kStoredActionKey, VXFindAction::xmlBuilder(), "find action", &record))
        return nullptr;
    return findActionStorageOfRecord(record);
}

pf::Ref<VXFindActionStorage> VXFindActionManager::loadFindActionStorageForIDRecent(const QString& identifier, bool recent)
{
    auto item = itemForActionWithUIDRecentCreate(identifier, recent, false);
    return item ? loadFindActionStorageFromItem(item.get()) : nullptr;
}

bool VXFindActionManager::storeActionStorageInItem(const VXFindActionStorage* storage, const VXAssetItem* item)
{
    return VXFindLibraryStoreRecordInItem(storage->name(), storage->findAction(), kStoredActionKey, item, "find action");
}

bool VXFindActionManager::storeActionStorageForIDRecent(const VXFindActionStorage* storage, const QString& identifier,
                                                        bool recent)
{
    return storeActionStorageInItem(storage, itemForActionWithUIDRecentCreate(identifier, recent, true).get());
}

// Reads each file in full, because the name is stored inside it and not in the file name. Files
// that do not load are left out, so their identifiers count as unknown in lookups through the
// listing. A missing repo or recent folder gives an empty listing.
VXFindActionManager::Directory VXFindActionManager::buildDirectory(bool recent)
{
    Directory directory;
    auto repo = assetAccessor()->currentAssetRepo();
    pf::Ref<VXAssetFolder> folder = !repo ? nullptr : recent ? repo->subfolderNamed(recentFolderName()) : repo->rootFolder();
    if (!folder)
        return directory;
    for (const auto& item : folder->items()) {
        auto storage = loadFindActionStorageFromItem(item.get());
        if (!storage)
            continue;
        directory.push_back(pf::make<VXFindActionInfo>(VXFindLibraryIdentifierOfFile(item->name()), storage->name(),
                                                       item->modificationTimestamp()));
    }
    return directory;
}

const VXFindActionManager::Directory& VXFindActionManager::findActionsDirectory()
{
    // An empty listing still counts as built and is not read again until it is dropped. The
    // returned reference, and info pointers taken from it, are good only until then.
    if (!findActions_)
        findActions_ = buildDirectory(false);
    return *findActions_;
}

const VXFindActionManager::Directory& VXFindActionManager::recentActionsDirectory()
{
    if (!recentActions_)
        recentActions_ = buildDirectory(true);
    return *recentActions_;
}

VXFindActionInfo* VXFindActionManager::infoWithID(const Directory& directory, const QString& identifier) const
{
    for (const auto& info : directory)
        if (info->actionID() == identifier)
            return info.get();
    return nullptr;
}

// The listing is checked first and the file read second, so an entry whose file has since gone or
// become unreadable is logged separately from an unknown identifier. The caller's name is passed
// in so that the log shows the public method.
pf::Ref<VXFindAction> VXFindActionManager::loadActionWithID(const Directory& directory, const QString& identifier,
                                                            bool recent, const char* caller)
{
    if (!infoWithID(directory, identifier)) {
        VXLog_imp(1, "%s can't find action info for : %@", caller, identifier);
        return nullptr;
    }
    auto storage = loadFindActionStorageForIDRecent(identifier, recent);
    if (!storage) {
        VXLog_imp(1, "%s can't load stored action for : %@", caller, identifier);
        return nullptr;
    }
    return pf::Ref<VXFindAction>(storage->findAction());
}

QStringList VXFindActionManager::allActions()
{
    // Sorts a copy, which leaves the cached listing in folder order. Names are compared by the
    // user's locale, and equal names keep their folder order.
    Directory sorted = findActionsDirectory();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return QString::localeAwareCompare(a->name(), b->name()) < 0; });
    QStringList identifiers;
    for (const auto& info : sorted)
        identifiers << info->actionID();
    return identifiers;
}

bool VXFindActionManager::hasFindActionWithID(const QString& identifier)
{
    return infoWithID(findActionsDirectory(), identifier) != nullptr;
}

QString VXFindActionManager::findActionNameWithID(const QString& identifier)
{
    VXFindActionInfo* info = infoWithID(findActionsDirectory(), identifier);
    return info ? info->name() : QString();
}

pf::Ref<VXFindAction> VXFindActionManager::findActionWithID(const QString& identifier)
{
    return loadActionWithID(findActionsDirectory(), identifier, false, __PRETTY_FUNCTION__);
}

void VXFindActionManager::addFindActionForIDName(const VXFindAction* action, const QString& identifier, const QString& name)
{
    // The const_cast is there because the Ref takes a non-const pointer; VXFindAction offers no
    // setters, so the caller's action is not altered through it.
    auto storage = pf::make<VXFindActionStorage>(name, pf::Ref<VXFindAction>(const_cast<VXFindAction*>(action)));
    if (!storeActionStorageForIDRecent(storage.get(), identifier, false))
        VXLog_imp(1, "%s can't store action : %@", __PRETTY_FUNCTION__, identifier);
    // The cached listing has no entry for the new identifier, so it is rebuilt from the files at
    // the next query.
    dropFindActionsDirectory();
    postChange(VXFindActionManagerActionsChanged);
}

// Renames by loading the stored record, changing its name and writing it back, which keeps the
// action as it was. An unchanged name returns early, with no write and no notification.
void VXFindActionManager::setNameForFindActionWithID(const QString& name, const QString& identifier)
{
    VXFindActionInfo* info = infoWithID(findActionsDirectory(), identifier);
    if (!info) {
        VXLog_imp(1, "%s can't find action info for : %@", __PRETTY_FUNCTION__, identifier);
        return;
    }
    if (info->name() == name) {
        VXLog_imp(3, "%s not setting name for action: %@ - name already set to %@", __PRETTY_FUNCTION__, identifier, name);
        return;
    }
    auto storage = loadFindActionStorageForIDRecent(identifier, false);
    if (!storage)
        return;
    storage->setName(name);
    if (!storeActionStorageForIDRecent(storage.get(), identifier, false)) {
        VXLog_imp(1, "%s failed to store find action: %@", __PRETTY_FUNCTION__, identifier);
        return;
    }
    // The cached entry is updated only after the file is written, so a failed store leaves both
    // with the old name. The entry belongs to the listing, so nothing between the lookup and this
    // line may drop that listing.
    info->setName(name);
    postChange(VXFindActionManagerActionsChanged);
}

void VXFindActionManager::setFindActionForID(const VXFindAction* action, const QString& identifier)
{
    if (!infoWithID(findActionsDirectory(), identifier)) {
        VXLog_imp(1, "%s can't find action info for : %@", __PRETTY_FUNCTION__, identifier);
        return;
    }
    // The record is loaded first to keep its name, since the caller supplies only the action.
    auto storage = loadFindActionStorageForIDRecent(identifier, false);
    if (!storage)
        return;
    storage->setFindAction(pf::Ref<VXFindAction>(const_cast<VXFindAction*>(action)));
    if (!storeActionStorageForIDRecent(storage.get(), identifier, false)) {
        VXLog_imp(1, "%s failed to store find action: %@", __PRETTY_FUNCTION__, identifier);
        return;
    }
    // The listing is kept, because neither the identifier nor the name has changed and it does not
    // hold the action.
    postChange(VXFindActionManagerActionsChanged);
}

void VXFindActionManager::deleteFindActionWithID(const QString& identifier)
{
    // Looks in the folder and not in the listing, so a file the listing left out as unreadable can
    // still be deleted.
    auto item = itemForActionWithUIDRecentCreate(identifier, false, false);
    if (!item) {
        VXLog_imp(1, "%s could not find item for action: %@", __PRETTY_FUNCTION__, identifier);
        return;
    }
    item->removeFromStorage();
    dropFindActionsDirectory();
    postChange(VXFindActionManagerActionsChanged);
}

QStringList VXFindActionManager::recentFindActions()
{
    Directory sorted = recentActionsDirectory();
    // Newest first by file modification time; entries with equal times keep their folder order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->readTimeStamp() > b->readTimeStamp(); });
    QStringList identifiers;
    for (const auto& info : sorted)
        identifiers << info->actionID();
    return identifiers;
}

QString VXFindActionManager::recentFindActionNameWithID(const QString& identifier)
{
    VXFindActionInfo* info = infoWithID(recentActionsDirectory(), identifier);
    return info ? info->name() : QString();
}

pf::Ref<VXFindAction> VXFindActionManager::recentFindActionWithID(const QString& identifier)
{
    return loadActionWithID(recentActionsDirectory(), identifier, true, __PRETTY_FUNCTION__);
}

// Finds the newest entry in one pass without sorting. The strict comparison keeps the first of
// equal times, matching the head of recentFindActions(): with times 10, 30, 30 both choose the
// second entry.
pf::Ref<VXFindAction> VXFindActionManager::lastRecentFindAction()
{
    const VXFindActionInfo* newest = nullptr;
    for (const auto& info : recentActionsDirectory())
        if (!newest || info->readTimeStamp() > newest->readTimeStamp())
            newest = info.get();
    if (!newest)
        return nullptr;
    auto storage = loadFindActionStorageForIDRecent(newest->actionID(), true);
    if (!storage) {
        VXLog_imp(1, "%s can't load stored action for : %@", __PRETTY_FUNCTION__, newest->actionID());
        return nullptr;
    }
    return pf::Ref<VXFindAction>(storage->findAction());
}

void VXFindActionManager::addRecentFindAction(const VXFindAction* action)
{
    if (!action || !action->findExpression() || action->findExpression()->isEmpty())
        return;
    // Only the newest recent action is compared, so using A twice in a row stores it once, while
    // A, B, A stores three entries.
    auto last = lastRecentFindAction();
    if (last && action->isEqualToFindAction(last.get()))
        return;
    // A fresh identifier gives each recent action its own file, so earlier ones are not
    // overwritten.
    const QString identifier = generateUniqueID();
    auto storage = pf::make<VXFindActionStorage>(generateNameForFindAction(action),
                                                 pf::Ref<VXFindAction>(const_cast<VXFindAction*>(action)));
    if (!storeActionStorageForIDRecent(storage.get(), identifier, true))
        VXLog_imp(1, "%s can't store action : %@", __PRETTY_FUNCTION__, identifier);
    // Only the recent listing is affected, so the main one stays cached and observers get the
    // separate notification for recent actions.
    dropRecentActionsDirectory();
    postChange(VXFindActionManagerRecentFindActionsChagned);
}

QString VXFindActionManager::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    return VXFindLibraryRepoSummary(repo, kSummaryFormat);
}

pf::Ref<VXAssetRepoCopyOperation> VXFindActionManager::localToCloudCopyOperation()
{
    return VXFindLibraryCopyOperation(assetAccessor(), true);
}

pf::Ref<VXAssetRepoCopyOperation> VXFindActionManager::cloudToLocalCopyOperation()
{
    return VXFindLibraryCopyOperation(assetAccessor(), false);
}

// The returned repo is ignored; the call matters for its effect, which includes creating the
// accessor and its change callback if nothing has used them yet.
void VXFindActionManager::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXFindActionManager::cloudSyncClientLocalSummary()
{
    return summaryForAssetRepo(assetAccessor()->localAssetRepo().get());
}

QString VXFindActionManager::cloudSyncClientCloudSummary()
{
    return VXFindLibraryCloudSummary(assetAccessor(), kSummaryFormat);
}

QString VXFindActionManager::cloudSyncClientName() { return VXLocalizedString("Find Actions"); }

// Only version 1 has a migration. Version 0 returns false quietly, and any other number, such as
// 3, is logged and also returns false.
bool VXFindActionManager::migrateFindActionsFromVersion(unsigned version)
{
    if (version == 0)
        return false;
    if (version != 1) {
        VXLog_imp(1, "%s unsupported version: %lu", __PRETTY_FUNCTION__, static_cast<unsigned long>(version));
        return false;
    }
    return VXFindLibraryMigrateLegacyFolder(
        findActionsFolderNameForVersion(1), QStringLiteral("findact"), VXFindAction::xmlBuilder(),
        [this](const QString& identifier, const QString& name, pf::Object* object) {
            // An object of another class gives null here and is not stored. The old identifier is
            // kept, so whatever refers to an action by it still finds it in the current folder.
            auto* action = pf::as<VXFindAction>(object);
            auto storage = pf::make<VXFindActionStorage>(name, pf::Ref<VXFindAction>(action));
            if (action && !storeActionStorageForIDRecent(storage.get(), identifier, false))
                VXLog_imp(1, "%s can't store action : %@", __PRETTY_FUNCTION__, identifier);
        });
}

void VXFindActionManager::upgradeAssetsIfNeeded()
{
    // An existing local folder counts as already upgraded, so this has to run before anything
    // creates that folder, or the older actions are not carried over. Nothing is migrated while
    // cloud sync is on either.
    if (assetAccessor()->hasLocalFolder() || VXCloudManager::sharedManager()->cloudSyncOn())
        return;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "No actions folder for this version (%lu), trying to migrate older version", 2ul);
    if (!migrateFindActionsFromVersion(1))
        migrateFindActionsFromVersion(0);
    // Migration stores its records directly, without touching the cache, so a listing built
    // earlier would lack the migrated actions.
    dropFindActionsDirectory();
}
