/*
 * Keeps the user's snippets as one file each in an asset folder and offers that folder to the
 * cloud sync manager as a client. Loading lists the current repository and unarchives each item;
 * storing and deleting find the item by the snippet's identification, change the file and post the
 * change notification. The asset accessor, created on first use, decides which repository is
 * current and reports outside changes through the same notification. An older single-file set is
 * split into separate snippet files by the upgrade step, which uses the ordinary store path.
 */
#include "libraries/snippets/VXExpansionSnippetLibrary.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"

#include "foundation/logging/VXLog.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "pf/NotificationCenter.h"

#include <QFileInfo>

VXExpansionSnippetLibrary* VXExpansionSnippetLibrary::sharedLibrary()
{
    // Never destroyed: its library watch belongs to a run loop that may be
    // gone at exit.
    static auto* shared = new pf::Ref<VXExpansionSnippetLibrary>(pf::make<VXExpansionSnippetLibrary>());
    return shared->get();
}

// Registration hands the manager a bare this pointer, which the destructor takes back. The shared
// instance stays registered for the life of the process.
VXExpansionSnippetLibrary::VXExpansionSnippetLibrary()
{
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::Snippets, this);
}

VXExpansionSnippetLibrary::~VXExpansionSnippetLibrary()
{
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
}

QString VXExpansionSnippetLibrary::expansionSnippetsFolderNameForVersion(int64_t version)
{
    // Version 1 used the bare folder, and later versions sit inside it: 1 gives "Auto Expansion
    // Snippet Sets", 2 gives "Auto Expansion Snippet Sets/version.2". The outer folder can
    // therefore exist without the inner one, or merely as its parent.
    if (version <= 1)
        return expansionSetsFolderName();
    return QStringLiteral("%1/version.%2").arg(expansionSetsFolderName()).arg(version);
}

VXAssetAccessor* VXExpansionSnippetLibrary::assetAccessor()
{
    // Made on first use and then kept, so callers share one accessor. The block captures this
    // without a reference, which fits an accessor owned by the library itself.
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            expansionSnippetsFolderNameForVersion(2), {expansionSnippetFileExtension()}, [this](VXAssetAccessor*) { snippetsModified(); });
    return accessor_.get();
}

pf::Ref<VXExpansionSnippet> VXExpansionSnippetLibrary::snippetFromData(const QByteArray& contents)
{
    // The call wants a place for the delta, but its value is not used here. The cast makes the
    // result null when the archive holds an object of another class.
    int64_t delta = 0;
    auto wrapper = pf::FileWrapper::regularFileWithContents(contents);
    return pf::dynamicCast<VXExpansionSnippet>(VXDocumentFormat::shared().unarchivedRootObject(
        wrapper.get(), VXExpansionSnippet::xmlBuilder(), nullptr, &delta, false, nullptr));
}

// Reading and unarchiving are logged apart, so the log tells an unreadable file from one with
// unusable contents. Either way the caller gets null.
pf::Ref<VXExpansionSnippet> VXExpansionSnippetLibrary::loadSnippetFromItem(const VXAssetItem* item)
{
    QByteArray contents;
    if (!item->readData(&contents, nullptr)) {
        VXLog_imp(1, "%s failed to load file wrapper for item %@", __PRETTY_FUNCTION__, item);
        return nullptr;
    }
    auto snippet = snippetFromData(contents);
    if (!snippet)
        VXLog_imp(1, "%s failed to unarchive snippet from item: %@", __PRETTY_FUNCTION__, item);
    return snippet;
}

std::vector<pf::Ref<VXExpansionSnippet>> VXExpansionSnippetLibrary::loadSnippets()
{
    std::vector<pf::Ref<VXExpansionSnippet>> snippets;
    for (const auto& item : assetAccessor()->currentAssetRepo()->rootFolder()->items()) {
        // One bad file costs only its own snippet; the loop goes on with the rest.
        if (auto snippet = loadSnippetFromItem(item.get()))
            snippets.push_back(std::move(snippet));
        else
            VXLog_imp(1, "%s failed to load snippet from item: %@", __PRETTY_FUNCTION__, item.get());
    }
    return snippets;
}

// An existing item wins over making a new one, so storing a snippet again rewrites its own file.
// Identification "AES-1" maps to "AES-1.snippet". With create false, a missing file gives null and
// nothing is made.
pf::Ref<VXAssetItem> VXExpansionSnippetLibrary::itemForSnippetWithIdentificationCreate(const QString& identification, bool create)
{
    const QString name = identification + QLatin1Char('.') + expansionSnippetFileExtension();
    auto folder = assetAccessor()->currentAssetRepo()->rootFolder();
    if (auto item = folder->itemNamed(name))
        return item;
    return create ? folder->makeItemNamed(name) : nullptr;   // none for an unsafe identification
}

