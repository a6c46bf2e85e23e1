/*
 * Keeps the marker files of the current repository and the names and colours held by VXMarkerType
 * in step. An edit loads the marker's record, changes one half, saves it and applies what storage
 * then gives back; a change of the folder reloads all eight by the same path. Each of these ends
 * in one change notice. The shared instance comes from a registered factory, so
 * setConcreteSubclass has to run before the first sharedManager call.
 */
#include "libraries/markers/VXMarkersManager.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"

#include "foundation/logging/VXLog.h"
#include "foundation/services/VXProcessSlot.h"
#include "attributes/enums/VXCharacterEnums.h"

#include "pf/Error.h"
#include "pf/Dictionary.h"
#include "pf/Exception.h"
#include "pf/NotificationCenter.h"
#include "pf/Number.h"
#include "pf/String.h"
#include "pf/UserDefaults.h"

#include <mutex>

namespace {

// Being constinit, both slots have their initial value before any dynamic initialisation runs, so
// a factory registered by another file's static initialiser is not overwritten later.
constinit VXProcessSlot<VXMarkersManager::Factory> gMarkersConcreteSubclass{"VXMarkersManager"};
constinit VXProcessSlot<VXMarkersManager*> gSharedMarkersManager{"VXMarkersManager.sharedManager"};

bool isMarkerValue(int32_t markerValue) { return markerValue >= 1 && markerValue <= 8; }

// While the shared instance is being made under its lock, the notice of
// its first load is held back and posted once the lock is let go: an
// observer that asks for the shared manager would otherwise wait on the
// lock its own thread holds.
thread_local bool tHoldingNotices = false;
thread_local bool tNoticeHeld = false;

// While this thread is making the shared instance, a notice is only remembered, and several
// collapse into one. The flags are per thread, so other threads still post at once.
void postMarkersDidChange()
{
    if (tHoldingNotices) {
        tNoticeHeld = true;
        return;
    }
    pf::NotificationCenter::defaultCenter().postNotification(VXMarkersManager::markersDidChangeNotificationName(), nullptr);
}

} // namespace

VXMarkersManager* VXMarkersManager::sharedManager()
{
    static std::mutex lock;
    VXMarkersManager* made = nullptr;
    {
        // Each call takes the lock, so a second thread waits until the instance is loaded and
        // stored and never sees one half made. The mutex is not recursive: the factory must not
        // call sharedManager itself.
        std::lock_guard<std::mutex> guard(lock);
        if (VXMarkersManager* shared = gSharedMarkersManager.load())
            return shared;
        Factory factory = gMarkersConcreteSubclass.load();
        if (!factory)
            throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"),
                                QStringLiteral("VXMarkersManager: concrete subclass not set"));
        // Set just before the factory runs, because VXMarkersManagerConcrete::make loads the
        // markers and that posts a notice.
        tHoldingNotices = true;
        tNoticeHeld = false;
        try {
            // Never destroyed: its library watch runs on a main loop that may be gone at exit.
            made = factory();
        } catch (...) {
            // Left set, the flag would swallow every later notice of this thread. Nothing was
            // stored, so the next call tries the factory again.
            tHoldingNotices = false;
            throw;
        }
        tHoldingNotices = false;
        // Stored before the held notice goes out, so an observer that asks for the shared manager
        // gets this instance by the early return above.
        gSharedMarkersManager = made;
    }
    if (tNoticeHeld) {
        tNoticeHeld = false;
        postMarkersDidChange();
    }
    return made;
}

void VXMarkersManager::setConcreteSubclass(Factory factory) { gMarkersConcreteSubclass = factory; }

VXMarkersManager::Factory VXMarkersManager::concreteSubclass() { return gMarkersConcreteSubclass.load(); }

// With no repository, itemForMarkerTypeCreate finds no item, so loading falls back to the built-in
// markers and saving fails.
pf::Ref<VXAssetRepo> VXMarkersManager::currentAssetRepo()
{
    VXLog_imp(1, "%s not implemented", __PRETTY_FUNCTION__);
    return nullptr;
}

