/*
 * Turns a name and an object into a two-key dictionary archive and back, and maps record
 * identifiers to file names and back. Callers pass the object's key and builder, so the same code
 * serves different kinds of record. Loading goes from item to bytes to dictionary to record, and
 * storing runs the other way. The remaining functions derive summaries and copy operations from a
 * library's local and cloud repositories.
 */
#include "libraries/findsets/VXFindLibraryRecords.h"

#include "libraries/access/VXCloudManager.h"
#include "libraries/findsets/VXFindSetArchives.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Dictionary.h"
#include "pf/Error.h"
#include "pf/String.h"

#include <QFileInfo>

namespace {

const QString kFindLibraryRecordNameKey = QStringLiteral("name");

} // namespace

// The object decides success: without it the function returns false and leaves the record
// untouched. A missing name is accepted and becomes an empty string.
bool VXFindLibraryReadRecord(const QByteArray& data, const QString& objectKey,
                             const pf::Ref<VXXMLObjectBuilding>& objectBuilder, VXFindLibraryRecord* record)
{
    auto builder = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{kFindLibraryRecordNameKey, VXXMLNSStringBuilder::builder()}, {objectKey, objectBuilder}});
    auto root = VXFindSetUnarchivedRootObject(data, builder, nullptr);
    auto* dictionary = pf::as<pf::Dictionary>(root.get());
    pf::Object* object = dictionary ? dictionary->objectForKey(objectKey) : nullptr;
    if (!object)
        return false;
    const pf::Object* name = dictionary->objectForKey(kFindLibraryRecordNameKey);
    record->name = name ? pf::stringValue(name) : QString();
    // The dictionary goes away when this function returns, so the record takes its own reference
    // to the object.
    record->object = pf::Ref<pf::Object>(object);
    return true;
}

// A read failure and a malformed record end in the same log line and the same false result. The
// kind is used only as wording for the log.
bool VXFindLibraryLoadRecordFromItem(const VXAssetItem* item, const QString& objectKey,
                                     const pf::Ref<VXXMLObjectBuilding>& objectBuilder, const char* kind,
                                     VXFindLibraryRecord* record)
{
    if (!item) {
        VXLog_imp(1, "loading a stored %s: nil item", kind);
        return false;
    }
    QByteArray data;
    if (item->readData(&data, nullptr) && VXFindLibraryReadRecord(data, objectKey, objectBuilder, record))
        return true;
    VXLog_imp(1, "failed to unarchive stored %s in item: %@", kind, item);
    return false;
}

bool VXFindLibraryStoreRecordInItem(const QString& name, const pf::Object* object, const QString& objectKey,
                                    const VXAssetItem* item, const char* kind)
{
    if (!item) {
        VXLog_imp(1, "storing a %s: nil item", kind);
        return false;
    }
    // These two keys must match the ones the reader's builder is given, or the stored file can't
    // be read back.
    auto dictionary = pf::MutableDictionary::create();
    dictionary->setObjectForKey(pf::str(name), kFindLibraryRecordNameKey);
    dictionary->setObjectForKey(pf::Ref<pf::Object>(const_cast<pf::Object*>(object)), objectKey);
    pf::Ref<pf::Error> error;
    if (!item->writeData(VXFindSetArchivedData(dictionary.get()), &error)) {
        VXLog_imp(1, "Failed to write %s to url: %@ (%@)", kind, item->rawURL(),
                  error ? error->localizedDescription() : QString());
        return false;
    }
    return true;
}

pf::Ref<VXAssetItem> VXFindLibraryItemInFolder(VXAssetFolder* folder, const QString& identifier,
                                               const QString& extension, bool create)
{
    if (!folder)
        return nullptr;
    // Identifier "FS-1" with extension "abc" gives "FS-1.abc".
    const QString name = QStringLiteral("%1.%2").arg(identifier, extension);
    auto item = folder->itemNamed(name);
    // The folder refuses a name that could reach outside it.
    if (!item && create)
        item = folder->makeItemNamed(name);
    return item;
}

// Only the last extension is cut, so "a.b.abc" gives "a.b". This undoes the naming used when an
// item is looked up, which lets identifiers from a listing be used to find their files again.
QString VXFindLibraryIdentifierOfFile(const QString& fileName) { return QFileInfo(fileName).completeBaseName(); }

QString VXFindLibraryRepoSummary(const VXAssetRepo* repo, const char* format)
{
    // This counts the folder's items without opening them, so a file that holds no readable record
    // is counted too. A null repository counts as empty.
    const size_t count = repo ? repo->rootFolder()->items().size() : 0;
    // The cast makes the argument the type that "%lu" expects, whatever size_t is on the platform.
    return count ? VXLocalizedStringWithFormat(format, static_cast<unsigned long>(count)) : QStringLiteral("");
}

// Availability is checked first, so the cloud repository is not asked for while the cloud is
// unavailable.
QString VXFindLibraryCloudSummary(VXAssetAccessor* accessor, const char* format)
{
    if (VXCloudManager::sharedManager()->availabilityStatus() != VXCloudAvailable)
        return QString();
    return VXFindLibraryRepoSummary(accessor->cloudAssetRepo().get(), format);
}

pf::Ref<VXAssetRepoCopyOperation> VXFindLibraryCopyOperation(VXAssetAccessor* accessor, bool localToCloud)
{
    auto local = accessor->localAssetRepo();
    auto cloud = accessor->cloudAssetRepo();
    return localToCloud ? VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(local, cloud)
                        : VXAssetRepoCopyOperation::copyOperationWithSourceRepoDestinationRepo(cloud, local);
}
