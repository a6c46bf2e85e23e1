/*
 * Keeps the library's style sets in memory, keyed by identifier, and in step with their files.
 * Loading runs from the asset repo's items through the unarchive functions into globalStyleSets_;
 * writing runs through storeStyleSetInRepo, which adding, store passes and migration share. The
 * time stamp in each entry ties the two paths together: a write records the new stamp, so that the
 * next load does not read the same file back. Changes of containment go through the trigger
 * manager, which has the sets stored before the store-level notifications go out, while an edited
 * style starts a store pass directly.
 */
#include "libraries/stylesets/VXStyleSetManager.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/assets/VXAssetNames.h"
#include "libraries/stylesets/VXStyleSetFileBounds.h"

#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/autotitle/VXAutotitleStyle.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/list/VXListStyle.h"
#include "attributes/styles/note/VXNoteStyle.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "document/model/VXTarsinDocumentModel.h"

#include "pf/String.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The switch guards only the formatting and output. The arguments are evaluated by the caller
// either way, so an expensive expression passed here costs time even with diagnostics off.
template <class... A> void styleSetDiagnostic(const char* format, const A&... args)
{
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, format, args...);
}

// Only the last suffix is cut off, so an identifier may itself contain dots: "a.b.styleset" gives
// "a.b". loadStyleSets compares the result with the identifier inside the file.
QString styleSetIdentifierOfItem(const VXAssetItem* item) { return QFileInfo(item->name()).completeBaseName(); }

} // namespace

namespace {
// Set by sharedManager() once the constructor has returned, so existingManager() still gives null
// while the first load is running.
VXStyleSetManager* sharedStyleSetManager = nullptr;
}

VXStyleSetManager* VXStyleSetManager::sharedManager()
{
    // Never destroyed: documents and the library watch may outlive any exit order.
    static VXStyleSetManager* shared = sharedStyleSetManager = new VXStyleSetManager();
    return shared;
}

VXStyleSetManager* VXStyleSetManager::existingManager() { return sharedStyleSetManager; }

// The order of the steps matters. Migration has to fill the current version's folder before the
// load reads it, and the store joins cloud sync last, when its sets are in place.
VXStyleSetManager::VXStyleSetManager()
{
    auto& center = pf::NotificationCenter::defaultCenter();
    // One observer for each kind, all leading to the same handler, which finds the kind again from
    // the notification's name.
    for (VXStyleKind kind : VXAllStyleKinds)
        tokens_.push_back(center.addObserver(QString::fromLatin1(VXStyleKindInfoFor(kind).containmentNotification), nullptr,
                                             [this](const pf::Notification& n) { styleSetChangedNotification(n); }));
    // These report edits inside a style rather than changes of what a set holds, so they skip the
    // trigger manager: each one runs a full store pass, even between startModification and
    // endModification.
    for (const QString& name : {VXStylesHasBeenModifiedNotification, VXAutotitleStyleChangedNotification})
        tokens_.push_back(center.addObserver(name, nullptr, [this](const pf::Notification&) { styleHasBeenModifiedNotification(); }));
    triggerManager_->setDelegate(this);
    migrateStyleSetsIfNeeded();
    loadStyleSets();
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::StyleSets, this);
}

