/*
 * Keeps named find expressions as files, one each, and turns their folder into menu entries. File
 * access goes through one accessor, made on first use, and most methods ask it for the current
 * repo at the time of the call. Saving wraps an expression in an outer group; loading takes it out
 * again and names it after its file. Library changes and saves are announced by the same bare
 * notification, after which listeners read the library again. The object is a cloud sync client
 * from construction to destruction.
 */
#include "libraries/findsets/VXRegexCustomExpressionsManager.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/findsets/VXFindSetArchives.h"

#include "find/xml/VXRegexGroupXMLBuilder.h"

#include "foundation/logging/VXLog.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/NotificationCenter.h"
#include "pf/Paths.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Drops only the last extension, which undoes nameToAssetName: "a.b.findex" gives "a.b".
QString customExpressionTitle(const QString& fileName) { return QFileInfo(fileName).completeBaseName(); }

// Builds a new group with the same elements and settings, so the group passed in keeps its own
// name.
pf::Ref<VXRegexGroup> customExpressionNamed(const VXRegexGroup& group, const QString& name)
{
    return VXRegexGroup::groupWithElementsNameDisplayAsNameCapturingNegatedMinRepeatsMaxRepeatsGreedy(
        group.elements(), name, group.displayAsName(), group.capturing(), group.negated(), group.minRepeats(),
        group.maxRepeats(), group.greedy());
}

// A folder's items sorted by their titles, each an expression entry.
std::vector<VXCustomExpressionsMenuEntry> customExpressionSubmenu(const VXAssetFolder& folder)
{
    std::vector<VXCustomExpressionsMenuEntry> entries;
    for (const auto& item : folder.items())
        entries.push_back({customExpressionTitle(item->name()), item, {}});
    // Entries here always carry an item, so it can be dereferenced. The comparison uses the file
    // names, extension included, in the user's locale.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a.item->name(), b.item->name()) < 0;
    });
    return entries;
}

} // namespace

VXRegexCustomExpressionsManager* VXRegexCustomExpressionsManager::sharedManager()
{
    // Never destroyed: its library watch runs on a main loop that may be gone at exit.
    static VXRegexCustomExpressionsManager* shared = [] {
        auto* manager = new VXRegexCustomExpressionsManager();
        // Done here and not in the constructor, so a manager made directly has no factory
        // expressions until this is called on it.
        manager->installFactoryExpressionsIfNeeded();
        return manager;
    }();
    return shared;
}

VXRegexCustomExpressionsManager::VXRegexCustomExpressionsManager()
{
    // The sync manager is given a plain pointer to this object, which is why the destructor has to
    // unregister it.
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::FindExpressions, this);
}

VXRegexCustomExpressionsManager::~VXRegexCustomExpressionsManager()
{
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
}

QString VXRegexCustomExpressionsManager::nameToAssetName(const QString& name)
{
    // Both values are filled in at one pass, so a name that itself contains "%2" is kept: "50%2"
    // becomes "50%2.findex".
    return QStringLiteral("%1.%2").arg(name, expressionFileExtension());
}

VXAssetAccessor* VXRegexCustomExpressionsManager::assetAccessor()
{
    // An accessor set beforehand is used as it is and does not get this change block. The block
    // holds a bare this, so the accessor must not report changes once the manager is gone.
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            folderName(), {expressionFileExtension()}, [this](VXAssetAccessor*) { customExpressionsModified(); });
    return accessor_.get();
}

void VXRegexCustomExpressionsManager::customExpressionsModified()
{
    // Carries no object, so a listener can't tell which expression changed and has to rebuild
    // whatever it shows.
    pf::NotificationCenter::defaultCenter().postNotification(VXregexCustomExpressionsChangedNotification, nullptr);
}

QString VXRegexCustomExpressionsManager::factoryFolderPath() const
{
    // Worked out on each call, so setting an empty path brings back the resource folder.
    return factoryFolderPath_.isEmpty() ? pf::resourceDirectory() + QLatin1Char('/') + factoryFolderName() : factoryFolderPath_;
}

bool VXRegexCustomExpressionsManager::expressionWithNameExists(const QString& name)
{
    auto repo = assetAccessor()->currentAssetRepo();
    // Looks in the root folder only, where saveExpression writes; the same name in a subfolder
    // does not count. Without a repo the answer is false.
    return repo && repo->rootFolder()->itemNamed(nameToAssetName(name));
}

bool VXRegexCustomExpressionsManager::saveExpression(const VXRegexGroup* expression)
{
    bool saved = false;
    auto repo = assetAccessor()->currentAssetRepo();
    const QString fileName = nameToAssetName(expression->name());
    // An existing item is reused and its contents are replaced: saving "Date" twice leaves one
    // "Date.findex". A new item is made only when there is none.
    pf::Ref<VXAssetItem> item = repo ? repo->rootFolder()->itemNamed(fileName) : nullptr;
    // The folder refuses a name that could reach outside it.
    if (!item && repo)
        item = repo->rootFolder()->makeItemNamed(fileName);
    if (!item) {
        VXLog_imp(1, "%s unable to create an item for expression: %@", __PRETTY_FUNCTION__, expression->name());
    } else {
        // The expression becomes the only element of an outer group because loading answers the
        // first element of the root. Written bare, it would come back as its own first element or
        // be refused. The cast is needed because groups hold references to non-const elements.
        auto wrapped = VXRegexGroup::groupWithElements({pf::Ref<VXRegex>(const_cast<VXRegexGroup*>(expression))});
        saved = item->writeData(VXFindSetArchivedData(wrapped.get()), nullptr);
    }
    // A missing repo, a refused name and a failed write all end here with the same message.
    if (!saved) {
        const QString message = VXLocalizedString("Can't save expression");
        const QString informative = VXLocalizedString("Could not save the expression.");
        if (saveFailureAlert_)
            saveFailureAlert_(message, informative, VXLocalizedString("OK"));
        else
            VXLog_imp(1, "%s %@ %@", __PRETTY_FUNCTION__, message, informative);
    }
    // Posted after a failed save too, so listeners must not take it as proof that a file was
    // written.
    customExpressionsModified();
    return saved;
}

