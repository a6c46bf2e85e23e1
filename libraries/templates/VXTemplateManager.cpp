/*
 * Builds the template lists from two sources: the XML list shipped with the factory templates, and
 * the folders of the user's template repository. The base class does the listing, lookup, preview
 * and deletion, and depends on the concrete class for the repository and the factory folder. Both
 * lists are loaded on first use and kept; didModifyTemplates drops only the user's list and then
 * notifies observers. A factory has to be set through setConcreteSubclass before the first
 * sharedManager call. The concrete class also ties the manager to the asset accessor and the cloud
 * sync manager.
 */
#include "libraries/templates/VXTemplateManager.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/assets/VXAssetNames.h"

#include "foundation/logging/VXLog.h"
#include "foundation/services/VXProcessSlot.h"
#include "foundation/xml/VXXMLGenericXMLExtractor.h"
#include "pf/Array.h"
#include "pf/Exception.h"
#include "pf/NotificationCenter.h"
#include "pf/Paths.h"
#include "pf/String.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <mutex>

namespace {

// Both slots are initialised at compile time, so code that runs in another file's static
// initialisers can already use them.
constinit VXProcessSlot<VXTemplateManager::Factory> gTemplatesConcreteSubclass{"VXTemplateManager"};
constinit VXProcessSlot<VXTemplateManager*> gSharedTemplateManager{"VXTemplateManager.sharedManager"};

// Every shared manager made stays alive to the end of the process (a test
// that puts the slots back may leave one behind), and is never destroyed at
// exit, when the run loop its library watch uses may be gone.
std::vector<pf::Ref<VXTemplateManager>>& madeManagers()
{
    static auto* made = new std::vector<pf::Ref<VXTemplateManager>>();
    return *made;
}

// Gives the text after the last dot, without the dot: "Letter.tartem" gives "tartem", a name
// without a dot gives null.
QString pathExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// A dot in first place does not start an extension here: ".hidden" stays whole, although
// pathExtension answers "hidden" for it.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

// A null element gives an empty list, so callers can pass a failed lookup straight in. Entries
// that are not dictionaries are skipped. The pointers are borrowed from the parsed document and
// are valid only as long as it lives.
std::vector<pf::Dictionary*> childElements(const pf::Dictionary* element)
{
    std::vector<pf::Dictionary*> children;
    if (pf::Array* items = element ? subelements(element) : nullptr) {
        for (size_t i = 0; i < items->count(); ++i) {
            if (auto* child = pf::as<pf::Dictionary>(items->objectAtIndex(i)))
                children.push_back(child);
        }
    }
    return children;
}

} // namespace

VXTemplateManager* VXTemplateManager::sharedManager()
{
    static std::mutex lock;
    // The lock is held while the factory runs, so that two threads cannot make two managers. It is
    // not recursive: neither the factory nor the constructor it calls may ask for sharedManager.
    std::lock_guard<std::mutex> guard(lock);
    if (VXTemplateManager* shared = gSharedTemplateManager.load())
        return shared;
    Factory factory = gTemplatesConcreteSubclass.load();
    if (!factory)
        throw pf::Exception(QStringLiteral("NSInternalInconsistencyException"),
                            QStringLiteral("VXTemplateManager: concrete subclass not set"));
    VXTemplateManager* made = factory();
    // The new manager goes into the keeping list before the slot publishes its plain pointer.
    madeManagers().emplace_back(made);
    gSharedTemplateManager = made;
    return made;
}

// Matters only before the first sharedManager call; a manager already in the slot is returned
// without looking at the factory.
void VXTemplateManager::setConcreteSubclass(Factory factory) { gTemplatesConcreteSubclass = factory; }

VXTemplateManager::Factory VXTemplateManager::concreteSubclass() { return gTemplatesConcreteSubclass.load(); }

pf::Ref<VXTemplateID> VXTemplateManager::blankTemplateID()
{
    return VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryFactory, QStringLiteral("blank"),
                                                         QStringLiteral("blank_modern_a4"));
}

// The base version only logs. Callers take null to mean that there are no user templates and go on
// with the factory ones.
pf::Ref<VXAssetRepo> VXTemplateManager::userTemplatesRepo()
{
    VXLog_imp(1, "%s not implemented", __PRETTY_FUNCTION__);
    return nullptr;
}

