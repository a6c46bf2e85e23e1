// The character attributes the user gave comments: kept in a file of the
// application's support folder (an XML archive of the attributes under
// their XML names) and applied to the shared comment style.

#include "window/document/VXTarsinDocument.h"

#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "foundation/logging/VXLog.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"

#include "pf/Array.h"
#include "pf/Paths.h"
#include "pf/String.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString commentAttributesPath()
{
    // The reader and the writer below both take the path from here, so what
    // setAnnotationsCharacterAttributes() writes is what annotationsCharacterAttributes() reads
    // back.
    return pf::applicationSupportDirectory() + QStringLiteral("/Comments/Character.attributes");
}

// The dictionary with each key replaced by its name in the other table; keys
// the table does not know are left out.
pf::Ref<pf::MutableDictionary> mapKeys(const pf::Dictionary* attributes, const pf::Dictionary* mapping)
{
    // A null dictionary gives an empty result, not null, so the caller can archive it without a
    // check.
    auto mapped = pf::MutableDictionary::create();
    if (!attributes)
        return mapped;
    pf::Ref<pf::Array> keys = attributes->allKeys();
    for (size_t i = 0; i < keys->count(); ++i)
        if (auto* name = dynamic_cast<pf::String*>(keys->objectAtIndex(i)))
            if (auto* to = dynamic_cast<pf::String*>(mapping->objectForKey(name->value())))
                mapped->setObjectForKey(pf::Ref<pf::Object>(attributes->objectForKey(name->value())), to->value());
    return mapped;
}

} // namespace

// The result is never null. A missing file, a folder at the path, a root object that is not a
// dictionary or an exception while reading each give an empty dictionary, and only the exception
// is logged.
pf::Ref<pf::Dictionary> VXTarsinDocument::annotationsCharacterAttributes()
{
    pf::Ref<pf::FileWrapper> file = pf::FileWrapper::readFromPath(commentAttributesPath(), nullptr);
    if (!file || file->isDirectory())
        return pf::Dictionary::create();
    try {
        pf::Ref<pf::Object> read = VXTarsinXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
            file.get(), VXCharacterAttributesDictionaryBuilder(), nullptr);
        if (auto* attributes = dynamic_cast<pf::Dictionary*>(read.get()))
            return pf::Ref<pf::Dictionary>(attributes);
    } catch (const std::exception& failure) {
        VXLog_imp(1, "%s: %s", "annotationsCharacterAttributes", failure.what());
    }
    return pf::Dictionary::create();
}

// Writes first and applies last, because applyAnnotationCharacterAttributes() takes nothing from
// here and reads the file again. After a failed write the comment style therefore follows what the
// file holds, not the attributes passed in.
void VXTarsinDocument::setAnnotationsCharacterAttributes(const pf::Dictionary* attributes)
{
    pf::Ref<pf::MutableDictionary> named = mapKeys(attributes, character_internalToXMLMapping());
    pf::Ref<pf::Error> error;
    bool written = false;
    try {
        pf::Ref<pf::FileWrapper> file =
            VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(named.get());
        // The folder has to exist before the write. If mkpath() fails, && skips the write and
        // error stays null, so the log line below ends with an empty description.
        written = QDir().mkpath(QFileInfo(commentAttributesPath()).path()) && file->writeToPath(commentAttributesPath(), &error);
    } catch (const std::exception& failure) {
        // An exception from the archiver becomes an Error here, so it reaches the same log line as
        // a failed write and does not leave this method.
        error = pf::Error::make(QStringLiteral("VXTarsinDocument"), 1, QString::fromUtf8(failure.what()));
    }
    if (!written)
        VXLog_imp(1, "%s failed to write comment character attributes defaults file (%@)",
                  "setAnnotationsCharacterAttributes", error ? error->localizedDescription() : QString());
    applyAnnotationCharacterAttributes();
}

void VXTarsinDocument::applyAnnotationCharacterAttributes()
{
    pf::Ref<pf::Dictionary> attributes = annotationsCharacterAttributes();
    // The attributes are set on a copy, and the shared style is replaced in one step at the end.
    // An attribute absent from the file keeps the value it has in the copied style.
    pf::Ref<VXStyle> copy = VXCharacterStyle::annotationDefaultCharacterStyle()->copyStyle(false);
    auto* style = static_cast<VXCharacterStyle*>(copy.get());
    pf::Ref<pf::Array> keys = attributes->allKeys();
    // The keys go to the style just as the reader returned them, without a mapKeys() call, so any
    // translation from XML names must already have happened in the unarchiver's builder.
    for (size_t i = 0; i < keys->count(); ++i)
        if (auto* name = dynamic_cast<pf::String*>(keys->objectAtIndex(i)))
            style->setAttributeForKeyInVariation(attributes->objectForKey(name->value()), name->value(), 0);
    VXCharacterStyle::setAnnotationCharacterStyle(style);
}
