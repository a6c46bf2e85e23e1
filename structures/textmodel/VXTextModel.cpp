/*
 * Builds a document's text model from either of two stored forms, a sequential archive or XML,
 * writes it back as XML and compares two models. Both ways of reading collect the parts first,
 * construct the model and only then bring its text up to date in place, since that step needs the
 * model's own copy and its autotitle configuration. The soup is the shared store: the story and
 * the document indexes are written as keys into it, so reading must have a soup before it can
 * resolve either. Page models from early archives are set aside with a flag until they are
 * dropped.
 */
#include "structures/textmodel/VXTextModel.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleSetup_legacy.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/soup/VXSoup.h"
#include "structures/story/VXStory.h"
#include "structures/textmodel/VXEditGlobalDelegate.h"
#include "structures/indexes/VXIndex.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "structures/soup/VXSoupModelObject.h"

#include "attributes/styles/set/VXBibliographySetup.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "foundation/logging/VXLog.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace {

// Null gives an empty text rather than a null one, so the callers that edit or measure the model's
// text need no check of their own.
pf::Ref<pf::MutableAttributedString> textModelMutableCopy(const pf::AttributedString* text)
{
    // A copy shares the characters until one side is edited, so a text just
    // read is not held twice.
    return text ? text->mutableCopy() : pf::MutableAttributedString::create();
}

// Brings the text of an older version up to today's model in place; its
// autotitles take the styles of the model's configuration.
void textModelConvertOlderText(pf::MutableAttributedString* text, int32_t type, int64_t version,
                               const VXAutotitleConfiguration* configuration)
{
    // The result is held in its own reference because the target is emptied below before the
    // result is read.
    const pf::Ref<pf::AttributedString> converted =
        VXDocumentFormat::shared().compatibilityProcessTextForTypeVersionAutotitleConfiguration(text, type, version,
                                                                                              configuration);
    // A null result or the very same object means there is nothing to replace. The identity check
    // matters: if both were one object, the deletion below would empty the source before it is
    // appended.
    if (converted && converted.get() != text) {
        // The characters are swapped inside the existing object instead of pointing the model at
        // another one, so raw pointers to the model's text, such as mainText in the archive path,
        // stay valid.
        text->deleteCharactersInRange(pf::Range{0, text->length()});
        text->appendAttributedString(converted.get());
    }
}

} // namespace

// Null document indexes become an empty array, while the other parts may stay null. An encoded
// version of 0 stands for "not given" and is recorded as kCurrentVersion; any other value is kept
// as it is.
VXTextModel::VXTextModel(const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
                         pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, pf::Ref<VXStyleSet> styleSet,
                         pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup,
                         const pf::Array* documentIndexes, pf::Ref<VXStory> story, uint64_t encodedVersion)
    : text_(textModelMutableCopy(text)),
      noteStreamContainer_(std::move(noteStreamContainer)),
      autotitleConfiguration_(std::move(autotitleConfiguration)),
      styleSet_(std::move(styleSet)),
      bibliographySetup_(std::move(bibliographySetup)),
      soup_(std::move(soup)),
      documentIndexes_(documentIndexes ? pf::Array::withVector(documentIndexes->objects()) : pf::Array::create()),
      story_(std::move(story)),
      encodedVersion_(encodedVersion == 0 ? kCurrentVersion : encodedVersion)
{
}

VXTextModel::~VXTextModel() = default;

pf::Ref<VXTextModel>
VXTextModel::initWithTextNoteStreamContainerAutotitleConfigurationStyleSetBibliographySetupSoupDocumentIndexesStoryEncodedVersion(
    const pf::AttributedString* text, pf::Ref<VXNoteStreamContainer> noteStreamContainer,
    pf::Ref<VXAutotitleConfiguration> autotitleConfiguration, pf::Ref<VXStyleSet> styleSet,
    pf::Ref<VXBibliographySetup> bibliographySetup, pf::Ref<VXSoup> soup, const pf::Array* documentIndexes,
    pf::Ref<VXStory> story, uint64_t encodedVersion)
{
    return pf::make<VXTextModel>(text, std::move(noteStreamContainer), std::move(autotitleConfiguration),
                                 std::move(styleSet), std::move(bibliographySetup), std::move(soup), documentIndexes,
                                 std::move(story), encodedVersion);
}