// The observers capture this, and the sync manager and the trigger manager hold a pointer to it,
// so all three ties are cut before the members go away.
VXStyleSetManager::~VXStyleSetManager()
{
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
    for (auto token : tokens_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    triggerManager_->setDelegate(nullptr);
}

QString VXStyleSetManager::changedStyleContainmentNotificationName(VXStyleKind kind)
{
    // Indexed by VXStyleKindIndex, so the order here must match that function's numbering, and a
    // new kind needs an entry at its own index. Index 1, for example, gives
    // "VXStyleSetManagerChangedParagraphStyleContainment".
    static const char* const kinds[] = {"Character", "Paragraph", "List", "Section", "Page", "Note", "Index", "Table", "Autotitle"};
    return QStringLiteral("VXStyleSetManagerChanged%1StyleContainment").arg(QLatin1String(kinds[VXStyleKindIndex(kind)]));
}

QString VXStyleSetManager::versionFolderNameWithVersion(unsigned version)
{
    // The cast matches the argument to %lu, which expects an unsigned long. Version 8 gives
    // "version.8", and folderNameWithVersion makes "Style Sets/version.8" of it.
    return pf::stringWithFormat("version.%lu", static_cast<unsigned long>(version));
}

QString VXStyleSetManager::folderNameWithVersion(unsigned version)
{
    return QStringLiteral("Style Sets/") + versionFolderNameWithVersion(version);
}

// ---- reading ----

pf::Ref<VXStyleSet> VXStyleSetManager::unarchiveStyleSetWithFileWrapper(const pf::FileWrapper* fileWrapper)
{
    pf::Ref<pf::Error> error;
    // Checked before the set is built, as the limit is there to avoid that work. The log line
    // below relies on the error being set whenever the check returns false.
    if (!VXStyleSetFileIsWithinBounds(fileWrapper, &error)) {
        VXLog_imp(1, "%s refused style set: %@", __PRETTY_FUNCTION__, error->localizedDescription());
        return nullptr;
    }
    auto set = VXStyleSet::styleSetWithFileWrapper(fileWrapper, &error);
    if (!set)
        VXLog_imp(1, "%s unable to read style set: %@", __PRETTY_FUNCTION__, error ? error->localizedDescription() : QString());
    return set;
}

pf::Ref<VXStyleSet> VXStyleSetManager::unarchiveStyleSetWithItem(const VXAssetItem* item)
{
    // Reading the package and making a set of it fail separately: a file that cannot be read is
    // logged here with its location, and one that is refused or malformed is logged by the
    // function called at the end. Callers see null in both cases.
    pf::Ref<pf::Error> error;
    auto wrapper = item->readFileWrapper(&error);
    if (!wrapper) {
        VXLog_imp(1, "%s failed to read into filewrapper at path: %@ (%@)", __PRETTY_FUNCTION__, item->rawURL(),
                  error ? error->localizedDescription() : QString());
        return nullptr;
    }
    return unarchiveStyleSetWithFileWrapper(wrapper.get());
}

VXAssetAccessor* VXStyleSetManager::assetAccessor()
{
    // Made on first use, which is during migration in the constructor. The block runs when the
    // asset folder changes and reloads the whole store; it captures this, which owns the accessor.
    if (!assetAccessor_)
        assetAccessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            folderNameWithVersion(kCurrentVersion), {VXStyleSet::filenameExtension()},
            [this](VXAssetAccessor*) { forceReload(); });
    return assetAccessor_.get();
}