QString VXTemplateManager::factoryTemplatesFolderPath()
{
    VXLog_imp(1, "%s not implemented", __PRETTY_FUNCTION__);
    return QString();
}

pf::Ref<pf::Dictionary> VXTemplateManager::factoryTemplateInfoDictionary()
{
    const QString folder = factoryTemplatesFolderPath();
    const QString path = folder + QStringLiteral("/info.xml");
    // The folder is tested as well because an empty one would turn the path into "/info.xml" at
    // the root of the file system.
    if (folder.isEmpty() || !QFileInfo(path).isFile()) {
        VXLog_imp(1, "%s unable to find factory templates info file", __PRETTY_FUNCTION__);
        return nullptr;
    }
    QByteArray data;
    pf::Ref<pf::Error> error;
    pf::Ref<pf::Dictionary> document;
    // Reading and parsing share one error, and either failure leaves the document null, so the
    // single test below covers both.
    if (VXAssetReadBoundedFile(path, &data, &error))
        document = VXXMLGenericXMLExtractor::extractDocumentDictionaryWithDataError(data, &error);
    if (!document)
        VXLog_imp(1, "%s error parsing info dictionary (%@)", __PRETTY_FUNCTION__, error.get());
    return document;
}

// The result points into factoryInfo_, which keeps the document alive. A failed load is stored as
// well, so the file is not read and logged again at each call.
pf::Dictionary* VXTemplateManager::factoryList()
{
    if (!factoryInfo_)
        factoryInfo_ = factoryTemplateInfoDictionary();
    // The last top-level element of the file is the list of groups.
    const auto top = childElements(factoryInfo_->get());
    return top.empty() ? nullptr : top.back();
}

std::vector<pf::Ref<VXTemplateItemGroup>> VXTemplateManager::loadFactoryGroups()
{
    std::vector<pf::Ref<VXTemplateItemGroup>> groups;
    for (pf::Dictionary* group : childElements(factoryList())) {
        const QString groupID = textSubelementNamed(group, QStringLiteral("identifier"));
        const QString groupName = textSubelementNamed(group, QStringLiteral("localized-name"));
        pf::Dictionary* templates = subelementNamed(group, QStringLiteral("templates"));
        // A group without an identifier, a shown name or a template list is passed over, and the
        // remaining groups still load in the order of the file.
        if (groupID.isNull() || groupName.isNull() || !templates)
            continue;
        std::vector<pf::Ref<VXTemplateItem>> items;
        for (pf::Dictionary* entry : childElements(templates)) {
            const QString identifier = textSubelementNamed(entry, QStringLiteral("identifier"));
            if (!identifier.isNull())
                items.push_back(VXTemplateItem::initWithTemplateID(
                    VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryFactory, groupID, identifier)));
        }
        // Groups left without a usable template are not shown. The group's identifier goes into
        // each template identifier, and templateDictionaryForBuiltinTemplateID matches on it
        // later.
        if (!items.empty())
            groups.push_back(VXTemplateItemGroup::initWithGroupIDGroupNameIsUserGroupItems(groupID, groupName, false, std::move(items)));
    }
    return groups;
}

const std::vector<pf::Ref<VXTemplateItemGroup>>& VXTemplateManager::factoryGroups()
{
    if (!builtInGroups_)
        builtInGroups_ = loadFactoryGroups();
    return *builtInGroups_;
}

// Reads the repository at each call and includes empty folders, whereas customGroups() is cached
// and leaves them out.
QStringList VXTemplateManager::customGroupNames()
{
    QStringList names;
    if (auto repo = userTemplatesRepo()) {
        for (const auto& folder : repo->subfolders())
            names << folder->name();
    }
    return names;
}

