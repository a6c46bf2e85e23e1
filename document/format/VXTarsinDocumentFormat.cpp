/*
 * Connects the general document format interface to the archiver, unarchiver and text coders of
 * this XML format. Each method passes its arguments on to one of those classes and returns what it
 * gives, keeping nothing between calls. registerShared puts the one shared instance in place, so
 * it has to run before documents are read or written through the registered format.
 */
#include "document/format/VXTarsinDocumentFormat.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "structures/tables/VXTableTemplateRendering.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLStringCoding.h"
#include "document/format/VXTarsinXMLOverrideCollection.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "document/format/VXTextCompatibility.h"

void VXTarsinDocumentFormat::registerShared()
{
    // Static, so the address handed to the base class stays good after this call; calling again
    // registers the same object.
    static const VXTarsinDocumentFormat format;
    VXDocumentFormat::registerShared(&format);
    // Table styles write their templates' cell texts rendered, which takes
    // the table model's attribute resolution.
    VXInstallTableTemplateCellRendering();
}

// The template argument chooses the archiver class, and singleFile only which of the two wrapper
// forms it produces.
pf::Ref<pf::FileWrapper> VXTarsinDocumentFormat::archivedFileWrapperWithRootObject(const pf::Object* root,
                                                                                   bool singleFile) const
{
    return singleFile ? VXXMLArchiver::archivedSingleFileFileWrapperWithRootObject<VXTarsinXMLArchiver>(root)
                      : VXXMLArchiver::archivedFileWrapperWithRootObject<VXTarsinXMLArchiver>(root);
}

pf::Ref<pf::Object> VXTarsinDocumentFormat::unarchivedRootObject(const pf::FileWrapper* fileWrapper,
                                                                 const pf::Ref<VXXMLObjectBuilding>& rootBuilder,
                                                                 pf::Object* environment, int64_t* formatVersionDelta,
                                                                 bool wantsUniqueObjects,
                                                                 pf::Ref<pf::Error>* outError) const
{
    // The version delta and the error are out parameters handed straight through; nothing is
    // checked or filled in here.
    return VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironmentFormatVersionDeltaWantsUniqueObjectsError<
        VXTarsinXMLUnarchiver>(fileWrapper, rootBuilder, environment, formatVersionDelta, wantsUniqueObjects, outError);
}

void VXTarsinDocumentFormat::encodeText(const pf::AttributedString* text, VXXMLEncoder* encoder, int32_t flags) const
{
    VXTarsinXMLStringEncoder::encodeStringWithEncoderFlags(text, encoder, flags);
}

void VXTarsinDocumentFormat::encodeTextWithRenderedRuns(const pf::AttributedString* text, VXXMLEncoder* encoder,
                                                        int32_t flags, const RunRendering& rendering) const
{
    // Only the address of the rendering is passed, so it must live until the encoding returns.
    VXTarsinXMLStringEncoder::encodeStringWithEncoderFlagsRunRendering(text, encoder, flags, &rendering);
}

pf::Ref<VXXMLObjectBuilding> VXTarsinDocumentFormat::textDecoderWithFlags(int32_t flags) const
{
    return VXTarsinXMLStringDecoder::decoderWithFlags(flags);
}

pf::Ref<pf::Object> VXTarsinDocumentFormat::pooledTableCellAttributes(const pf::Dictionary* attributes) const
{
    // Makes a new collection on every call; equal attributes are not merged here.
    return pf::make<VXTarsinXMLTableCellAttributeCollection>(attributes);
}

pf::Ref<pf::AttributedString> VXTarsinDocumentFormat::compatibilityProcessTextForTypeVersionAutotitleConfiguration(
    pf::AttributedString* text, int32_t type, int64_t version, const pf::Object* autotitleConfiguration) const
{
    // The leading :: is needed: without it the name would find this method, which hides the free
    // function. A configuration of another type reaches that function as null.
    return ::compatibilityProcessTextForTypeVersionAutotitleConfiguration(
        text, type, version, dynamic_cast<const VXAutotitleConfiguration*>(autotitleConfiguration));
}
