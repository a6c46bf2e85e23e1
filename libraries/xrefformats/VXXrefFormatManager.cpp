/*
 * Keeps reference formats as library files and hands them out as objects, by name or as a sorted
 * list. Lookups and saves ask the accessor for its current repo on each call, so formats are read
 * anew and not cached here. Loading goes from a name to a folder item, to its bytes, then through
 * the archive helpers to a format renamed after its file; saving goes the other way. Folder
 * changes arrive through the accessor's callback and leave as a notification. The same accessor
 * also serves the cloud sync summaries and copies.
 */
#include "libraries/xrefformats/VXXrefFormatManager.h"

#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/assets/VXAssetFolder.h"
#include "libraries/assets/VXAssetNames.h"
#include "libraries/assets/VXAssetRepo.h"
#include "libraries/assets/VXAssetRepoCopyOperation.h"
#include "libraries/findsets/VXFindLibraryRecords.h"
#include "libraries/findsets/VXFindSetArchives.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/NotificationCenter.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Shared by the writer and the reader below; changing it would make formats already saved
// unreadable.
const QString kFormatKey = QStringLiteral("format");
constexpr const char* kReferenceFormatSummaryFormat = "%lu formats";

using XFMElement = VXReferenceFormatElement;

QString formatNameOfFile(const QString& fileName)
{
    // The suffix is matched without case, so "Short.REFFORMAT" gives "Short"; a name without the
    // suffix comes back whole.
    const QString suffix = QLatin1Char('.') + VXXrefFormatManager::formatFileExtension();
    return fileName.endsWith(suffix, Qt::CaseInsensitive) ? fileName.left(fileName.size() - suffix.size()) : fileName;
}

// As people read names: case aside first, then the locale's order.
bool namesInOrder(const QString& a, const QString& b)
{
    // The second comparison settles names that differ in case alone, so "Short" and "short" do not
    // count as equal and their order does not depend on the folder's.
    const int folded = QString::localeAwareCompare(a.toLower(), b.toLower());
    return folded != 0 ? folded < 0 : QString::localeAwareCompare(a, b) < 0;
}

} // namespace

VXXrefFormatManager* VXXrefFormatManager::sharedManager()
{
    // Never destroyed: its library watch runs on a main loop that may be gone at exit.
    static VXXrefFormatManager* shared = new VXXrefFormatManager();
    return shared;
}

VXXrefFormatManager::VXXrefFormatManager()
{
    // Registers a plain pointer to this object, which is why the destructor has to take it back.
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::ReferenceFormats, this);
}

VXXrefFormatManager::~VXXrefFormatManager() { VXCloudSyncManager::sharedManager()->unregisterClient(this); }

QString VXXrefFormatManager::fileNameForFormatName(const QString& name)
{
    // Both arguments go into one arg call, which fills the places in a single pass; chained calls
    // would also replace a "%2" typed within the name.
    return VXAssetSafeName(QStringLiteral("%1.%2").arg(name, formatFileExtension()), formatFileExtension());
}

pf::Ref<VXReferenceFormat> VXXrefFormatManager::referenceFormatWithData(const QByteArray& data, const QString& name)
{
    auto builder = VXXMLDictionaryBuilder::builderWithElementBuilders({{kFormatKey, VXReferenceFormat::xmlBuilder()}});
    pf::Ref<pf::Object> root = VXFindSetUnarchivedRootObject(data, builder, nullptr);
    auto* dictionary = pf::as<pf::Dictionary>(root.get());
    // The dictionary still owns this format, and root keeps the dictionary alive until the renamed
    // format has been made.
    auto* format = dictionary ? pf::as<VXReferenceFormat>(dictionary->objectForKey(kFormatKey)) : nullptr;
    return format ? format->referenceFormatBySettingName(name) : nullptr;
}

