/*
 * Holds a heading's title, stream, target, comment and tags as one value, and turns it into the
 * run of placeholder characters that stands for it in a text. The deriving methods copy the
 * values, change some and build a new object through the constructor, which fills in what is
 * absent, so the existing object stays as it was. Titles get their attributes from a format, from
 * that format's paragraph style or from the surrounding text, and a change of format is carried
 * over run by run. The XML methods write and read these values, with fallbacks for older forms,
 * and a separate archive reader also ends in an autotitle.
 */
#include "structures/autotitles/VXAutotitle.h"

#include "structures/shared/VXRuntimeIdentifierCounter.h"
#include "structures/shared/VXTextContainerDecoder.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "foundation/strings/VXAttributedStringAdditions.h"
#include "attributes/values/VXAttributedStringDeepComparator.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/xml/VXDocumentFormat.h"
#include "attributes/enums/VXIndexEnums.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/interface/VXLocalization.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "attributes/values/VXOptional.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"

#include "pf/Format.h"
#include "pf/MutableAttributedString.h"
#include "pf/String.h"

namespace {

// The encoder and the decoder share these names, so changing one makes the attribute unreadable in
// documents already written. Level and index are written only for a legacy encoder context, yet
// are still read when the stream identification is missing.
const QString kAutotitleLevel = QStringLiteral("level");
const QString kAutotitleIndex = QStringLiteral("index");
const QString kAutotitleStreamIdentification = QStringLiteral("stream-identification");
const QString kAutotitleUniqueID = QStringLiteral("unique-id");
const QString kAutotitleComment = QStringLiteral("comment");
const QString kAutotitleTags = QStringLiteral("tags");
const QString kAutotitleModelStringLength = QStringLiteral("model-string-length");
const QString kAutotitleTargetID = QStringLiteral("target-id");

// Titles are written as plain runs; read back ending in the end-of-text
// character, without the inline objects a title cannot hold.
constexpr int32_t kAutotitleTitleEncodingFlags = 0;
constexpr int32_t kAutotitleTitleDecodingFlags = 72;
// The shortest run an autotitle occupies.
constexpr uint64_t kAutotitleMinimumRunLength = 4;

// One counter serves all autotitles of the process. Being a local static, it is constructed on
// first use and does not depend on the initialization order of other globals.
VXRuntimeIdentifierCounter& autotitleIdentifiers()
{
    static VXRuntimeIdentifierCounter counter;
    return counter;
}

QString attributeText(const pf::Dictionary* attributes, const QString& name)
{
    return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
}

// A missing variation counts as 0, so a run without one and a run with an explicit 0 compare as
// the same.
int32_t variationValue(const pf::Dictionary* attributes)
{
    auto* variation = attributes ? pf::as<VXCharacterStyleVariation>(attributes->objectForKey(kCharacterStyleVariationKey))
                                 : nullptr;
    return variation ? variation->value() : 0;
}

} // namespace

// Every absent value gets a usable default here, so the other methods read title, comment and tags
// without null tests. An identification of 0 takes the next runtime number and an empty unique
// identification gets a new UUID; values that are present are kept. An empty target becomes a null
// string, which is what the encoder tests before writing it.
VXAutotitle::VXAutotitle(Values values)
    : streamIdentification_(std::move(values.streamIdentification)),
      attributedTitle_(values.attributedTitle ? values.attributedTitle : pf::AttributedString::create(eotString())),
      xRefTargetID_(values.xRefTargetID.isEmpty() ? QString() : std::move(values.xRefTargetID)),
      comment_(values.comment ? values.comment : VXMetadataComment::comment()),
      tags_(values.tags ? values.tags : VXTagSet::tagSet()),
      identification_(values.identification ? values.identification : autotitleIdentifiers().take()),
      uniqueIdentification_(values.uniqueIdentification.isEmpty() ? generateUUID() : std::move(values.uniqueIdentification)),
      modelStringLength_(values.modelStringLength)
{
}

