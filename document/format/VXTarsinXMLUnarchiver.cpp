#include "VXTarsinXMLUnarchiver.h"

#include "VXAttributesChangeClasses.h"
#include "VXAnnotation.h"
#include "VXAutotitleStyle.h"
#include "VXChangeAuthor.h"
#include "VXCharacterInsertionDeletion.h"
#include "VXCharacterStyle.h"
#include "VXDocumentStyleEnvironment.h"
#include "VXIndexStyle.h"
#include "VXListStyle.h"
#include "VXMetadataComment.h"
#include "VXTagSet.h"
#include "VXNoteStream.h"
#include "VXNoteStyle.h"
#include "VXPageStyle.h"
#include "VXReferenceFormat.h"
#include "VXParagraphStyle.h"
#include "VXSectionStyle.h"
#include "VXTableStyle.h"
#include "VXTarsinXMLOverrideCollection.h"
#include "VXTextLanguage.h"

#include "pf/String.h"
#include "pf/UserDefaults.h"

pf::Ref<pf::Object> VXTarsinXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment(
    const pf::FileWrapper* fileWrapper, const pf::Ref<VXXMLObjectBuilding>& rootBuilder, VXStyleEnvironment* environment)
{
    return VXXMLUnarchiver::unarchivedRootObjectWithFileWrapperRootBuilderEnvironment<VXTarsinXMLUnarchiver>(
        fileWrapper, rootBuilder, dynamic_cast<pf::Object*>(environment));
}

void VXTarsinXMLUnarchiver::registerBuildersAndFolders()
{
    registerPooledBuilderForTag(VXTextLanguage::pooledObjectXMLBuilder(), VXTextLanguage::pooledObjectTag());
    registerPooledBuilderForTag(VXMetadataComment::pooledObjectXMLBuilder(), VXMetadataComment::pooledObjectTag());
    registerPooledBuilderForTag(VXTagSet::pooledObjectXMLBuilder(), VXTagSet::pooledObjectTag());
    registerPooledBuilderForTag(VXCharacterStyle::pooledObjectXMLBuilder(), VXCharacterStyle::pooledObjectTag());
    registerCollection<VXTarsinXMLCharacterOverrideCollection>();
    registerCollection<VXTarsinXMLParagraphOverrideCollection>();
    registerCollection<VXTarsinXMLSectionOverrideCollection>();
    registerCollection<VXTarsinXMLTableCellAttributeCollection>();
    registerPooledBuilderForTag(VXSectionStyle::pooledObjectXMLBuilder(), VXSectionStyle::pooledObjectTag());
    registerCollection<VXTarsinXMLListOverrideCollection>();
    registerPooledBuilderForTag(VXParagraphStyle::pooledObjectXMLBuilder(), VXParagraphStyle::pooledObjectTag());
    registerPooledBuilderForTag(VXListStyle::pooledObjectXMLBuilder(), VXListStyle::pooledObjectTag());
    registerPooledBuilderForTag(VXReferenceFormat::pooledObjectXMLBuilder(), VXReferenceFormat::pooledObjectTag());
    registerPooledBuilderForTag(VXAnnotation::pooledObjectXMLBuilder(), VXAnnotation::pooledObjectTag());
    registerPooledBuilderForTag(VXTableStyle::pooledObjectXMLBuilder(), VXTableStyle::pooledObjectTag());
    registerPooledBuilderForTag(VXNoteStyle::pooledObjectXMLBuilder(), VXNoteStyle::pooledObjectTag());
    registerPooledBuilderForTag(VXPageStyle::pooledObjectXMLBuilder(), VXPageStyle::pooledObjectTag());
    registerCollection<VXTarsinXMLPageOverrideCollection>();
    registerPooledBuilderForTag(VXIndexStyle::pooledObjectXMLBuilder(), VXIndexStyle::pooledObjectTag());
    registerPooledBuilderForTag(VXAutotitleStyle::pooledObjectXMLBuilder(), VXAutotitleStyle::pooledObjectTag());
    registerPooledBuilderForTag(VXChangeAuthor::pooledObjectXMLBuilder(), VXChangeAuthor::pooledObjectTag());
    registerPooledBuilderForTag(VXCharacterInsertionDeletion::pooledObjectXMLBuilder(),
                                VXCharacterInsertionDeletion::pooledObjectTag());
    registerPooledBuilderForTag(VXCharacterAttributesChange::pooledObjectXMLBuilder(),
                                VXCharacterAttributesChange::pooledObjectTag());
    registerPooledBuilderForTag(VXParagraphAttributesChange::pooledObjectXMLBuilder(),
                                VXParagraphAttributesChange::pooledObjectTag());
    registerPooledBuilderForTag(VXListAttributesChange::pooledObjectXMLBuilder(),
                                VXListAttributesChange::pooledObjectTag());
    registerPooledBuilderForTag(VXSectionAttributesChange::pooledObjectXMLBuilder(),
                                VXSectionAttributesChange::pooledObjectTag());
    registerPooledBuilderForTag(VXPageAttributesChange::pooledObjectXMLBuilder(),
                                VXPageAttributesChange::pooledObjectTag());
    registerPooledBuilderForTag(VXNoteStream::pooledObjectXMLBuilder(), VXNoteStream::pooledObjectTag());
    registerBinaryFolder(VXXMLImagesFolder);
    registerBinaryFolder(VXXMLCitationsFolder);
    registerBinaryFolder(VXXMLTemplateInfoFolder);
}

int32_t VXDocumentStyleMatchingMethodFromUserDefaults()
{
    return pf::UserDefaults::standard()->integerForKey(VXChangedStylesMatchingMethodPrefKey) == 1 ? 0 : 1;
}

VXTarsinDocumentXMLUnarchiver::VXTarsinDocumentXMLUnarchiver() = default;
VXTarsinDocumentXMLUnarchiver::~VXTarsinDocumentXMLUnarchiver()
{
    // A read that stopped inside the archive element must not leave the
    // environment installed.
    if (styleEnvironment_)
        styleEnvironment_->uninstallAsContext();
}

VXDocumentStyleEnvironment* VXTarsinDocumentXMLUnarchiver::styleEnvironment() const
{
    return styleEnvironment_.get();
}

void VXTarsinDocumentXMLUnarchiver::archiveElementStart(pf::Dictionary* attributes)
{
    const QString stylesetID = attributes ? pf::stringValue(attributes->objectForKey(VXXMLStyleSetIDAttribute)) : QString();
    if (stylesetID.isEmpty())
        return;
    VXStyleSet* styleSet = styleSetResolver_ ? styleSetResolver_->styleSetWithID(stylesetID) : nullptr;
    styleEnvironment_ = VXDocumentStyleEnvironment::initWithStyleSet(styleSet);
    styleEnvironment_->installAsContext(matchingMethod_);
}

void VXTarsinDocumentXMLUnarchiver::archiveElementEnd()
{
    if (styleEnvironment_)
        styleEnvironment_->uninstallAsContext();
}