void VXExpansionSnippetLibrary::storeSnippet(const VXExpansionSnippet* snippet)
{
    auto item = itemForSnippetWithIdentificationCreate(snippet->identification(), true);
    if (!item) {
        VXLog_imp(1, "%s failed to create an item for snippet: %s", __PRETTY_FUNCTION__, snippet->identification().toUtf8().constData());
        return;
    }
    pf::Ref<pf::Error> error;
    auto archive = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(snippet, true);
    // The archive is tested first because it is dereferenced for the write. When archiving itself
    // fails, error is still null in the log line.
    if (!archive || !item->writeFileWrapper(*archive, &error))
        VXLog_imp(1, "%s failed to write snippet to url: %s (%@)", __PRETTY_FUNCTION__, item->rawURL().toUtf8().constData(), error.get());
    snippetsModified();
}

// Only the identification is used, so any snippet object carrying it will do, even one whose text
// has since changed.
void VXExpansionSnippetLibrary::deleteSnippet(const VXExpansionSnippet* snippet)
{
    auto item = itemForSnippetWithIdentificationCreate(snippet->identification(), false);
    if (!item) {
        VXLog_imp(1, "%s can't find item for snippet: %s", __PRETTY_FUNCTION__, snippet->identification().toUtf8().constData());
        return;
    }
    // The file goes first and the notification follows, so observers that reload with loadSnippets
    // list the folder after the removal.
    item->removeFromStorage();
    snippetsModified();
}

// Shared by storing, deleting and the accessor's change block. The notification carries no object,
// so an observer has to reload to learn what changed.
void VXExpansionSnippetLibrary::snippetsModified()
{
    pf::NotificationCenter::defaultCenter().postNotification(VXExpansionSnippetLibraryExpansionSetChangedNotification, nullptr);
}

void VXExpansionSnippetLibrary::upgradeAssetsIfNeeded()
{
    // An existing local folder means this version has already been set up, and running the
    // migration again would overwrite snippets edited since, because they keep their
    // identifications. With cloud sync on, the old set is not brought over either.
    if (assetAccessor()->hasLocalFolder() || VXCloudManager::sharedManager()->cloudSyncOn())
        return;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "No snippets folder for this version (%d), trying to migrate older version", 2);
    migrateSnippetsActionsFromVersion(1);
}

bool VXExpansionSnippetLibrary::migrateSnippetsActionsFromVersion(uint64_t version)
{
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s version: %lu", __PRETTY_FUNCTION__, (unsigned long)version);
    // Version 0 is turned down without a log line, while any other version than 1 is logged as
    // unsupported.
    if (version == 0)
        return false;
    if (version != 1) {
        VXLog_imp(1, "%s unsupported version: %lu", __PRETTY_FUNCTION__, (unsigned long)version);
        return false;
    }
    const QString folder = VXAssetAccessor::libraryFolder() + QLatin1Char('/') + expansionSetsFolderName();
    if (!QFileInfo(folder).isDir())
        return false;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s found folder for version: %lu", __PRETTY_FUNCTION__, (unsigned long)version);
    // A separate local repository over the old folder, with the old extension; the library's own
    // accessor keeps pointing at version 2.
    auto repo = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(folder, false, QStringLiteral("expansionSet"));
    auto item = repo->rootFolder()->itemNamed(QStringLiteral("Default.expansionSet"));
    if (!item)
        return false;
    QByteArray contents;
    pf::Ref<VXExpansionSnippetSet> set;
    if (item->readData(&contents, nullptr)) {
        int64_t delta = 0;
        auto wrapper = pf::FileWrapper::regularFileWithContents(contents);
        set = pf::dynamicCast<VXExpansionSnippetSet>(VXDocumentFormat::shared().unarchivedRootObject(
            wrapper.get(), VXExpansionSnippetSet::xmlBuilder(), nullptr, &delta, false, nullptr));
    }
    // Covers both a failed read and an archive of another class, since set stays null in either
    // case.
    if (!set) {
        VXLog_imp(1, "%s failed to read lecacy snippet set from item: %@", __PRETTY_FUNCTION__, item.get());
        return false;
    }
    // The cast needs no check because the set's initializer keeps only snippets. Each one is
    // stored under its old identification and posts its own notification, so a set of 5 posts 5
    // times. The old set file is left in place.
    for (size_t i = 0; i < set->snippets()->count(); ++i)
        storeSnippet(pf::as<VXExpansionSnippet>(set->snippets()->objectAtIndex(i)));
    return true;
}

QString VXExpansionSnippetLibrary::summaryForAssetRepo(const VXAssetRepo* repo)
{
    const size_t count = repo->rootFolder()->items().size();
    // An empty repository gives an empty string in place of a zero count.
    return count ? QStringLiteral("%1 snippets").arg(count) : QStringLiteral("");
}

pf::Ref<VXAssetRepoCopyOperation> VXExpansionSnippetLibrary::localToCloudCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXExpansionSnippetLibrary::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

QString VXExpansionSnippetLibrary::cloudSyncClientLocalSummary() { return summaryForAssetRepo(assetAccessor()->localAssetRepo().get()); }

QString VXExpansionSnippetLibrary::cloudSyncClientCloudSummary()
{
    // Availability is checked first, so the cloud repository is not asked for while the cloud
    // cannot be reached.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