// Both identifiers are copied too, so an autotitle derived from these values keeps the identity of
// its source unless the caller clears them.
VXAutotitle::Values VXAutotitle::valuesCopy() const
{
    return {streamIdentification_, attributedTitle_, xRefTargetID_, comment_, tags_, identification_,
            uniqueIdentification_, modelStringLength_};
}

// Level 2 with index 0 gives "2:0". The decoder and the archive reader both build identifications
// through this method, so the form must stay the same for streams to match.
QString VXAutotitle::streamIdentificationWithAutotitleFlowSpec(VXAutotitleFlowSpecs spec)
{
    return pf::stringWithFormat("%ld:%ld", spec.level, spec.index);
}

// The character style is sought in three steps: the format's title attributes, then the character
// style associated with the format's paragraph style, then the surrounding text. The surrounding
// character attributes come in only when the first two steps found no style, so a styled format is
// not mixed with local formatting.
pf::Ref<pf::Dictionary> VXAutotitle::titleAttributesWithFormatSurroundingAttributes(const VXAutotitleFormat* format,
                                                                                   const pf::Dictionary* surroundingAttributes)
{
    auto attributes = pf::MutableDictionary::create();
    if (format && format->titleElementAttributes())
        attributes->addEntriesFromDictionary(format->titleElementAttributes());
    if (!attributes->objectForKey(kCharacterStyleKey) && format && format->paragraphAttributes()) {
        auto* paragraphStyle = pf::as<VXParagraphStyle>(format->paragraphAttributes()->objectForKey(xml_paragraph_style));
        if (pf::Object* associated = paragraphStyle ? paragraphStyle->associatedCharacterStyle() : nullptr)
            attributes->setObjectForKey(pf::Ref<pf::Object>(associated), kCharacterStyleKey);
    }
    if (!attributes->objectForKey(kCharacterStyleKey))
        if (pf::Ref<pf::Dictionary> surrounding = dictionaryByExtractingCharacterAttributes(surroundingAttributes))
            attributes->addEntriesFromDictionary(surrounding.get());
    return attributes;
}

// A null initial string gives the localized "untitled", while an empty one gives an empty title
// holding just the end-of-text character.
pf::Ref<pf::AttributedString> VXAutotitle::compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(
    const QString* initialString, const VXAutotitleFormat* format, const pf::Dictionary* surroundingAttributes)
{
    auto attributes = titleAttributesWithFormatSurroundingAttributes(format, surroundingAttributes)->mutableCopy();
    const QString text = initialString ? *initialString : VXLocalizedString("untitled");
    // The language is taken from the surroundings even when the format supplied a style, because
    // in that case the surrounding attributes were not merged above.
    if (pf::Object* language = surroundingAttributes ? surroundingAttributes->objectForKey(kTextLanguageKey) : nullptr)
        attributes->setObjectForKey(pf::Ref<pf::Object>(language), kTextLanguageKey);
    return pf::AttributedString::create(stringByAppendingEOTIfNeeded(text), pf::dynamicCast<pf::Dictionary>(attributes->copy()));
}

// A type outside 1 to 5 gives 0, which is none of the break characters, so a caller has to tell it
// apart before putting the result into a text.
char16_t VXAutotitle::prefixCharacterForPrefixType(int32_t prefixType)
{
    switch (prefixType) {
    case 1: return VXParagraphSeparatorCharacter;
    case 2: return VXColumnBreakCharacter;
    case 3: return VXPageBreakCharacter;
    case 4: return VXSectionBreakCharacter;
    case 5: return VXPageStyleBreakCharacter;
    default: return 0;
    }
}

// ---- derived autotitles ----

