/*
 * Serves hyphenation dictionaries and the user's exceptions from one library folder, to the
 * hyphenation manager as its store and to the sync manager as a client. The user's files are
 * reached through an asset accessor made on first use, whose change block makes the manager
 * reload. Factory dictionaries are copied into the current repo, guarded by a check mark in the
 * user defaults. For the sync manager the code builds copy operations between the local and the
 * cloud repo and sums up what a repo holds.
 */
#include "libraries/hyphenation/VXHyphenationDictionaryLibrary.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"

#include "foundation/logging/VXLog.h"
#include "foundation/plist/VXPropertyList.h"

#include "pf/Paths.h"
#include "pf/UserDefaults.h"

#include <QFileInfo>

namespace {

// Null covers both an item that cannot be read and a root that is not a dictionary, such as an
// array. A null root passes through dynamic_cast as null, so it needs no test of its own.
pf::Ref<pf::Dictionary> propertyListDictionaryOfItem(const VXAssetItem* item)
{
    QByteArray contents;
    if (!item->readData(&contents, nullptr))
        return nullptr;
    auto root = VXPropertyListFromData(contents, nullptr);
    return pf::Ref<pf::Dictionary>(dynamic_cast<pf::Dictionary*>(root.get()));
}

bool hasExtension(const VXAssetItem* item, const QString& extension)
{
    // suffix() is the text after the last dot, without the dot, so the extension must be given
    // bare: "a.b.plist" matches "plist" but not "b.plist".
    return QFileInfo(item->rawURL()).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

} // namespace

VXHyphenationDictionaryLibrary* VXHyphenationDictionaryLibrary::sharedLibrary()
{
    static auto* shared = [] {
        auto* library = new pf::Ref<VXHyphenationDictionaryLibrary>(
            pf::make<VXHyphenationDictionaryLibrary>(VXHyphenationManager::sharedManager()));
        // The constructor does not set the store, so a library made directly for a manager serves
        // it only after a setStore call like this one.
        VXHyphenationManager::sharedManager()->setStore(library->get());
        return library;
    }();
    return shared->get();
}

VXHyphenationDictionaryLibrary::VXHyphenationDictionaryLibrary(VXHyphenationManager* manager) : manager_(manager)
{
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::HyphenationDictionaries, this);
}

VXHyphenationDictionaryLibrary::~VXHyphenationDictionaryLibrary()
{
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
    // The store is cleared only while it is still this library, so destroying one library does not
    // take away another that has replaced it.
    if (manager_ && manager_->store() == this)
        manager_->setStore(nullptr);
}

QString VXHyphenationDictionaryLibrary::factoryFolderPath() const
{
    return pf::resourceDirectory() + QLatin1Char('/') + VXHyphenationManager::factoryFolderName();
}

VXAssetAccessor* VXHyphenationDictionaryLibrary::assetAccessor()
{
    // The block below keeps a bare this without owning it, so the accessor must not call it once
    // the library is gone.
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            VXHyphenationManager::hyphenationFolderName(),
            {VXHyphenationManager::userDictionaryExtension(), VXHyphenationManager::hyphenationDictionaryExtension()},
            [this](VXAssetAccessor*) { manager_->reloadHyphenationDictionaries(); });
    return accessor_.get();
}

// With create false a missing file gives null and no item is made, so a plain read adds nothing to
// the folder.
pf::Ref<VXAssetItem> VXHyphenationDictionaryLibrary::itemForUserDictionaryWithCreate(bool create)
{
    auto root = assetAccessor()->currentAssetRepo()->rootFolder();
    const QString name = VXHyphenationManager::userDictionaryFileName();
    auto item = root->itemNamed(name);
    if (!item && create)
        item = root->makeItemNamed(name);
    return item;
}

std::vector<pf::Ref<VXHyphenationDictionary>> VXHyphenationDictionaryLibrary::readDictionaries()
{
    std::vector<pf::Ref<VXHyphenationDictionary>> dictionaries;
    for (const auto& item : assetAccessor()->currentAssetRepo()->rootFolder()->items()) {
        if (!hasExtension(item.get(), VXHyphenationManager::hyphenationDictionaryExtension()))
            continue;
        // Stays null when the file is too large, when the read does not run the block and when
        // initWithPath gives nothing. One test below covers all three: the item is logged and the
        // loop goes on.
        pf::Ref<VXHyphenationDictionary> dictionary;
        // A file past the size limit of library items is not read at all.
        if (QFileInfo(item->rawURL()).size() <= VXAssetItemSizeLimit)
            item->read([&](const QString& path) { dictionary = VXHyphenationDictionary::initWithPath(path); });
        if (dictionary)
            dictionaries.push_back(dictionary);
        else
            VXLog_imp(1, "%s unable to read hyphenation dictionary from item: %@", __func__, item.get());
    }
    return dictionaries;
}