std::vector<pf::Ref<VXTemplateItemGroup>> VXTemplateManager::loadCustomGroups()
{
    std::vector<pf::Ref<VXTemplateItemGroup>> groups;
    auto repo = userTemplatesRepo();
    if (!repo)
        return groups;
    for (const auto& folder : repo->subfolders()) {
        std::vector<pf::Ref<VXTemplateItem>> items;
        // The item's full name, extension included, becomes the identifier's name, because
        // assetItemForTemplateID looks the item up by exactly that name. Items with another
        // extension are ignored.
        for (const auto& item : folder->items()) {
            if (pathExtension(item->name()) == VXTemplatePackageExtension)
                items.push_back(VXTemplateItem::initWithTemplateID(
                    VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, folder->name(), item->name())));
        }
        if (items.empty())
            continue;
        // Comparing names goes through the shared manager, but a user template's name is derived
        // from its identifier alone, so sorting does not load the groups a second time.
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return QString::localeAwareCompare(a->templateName(), b->templateName()) < 0;
        });
        groups.push_back(VXTemplateItemGroup::initWithGroupIDGroupNameIsUserGroupItems(folder->name(), folder->name(), true, std::move(items)));
    }
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->groupName(), b->groupName()) < 0;
    });
    return groups;
}

// The reference is to the cached list itself. didModifyTemplates destroys that list, so callers
// must not hold the reference across a change of the library.
const std::vector<pf::Ref<VXTemplateItemGroup>>& VXTemplateManager::customGroups()
{
    if (!customGroups_)
        customGroups_ = loadCustomGroups();
    return *customGroups_;
}

// Puts a group of all templates before the separate ones: factory groups of 3 and 2 templates and
// a user group of 1 give four groups, the first with 6 items. The items are shared, not
// duplicated, so a name or preview loaded through one group is there in the other. The first group
// is present even when it is empty.
std::vector<pf::Ref<VXTemplateItemGroup>> VXTemplateManager::allGroups()
{
    std::vector<pf::Ref<VXTemplateItem>> every;
    for (const auto* list : {&factoryGroups(), &customGroups()}) {
        for (const auto& group : *list)
            every.insert(every.end(), group->items().begin(), group->items().end());
    }
    std::vector<pf::Ref<VXTemplateItemGroup>> groups{
        VXTemplateItemGroup::initWithGroupIDGroupNameIsUserGroupItems(QStringLiteral("all"), QStringLiteral("All"), false, std::move(every))};
    // The begin and end calls must yield iterators of one and the same vector, which holds because
    // factoryGroups() and customGroups() return their cached lists.
    groups.insert(groups.end(), factoryGroups().begin(), factoryGroups().end());
    groups.insert(groups.end(), customGroups().begin(), customGroups().end());
    return groups;
}

void VXTemplateManager::didModifyTemplates()
{
    // Dropped before the notification, so an observer that asks for the groups at once gets them
    // freshly loaded. The factory list is kept.
    customGroups_.reset();
    pf::NotificationCenter::defaultCenter().postNotification(VXTemplateManagerCustomTemplateChangedNotification, this);
}

// Finds the XML entry by group and template identifier. When a matching group lacks the template,
// the search goes on, so a later group with the same identifier is tried too.
pf::Dictionary* VXTemplateManager::templateDictionaryForBuiltinTemplateID(const VXTemplateID* templateID)
{
    for (pf::Dictionary* group : childElements(factoryList())) {
        if (textSubelementNamed(group, QStringLiteral("identifier")) != templateID->group())
            continue;
        for (pf::Dictionary* entry : childElements(subelementNamed(group, QStringLiteral("templates")))) {
            if (textSubelementNamed(entry, QStringLiteral("identifier")) == templateID->name())
                return entry;
        }
    }
    return nullptr;
}

// A user template is found by folder and item name in the repository; a factory template is found
// through its XML entry, whose "file-name" gives the file. Another category, an unknown folder or
// a missing item gives null.
pf::Ref<VXAssetItem> VXTemplateManager::assetItemForTemplateID(const VXTemplateID* templateID)
{
    if (templateID->category() == VXTemplateCategoryUser) {
        auto repo = userTemplatesRepo();
        auto folder = repo ? repo->subfolderNamed(templateID->group()) : nullptr;
        return folder ? folder->itemNamed(templateID->name()) : nullptr;
    }
    if (templateID->category() != VXTemplateCategoryFactory)
        return nullptr;
    pf::Dictionary* entry = templateDictionaryForBuiltinTemplateID(templateID);
    const QString fileName = entry ? textSubelementNamed(entry, QStringLiteral("file-name")) : QString();
    // The name comes from the XML and is joined to the folder path below, so it has to pass the
    // name check first.
    if (!VXAssetNameIsSafe(fileName))
        return nullptr;
    const QString folder = factoryTemplatesFolderPath();
    return VXAssetItem::assetItemWithURLIsCloud(folder + QLatin1Char('/') + fileName, false, folder);
}

