/*
 * Reads an older library folder entry by entry and hands what it finds to a callback, which does
 * the storing. The path runs from the index to a list of identifiers, from each identifier to its
 * archive, and from the archive through the caller's builder to an object. Nothing here writes to
 * or removes the old folder.
 */
#include "libraries/findsets/VXFindLibraryMigration.h"

#include "libraries/assets/VXAssetNames.h"
#include "libraries/findsets/VXFindSetArchives.h"

#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"

#include "pf/Array.h"
#include "pf/Dictionary.h"
#include "pf/Paths.h"
#include "pf/String.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString findLibraryLegacyPath(const QString& folderName) { return pf::applicationSupportDirectory() + QLatin1Char('/') + folderName; }

} // namespace

bool VXFindLibraryLegacyFolderExists(const QString& folderName) { return QFileInfo(findLibraryLegacyPath(folderName)).isDir(); }

bool VXFindLibraryMigrateLegacyFolder(const QString& folderName, const QString& itemExtension,
                                      const pf::Ref<VXXMLObjectBuilding>& itemBuilder,
                                      const std::function<void(const QString&, const QString&, pf::Object*)>& store)
{
    if (!VXFindLibraryLegacyFolderExists(folderName))
        return false;
    // Two extensions are given because the repository has to cover the index, "data.data", as well
    // as the item archives.
    auto repo = VXAssetRepo::initWithFolderURLIsCloudAssetExtensions(findLibraryLegacyPath(folderName), false,
                                                                     {itemExtension, QStringLiteral("data")});
    auto root = repo->rootFolder();
    auto index = root->itemNamed(QStringLiteral("data.data"));
    if (!index) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "%s can't find data.data file", __func__);
        return true;
    }
    QByteArray data;
    auto entryBuilder = VXXMLDictionaryBuilder::builderWithElementBuilders(
        {{QStringLiteral("id"), VXXMLNSStringBuilder::builder()}, {QStringLiteral("name"), VXXMLNSStringBuilder::builder()}});
    // A failed read leaves this null, so the one array check below handles both an unreadable file
    // and an index that is not an array.
    pf::Ref<pf::Object> entries;
    if (index->readData(&data, nullptr))
        entries = VXFindSetUnarchivedRootObject(data, VXXMLNSArrayBuilder::builderWithElementBuilder(entryBuilder), nullptr);
    auto* array = pf::as<pf::Array>(entries.get());
    if (!array) {
        VXLog_imp(1, "%s unable to unarchive data from item: %@", __func__, index.get());
        return true;
    }
    for (const auto& member : *array) {
        auto* entry = pf::as<pf::Dictionary>(member.get());
        const QString identifier = entry ? pf::stringValue(entry->objectForKey(QStringLiteral("id"))) : QString();
        // With "findset" as the extension, identifier "FS-1" looks for "FS-1.findset". An entry
        // that is no dictionary gives an empty identifier and is skipped before any lookup.
        const QString fileName = QStringLiteral("%1.%2").arg(identifier, itemExtension);
        auto item = identifier.isEmpty() || !VXAssetNameIsSafe(fileName) ? nullptr : root->itemNamed(fileName);
        if (!item) {
            if (VXDiagnosticLoggingOn)
                VXLog_imp(3, "%s no item for: %@", __func__, identifier);
            continue;
        }
        pf::Ref<pf::Object> object;
        if (item->readData(&data, nullptr))
            object = VXFindSetUnarchivedRootObject(data, itemBuilder, nullptr);
        if (!object) {
            VXLog_imp(1, "%s failed to read item: %@", __func__, item.get());
            continue;
        }
        // The object is held only for this round of the loop, so a callback that keeps it must
        // take its own reference.
        store(identifier, pf::stringValue(entry->objectForKey(QStringLiteral("name"))), object.get());
    }
    return true;
}