// Rebuilds the store from the files and reuses the entries it can. An entry whose file is gone
// from the folder is not carried over, and with no repo at all the store ends up empty.
void VXStyleSetManager::loadStyleSets()
{
    styleSetDiagnostic("%s loading style sets", __PRETTY_FUNCTION__);
    // The old entries are kept aside for the comparisons below. A moved-from map is valid but its
    // contents are unspecified, hence the explicit clear.
    const auto previous = std::move(globalStyleSets_);
    globalStyleSets_.clear();
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo)
        return;
    for (const auto& item : repo->rootFolder()->items()) {
        const QString identifier = styleSetIdentifierOfItem(item.get());
        const double stamp = item->modificationTimestamp();
        auto old = previous.find(identifier);
        const VXStyleSetInfo* previousInfo = old != previous.end() ? old->second.get() : nullptr;
        // Equal stamps count as up to date. With a recorded stamp of 100, a file stamped 100 keeps
        // its loaded set and one stamped 101 is read again.
        if (previousInfo && stamp <= previousInfo->storageModificationTimestamp()) {
            styleSetDiagnostic("%s skipping reading style set because loaded set is already up to date %@", __PRETTY_FUNCTION__,
                               previousInfo->styleSet());
            globalStyleSets_[identifier] = old->second;
            continue;
        }
        auto set = unarchiveStyleSetWithItem(item.get());
        if (!set) {
            VXLog_imp(1, "unable to load style set from url: %@", item->rawURL());
        } else if (set->stylesetID() != identifier) {
            // The map key, the file name and the identifier in the file have to agree, since the
            // store later finds the file to write or delete through the set's own name. Dropping
            // the set here lets the last branch below keep an earlier good entry.
            VXLog_imp(1, "%s styleset: %@ mismatch with filename: %@", __PRETTY_FUNCTION__, set.get(), identifier);
            set = nullptr;
        } else {
            styleSetDiagnostic("%s successfully loaded style set: %@", __PRETTY_FUNCTION__, set.get());
        }
        // A newer file with the same content keeps the set object already loaded, so documents
        // that share it stay connected to the store, and no loaded notification is sent.
        if (set && previousInfo && set->isDeeplyEqualIgnoreStyleIDs(previousInfo->styleSet(), false)) {
            globalStyleSets_[identifier] = old->second;
        } else if (set) {
            // The entry goes in before the notification, so an observer that looks up the
            // identifier finds the new set. Items later in the loop are not in the map yet at that
            // point.
            globalStyleSets_[identifier] = VXStyleSetInfo::styleSetInfoWithStyleSetStorageModificationTimestamp(set, stamp);
            pf::NotificationCenter::defaultCenter().postNotification(styleSetLoadedNotificationName(), pf::str(identifier).get());
        } else if (previousInfo) {
            // A file that has become unreadable or mismatched does not take away a set that was
            // loaded from it before.
            globalStyleSets_[identifier] = old->second;
        }
    }
}

void VXStyleSetManager::forceReload()
{
    // The list notification follows every reload, whether or not a set changed, and only after the
    // map is complete.
    loadStyleSets();
    postListChanged();
}

void VXStyleSetManager::postListChanged()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXStyleSetManagerStyleSetListChanged, this);
}

// ---- writing ----

double VXStyleSetManager::storeStyleSetInRepo(VXStyleSet* styleSet, VXAssetRepo* repo)
{
    pf::Ref<pf::Error> error;
    // The identifier may come from a file: it names a file only when safe.
    const QString name = styleSet->filename(&error);
    // Tested before the repo is touched, because the name is about to be used as a file name in
    // the folder.
    if (name.isEmpty() || !VXAssetNameIsSafe(name)) {
        VXLog_imp(1, "%s unable to archive style set: %@", __PRETTY_FUNCTION__, styleSet);
        return 0;
    }
    // Archived before an item is looked up or made, so a set that cannot be archived leaves the
    // folder as it was.
    auto wrapper = styleSet->styleSetFileWrapper();
    if (!wrapper) {
        VXLog_imp(1, "%s unable to archive style set: %@", __PRETTY_FUNCTION__, styleSet);
        return 0;
    }
    auto folder = repo->rootFolder();
    auto item = folder->itemNamed(name);
    if (item) {
        // The file itself is compared, not the recorded stamp, so a store pass over unchanged sets
        // rewrites nothing. A file that cannot be read counts as different and is written over.
        auto onDisk = unarchiveStyleSetWithItem(item.get());
        if (onDisk && onDisk->isDeeplyEqualIgnoreStyleIDs(styleSet, false)) {
            styleSetDiagnostic("%s skipping writing styleset data due to no difference between on-disk and memory style set (%@)",
                               __PRETTY_FUNCTION__, styleSet);
            return 0;
        }
    } else {
        item = folder->makeItemNamed(name);
    }
    if (!item || !item->writeFileWrapper(*wrapper, &error)) {
        VXLog_imp(1, "%s failed to write style set %@ error: %@", __PRETTY_FUNCTION__, styleSet,
                  error ? error->localizedDescription() : QString());
        return 0;
    }
    styleSetDiagnostic("%s successfully written styleset (%@)", __PRETTY_FUNCTION__, styleSet);
    // Read after the write, so this is the stamp that the next load will compare with.
    return item->modificationTimestamp();
}