// Takes the parts already read from an archive and makes a model with a new soup, a new story, no
// bibliography setup and no document indexes. The style set stays null when the archive had none;
// takeDefaultStyleSetIfMissing can fill it afterwards.
pf::Ref<VXTextModel> VXTextModel::initWithSequentialArchiveContents(int32_t version, const pf::AttributedString* text,
                                                                    const pf::Array* oldPageModels,
                                                                    int64_t paragraphDirection,
                                                                    pf::Ref<VXNoteStreamContainer> noteStreamContainer,
                                                                    const VXAutotitleSetup_legacy* legacySetup,
                                                                    pf::Ref<VXStyleSet> styleSet)
{
    auto soup = VXSoup::create();
    pf::Ref<VXStory> story = VXStory::storyWithSoup(soup.get());
    // Without a legacy setup the configuration stays null, and the conversion further down
    // receives that null.
    pf::Ref<VXAutotitleConfiguration> configuration = legacySetup ? legacySetup->autotitleConfiguration() : nullptr;
    // The archive's own version is not recorded here: the model carries kCurrentVersion, and the
    // archive version serves only the decisions below.
    auto model = pf::make<VXTextModel>(text, std::move(noteStreamContainer), configuration, std::move(styleSet), nullptr,
                                       soup, nullptr, story, kCurrentVersion);
    pf::MutableAttributedString* mainText = model->text_.get();
    // An empty text has no characters to carry attributes, so it is left alone.
    if (version <= 1 && mainText->length() > 0) {
        // The oldest documents had one paragraph style and one direction for
        // the whole text.
        const pf::Range whole{0, mainText->length()};
        mainText->addAttributeValueRange(xml_paragraph_style,
                                         pf::Ref<pf::Object>(VXParagraphStyle::defaultParagraphStyle()), whole);
        // A value no direction has (a damaged file) reads as the default
        // direction rather than as no attribute value.
        VXParagraphDirection* direction = paragraphDirection >= INT32_MIN && paragraphDirection <= INT32_MAX
                                              ? VXParagraphDirection::paragraphDirectionWithValue(int32_t(paragraphDirection))
                                              : nullptr;
        // The range test comes before the narrowing cast for a reason: 4294967296 cut to 32 bits
        // is 0 and would be looked up as if 0 had been stored. Such a value arrives here as null
        // instead, like one the lookup does not know.
        if (!direction)
            direction = VXParagraphDirection::defaultInstance();
        mainText->addAttributeValueRange(xml_direction, pf::Ref<pf::Object>(direction), whole);
    }
    // Runs after the style and direction are set, so the conversion sees them on the whole text.
    // The type is 1 for archive text, where the XML path passes 0.
    textModelConvertOlderText(mainText, 1, version, model->autotitleConfiguration_.get());
    // The page models and the flag are set together, and only when there is at least one page
    // model. An empty array from a version 3 archive, for instance, leaves both untouched.
    if (version <= 4 && oldPageModels && oldPageModels->count() > 0) {
        model->oldPageModels_ = pf::Array::withVector(oldPageModels->objects());
        model->needToConvertFrom19_ = true;
    }
    return model;
}

// A style set the model already has is never replaced, so repeated calls do no harm. Archives
// before version 6 are one source of models without one.
void VXTextModel::takeDefaultStyleSetIfMissing()
{
    if (!styleSet_)
        styleSet_ = VXEditGlobalDelegateManager::delegate()->getDefaultStyleSet();
}

// Clears the flag and the models together, keeping the rule that the flag is set only while there
// are page models to convert.
void VXTextModel::dropOldPageModels()
{
    needToConvertFrom19_ = false;
    oldPageModels_ = nullptr;
}

// Nothing in the archive names its fields for lookup, so each read must happen in stored order and
// under the same version test as when it was stored. A skipped or added read would shift every
// value after it.
pf::Ref<pf::Object> VXTextModel::initWithCoder(VXSequentialArchiveReader& coder)
{
    // What each version stored, in order: the text; the page models up to
    // version 4; the direction of the whole text in versions 0 and 1 (after
    // a value nobody reads); the note streams from version 3; the autotitle
    // setup from version 4; the style set from version 6.
    const int64_t version = VXArchivedClassVersion(coder, "VXTextModel", kSequentialArchiveVersion);
    // The strings passed along with the reads, such as this one, are descriptions; the position in
    // the archive decides which value comes back.
    pf::Ref<pf::AttributedString> text = VXDecodeObjectOfClass<pf::AttributedString>(coder, "main text");
    pf::Ref<pf::Array> pageModels;
    int64_t paragraphDirection = 0;
    if (version <= 4) {
        pageModels = VXDecodeObjectOfClass<pf::Array>(coder, "old page models", true);
        // Each entry is checked by its class name, and a null entry counts as a wrong one.
        if (pageModels)
            for (const auto& pageModel : *pageModels)
                if (!pageModel || qstrcmp(pageModel->className(), "VXPageModel") != 0)
                    VXFailArchivedValueOfWrongClass(coder, "old page model", pageModel.get());
    }
    if (version <= 1) {
        // Read only to move past it; without this call the next one would return this value as the
        // direction.
        coder.decodeInt();
        paragraphDirection = coder.decodeInt();
    }
    pf::Ref<VXNoteStreamContainer> container;
    if (version >= 3)
        container = VXDecodeObjectOfClass<VXNoteStreamContainer>(coder, "note stream container", true);
    pf::Ref<VXAutotitleSetup_legacy> setup;
    if (version >= 4)
        setup = VXDecodeObjectOfClass<VXAutotitleSetup_legacy>(coder, "autotitle setup", true);
    pf::Ref<VXStyleSet> styleSet;
    if (version >= 6)
        styleSet = VXDecodeObjectOfClass<VXStyleSet>(coder, "style set", true);
    // The tests above use the version as read, while the value passed on is clamped before it is
    // narrowed to 32 bits. A version of -3, for example, is read like version 0 and handed on as
    // 0.
    return initWithSequentialArchiveContents(int32_t(std::clamp<int64_t>(version, 0, kSequentialArchiveVersion)), text.get(),
                                             pageModels.get(), paragraphDirection, std::move(container), setup.get(),
                                             std::move(styleSet));
}