pf::Ref<VXAutotitle> VXAutotitle::autotitleByReplacingAttributedTitleModelStringLength(const pf::AttributedString* title,
                                                                                      uint64_t modelStringLength) const
{
    Values values = valuesCopy();
    // The copy keeps later edits of a mutable title from reaching the new autotitle. A null title
    // becomes the bare end-of-text character in the constructor.
    values.attributedTitle = title ? pf::dynamicCast<pf::AttributedString>(title->copy()) : nullptr;
    values.modelStringLength = modelStringLength;
    return initWithValues(std::move(values));
}

// An empty identifier removes the target, since the constructor turns it into a null string.
pf::Ref<VXAutotitle> VXAutotitle::autotitleByReplacingXRefTargetID(const QString& targetID) const
{
    Values values = valuesCopy();
    values.xRefTargetID = targetID;
    return initWithValues(std::move(values));
}

// The length is stored as given, even below the minimum: 2 is kept and encoded as 2, and is
// widened to 4 only when the run is built.
pf::Ref<VXAutotitle> VXAutotitle::autotitleBySettingModelStringLength(uint64_t modelStringLength) const
{
    Values values = valuesCopy();
    values.modelStringLength = modelStringLength;
    return initWithValues(std::move(values));
}

// Only the plain text of the title survives; attributes of single runs are replaced by one set for
// the whole title. Identity, stream and length are kept.
pf::Ref<VXAutotitle> VXAutotitle::autotitleByConvertingToStyledAutotitleFormat(const pf::Dictionary* surroundingAttributes,
                                                                              const VXAutotitleFormat* format) const
{
    const QString plain = attributedTitle_->string();
    Values values = valuesCopy();
    values.attributedTitle =
        compileAttributedTitleWithOptionalInitialStringFormatSurroundingAttributes(&plain, format, surroundingAttributes);
    return initWithValues(std::move(values));
}

pf::Ref<VXAutotitle> VXAutotitle::autotitleByConvertingToStylesAutotitleIfNeeded(const pf::Dictionary* surroundingAttributes) const
{
    // The first character decides for the whole title: if it has a character style, or the title
    // has no characters, this same object is returned rather than a copy.
    if (attributedTitle_->length() == 0 || attributedTitle_->attributesAtIndex(0, nullptr)->objectForKey(kCharacterStyleKey))
        return pf::Ref<VXAutotitle>(const_cast<VXAutotitle*>(this));
    // Without a format the attributes can come only from the surrounding text.
    return autotitleByConvertingToStyledAutotitleFormat(surroundingAttributes, nullptr);
}

pf::Ref<VXAutotitle> VXAutotitle::autotitleByReplacingStreamIdentificationSurroundingAttributesNewFormatOldFormatModelStringLength(
    const QString& streamIdentification, const pf::Dictionary* surroundingAttributes, const VXAutotitleFormat* newFormat,
    const VXAutotitleFormat* oldFormat, uint64_t modelStringLength) const
{
    // The adjustment edits a mutable copy, since this autotitle may still be referred to by runs
    // in a text. Its result is not needed, because a new object is built for the new stream and
    // length anyway.
    auto title = attributedTitle_->mutableCopy();
    adjustAutotitleTitleToNewAttributesOldAttributesSurroundingCharacterAttributes(
        title.get(), newFormat ? newFormat->titleElementAttributes() : nullptr,
        oldFormat ? oldFormat->titleElementAttributes() : nullptr,
        dictionaryByExtractingCharacterAttributes(surroundingAttributes).get());
    Values values = valuesCopy();
    values.streamIdentification = streamIdentification;
    values.attributedTitle = pf::dynamicCast<pf::AttributedString>(title->copy());
    values.modelStringLength = modelStringLength;
    return initWithValues(std::move(values));
}

// ---- runs ----