pf::Ref<VXRegexGroup> VXRegexCustomExpressionsManager::loadExpressionWithAssetItem(const VXAssetItem* item)
{
    QByteArray data;
    if (!item || !item->readData(&data, nullptr)) {
        VXLog_imp(1, "%s failed to load file wrapper for item %@", __PRETTY_FUNCTION__, item);
        return nullptr;
    }
    pf::Ref<pf::Error> error;
    auto root = pf::dynamicCast<VXRegexGroup>(VXFindSetUnarchivedRootObject(data, VXRegexGroupXMLBuilder::create(), &error));
    // Only the first element counts, and it must itself be a group. An empty root, or one that
    // starts with another kind of expression, is treated as unreadable.
    auto* first = root && !root->elements().empty() ? dynamic_cast<VXRegexGroup*>(root->elements().front().get()) : nullptr;
    if (!first) {
        VXLog_imp(1, "%s failed to read expression in item %@: %@", __PRETTY_FUNCTION__, item, error.get());
        return nullptr;
    }
    // The stored name is replaced by the file's title, so renaming a file renames its expression.
    return customExpressionNamed(*first, customExpressionTitle(item->name()));
}

std::vector<VXCustomExpressionsMenuEntry> VXRegexCustomExpressionsManager::setupCustomExpressionsMenu()
{
    std::vector<VXCustomExpressionsMenuEntry> entries;
    auto repo = assetAccessor()->currentAssetRepo();
    if (!repo)
        return entries;
    // Expressions and folders are sorted in one list, so each entry travels with its key: the full
    // file name or the folder name. A folder "Dates" comes just before "Dates.findex", and upper
    // case precedes lower case, so "Zip.findex" comes before "apple.findex".
    std::vector<std::pair<QString, VXCustomExpressionsMenuEntry>> named;
    for (const auto& item : repo->rootFolder()->items())
        named.push_back({item->name(), {customExpressionTitle(item->name()), item, {}}});
    // A folder without expressions still gives an entry, with an empty submenu. The missing item
    // is what marks an entry as a submenu.
    for (const auto& folder : repo->subfolders())
        named.push_back({folder->name(), {folder->name(), nullptr, customExpressionSubmenu(*folder)}});
    // The top level compares plainly, the submenus as people read.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    for (auto& [name, entry] : named)
        entries.push_back(std::move(entry));
    return entries;
}

void VXRegexCustomExpressionsManager::installFactoryExpressionsIfNeeded()
{
    auto local = assetAccessor()->localAssetRepo();
    // This check must come before the copy, which overwrites the library. Even an empty subfolder
    // prevents the install. No record of an earlier install is kept, so a library the user has
    // emptied is filled again at the next call.
    if (!local->rootFolder()->items().empty() || !local->subfolders().empty()) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s skipping install of factory find expressions", __PRETTY_FUNCTION__);
        return;
    }
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s will install factory find expressions", __PRETTY_FUNCTION__);
    const QString path = factoryFolderPath();
    if (!QFileInfo(path).isDir()) {
        VXLog_imp(1, "%s can't create factory repo", __PRETTY_FUNCTION__);
        return;
    }
    // Wraps the factory folder as a local repo with the same extension, so it can be the source of
    // a repo copy.
    auto factory = VXAssetRepo::initWithFolderURLIsCloudAssetExtension(path, false, expressionFileExtension());
    pf::Ref<pf::Error> error;
    if (!local->overwriteWithRepoAbortBlockError(factory.get(), nullptr, &error))
        VXLog_imp(1, "%s failed to copy factory find expressions %@", __PRETTY_FUNCTION__, error.get());
    else if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "%s succesfully copied factory find expression to user repo", __PRETTY_FUNCTION__);
}

QString VXRegexCustomExpressionsManager::summaryForAssetRepo(const VXAssetRepo* repo) const
{
    if (!repo)
        return QStringLiteral("");
    // Counts the root and one level of folders: three expressions in the root and folders holding
    // two and none give "5 expressions, 2 folders". Folders without any expression give an empty
    // summary.
    size_t expressions = repo->rootFolder()->items().size();
    const auto folders = repo->subfolders();
    for (const auto& folder : folders)
        expressions += folder->items().size();
    if (!expressions)
        return QStringLiteral("");
    return VXLocalizedStringWithFormat("%lu expressions, %lu folders", static_cast<unsigned long>(expressions),
                                       static_cast<unsigned long>(folders.size()));
}

pf::Ref<VXAssetRepoCopyOperation> VXRegexCustomExpressionsManager::localToCloudCopyOperation()
{
    // The source comes first, so swapping the arguments would reverse which library is copied over
    // the other.
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXRegexCustomExpressionsManager::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

// Creates the accessor if there is none and asks it for the current repo; the repo itself is not
// needed here.
void VXRegexCustomExpressionsManager::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXRegexCustomExpressionsManager::cloudSyncClientName() { return VXLocalizedString("Find Expressions"); }

QString VXRegexCustomExpressionsManager::cloudSyncClientLocalSummary()
{
    return summaryForAssetRepo(assetAccessor()->localAssetRepo().get());
}

QString VXRegexCustomExpressionsManager::cloudSyncClientCloudSummary()
{
    // Tested first, so the cloud repo is not asked for while the cloud is unavailable. The result
    // is then a null string, while a cloud library without expressions gives an empty one that is
    // not null.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