pf::Ref<VXAssetItem> VXMarkersManager::itemForMarkerTypeCreate(int32_t markerValue, bool create)
{
    auto repo = currentAssetRepo();
    if (!repo)
        return nullptr;
    auto root = repo->rootFolder();
    // Marker 3 is the item "3.marker". With create false the repository is only searched, and a
    // missing file comes back as null.
    const QString name = QStringLiteral("%1.%2").arg(markerValue).arg(markerFileExtension());
    auto item = root->itemNamed(name);
    if (!item && create)
        item = root->makeItemNamed(name);
    return item;
}

// A missing file, a failed read and contents that do not decode all end at the built-in record,
// the last two with a log line. For markers 1 to 8 the result is therefore never null; another
// value without a readable file gives null.
pf::Ref<VXMarkerInfo> VXMarkersManager::loadMarkerInfoForMarkerType(int32_t markerValue)
{
    pf::Ref<VXMarkerInfo> info;
    if (auto item = itemForMarkerTypeCreate(markerValue, false)) {
        QByteArray contents;
        if (item->readData(&contents, nullptr))
            info = VXMarkerInfo::markerInfoWithData(contents);
        if (!info)
            VXLog_imp(1, "%s failed to read marker info file for marker %d", __PRETTY_FUNCTION__, markerValue);
    }
    return info ? info : VXMarkerInfo::markerInfoWithMarkerType(markerValue);
}

bool VXMarkersManager::saveMarkerInfoForMarkerType(const VXMarkerInfo* info, int32_t markerValue)
{
    // A null record and a failed archive both show up as empty bytes. This is checked before the
    // item is created, so a failure here leaves no new file behind.
    const QByteArray archive = info ? info->archivedData() : QByteArray();
    if (archive.isEmpty()) {
        VXLog_imp(1, "%s failed to archive marker info into a file wrapper for marker type: %d", __PRETTY_FUNCTION__, markerValue);
        return false;
    }
    auto item = itemForMarkerTypeCreate(markerValue, true);
    if (!item) {
        VXLog_imp(1, "%s failed to create item for saving marker type: %d", __PRETTY_FUNCTION__, markerValue);
        return false;
    }
    return item->writeData(archive, nullptr);
}

// Posts no notice itself, so that loadMarkers can apply eight markers and tell it once. With no
// record, VXMarkerType keeps what it has.
void VXMarkersManager::loadAndApplyMarkerOfType(int32_t markerValue)
{
    auto info = loadMarkerInfoForMarkerType(markerValue);
    if (!info)
        return;
    VXMarkerType::setMarkerNameForMarkerType(&info->name(), markerValue);
    VXMarkerType::setMarkerColorForMarkerType(info->color(), markerValue);
}

void VXMarkersManager::loadMarkers()
{
    for (int32_t value = 1; value <= 8; ++value)
        loadAndApplyMarkerOfType(value);
    postMarkersDidChange();
}

// The caller must have checked the range: only for 1 to 8 is a record certain to exist, and the
// change function is called without a null check.
void VXMarkersManager::changeMarkerType(int32_t markerValue, const std::function<void(VXMarkerInfo*)>& change)
{
    // The other half of the record stays: a marker never stored starts from
    // the program's own.
    auto info = loadMarkerInfoForMarkerType(markerValue);
    change(info.get());
    // The result is not needed here: after a failed save, the reload below applies what storage
    // still holds, and the notice goes out all the same.
    saveMarkerInfoForMarkerType(info.get(), markerValue);
    // What is shown is what was stored.
    loadAndApplyMarkerOfType(markerValue);
    postMarkersDidChange();
}

void VXMarkersManager::setNameForMarkerType(const QString& name, int32_t markerValue)
{
    if (!isMarkerValue(markerValue)) {
        VXLog_imp(1, "%s trying to set name for a non marker type value %d", __PRETTY_FUNCTION__, markerValue);
        return;
    }
    // Capturing by reference is enough, since changeMarkerType calls the function before it
    // returns.
    changeMarkerType(markerValue, [&](VXMarkerInfo* info) { info->setName(name); });
}

