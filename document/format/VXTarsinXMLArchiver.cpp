/*
 * Fills in what the archivers of the format share and what a document's archive adds to it. One
 * table gives each pooled type's tag, prefix and level, and the base constructor feeds it to the
 * archiver together with versions, creator and binary folders, so an archiver is ready as soon as
 * it exists. For a document, a static method takes the autotitle configuration and style set
 * identifier from the text model, encodes the dictionary and returns the package. While that
 * encoding runs, the archiver answers the encoders' questions about autotitle streams from the
 * configuration it holds.
 */
#include "document/format/VXTarsinXMLArchiver.h"

#include "document/model/VXDocumentDictionaryKeys.h"

#include "structures/objects/VXAnnotation.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleSetup_legacy.h"
#include "structures/textmodel/VXTextModel.h"
#include "structures/changes/VXAttributesChangeClasses.h"
#include "structures/changes/VXChangeAuthor.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXMetadataComment.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/styles/VXStyleKind.h"
#include "attributes/values/VXTagSet.h"
#include "attributes/language/VXTextLanguage.h"
#include "document/format/VXTarsinXMLOverrideCollection.h"

#include "pf/String.h"

// The reference stays valid for the life of the program and the table never changes after it is
// built, so callers may keep pointers into it.
const std::vector<VXTarsinPooledType>& VXTarsinXMLPooledTypes()
{
    // Built on the first call, not at program start, because the rows ask other classes for their
    // tags and prefixes. C++ runs this initialiser once even when several threads call together.
    static const std::vector<VXTarsinPooledType> types = [] {
        // A style row takes its level from the style kind's own record, so changing where a style
        // sorts is done there, not in this table.
        auto style = [](VXStyleKind kind) {
            const VXStyleKindInfo& info = VXStyleKindInfoFor(kind);
            return VXTarsinPooledType{QString::fromLatin1(info.pooledObjectTag),
                                      QString::fromLatin1(info.pooledObjectPrefix), info.pooledLevel};
        };
        auto collection = [](const VXOverrideCollectionClass& kind, uint64_t level) {
            return VXTarsinPooledType{kind.pooledObjectTag(), kind.pooledObjectPrefix(), level};
        };
        // The levels written out here rise down the list: 1, 10, 15, 20, 25, 30, 40. What refers
        // to other pooled objects stands above them, as the note streams at 40 show. Give a new
        // type a level that fits what it names, and keep it in step with the levels the style
        // kinds bring themselves.
        return std::vector<VXTarsinPooledType>{
            {VXTextLanguage::pooledObjectTag(), VXTextLanguage::pooledObjectPrefix(), 1},
            {VXMetadataComment::pooledObjectTag(), VXMetadataComment::pooledObjectPrefix(), 1},
            {VXTagSet::pooledObjectTag(), VXTagSet::pooledObjectPrefix(), 1},
            style(VXStyleKind::Character),
            collection(VXTarsinXMLCharacterOverrideCollection::overrideCollectionClass(), 10),
            collection(VXTarsinXMLParagraphOverrideCollection::overrideCollectionClass(), 10),
            collection(VXTarsinXMLSectionOverrideCollection::overrideCollectionClass(), 10),
            collection(VXTarsinXMLTableCellAttributeCollection::overrideCollectionClass(), 10),
            {VXChangeAuthor::pooledObjectTag(), VXChangeAuthor::pooledObjectPrefix(), 10},
            style(VXStyleKind::Section),
            collection(VXTarsinXMLListOverrideCollection::overrideCollectionClass(), 15),
            {VXCharacterInsertionDeletion::pooledObjectTag(), VXCharacterInsertionDeletion::pooledObjectPrefix(), 20},
            {VXCharacterAttributesChange::pooledObjectTag(), VXCharacterAttributesChange::pooledObjectPrefix(), 20},
            {VXSectionAttributesChange::pooledObjectTag(), VXSectionAttributesChange::pooledObjectPrefix(), 20},
            style(VXStyleKind::Paragraph),
            style(VXStyleKind::List),
            {VXReferenceFormat::pooledObjectTag(), VXReferenceFormat::pooledObjectPrefix(), 20},
            {VXAnnotation::pooledObjectTag(), VXAnnotation::pooledObjectPrefix(), 20},
            {VXParagraphAttributesChange::pooledObjectTag(), VXParagraphAttributesChange::pooledObjectPrefix(), 25},
            {VXListAttributesChange::pooledObjectTag(), VXListAttributesChange::pooledObjectPrefix(), 25},
            style(VXStyleKind::Table),
            style(VXStyleKind::Note),
            style(VXStyleKind::Page),
            collection(VXTarsinXMLPageOverrideCollection::overrideCollectionClass(), 30),
            style(VXStyleKind::Index),
            style(VXStyleKind::Autotitle),
            // Note streams name their note style and the styles of note text.
            {VXNoteStream::pooledObjectTag(), VXNoteStream::pooledObjectPrefix(), 40},
            {VXPageAttributesChange::pooledObjectTag(), VXPageAttributesChange::pooledObjectPrefix(), 40},
        };
    }();
    return types;
}