double VXStyleSetManager::storeStyleSet(VXStyleSet* styleSet)
{
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo) {
        VXLog_imp(1, "%s unable to get asset repo for styleset: %@", __PRETTY_FUNCTION__, styleSet->name());
        return 0;
    }
    return storeStyleSetInRepo(styleSet, repo.get());
}

void VXStyleSetManager::storeStyleSets()
{
    styleSetDiagnostic("%s", __PRETTY_FUNCTION__);
    for (auto& [identifier, info] : globalStyleSets_) {
        const double stamp = storeStyleSet(info->styleSet());
        // Zero means nothing was written, and the old stamp then still stands. Without the update
        // after a real write, the next load would take the store's own file for a newer one and
        // read it again.
        if (stamp != 0)
            info->setStorageModificationTimestamp(stamp);
    }
}

bool VXStyleSetManager::addStyleSet(VXStyleSet* styleSet)
{
    // Identity is the identifier alone: a second set with the same identifier is refused even if
    // its name or styles differ.
    if (globalStyleSets_.count(styleSet->stylesetID())) {
        VXLog_imp(1, "%s trying to add an existing style set %@", __PRETTY_FUNCTION__, styleSet);
        return false;
    }
    // The file is written first, so that a set enters the list only with a stamp to go with it.
    const double stamp = storeStyleSet(styleSet);
    if (stamp == 0) {
        VXLog_imp(1, "%s failed to write style set, not adding it to list (%@)", __PRETTY_FUNCTION__, styleSet);
        return false;
    }
    // The entry refers to the caller's own object rather than a copy, so later edits to that
    // object are what the store writes back.
    globalStyleSets_[styleSet->stylesetID()] =
        VXStyleSetInfo::styleSetInfoWithStyleSetStorageModificationTimestamp(pf::Ref<VXStyleSet>(styleSet), stamp);
    postListChanged();
    return true;
}

bool VXStyleSetManager::deleteStyleSet(VXStyleSet* styleSet)
{
    styleSetDiagnostic("%s style set: %@", __PRETTY_FUNCTION__, styleSet);
    // The match is by identifier, so another object with the same identifier passes too. A null
    // set is reported as not contained.
    if (!containsStyleSet(styleSet)) {
        VXLog_imp(1, "%s trying to delete style set not in the list %@", __PRETTY_FUNCTION__, styleSet);
        return false;
    }
    removeStyleSetFromStorage(styleSet);
    // This may release the last reference to the set, so nothing after it may use the pointer.
    globalStyleSets_.erase(styleSet->stylesetID());
    postListChanged();
    return true;
}

bool VXStyleSetManager::removeStyleSetFromStorage(VXStyleSet* styleSet)
{
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo) {
        VXLog_imp(1, "%s unable to get repo for style set: %@", __PRETTY_FUNCTION__, styleSet->name());
        return false;
    }
    const QString name = styleSet->filename();
    // An empty name means the set cannot name a file; it is handled like a missing item.
    auto item = name.isEmpty() ? nullptr : repo->rootFolder()->itemNamed(name);
    if (!item) {
        VXLog_imp(1, "%s can find item for style: %@", __PRETTY_FUNCTION__, styleSet->name());
        return false;
    }
    if (!item->removeFromStorage()) {
        VXLog_imp(1, "%s failed to delete style set %@, id: %@, removeFromStorage failed", __PRETTY_FUNCTION__,
                  styleSet->name(), styleSet->stylesetID());
        return false;
    }
    styleSetDiagnostic("%s successfully remove storage for style set: %@", __PRETTY_FUNCTION__, styleSet->name());
    return true;
}

// ---- migration ----