pf::Ref<pf::AttributedString> VXAutotitle::modelStringMarker(const pf::Dictionary* attributes, VXMarkerType* marker) const
{
    auto runAttributes = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
    // Stripping comes before the autotitle is set below, so that the new inline value is not taken
    // away with the old ones. Insertion, deletion and annotation marks are put back afterwards
    // from the untouched original attributes, so tracked changes and comments stay on the run.
    removeInlineAttributes(runAttributes.get(), true);
    // A marker of value 0 counts as none. The key is then removed, otherwise a marker already in
    // the copied attributes would stay on the run.
    if (marker && marker->value() != 0)
        runAttributes->setObjectForKey(pf::Ref<pf::Object>(marker), kMarkerKey);
    else
        runAttributes->removeObjectForKey(kMarkerKey);
    // The run refers to this very object, not to a copy, so the autotitle can be found again from
    // any of its characters.
    runAttributes->setObjectForKey(pf::Ref<pf::Object>(const_cast<VXAutotitle*>(this)), kInlineAutotitleKey);
    if (attributes)
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey, kAnnotationsKey})
            if (pf::Object* value = attributes->objectForKey(key))
                runAttributes->setObjectForKey(pf::Ref<pf::Object>(value), key);
    // Stored lengths of 0 to 4 all give a run of 4 characters, while 5 gives 5 and 9 gives 9.
    const uint64_t length = modelStringLength_ < 5 ? kAutotitleMinimumRunLength : modelStringLength_;
    return pf::AttributedString::create(stringWithUnicodeLength(VXAutotitleCharacter, size_t(length)),
                                        pf::dynamicCast<pf::Dictionary>(runAttributes->copy()));
}

pf::Ref<pf::AttributedString> VXAutotitle::modelString(const pf::Dictionary* attributes) const
{
    // The marker has to be passed on explicitly, because a null marker makes the other method
    // delete the one in the attributes.
    return modelStringMarker(attributes, attributes ? pf::as<VXMarkerType>(attributes->objectForKey(kMarkerKey)) : nullptr);
}

// ---- comparison and the rest ----

bool VXAutotitle::evaluateTextFilterTagFilterMarkerFilterMarker(const QString& filter, const VXTagSet* tagFilter,
                                                                const pf::Set* markerFilter, VXMarkerType* marker) const
{
    return VXEvaluateFilter(filter, tagFilter, markerFilter, attributedTitle_->string(), xRefTargetID_,
                            comment_->content(), tags_.get(), marker);
}

bool VXAutotitle::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // Neither the two identifiers nor the model string length take part, so a pasted copy with a
    // new identity still equals its source.
    auto* o = dynamic_cast<const VXAutotitle*>(other);
    return o && o->streamIdentification_ == streamIdentification_
           && VXAttributedStringsDeeplyEqual(attributedTitle_.get(), o->attributedTitle_.get(), ignoreStyleIDs)
           && o->xRefTargetID_ == xRefTargetID_ && pf::isEqual(o->tags_.get(), tags_.get())
           && pf::isEqual(o->comment_.get(), comment_.get());
}

void VXAutotitle::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    VXAddRelatedStylesOfAttributedStringToStyleSetDoPagesAndSections(attributedTitle_.get(), styleSet, false);
}

QString VXAutotitle::description() const
{
    return pf::stringWithFormat("autotitle %@: %@", streamIdentification_, attributedTitle_->string());
}