// Only for user templates. The group's folder is made when it does not exist yet, and an item
// already there under this name is returned instead of making a second one.
pf::Ref<VXAssetItem> VXTemplateManager::makeAssetItemForTemplateID(const VXTemplateID* templateID)
{
    auto repo = userTemplatesRepo();
    if (!repo || !templateID->isCustomTemplate())
        return nullptr;
    auto folder = repo->subfolderNamed(templateID->group());
    if (!folder)
        folder = repo->makeSubfolderNamedError(templateID->group(), nullptr);
    if (!folder)
        return nullptr;
    if (auto existing = folder->itemNamed(templateID->name()))
        return existing;
    return folder->makeItemNamed(templateID->name());
}

// "Letter.tartem" is shown as "Letter", since a user template has no other name. A factory
// identifier missing from the XML gives a null name.
QString VXTemplateManager::localizedTemplateNameForID(const VXTemplateID* templateID)
{
    if (templateID->isCustomTemplate())
        return withoutExtension(templateID->name());
    pf::Dictionary* entry = templateDictionaryForBuiltinTemplateID(templateID);
    return entry ? textSubelementNamed(entry, QStringLiteral("localized-name")) : QString();
}

QString VXTemplateManager::localizedTemplateDescriptionForID(const VXTemplateID* templateID)
{
    QString found;
    if (templateID->isCustomTemplate()) {
        auto item = assetItemForTemplateID(templateID);
        if (item && pathExtension(item->name()) == VXTemplatePackageExtension && item->isDirectory()) {
            item->read([&](const QString& path) {
                QByteArray data;
                const QString file = path + QLatin1Char('/') + VXTemplateInfoFolderName + QStringLiteral("/template-description.txt");
                if (QFileInfo::exists(file) && VXAssetReadBoundedFile(file, &data, nullptr)) {
                    QStringDecoder decode(QStringDecoder::Utf8);
                    // The decoder converts only when its result is turned into a QString, so the
                    // declared type matters: the error test that follows has to come after the
                    // conversion. Text that is not valid UTF-8 is dropped as a whole and the
                    // default sentence is returned.
                    QString text = decode(data);
                    if (!decode.hasError())
                        found = text;
                }
            });
        }
    } else if (pf::Dictionary* entry = templateDictionaryForBuiltinTemplateID(templateID)) {
        found = textSubelementNamed(entry, QStringLiteral("localized-description"));
    }
    return found.isEmpty() ? QStringLiteral("No description for this template") : found;
}

QByteArray VXTemplateManager::templatePreviewForTemplateIDIsCustom(const VXTemplateID* templateID, bool* isCustom)
{
    // Set before the early returns, so the caller's flag is defined on each path; it becomes true
    // only once bytes were read. The pointer may be null.
    if (isCustom)
        *isCustom = false;
    QByteArray image;
    auto item = assetItemForTemplateID(templateID);
    if (!item || pathExtension(item->name()) != VXTemplatePackageExtension)
        return image;
    // A package not yet on this machine gives no preview now: the download is started, not waited
    // for, and a later call can find the picture.
    if (!item->isAvailableForReading()) {
        item->startDownloading();
        return image;
    }
    item->read([&](const QString& path) {
        const QString info = path + QLatin1Char('/') + VXTemplateInfoFolderName;
        // Links inside the package are not followed: a preview is the
        // package's own file.
        QDirIterator it(info, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The path relative to the info folder is compared without its extension, so the
            // picture's format is open: "template-image.png" matches, but "old/template-image.png"
            // gives "old/template-image" and does not. The first match ends the walk.
            if (withoutExtension(QDir(info).relativeFilePath(file)) == QLatin1String("template-image")) {
                // A picture that does not read leaves none: the generic icon shows.
                static_cast<void>(VXAssetReadBoundedFile(file, &image, nullptr));
                break;
            }
        }
    });
    if (!image.isEmpty() && isCustom)
        *isCustom = true;
    return image;
}