void VXStyleSetManager::migrateStyleSetsIfNeeded()
{
    // The current version's local folder is the sign that there is nothing to migrate, so an
    // existing library is never overwritten with older sets.
    if (assetAccessor()->hasLocalFolder())
        return;
    styleSetDiagnostic("No global style sets for this version (%lu), trying to migrate older sets from an older version",
                       static_cast<unsigned long>(kCurrentVersion));
    // Tries 7, 6 and so on down to 0 and stops at the first version that migrates. Zero has to end
    // the loop explicitly: the counter is unsigned and would wrap round to a huge number instead
    // of going negative.
    for (unsigned version = kCurrentVersion - 1;; --version)
        if (migrateStyleSetsFromVersion(version) || version == 0)
            break;
}

bool VXStyleSetManager::migrateStyleSetsFromVersion(unsigned version)
{
    styleSetDiagnostic("looking for style sets version %lu", static_cast<unsigned long>(version));
    if (version != kCurrentVersion - 1)
        return false;
    const QString folder = VXAssetAccessor::libraryFolder() + QLatin1Char('/') + folderNameWithVersion(version);
    if (!QFileInfo(folder).isDir())
        return false;
    styleSetDiagnostic("found a folder");
    auto old = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(folder, false, VXStyleSet::filenameExtension());
    // The sets go to the local repo, not to whichever repo is current, so migration does not write
    // into the cloud folder.
    auto local = assetAccessor()->localAssetRepo();
    if (!local)
        return false;
    for (const auto& item : old->rootFolder()->items()) {
        auto set = unarchiveStyleSetWithItem(item.get());
        if (!set) {
            VXLog_imp(1, "%s failed to read style set in %@", __PRETTY_FUNCTION__, item->rawURL());
            // One unreadable set does not stop the rest, and the version still counts as migrated.
            continue;
        }
        storeStyleSetInRepo(set.get(), local.get());
    }
    return true;
}

// ---- lookups ----

std::vector<pf::Ref<VXStyleSet>> VXStyleSetManager::styleSets() const
{
    std::vector<pf::Ref<VXStyleSet>> sets;
    for (const auto& [identifier, info] : globalStyleSets_)
        sets.emplace_back(info->styleSet());
    // The comparison ignores case, so "Plain" and "plain" tie. The stable sort then leaves them in
    // the map's order, by identifier, which keeps the list the same from call to call.
    std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->name().toCaseFolded(), b->name().toCaseFolded()) < 0;
    });
    return sets;
}

VXStyleSet* VXStyleSetManager::styleSetWithID(const QString& stylesetID)
{
    auto it = globalStyleSets_.find(stylesetID);
    return it != globalStyleSets_.end() ? it->second->styleSet() : nullptr;
}

VXStyleSet* VXStyleSetManager::styleSetWithNameMustReturn(const QString& name, bool mustReturn)
{
    // The match is exact, including case, and among sets of the same name the first in sorted
    // order wins. The temporary list is gone after the return, but the store's entry still holds
    // the set, so the pointer stays valid until that entry is replaced or removed.
    for (const auto& set : styleSets())
        if (set->name() == name)
            return set.get();
    return mustReturn ? getDefaultStyleSet() : nullptr;
}

bool VXStyleSetManager::containsStyleSet(const VXStyleSet* styleSet) const
{
    return styleSet && globalStyleSets_.count(styleSet->stylesetID());
}

VXStyleSet* VXStyleSetManager::firstValidSet() const
{
    for (const auto& set : styleSets())
        if (set->isValidStyleSet())
            return set.get();
    return nullptr;
}

