/*
 * Holds the one document format of the process and passes the styles' coding of texts and packages
 * on to it. The functions below reach it through shared(), so a format has to be registered before
 * a text is coded or a package read. Registering also installs the writer for attributed texts
 * held as values, which itself comes back through shared().
 */
#include "attributes/xml/VXDocumentFormat.h"

#include "foundation/services/VXProcessSlot.h"

#include "foundation/xml/VXXMLUnarchiver.h"
#include "foundation/xml/VXXMLValueCoding.h"

#include "pf/Error.h"

#include <atomic>

namespace {
constinit VXProcessSlot<const VXDocumentFormat*> sharedFormat{"VXDocumentFormat"};
}

const VXDocumentFormat& VXDocumentFormat::shared()
{
    const VXDocumentFormat* format = sharedFormat.load();
    if (!format)
        throw pf::Exception("VXDocumentFormatNotRegistered",
                            QStringLiteral("No document format is registered; the program must register one at start-up."));
    return *format;
}

void VXDocumentFormat::registerShared(const VXDocumentFormat* format)
{
    // The slot is filled before the writer is installed, since the writer looks the format up
    // there. A null format empties the slot and removes the writer as well.
    sharedFormat.store(format);
    // Attributed texts held as values (header and footer texts in override
    // sets, note texts) write themselves in the format's text form.
    VXXMLSetAttributedStringWriter(format ? &VXEncodeAttributedStringValue : nullptr);
}

bool VXDocumentFormat::isRegistered()
{
    return sharedFormat.load() != nullptr;
}

void VXEncodeAttributedStringValue(const pf::AttributedString* string, VXXMLEncoder* encoder)
{
    VXDocumentFormat::shared().encodeText(string, encoder, VXStringCodingParagraphsAndLists);
}

pf::Ref<VXXMLObjectBuilding> VXAttributedStringXMLBuilder()
{
    return VXDocumentFormat::shared().textDecoderWithFlags(VXStringCodingParagraphsAndLists
                                                          | VXStringCodingTerminateWithEOT);
}

pf::Ref<pf::Object> VXDocumentFormatUnarchivedRootObjectWithLegacyOrFileWrapperData(
    const QByteArray& data, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, pf::Object* environment,
    const pf::ArchiveClassList& legacyClasses, pf::Ref<pf::Error>* outError)
{
    // A null result fails the cast too, so it leaves by the same early return as an object of a
    // legacy class.
    pf::Ref<pf::Object> decoded = VXXMLUnarchiver::objectFromLegacyArchiveData(data, legacyClasses, outError);
    auto* package = dynamic_cast<pf::FileWrapper*>(decoded.get());
    if (!package)
        return decoded;
    // The delta is taken only because the call needs a place for it; callers do not receive it.
    int64_t delta = 0;
    return VXDocumentFormat::shared().unarchivedRootObject(package, rootBuilder, environment, &delta, false, outError);
}

pf::Ref<VXXMLObjectBuilding> VXAttributedStringEncodingWrapper::xmlBuilder()
{
    return VXAttributedStringXMLBuilder();
}