void VXAutotitle::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // Level and index are added only when the encoder's context can map the stream identification
    // to them. The identification itself is written in either case, and the decoder prefers it.
    if (auto* legacy = dynamic_cast<const VXAutotitleXMLEncoderLegacySupport*>(encoder->encoderContext())) {
        const VXAutotitleFlowSpecs spec = legacy->mappedAutotitleFlowSpecForAutotitleStreamIdentification(streamIdentification_);
        encoder->addAttributeIntValue(kAutotitleLevel, spec.level);
        encoder->addAttributeIntValue(kAutotitleIndex, spec.index);
    }
    encoder->addAttributeStringValue(kAutotitleStreamIdentification, streamIdentification_);
    encoder->addAttributeStringValue(kAutotitleUniqueID, uniqueIdentification_);
    // An empty comment or tag set is left out, and the constructor supplies the default again on
    // reading. Those present are written as references into the object pool, not inline.
    if (!comment_->content().isEmpty())
        encoder->addAttributeStringValue(kAutotitleComment,
                                         encoder->getPooledObjectReferenceForType(comment_.get(), VXMetadataComment::pooledObjectTag()));
    if (tags_->tags() && tags_->tags()->count() > 0)
        encoder->addAttributeStringValue(kAutotitleTags,
                                         encoder->getPooledObjectReferenceForType(tags_.get(), VXTagSet::pooledObjectTag()));
    encoder->addAttributeIntValue(kAutotitleModelStringLength, int64_t(modelStringLength_));
    // The null test is enough, because the constructor does not keep an empty target that is not
    // null.
    if (!xRefTargetID_.isNull())
        encoder->addAttributeStringValue(kAutotitleTargetID, xRefTargetID_);
    VXDocumentFormat::shared().encodeText(attributedTitle_.get(), encoder, kAutotitleTitleEncodingFlags);
}

pf::Ref<pf::Object> VXAutotitle::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    Values values;
    values.streamIdentification = attributeText(attributes, kAutotitleStreamIdentification);
    // Without an identification, one is made from level and index: "1" and "3" give "1:3".
    if (values.streamIdentification.isEmpty())
        values.streamIdentification = streamIdentificationWithAutotitleFlowSpec(
            VXAutotitleFlowSpecsMake(VXLeadingIntegerValue(attributeText(attributes, kAutotitleLevel)),
                                     VXLeadingIntegerValue(attributeText(attributes, kAutotitleIndex))));

    // The rich title; older files held it as plain text.
    pf::Ref<pf::AttributedString> title = pf::as<pf::AttributedString>(decoder->contentsAttributedString());
    // A length of 1 or less means the rich title holds at most its end-of-text character, so the
    // plain contents are tried. If these are empty too, a one-character title is kept and an empty
    // one is replaced by the terminator.
    if (!title || title->length() <= 1) {
        const QString plain = decoder->contentsString();
        if (!plain.isEmpty())
            title = pf::AttributedString::create(plain);
        else if (!title || title->length() == 0)
            title = pf::AttributedString::create(eotString());
    }
    // Plain contents may come without the end-of-text character, and titles are kept with it.
    title = attributedStringByAppendingEOTIfNeeded(title.get());
    values.attributedTitle = title;

    values.xRefTargetID = attributeText(attributes, kAutotitleTargetID);
    // A negative number is clamped before the unsigned conversion, which would otherwise turn -1
    // into a huge run length. A missing attribute takes the default length, whereas a stored 0
    // stays 0.
    values.modelStringLength = attributes && attributes->objectForKey(kAutotitleModelStringLength)
                                   ? uint64_t(std::max<int64_t>(0, VXLeadingIntegerValue(attributeText(attributes, kAutotitleModelStringLength))))
                                   : defaultModelStringLength();
    if (attributes && attributes->objectForKey(kAutotitleComment))
        values.comment = pf::as<VXMetadataComment>(decoder->decodePooledObjectForReference(attributeText(attributes, kAutotitleComment)));
    if (attributes && attributes->objectForKey(kAutotitleTags))
        values.tags = pf::as<VXTagSet>(decoder->decodePooledObjectForReference(attributeText(attributes, kAutotitleTags)));
    // A pasted copy is a new autotitle: it must not share the original's identity.
    if (!decoder->wantsUniqueObjects())
        values.uniqueIdentification = attributeText(attributes, kAutotitleUniqueID);
    // The runtime identification was left at 0, so each decoded autotitle takes a new one here.
    // The unique identification is also generated when the attribute was empty or deliberately not
    // read.
    return initWithValues(std::move(values));
}