QByteArray VXXrefFormatManager::dataWithReferenceFormat(const VXReferenceFormat* format)
{
    auto dictionary = pf::MutableDictionary::create();
    dictionary->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXReferenceFormat*>(format)), kFormatKey);
    return VXFindSetArchivedData(dictionary.get());
}

const std::vector<pf::Ref<VXReferenceFormat>>& VXXrefFormatManager::factoryFormats()
{
    // A heading's number and title as its stream's reference format shows
    // them, its title alone, the target's page, and the number on its page.
    static const std::vector<pf::Ref<VXReferenceFormat>> formats = {
        VXReferenceFormat::initWithFormatElementsFormatName({XFMElement::autotitleFormatElement()}, VXLocalizedString("Reference")),
        VXReferenceFormat::initWithFormatElementsFormatName({XFMElement::autotitleTitleElement()}, VXLocalizedString("Title")),
        VXReferenceFormat::initWithFormatElementsFormatName({XFMElement::pageNumberElement()}, VXLocalizedString("Page")),
        VXReferenceFormat::initWithFormatElementsFormatName(
            {XFMElement::autotitleFormatElement(), XFMElement::freeTextElementWithText(VXLocalizedString(" on page ")),
             XFMElement::pageNumberElement()},
            VXLocalizedString("Reference on Page")),
    };
    return formats;
}

// Compares with the localized names, so which names are reserved depends on the language in use;
// case is ignored.
bool VXXrefFormatManager::isFactoryFormatName(const QString& name)
{
    const QString lower = name.toLower();
    return std::any_of(factoryFormats().begin(), factoryFormats().end(),
                       [&](const pf::Ref<VXReferenceFormat>& format) { return format->formatName().toLower() == lower; });
}

VXAssetAccessor* VXXrefFormatManager::assetAccessor()
{
    // Created on first use, unless setAssetAccessor has supplied one. The callback that posts the
    // change notification belongs to the accessor made here and is not attached to a supplied one.
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            folderName(), {formatFileExtension()}, [this](VXAssetAccessor*) { referenceFormatsFolderChanged(); });
    return accessor_.get();
}

void VXXrefFormatManager::referenceFormatsFolderChanged()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXreferenceFormatNotificationReferenceFormatAddedOrChanged, this);
}

// Works from file names without opening the files, so a file that cannot be read is listed here
// though readableReferenceFormats leaves it out. Without a repo the list is empty.
QStringList VXXrefFormatManager::referenceFormatNames()
{
    QStringList names;
    if (auto repo = assetAccessor()->currentAssetRepo())
        for (const auto& item : repo->rootFolder()->items())
            names << formatNameOfFile(item->name());
    std::sort(names.begin(), names.end(), namesInOrder);
    return names;
}

pf::Ref<VXAssetItem> VXXrefFormatManager::itemForFormatName(const QString& name)
{
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo)
        return nullptr;
    const QString lower = name.toLower();
    // If two files differ in case alone, the first in the folder's order is the one found.
    for (const auto& item : repo->rootFolder()->items())
        if (formatNameOfFile(item->name()).toLower() == lower)
            return item;
    return nullptr;
}

pf::Ref<VXReferenceFormat> VXXrefFormatManager::referenceFormatForItem(const VXAssetItem* item)
{
    if (!item)
        return nullptr;
    QByteArray data;
    pf::Ref<pf::Error> error;
    pf::Ref<VXReferenceFormat> format;
    if (item->readData(&data, &error))
        format = referenceFormatWithData(data, formatNameOfFile(item->name()));
    // Failed reads and undecodable bytes both end here. Decoding reports no error object, so in
    // that case the reason in the log can be empty.
    if (!format)
        VXLog_imp(1, "%s unable to read format from item: %@ (%@)", __PRETTY_FUNCTION__, item,
                  error ? error->localizedDescription() : QString());
    return format;
}