// Compares the text, with its pages and sections, then the note streams, autotitle configuration,
// style set, bibliography setup and document indexes, stopping at the first difference. The soup,
// the story, the encoded version and the old page models take no part, so models differing only in
// those are equal.
bool VXTextModel::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    auto* o = dynamic_cast<const VXTextModel*>(other);
    if (!o)
        return false;
    // A null on this model's side, or an object without deep equality, gives false whatever the
    // other side holds.
    auto deeplyEqual = [ignoreStyleIDs](const pf::Object* mine, const pf::Object* theirs) {
        auto* comparable = dynamic_cast<const VXDeepEquality*>(mine);
        return comparable && comparable->isDeeplyEqualIgnoreStyleIDs(theirs, ignoreStyleIDs);
    };
    return VXAttributedStringDeepComparator::deeplyCompareAttributedStringWithAttributedStringDoPagesAndSectionsIgnoreStylrIDs(
               text_.get(), o->text_.get(), true, ignoreStyleIDs)
           && deeplyEqual(noteStreamContainer_.get(), o->noteStreamContainer_.get())
           && VXObjectsOrNilsDeeplyEqual(autotitleConfiguration_.get(), o->autotitleConfiguration_.get(), ignoreStyleIDs)
           && deeplyEqual(styleSet(), o->styleSet())
           && deeplyEqual(bibliographySetup_.get(), o->bibliographySetup_.get())
           && VXObjectsOrNilsDeeplyEqual(documentIndexes_.get(), o->documentIndexes_.get(), ignoreStyleIDs);
}

// Each tag written here is looked up again in initWithVXXMLCoderAttributes and has its builder in
// xmlBuilder, so the three must change together.
void VXTextModel::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Writes kCurrentVersion, not the version the model was read with, because older text was
    // already converted on reading.
    encoder->addAttributeIntValue(kTextModelVersionAttribute, int64_t(kCurrentVersion));
    encoder->startChildWithTag(kTextModelDocumentText);
    VXDocumentFormat::shared().encodeText(text_.get(), encoder, kDocumentTextEncodingFlags);
    encoder->endChild();
    encoder->encodeObjectWithTag(noteStreamContainer_.get(), kTextModelNoteStreams);
    // Older readers know only the setup.
    encoder->encodeObjectWithTag(VXAutotitleSetup_legacy::initAsLegacyWithConfiguration(autotitleConfiguration_.get()).get(),
                                 kTextModelAutotitleSetup);
    // The full configuration goes beside the setup, and reading prefers it. With no configuration,
    // only the setup is written.
    if (autotitleConfiguration_)
        encoder->encodeObjectWithTag(autotitleConfiguration_.get(), kTextModelAutotitleConfiguration);
    encoder->encodeObjectWithTag(soup_.get(), kTextModelSoup);
    if (VXStyleSet* set = styleSet())
        encoder->encodeObjectWithTag(set, kTextModelStyleSet);
    if (bibliographySetup_)
        encoder->encodeObjectWithTag(bibliographySetup_.get(), kTextModelBibliographySetup);
    // Only the soup keys of the indexes are written; the objects are found again through the soup
    // when reading.
    encoder->encodeArrayWithTagElementTags(soupKeysArrayForSoupModelObjectsArray(documentIndexes_.get()).get(),
                                           kTextModelDocumentIndexes, VXGenericArrayAlementTag);
    // The story too is stored as its key. A model without a story writes an empty string, which
    // makes the reader create a new one.
    encoder->encodeStringWithTag(story_ ? story_->soupKey() : QString(), kTextModelStory);
}