const VXXMLClass* VXAutotitle::xmlClass()
{
    static const VXXMLClass c{"VXAutotitle", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitle::xmlBuilder()
{
    // The container decoder gathers the element's text, which the initializer above then reads as
    // the title.
    return VXTextContainerDecoder::decoderWithContainerClassFlags(xmlClass(), kAutotitleTitleDecodingFlags);
}

// ---- adjusting titles ----

bool adjustAutotitleTitleToNewAttributesOldAttributesSurroundingCharacterAttributes(pf::MutableAttributedString* title,
                                                                                   const pf::Dictionary* newAttributes,
                                                                                   const pf::Dictionary* oldAttributes,
                                                                                   const pf::Dictionary* surroundingCharacterAttributes)
{
    // With neither the old nor the new title attributes there is nothing to convert between, and
    // the title stays as it is.
    if (!title || (!newAttributes && !oldAttributes))
        return false;
    // Where the old format had no title attributes, its titles are taken to follow the surrounding
    // text, so that text's style and variation identify the runs to change.
    const pf::Dictionary* oldSource = oldAttributes ? oldAttributes : surroundingCharacterAttributes;
    auto* oldStyle = oldSource ? pf::as<VXStyle>(oldSource->objectForKey(kCharacterStyleKey)) : nullptr;
    const int32_t oldVariation = variationValue(oldSource);
    // The same fallback applies to the new side: without new attributes the runs take on those of
    // the surrounding text, or an empty dictionary if there are none.
    pf::Ref<pf::Dictionary> replacement = newAttributes ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(newAttributes))
                                                        : pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(surroundingCharacterAttributes));
    if (!replacement)
        replacement = pf::Dictionary::create();
    bool changed = false;
    mapAttributesInRangeWithBlock(title, pf::makeRange(0, title->length()), [&](pf::Dictionary* run) -> pf::Ref<pf::Dictionary> {
        auto* style = pf::as<VXStyle>(run->objectForKey(kCharacterStyleKey));
        // Only runs still in the old style are converted; a run given another style by hand keeps
        // it. Two missing styles match as well, so unstyled runs are converted when the old source
        // names no style.
        const bool hasOldStyle = style == oldStyle || (style && oldStyle && style->isEqualToStyleIgnoreNameIgnoreID(oldStyle, false, true));
        if (!hasOldStyle)
            return nullptr;
        pf::Ref<pf::Dictionary> adjusted = replacement;
        // A variation that differs from the old one belongs to the run itself and is carried over.
        // With an old variation of 0 and a run variation of 2, the run gets the new attributes but
        // keeps 2. The change is made on a copy, because the replacement is shared by all runs.
        if (variationValue(run) != oldVariation) {
            auto withVariation = replacement->mutableCopy();
            withVariation->setObjectForKey(pf::Ref<pf::Object>(run->objectForKey(kCharacterStyleVariationKey)),
                                           kCharacterStyleVariationKey);
            adjusted = withVariation;
        }
        // Runs that already have the wanted attributes do not count as changed, so the result is
        // true only if some run really differs.
        if (adjusted->isEqual(run))
            return nullptr;
        changed = true;
        return adjusted;
    });
    return changed;
}

pf::Ref<pf::Object> VXAutonumber::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The archive is read in sequence, so level, index and title must be decoded in exactly this
    // order.
    const int32_t level = coder.decodeInt();
    const int32_t index = coder.decodeInt();
    const QString title = VXDecodeStringObject(coder, "autotitle title");
    VXAutotitle::Values v;
    v.streamIdentification = VXAutotitle::streamIdentificationWithAutotitleFlowSpec(VXAutotitleFlowSpecsMake(level, index));
    // The title comes as a bare string, so the terminator is added here and no attributes are set.
    // Having no character style, it is one that autotitleByConvertingToStylesAutotitleIfNeeded
    // will convert.
    v.attributedTitle = pf::AttributedString::create(stringByAppendingEOT(title), nullptr);
    v.modelStringLength = VXAutotitle::defaultModelStringLength();
    return VXAutotitle::initWithValues(std::move(v));
}
