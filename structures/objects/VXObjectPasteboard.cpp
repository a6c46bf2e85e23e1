/*
 * Carries one object to and from a pasteboard as a zipped document archive. Writing wraps the
 * object in a one-entry dictionary, archives that into a package and zips it; reading unzips,
 * unarchives and looks the object up under its key. Both directions must therefore use the same
 * key. A step that yields nothing ends in a null object or empty bytes.
 */
#include "structures/objects/VXObjectPasteboard.h"

#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/logging/VXLog.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"
#include "foundation/zip/VXZippedFileWrappers.h"

#include "pf/Dictionary.h"
#include "pf/FileWrapper.h"

pf::Ref<pf::Object> VXUnarchivedPasteboardObject(const VXImagePasteboardReading* pasteboard, const QString& type,
                                                 const QString& key, const pf::Ref<VXXMLObjectBuilding>& builder)
{
    if (!pasteboard || !pasteboard->offersType(type))
        return nullptr;
    // The type is known to be offered from here on, so its data are fetched just once, after the
    // cheap check.
    auto zipped = pf::FileWrapper::regularFileWithContents(pasteboard->dataForType(type));
    pf::Ref<pf::FileWrapper> package;
    try {
        // Another program may have put anything under the type.
        package = fileWrapperByUnzipping(zipped.get());
    } catch (const std::exception& e) {
        VXLog_imp(1, "VXUnarchivedPasteboardObject: the pasteboard's %@ is not an archive: %s", type, e.what());
        return nullptr;
    }
    if (!package)
        return nullptr;
    int64_t delta = 0;
    // The builder is registered under the same key that is looked up below, so it makes the
    // element that was archived there. A root that is no dictionary becomes null in the cast.
    auto root = pf::dynamicCast<pf::Dictionary>(VXDocumentFormat::shared().unarchivedRootObject(
        package.get(), VXXMLDictionaryBuilder::builderWithElementBuilders({{key, builder}}), nullptr, &delta, false,
        nullptr));
    return root ? pf::Ref<pf::Object>(root->objectForKey(key)) : nullptr;
}

QByteArray VXArchivedPasteboardData(const pf::Object* object, const QString& key)
{
    auto root = pf::Dictionary::withStringKeys({{key, pf::Ref<pf::Object>(const_cast<pf::Object*>(object))}});
    pf::Ref<pf::FileWrapper> package = VXDocumentFormatArchivedFileWrapper(root.get());
    pf::Ref<pf::FileWrapper> zipped = package ? fileWrapperByZipping(package.get()) : nullptr;
    return zipped ? zipped->regularFileContents() : QByteArray();
}