// Null has two causes, logged apart: no item of that name here, or an item that does not read in
// referenceFormatForItem.
pf::Ref<VXReferenceFormat> VXXrefFormatManager::referenceFormatNamed(const QString& name)
{
    pf::Ref<VXAssetItem> item = itemForFormatName(name);
    if (!item) {
        VXLog_imp(1, "%s failed to create item for format named: %@", __PRETTY_FUNCTION__, name);
        return nullptr;
    }
    return referenceFormatForItem(item.get());
}

// Opens and decodes the whole folder on each call; referenceFormatNames is cheaper when the names
// are enough.
std::vector<pf::Ref<VXReferenceFormat>> VXXrefFormatManager::readableReferenceFormats()
{
    std::vector<pf::Ref<VXReferenceFormat>> formats;
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo)
        return formats;
    for (const auto& item : repo->rootFolder()->items())
        if (pf::Ref<VXReferenceFormat> format = referenceFormatForItem(item.get()))
            formats.push_back(std::move(format));
    // These names were set from the file names, so the order agrees with that of
    // referenceFormatNames.
    std::sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) {
        return namesInOrder(a->formatName(), b->formatName());
    });
    return formats;
}

bool VXXrefFormatManager::saveReferenceFormatName(const VXReferenceFormat* format, const QString& name)
{
    // Checked before the folder is touched, so a refused name leaves no file behind. Trimming
    // serves the emptiness test alone; the name goes on as given.
    if (!format || name.trimmed().isEmpty() || isFactoryFormatName(name)) {
        VXLog_imp(1, "%s refused to save the reference format as: %@", __PRETTY_FUNCTION__, name);
        return false;
    }
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo) {
        VXLog_imp(1, "%s no library folder for reference format: %@", __PRETTY_FUNCTION__, name);
        return false;
    }
    const QString fileName = fileNameForFormatName(name);
    pf::Ref<VXAssetFolder> folder = repo->rootFolder();
    pf::Ref<VXAssetItem> item = folder->itemNamed(fileName);
    // An existing item is reused and overwritten; a new one is made only when the folder has none
    // of that file name.
    if (!item)
        item = folder->makeItemNamed(fileName);
    if (!item) {
        VXLog_imp(1, "%s unable to create an item for refrence format: %@", __PRETTY_FUNCTION__, name);
        return false;
    }
    // The name is taken back from the file name, because VXAssetSafeName may have changed it.
    // Storing the name as typed could leave the archive and its file disagreeing.
    pf::Ref<VXReferenceFormat> named = format->referenceFormatBySettingName(formatNameOfFile(fileName));
    pf::Ref<pf::Error> error;
    if (!item->writeData(dataWithReferenceFormat(named.get()), &error)) {
        VXLog_imp(1, "%s Failed to write reference format to url: %@ (%@)", __PRETTY_FUNCTION__, item->rawURL(),
                  error ? error->localizedDescription() : QString());
        return false;
    }
    return true;
}

QString VXXrefFormatManager::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    return VXFindLibraryRepoSummary(repo, kReferenceFormatSummaryFormat);
}

pf::Ref<VXAssetRepoCopyOperation> VXXrefFormatManager::localToCloudCopyOperation()
{
    // True copies from local to cloud, false the other way.
    return VXFindLibraryCopyOperation(assetAccessor(), true);
}

pf::Ref<VXAssetRepoCopyOperation> VXXrefFormatManager::cloudToLocalCopyOperation()
{
    return VXFindLibraryCopyOperation(assetAccessor(), false);
}

void VXXrefFormatManager::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXXrefFormatManager::cloudSyncClientName() { return VXLocalizedString("Reference Formats"); }

// Asks for the local repo, not the current one, so the summary describes the local side even while
// the cloud folder is in use.
QString VXXrefFormatManager::cloudSyncClientLocalSummary() { return summaryForAssetRepo(assetAccessor()->localAssetRepo().get()); }

QString VXXrefFormatManager::cloudSyncClientCloudSummary()
{
    return VXFindLibraryCloudSummary(assetAccessor(), kReferenceFormatSummaryFormat);
}
