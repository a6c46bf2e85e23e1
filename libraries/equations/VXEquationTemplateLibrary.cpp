/*
 * Stores each equation as its own archive file and finds it again by listing the folder, with no
 * index or cache kept in memory. Names come from the file names, so lookups compare those and need
 * not open the files. Saving goes from saveEquationNamed through saveTemplate to the folder's
 * item, and then a notification tells listeners to read again. Changes reported by the accessor
 * lead to the same notification.
 */
#include "libraries/equations/VXEquationTemplateLibrary.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/access/VXCloudSyncManager.h"
#include "libraries/assets/VXAssetNames.h"

#include "foundation/logging/VXLog.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "pf/NotificationCenter.h"

#include <QFileInfo>

#include <algorithm>

static const QString kExtension = QStringLiteral("equation");

static QString templateNameOf(const VXAssetItem* item)
{
    // Only the last suffix is dropped, so "a.b.equation" is the template "a.b".
    return QFileInfo(item->name()).completeBaseName();
}

VXEquationTemplateLibrary* VXEquationTemplateLibrary::sharedLibrary()
{
    // Never destroyed: its library watch belongs to a run loop that may be
    // gone at exit.
    static auto* shared = new pf::Ref<VXEquationTemplateLibrary>(pf::make<VXEquationTemplateLibrary>());
    return shared->get();
}

// The sync manager holds a bare pointer to this object until the destructor takes it back.
VXEquationTemplateLibrary::VXEquationTemplateLibrary()
{
    VXCloudSyncManager::sharedManager()->registerClient(VXCloudSyncManager::EquationTemplates, this);
}

VXEquationTemplateLibrary::~VXEquationTemplateLibrary()
{
    VXCloudSyncManager::sharedManager()->unregisterClient(this);
}

VXAssetAccessor* VXEquationTemplateLibrary::assetAccessor()
{
    if (!accessor_)
        accessor_ = VXAssetAccessor::initWithFolderNameAssetExtensionsAssetChangedBlock(
            QStringLiteral("Equation Templates"), {kExtension}, [this](VXAssetAccessor*) { equationTemplatesFolderChanged(); });
    return accessor_.get();
}

QStringList VXEquationTemplateLibrary::userTemplateNames()
{
    QStringList names;
    for (const auto& item : assetAccessor()->currentAssetRepo()->rootFolder()->items())
        names << templateNameOf(item.get());
    // Sorted by the user's locale for display; itemForTemplateName goes through the folder's own
    // order instead, so an index into this list says nothing about the folder's items.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

pf::Ref<VXAssetItem> VXEquationTemplateLibrary::itemForTemplateName(const QString& name)
{
    for (const auto& item : assetAccessor()->currentAssetRepo()->rootFolder()->items()) {
        // The first match in listing order wins, should two file names differ only in case.
        if (templateNameOf(item.get()).compare(name, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

pf::Ref<VXEquationTemplate> VXEquationTemplateLibrary::templateWithName(const QString& name)
{
    auto item = itemForTemplateName(name);
    return item ? templateFromAssetItem(item.get()) : nullptr;
}

pf::Ref<VXEquationTemplate> VXEquationTemplateLibrary::templateFromAssetItem(const VXAssetItem* item)
{
    QByteArray contents;
    // A failed read and contents that are no template end alike, in one log entry and none.
    pf::Ref<VXEquationTemplate> read = item->readData(&contents, nullptr) ? templateFromData(contents) : nullptr;
    if (!read) {
        VXLog_imp(1, "%s unable to read template from item: %@", __PRETTY_FUNCTION__, item);
        return nullptr;
    }
    // A file renamed outside the program still holds its old name; overwriting it here keeps a
    // template's name in step with the name that finds it.
    read->setName(templateNameOf(item));
    return read;
}

pf::Ref<VXEquationTemplate> VXEquationTemplateLibrary::templateFromData(const QByteArray& contents)
{
    int64_t delta = 0;
    auto wrapper = pf::FileWrapper::regularFileWithContents(contents);
    // The cast turns an archive with some other root object into none. No error is asked for, so a
    // caller cannot learn why a read failed.
    return pf::dynamicCast<VXEquationTemplate>(VXDocumentFormat::shared().unarchivedRootObject(
        wrapper.get(), VXEquationTemplate::xmlBuilder(), nullptr, &delta, false, nullptr));
}

bool VXEquationTemplateLibrary::saveEquationNamed(const QString& equationCode, const QString& name)
{
    const bool saved = saveTemplate(VXEquationTemplate::templateWithNameEquationCode(name, equationCode).get());
    // Posted after the write, so that a listener who reads the folder at once finds the new file.
    // It is posted for a failed save too; only the returned value tells the two apart.
    pf::NotificationCenter::defaultCenter().postNotification(VXEquationTemplateLibraryTemplatesChangedNotification, this);
    return saved;
}

// Writes without posting a notification; a caller who wants listeners told uses saveEquationNamed.
bool VXEquationTemplateLibrary::saveTemplate(const VXEquationTemplate* equationTemplate)
{
    const QString fileName = equationTemplate->name() + QLatin1Char('.') + kExtension;
    auto folder = assetAccessor()->currentAssetRepo()->rootFolder();
    // An item with this file name is written over, so saving "Euler" twice leaves one
    // "Euler.equation" holding the later equation.
    auto item = folder->itemNamed(fileName);
    if (!item)
        item = folder->makeItemNamed(fileName);   // none for a name that is no plain file name
    if (!item) {
        VXLog_imp(1, "%s unable to create an item for template: %s", __PRETTY_FUNCTION__, equationTemplate->name().toUtf8().constData());
        return false;
    }
    pf::Ref<pf::Error> error;
    auto archive = VXDocumentFormat::shared().archivedFileWrapperWithRootObject(equationTemplate, true);
    if (!archive || !item->writeFileWrapper(*archive, &error)) {
        VXLog_imp(1, "%s Failed to write equation template to url: %s (%@)", __PRETTY_FUNCTION__, item->rawURL().toUtf8().constData(), error.get());
        return false;
    }
    return true;
}

void VXEquationTemplateLibrary::equationTemplatesFolderChanged()
{
    // The same notification as after a save, with the same sender, so a listener cannot tell which
    // happened and should simply read the names again.
    pf::NotificationCenter::defaultCenter().postNotification(VXEquationTemplateLibraryTemplatesChangedNotification, this);
}

QString VXEquationTemplateLibrary::summaryForAssetRepo(const VXAssetRepo* repo)
{
    // Counts files without opening them, so an unreadable template is counted too.
    const size_t count = repo->rootFolder()->items().size();
    return count ? QStringLiteral("%1 equations").arg(count) : QStringLiteral("");
}

pf::Ref<VXAssetRepoCopyOperation> VXEquationTemplateLibrary::localToCloudCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->localAssetRepo(),
                                                                                assetAccessor()->cloudAssetRepo());
}

pf::Ref<VXAssetRepoCopyOperation> VXEquationTemplateLibrary::cloudToLocalCopyOperation()
{
    return VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(assetAccessor()->cloudAssetRepo(),
                                                                                assetAccessor()->localAssetRepo());
}

QString VXEquationTemplateLibrary::cloudSyncClientLocalSummary() { return summaryForAssetRepo(assetAccessor()->localAssetRepo().get()); }

QString VXEquationTemplateLibrary::cloudSyncClientCloudSummary()
{
    // Answers a null string before the cloud repository is touched when the cloud is not
    // available.
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return summaryForAssetRepo(assetAccessor()->cloudAssetRepo().get());
}