pf::Ref<pf::Object> VXTextModel::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    // Missing attributes or text that is not a number give version 0.
    const int64_t version =
        attributes ? pf::stringValue(attributes->objectForKey(kTextModelVersionAttribute)).toLongLong() : 0;

    // If no text was decoded, this is null and the model starts with an empty text.
    auto* decodedText = pf::as<pf::AttributedString>(decoder->decodeObjectForKey(kTextModelDocumentText));
    pf::Ref<VXNoteStreamContainer> container(pf::as<VXNoteStreamContainer>(decoder->decodeObjectForKey(kTextModelNoteStreams)));
    pf::Ref<VXAutotitleConfiguration> configuration(
        pf::as<VXAutotitleConfiguration>(decoder->decodeObjectForKey(kTextModelAutotitleConfiguration)));
    // The setup is consulted only when there is no full configuration, as in files that hold just
    // the setup.
    if (!configuration)
        if (auto* setup = pf::as<VXAutotitleSetup_legacy>(decoder->decodeObjectForKey(kTextModelAutotitleSetup)))
            configuration = setup->autotitleConfiguration();
    pf::Ref<VXStyleSet> styleSet(pf::as<VXStyleSet>(decoder->decodeObjectForKey(kTextModelStyleSet)));
    pf::Ref<VXBibliographySetup> bibliographySetup(
        pf::as<VXBibliographySetup>(decoder->decodeObjectForKey(kTextModelBibliographySetup)));
    pf::Ref<VXSoup> soup(pf::as<VXSoup>(decoder->decodeObjectForKey(kTextModelSoup)));
    // The indexes and the story below are both looked up in the soup, so there must be one even
    // when the file brought none.
    if (!soup)
        soup = VXSoup::create();

    // A key whose entry is missing is logged and left out, so one dangling
    // index does not keep the whole document from opening.
    auto* indexKeys = pf::as<pf::Array>(decoder->decodeObjectForKey(kTextModelDocumentIndexes));
    pf::Ref<pf::Array> indexes = indexKeys && indexKeys->count() > 0
                                     ? VXIndex::documentIndexesWithSoupKeys(soup.get(), indexKeys)
                                     : pf::Array::create();

    // An empty key leads straight to a new story, without a log entry. A key that finds nothing,
    // or an object that is not a story, is logged first.
    const QString storyKey = pf::stringValue(decoder->decodeObjectForKey(kTextModelStory));
    pf::Ref<VXStory> story;
    if (!storyKey.isEmpty()) {
        story = pf::dynamicCast<VXStory>(soup->modelObjectForKey(storyKey));
        if (!story)
            VXLog_imp(1, "text model: no story under key %@ in the soup; a new one is made", storyKey);
    }
    if (!story)
        story = VXStory::storyWithSoup(soup.get());

    // Negative versions are raised to 0 before the unsigned cast, since -1 would otherwise become
    // a huge number. The constructor then records 0 as kCurrentVersion, while a version of 7 stays
    // 7.
    auto model = pf::make<VXTextModel>(decodedText, std::move(container), std::move(configuration), std::move(styleSet),
                                       std::move(bibliographySetup), std::move(soup), indexes.get(), std::move(story),
                                       uint64_t(std::max<int64_t>(version, 0)));
    // Uses the version as read, not the one the model recorded, and takes the configuration from
    // the model because the local reference was moved into it.
    textModelConvertOlderText(model->text_.get(), 0, version, model->autotitleConfiguration_.get());
    return model;
}

const VXXMLClass* VXTextModel::xmlClass()
{
    // Made once, on the first call, and kept for the life of the program, so the returned pointer
    // stays valid. It stores only the address of xmlBuilder, which is why the two functions can
    // refer to each other without endless recursion.
    static const VXXMLClass c{"VXTextModel", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

// Pairs each child tag with the builder that decodes it. The indexes and the story use string
// builders because the file holds their soup keys, not the objects.
pf::Ref<VXXMLObjectBuilding> VXTextModel::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(),
        {{kTextModelDocumentText, VXDocumentFormat::shared().textDecoderWithFlags(kDocumentTextDecodingFlags)},
         {kTextModelNoteStreams, VXNoteStreamContainer::xmlBuilder()},
         {kTextModelAutotitleSetup, VXAutotitleSetup_legacy::xmlBuilder()},
         {kTextModelAutotitleConfiguration, VXAutotitleConfiguration::xmlBuilder()},
         {kTextModelStyleSet, VXStyleSet::xmlBuilder()},
         {kTextModelBibliographySetup, VXBibliographySetup::xmlBuilder()},
         {kTextModelSoup, VXSoup::xmlBuilder()},
         {kTextModelDocumentIndexes, VXXMLNSArrayBuilder::builderWithElementBuilder(VXXMLNSStringBuilder::builder())},
         {kTextModelStory, VXXMLNSStringBuilder::builder()}});
}