VXTarsinXMLArchiver::VXTarsinXMLArchiver()
{
    setWriterVersion(VXTarsinXMLWriterVersion);
    setCompatibilityVersion(VXTarsinXMLCompatibilityVersion);
    setCreatorString(VXTarsinXMLCreator);
    addBinaryTypePrefix(VXXMLImagesFolder, VXXMLImagesPrefix);
    addBinaryTypePrefix(VXXMLCitationsFolder, VXXMLCitationsPrefix);
    addNamedBinaryType(VXXMLTemplateInfoFolder);
    // Runs for every archiver made, the small ones included, so a type missing from the table is
    // not registered here for any of them.
    for (const VXTarsinPooledType& type : VXTarsinXMLPooledTypes())
        addPooledTypeLevelPrefix(type.tag, type.level, type.prefix);
}

// Constructor and destructor are defined here because the header only forward-declares
// VXAutotitleConfiguration, and releasing the held reference can need the complete class.
VXTarsinDocumentXMLArchiver::VXTarsinDocumentXMLArchiver() = default;
VXTarsinDocumentXMLArchiver::~VXTarsinDocumentXMLArchiver() = default;

void VXTarsinDocumentXMLArchiver::setAutotitleConfiguration(pf::Ref<VXAutotitleConfiguration> configuration)
{
    autotitleConfiguration_ = std::move(configuration);
}

pf::Ref<pf::FileWrapper>
VXTarsinDocumentXMLArchiver::archivedFileWrapperWithDocumentDictionary(const pf::Dictionary* documentDictionary)
{
    // Configuration and style set identifier are set before encodeRootObject, since the encoders
    // consult this archiver while they write. The package is made last, from what was encoded.
    auto archiver = create();
    auto* textModel = documentDictionary ? pf::as<VXTextModel>(documentDictionary->objectForKey(kDocumentTextModelKey))
                                         : nullptr;
    // Without a text model both stay unset: the stream mappings then work with a null
    // configuration and no style set is named. The dictionary is still encoded.
    if (textModel) {
        // A copy: writing must not see edits made to the document meanwhile.
        if (VXAutotitleConfiguration* configuration = textModel->autotitleConfiguration())
            archiver->setAutotitleConfiguration(pf::dynamicCast<VXAutotitleConfiguration>(configuration->copy()));
        if (VXStyleSet* styleSet = textModel->styleSet())
            archiver->setStyleSetID(styleSet->stylesetID());
    }
    archiver->encodeRootObject(documentDictionary);
    return archiver->makeFileWrapper(false);
}

VXAutotitleFlowSpecs
VXTarsinDocumentXMLArchiver::mappedAutotitleFlowSpecForAutotitleStreamIdentification(const QString& identification) const
{
    // The held pointer is passed on as it is, null when no configuration was set, so the legacy
    // lookup has to cope with having none.
    return VXAutotitleSetup_legacy::legacyAutotitleFlowSpecForAutotitleStreamIdentificationInConfiguration(
        identification, autotitleConfiguration_.get());
}

int64_t VXTarsinDocumentXMLArchiver::mappedContinuationLevelForAutotitleStreamIdentification(const QString& identification) const
{
    return VXAutotitleSetup_legacy::continuationLevelForAutotitleStreamIdentificationInConfiguration(
        identification, autotitleConfiguration_.get());
}

pf::Ref<pf::Dictionary> VXTarsinDocumentXMLArchiver::customArchiveAttributes()
{
    // An empty identifier means that none was set. The attribute is then left out altogether
    // instead of being written with an empty value.
    if (styleSetID_.isEmpty())
        return nullptr;
    return pf::Dictionary::withStringKeys({{VXXMLStyleSetIDAttribute, pf::str(styleSetID_)}});
}