void VXTemplateManager::deleteTemplateWithID(const VXTemplateID* templateID)
{
    // Factory templates are silently left alone.
    if (!templateID->isCustomTemplate())
        return;
    auto item = assetItemForTemplateID(templateID);
    if (!item) {
        VXLog_imp(1, "%s can't find asset item for template id", __PRETTY_FUNCTION__);
        return;
    }
    // The lists are dropped and observers told only after the storage has really removed the item;
    // on failure the cached groups stay as they are.
    if (item->removeFromStorage())
        didModifyTemplates();
    else
        VXLog_imp(1, "%s failed to remove file from storage %@", __PRETTY_FUNCTION__, item.get());
}

// Accepts only a path exactly two levels below the repository. With the repository at "/T",
// "/T/My/Letter.tartem" gives group "My" and name "Letter.tartem", while "/T/Letter.tartem" and
// "/T/My/Sub/Letter.tartem" give null. Both sides are cleaned first, so a trailing slash or ".."
// does not spoil the comparison.
pf::Ref<VXTemplateID> VXTemplateManager::templateIDFromPath(const QString& path)
{
    auto repo = userTemplatesRepo();
    const QFileInfo file(QDir::cleanPath(path));
    const QFileInfo parent(file.absolutePath());
    if (!repo || QDir::cleanPath(parent.absolutePath()) != QDir::cleanPath(repo->folderURL()))
        return nullptr;
    return VXTemplateID::templateIDWithCategoryGroupName(VXTemplateCategoryUser, parent.fileName(), file.fileName());
}

QString VXTemplateRepoSummary(const VXAssetRepo* repo)
{
    if (!repo)
        return QString();
    size_t templates = 0;
    const auto folders = repo->allSubfolders();
    for (const auto& folder : folders)
        templates += folder->items().size();
    if (templates == 0)
        return QStringLiteral("");
    // The folder count shown is one less than the list's length: 5 templates in a list of 3
    // folders read "5 templates, 2 folders". It cannot wrap below zero, because a template count
    // above zero means at least one folder.
    return QStringLiteral("%1 templates, %2 folders").arg(templates).arg(folders.size() - 1);
}

VXTemplateManager* VXTemplateManagerConcrete::make() { return new VXTemplateManagerConcrete(); }

// Runs under the lock of sharedManager when the factory makes the object, so nothing called from
// here may ask for the shared template manager.
VXTemplateManagerConcrete::VXTemplateManagerConcrete()
{
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::Templates, this);
}

VXTemplateManagerConcrete::~VXTemplateManagerConcrete()
{
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
}

// Made at the first request, not in the constructor. Its change block leads to didModifyTemplates,
// which is how a change in the library reaches the cached groups and the observers.
VXAssetAccessor* VXTemplateManagerConcrete::assetAccessor()
{
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            QStringLiteral("Templates"), {VXTemplatePackageExtension}, [this](VXAssetAccessor*) { didModifyTemplates(); });
    return accessor_.get();
}

// Asks the accessor each time instead of keeping the repository, so a change of the current one is
// picked up by the next call.
pf::Ref<VXAssetRepo> VXTemplateManagerConcrete::userTemplatesRepo() { return assetAccessor()->currentAssetRepo(); }

QString VXTemplateManagerConcrete::factoryTemplatesFolderPath()
{
    return pf::resourceDirectory() + QStringLiteral("/factory_templates");
}

// Source first, destination second; the opposite operation below differs only in that order.
pf::Ref<VXAssetRepoCopyOperation> VXTemplateManagerConcrete::localToCloudCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXTemplateManagerConcrete::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

void VXTemplateManagerConcrete::reconnectToRepo() { assetAccessor()->currentAssetRepo(); }

QString VXTemplateManagerConcrete::cloudSyncClientLocalSummary()
{
    return VXTemplateRepoSummary(assetAccessor()->localAssetRepo().get());
}

QString VXTemplateManagerConcrete::cloudSyncClientCloudSummary()
{
    // Returns before the cloud repository is touched when the cloud is not available.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return VXTemplateRepoSummary(assetAccessor()->cloudAssetRepo().get());
}