VXStyleSet* VXStyleSetManager::getDefaultStyleSet()
{
    // Kept after the first call, so every caller gets the same object and the same generated
    // identifier.
    if (!defaultFallbackSet_) {
        // The program's own set: one plain style of every kind, with new IDs.
        auto character = VXCharacterStyle::initWithCharacterStyleName(VXLocalizedString("Default"));
        auto paragraph = VXParagraphStyle::initWithParagraphStyleName(VXLocalizedString("Default"));
        auto one = [](pf::Ref<pf::Object> style) { return pf::Array::withObjects({std::move(style)}); };
        VXStyleLists lists;
        lists[size_t(VXStyleKind::Character)] = one(character);
        lists[size_t(VXStyleKind::Paragraph)] = one(paragraph);
        // The list, page and note styles refer to the very character and paragraph styles placed
        // in the lists above, so the set's references stay inside the set.
        lists[size_t(VXStyleKind::List)] = one(VXListStyle::initWithListStyleNameCharacterStyle(VXLocalizedString("Default"), character.get()));
        lists[size_t(VXStyleKind::Page)] = one(VXPageStyle::initWithPageStyleNameParagraphStyleCharacterStyle(
            VXLocalizedString("Default"), paragraph.get(), character.get()));
        lists[size_t(VXStyleKind::Note)] = one(VXNoteStyle::initWithNoteStyleNameCharacterStyleParagraphStyle(
            VXLocalizedString("Default"), character.get(), paragraph.get()));
        // The other kinds' lists are absent, which gives each its default style.
        defaultFallbackSet_ = VXStyleSet::initWithStyleSetNameStylesetIDLockingStateStyles(
            VXLocalizedString("Default"), VXStyleSet::generateUniqueStyleSetID(), VXStyleSetLockingState::lockingStateWithValue(0),
            lists);
        defaultFallbackSet_->upgradeStyleSet();
    }
    return defaultFallbackSet_.get();
}

// ---- documents ----

void VXStyleSetManager::registerDocument(VXStyleSetDocument* document)
{
    // Only the pointer is kept, so a document has to unregister before it is destroyed. The
    // notification follows the change, so observers see the new list.
    openDocuments_.push_back(document);
    pf::NotificationCenter::defaultCenter().postNotification(VXStyleSetManagerDocumentRegistered, this);
}

void VXStyleSetManager::unregisterDocument(VXStyleSetDocument* document)
{
    // Removes every entry for the document, so one call undoes repeated registrations. The
    // notification goes out even if the document was not in the list.
    std::erase(openDocuments_, document);
    pf::NotificationCenter::defaultCenter().postNotification(VXStyleSetManagerDocumentUnregistered, this);
}

// ---- containment changes ----

void VXStyleSetManager::styleSetChangedNotification(const pf::Notification& notification)
{
    for (VXStyleKind kind : VXAllStyleKinds) {
        const QString incoming = QString::fromLatin1(VXStyleKindInfoFor(kind).containmentNotification);
        if (notification.name != incoming)
            continue;
        const QString mapped = changedStyleContainmentNotificationName(kind);
        // The incoming name is the key, so repeated changes of one kind fall together while
        // triggers are blocked. The block may run after this function has returned, which is why
        // it holds its own copy of the mapped name.
        triggerManager_->doTriggerForKeyPriority(
            [this, mapped] { pf::NotificationCenter::defaultCenter().postNotification(mapped, this); }, pf::str(incoming), 0);
        return;
    }
}

void VXStyleSetManager::triggerManagerWillExecuteTriggerBlocksForTriggers(VXTriggerManager*, const pf::Array* keys)
{
    // Runs ahead of the trigger blocks, so the files are up to date before anyone hears the
    // store-level notifications. With no keys pending there is nothing to store.
    if (keys && keys->count())
        storeStyleSets();
}

// ---- cloud sync ----

pf::Ref<VXAssetRepoCopyOperation> VXStyleSetManager::localToCloudCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXStyleSetManager::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

void VXStyleSetManager::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXStyleSetManager::cloudSyncClientName() { return VXLocalizedString("Style Sets"); }

QString VXStyleSetManager::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    // A missing repo counts as an empty one, and both give an empty summary rather than "0 style
    // sets".
    const size_t count = repo ? repo->rootFolder()->items().size() : 0;
    return count ? VXLocalizedStringWithFormat("%lu style sets", static_cast<unsigned long>(count)) : QStringLiteral("");
}

QString VXStyleSetManager::cloudSyncClientLocalSummary() { return summaryForAssetRepo(assetAccessor()->localAssetRepo().get()); }

QString VXStyleSetManager::cloudSyncClientCloudSummary()
{
    // Asked first, so that the cloud repo is not requested while the cloud is unavailable.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