void VXMarkersManager::setColorForMarkerType(const VXColor* color, int32_t markerValue)
{
    if (!isMarkerValue(markerValue)) {
        VXLog_imp(1, "%s trying to set a color for a non marker type value %d", __PRETTY_FUNCTION__, markerValue);
        return;
    }
    changeMarkerType(markerValue, [&](VXMarkerInfo* info) { info->setColor(pf::Ref<VXColor>(const_cast<VXColor*>(color))); });
}

void VXMarkersManager::resetToDefaults()
{
    for (int32_t value = 1; value <= 8; ++value) {
        // Looking up without creating avoids making a file only to delete it. Once the files are
        // gone, loadMarkers finds none and applies the built-in records.
        if (auto item = itemForMarkerTypeCreate(value, false))
            item->removeFromStorage();
    }
    loadMarkers();
}

VXMarkersManager* VXMarkersManagerConcrete::make()
{
    auto* manager = new VXMarkersManagerConcrete();
    manager->loadMarkers();
    return manager;
}

VXMarkersManagerConcrete::VXMarkersManagerConcrete()
{
    // The sync manager is handed this object itself, so the destructor has to withdraw the
    // registration.
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::Markers, this);
}

VXMarkersManagerConcrete::~VXMarkersManagerConcrete() { VXCloudSyncManager::sharedManager()->unregisterClient(this); }

// Made on first use and kept for the life of the manager. The callback captures this and reloads
// all eight markers, whichever file changed.
VXAssetAccessor* VXMarkersManagerConcrete::assetAccessor()
{
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            markersFolderName(), {markerFileExtension()}, [this](VXAssetAccessor*) { loadMarkers(); });
    return accessor_.get();
}

void VXMarkersManagerConcrete::upgradeAssetsIfNeeded()
{
    pf::UserDefaults* defaults = pf::UserDefaults::standard();
    // The flag is set at the end of the first run even when cloud sync was on and nothing was
    // moved, so the old defaults are considered only once.
    if (defaults->boolForKey(VXDidMigrateMarkersFromDefaultsKey))
        return;
    if (!VXCloudManager::sharedManager()->cloudSyncOn()) {
        // An array of any other length is not the older versions' and is left alone.
        auto names = defaults->arrayForKey(VXDefaultMarkerNames);
        auto colors = defaults->arrayForKey(VXMarkerTypeDefaultColorsKey);
        const bool moveNames = names && names->count() == 8;
        const bool moveColors = colors && colors->count() == 8;
        // Entry i belongs to marker i + 1. The loop is skipped when neither array qualifies, and
        // one array can move without the other because each setter keeps the other half of the
        // record.
        for (int32_t i = 0; (moveNames || moveColors) && i < 8; ++i) {
            if (moveNames)
                setNameForMarkerType(pf::stringValue(names->objectAtIndex(i)), i + 1);
            if (moveColors) {
                auto* entry = dynamic_cast<const pf::Dictionary*>(colors->objectAtIndex(i));
                // Stored components run to 255: 51 becomes 0.2. An entry that is not a dictionary
                // gives 0 for all three, which is black.
                auto component = [entry](const char* key) {
                    return entry ? double(pf::integerValue(entry->objectForKey(key))) / 255.0 : 0.0;
                };
                auto color = VXColor::colorWithRedGreenBlueAlpha(component("red"), component("green"), component("blue"), 1);
                setColorForMarkerType(color.get(), i + 1);
            }
        }
    }
    defaults->setBoolForKey(true, VXDidMigrateMarkersFromDefaultsKey);
}

void VXMarkersManagerConcrete::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXMarkersManagerConcrete::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    // An empty repository gives an empty text rather than "0 markers".
    const size_t count = repo->rootFolder()->items().size();
    return count ? QStringLiteral("%1 markers").arg(count) : QStringLiteral("");
}

pf::Ref<VXAssetRepoCopyOperation> VXMarkersManagerConcrete::localToCloudCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXMarkersManagerConcrete::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

QString VXMarkersManagerConcrete::cloudSyncClientLocalSummary()
{
    return summaryForAssetRepo(assetAccessor()->localAssetRepo().get());
}

QString VXMarkersManagerConcrete::cloudSyncClientCloudSummary()
{
    // The status is asked first, so the cloud repository is touched only when it is available;
    // otherwise there is no text.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