pf::Ref<pf::Dictionary> VXHyphenationDictionaryLibrary::readUserDictionaryFile()
{
    auto item = itemForUserDictionaryWithCreate(false);
    return item ? propertyListDictionaryOfItem(item.get()) : nullptr;
}

bool VXHyphenationDictionaryLibrary::writeUserDictionaryFile(const pf::Dictionary* file, pf::Ref<pf::Error>* outError)
{
    auto item = itemForUserDictionaryWithCreate(true);
    return item && item->writeData(VXPropertyListData(file), outError);
}

// The dictionary is opened just for its version; an item that yields no dictionary gives a null
// string.
QString VXHyphenationDictionaryLibrary::versionOfItem(const VXAssetItem* item)
{
    QString version;
    item->read([&](const QString& path) {
        if (auto dictionary = VXHyphenationDictionary::initWithPath(path))
            version = dictionary->version();
    });
    return version;
}

void VXHyphenationDictionaryLibrary::installFactoryAssetsIfNeeded()
{
    auto* defaults = pf::UserDefaults::standard();
    // In whole numbers this means "at least the check mark": with 68101 stored, 68101 > 68100
    // returns at once, while a lower mark goes on. Raising kFactoryCheckMark therefore makes the
    // comparison run again where an earlier mark is stored.
    if (defaults->integerForKey(factoryCheckMarkKey()) > kFactoryCheckMark - 1)
        return;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s verifying copying of hyphenation dictionaries", __func__);
    auto factory = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(factoryFolderPath(), false,
                                                                     VXHyphenationManager::hyphenationDictionaryExtension());
    auto destination = assetAccessor()->currentAssetRepo()->rootFolder();
    for (const auto& source : factory->rootFolder()->items()) {
        const QString name = source->name();
        auto target = destination->itemNamed(name);
        if (target) {
            const QString installed = versionOfItem(target.get());
            const QString offered = versionOfItem(source.get());
            // Only a result of 1 goes on to overwrite. Any other counts as installed >= offered,
            // as the log line puts it, and leaves the library's file as it is.
            if (VXHyphenationManager::compareHyphenationDictionaryVersionWithVersion(offered, installed) != 1) {
                if (VXDiagnosticLoggingOn)
                    VXLog_imp(3, "%s skipping %@ due to version check %@ >= %@ ", __func__, name, installed, offered);
                continue;
            }
        } else {
            target = destination->makeItemNamed(name);
        }
        pf::Ref<pf::Error> error;
        if (!target || !target->overwriteWithItemError(source.get(), &error))
            VXLog_imp(1, "%s failed to write factory hyphenation dictionary %@, error %@", __func__, source.get(), error.get());
        else if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s copied %@", __func__, name);
    }
    defaults->setIntegerForKey(kFactoryCheckMark, factoryCheckMarkKey());
}

QString VXHyphenationDictionaryLibrary::summaryForAssetRepo(const VXAssetRepo* repo)
{
    size_t dictionaries = 0;
    size_t exceptions = 0;
    for (const auto& item : repo->rootFolder()->items()) {
        if (hasExtension(item.get(), VXHyphenationManager::hyphenationDictionaryExtension())) {
            ++dictionaries;
        } else if (hasExtension(item.get(), VXHyphenationManager::userDictionaryExtension())) {
            auto file = propertyListDictionaryOfItem(item.get());
            auto user = file ? VXHyphenationManager::userDictionaryFromFile(file.get()) : nullptr;
            exceptions = user ? user->numberOfEntries() : 0;
        }
    }
    if (dictionaries == 0 && exceptions == 0)
        return QStringLiteral("");
    // With 3 dictionary files and a user dictionary of 12 entries this reads "3 language
    // dictionaries, 12 exceptions in user dictionary".
    return QStringLiteral("%1 language dictionaries, %2 exceptions in user dictionary").arg(dictionaries).arg(exceptions);
}

pf::Ref<VXAssetRepoCopyOperation> VXHyphenationDictionaryLibrary::localToCloudCopyOperation()
{
    // The source repo comes first; cloudToLocalCopyOperation passes the same two the other way
    // round.
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXHyphenationDictionaryLibrary::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

QString VXHyphenationDictionaryLibrary::cloudSyncClientLocalSummary()
{
    return summaryForAssetRepo(assetAccessor()->localAssetRepo().get());
}

QString VXHyphenationDictionaryLibrary::cloudSyncClientCloudSummary()
{
    // Tested first because summaryForAssetRepo uses the repo it is given without a null check.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
