/*
 * Converts autotitle streams between a VXAutotitleConfiguration and the nested level arrays of
 * legacy files, where position 0 of a level is the structure flow and later positions are
 * captions. Flows are built from stream attributes, XML or a sequential archive, and these three
 * paths end in initWithValues. Going out, initAsLegacyWithConfiguration maps streams to a level
 * and an index and stores the flows there. Coming in, autotitleConfiguration replays the stored
 * flows as edits on a new configuration and then applies them to its style. Both directions must
 * agree that index 0 means structure.
 */
#include "structures/autotitles/VXAutotitleSetup_legacy.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/legacy/VXLegacyDecoding.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// The default constructor lays out this many levels, and autotitleConfiguration visits levels 0 to
// 9.
constexpr int64_t kLegacyLevelCount = 10;
// Upper limit for both the level and the index of a computed spec. It must stay one below the
// level count: with a level of 10, levelArray would answer null and setFlowForSpec would drop the
// flow.
constexpr int64_t kLegacyLargestSpec = 9;
// What older files left out for the continuation indent and margin.
constexpr double kLegacyContinuationDefault = 36;

// These names serve as XML tags when writing and as keys when reading, so the encoder, the decoder
// and the builder have to change together. The auto-indent one is also the style attribute key
// that autotitleConfiguration sets.
const QString kSetupAutoIndent = QStringLiteral("auto-indent");
const QString kSetupName = QStringLiteral("name");
const QString kSetupLevels = QStringLiteral("levels");
const QString kSetupLevel = QStringLiteral("level");
const QString kSetupFlow = QStringLiteral("flow");

// Flags are stored as VXBool objects because the reading side tests them with VXBool::isYes.
pf::Ref<pf::Object> legacyBoxedBool(bool value)
{
    return pf::Ref<pf::Object>(value ? VXBool::yes() : VXBool::no());
}

bool legacyBoolForKey(const pf::Dictionary* attributes, const QString& key)
{
    return VXBool::isYes(attributes->objectForKey(key));
}

// A value of another class gives null as well, so callers handle it like a missing format.
pf::Ref<VXAutotitleFormat> legacyFormatForKey(const pf::Dictionary* attributes, const QString& key)
{
    return pf::as<VXAutotitleFormat>(attributes->objectForKey(key));
}

// The absent value also replaces an entry that is not a number.
int64_t legacyIntegerForKey(const pf::Dictionary* attributes, const QString& key, int64_t absent)
{
    auto* number = pf::as<pf::Number>(attributes->objectForKey(key));
    return number ? number->longLongValue() : absent;
}

double legacyDoubleForKey(const pf::Dictionary* attributes, const QString& key, double absent)
{
    auto* number = pf::as<pf::Number>(attributes->objectForKey(key));
    return number ? number->doubleValue() : absent;
}

} // namespace

// ---- flows ----

pf::Ref<VXAutotitleFlow_legacy> VXAutotitleFlow_legacy::initWithStreamAttributes(const pf::Dictionary* given)
{
    // Null is read as an empty dictionary, which yields a flow of defaults such as start 1 and
    // increment 1; initAsLegacyWithConfiguration relies on this to fill gaps. The const_cast only
    // lets the reference be held, as the dictionary is read here and not changed.
    pf::Ref<pf::Dictionary> attributes = given ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(given)) : pf::Dictionary::create();
    Values v;
    v.name = pf::stringValue(attributes->objectForKey(VXAutotitleStreamName));
    v.regularFormat = legacyFormatForKey(attributes.get(), VXAutotitleMainFormat);
    // Only the main format gets a substitute. The other four formats may stay null, which means
    // the flow has none of that kind.
    if (!v.regularFormat)
        v.regularFormat = VXAutotitleFormat::autotitleFormat();
    v.mentionFormat = legacyFormatForKey(attributes.get(), VXAutotitleMentionFormat);
    v.tocFormat = legacyFormatForKey(attributes.get(), VXAutotitleTOCFormat);
    v.outlineFormat = legacyFormatForKey(attributes.get(), VXAutotitleOutlineFormat);
    v.xRefFormat = legacyFormatForKey(attributes.get(), VXAutotitleReferenceFormat);
    v.shouldAskForTitle = legacyBoolForKey(attributes.get(), VXAutotitlePromptForTitle);
    v.shouldIncludeInTOC = legacyBoolForKey(attributes.get(), VXAutotitleIncludeInTOC);
    v.listSeparatelyInTOC = legacyBoolForKey(attributes.get(), VXAutotitleListSeparatelyInTOC);
    v.resetNumberingForParentLevel = legacyBoolForKey(attributes.get(), VXAutotitleResetNumberingForParentLevel);
    v.numberingNotation = pf::as<VXNumericNotationType>(attributes->objectForKey(VXAutotitleNumberType));
    if (!v.numberingNotation)
        v.numberingNotation = VXNumericNotationType::numericNotationTypeWithValue(0);
    v.firstIndex = legacyIntegerForKey(attributes.get(), VXAutotitleNumberStartAt, 1);
    v.indexIncrementation = legacyIntegerForKey(attributes.get(), VXAutotitleNumberIncrement, 1);
    v.insertionPrefixType = pf::as<VXAutotitleInsertionPrefixType>(attributes->objectForKey(VXAutotitleInsertionPrefix));
    if (!v.insertionPrefixType)
        v.insertionPrefixType = VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1);
    // A missing indent or margin counts as 0 here, while the XML reader takes 36 for a missing
    // tag. The two sets of defaults are separate and must not be merged.
    v.continuationParagraphIndent = legacyDoubleForKey(attributes.get(), VXAutotitleContinuationParagraphIndent, 0);
    v.continuationParagraphMargin = legacyDoubleForKey(attributes.get(), VXAutotitleContinuationParagraphMargin, 0);
    return initWithValues(std::move(v));
}

// Counterpart of initWithStreamAttributes with the same keys, so a new field has to be added to
// both. The result feeds the stream attributes set in autotitleConfiguration.
pf::Ref<pf::Dictionary> VXAutotitleFlow_legacy::streamAttributes() const
{
    auto attributes = pf::MutableDictionary::create();
    attributes->setObjectForKey(pf::str(values_.name), VXAutotitleStreamName);
    attributes->setObjectForKey(values_.regularFormat ? pf::Ref<pf::Object>(values_.regularFormat)
                                                      : pf::Ref<pf::Object>(VXAutotitleFormat::autotitleFormat()),
                                VXAutotitleMainFormat);
    attributes->setObjectForKey(legacyBoxedBool(values_.shouldAskForTitle), VXAutotitlePromptForTitle);
    attributes->setObjectForKey(pf::Ref<pf::Object>(values_.numberingNotation), VXAutotitleNumberType);
    attributes->setObjectForKey(pf::numLongLong(values_.firstIndex), VXAutotitleNumberStartAt);
    attributes->setObjectForKey(pf::numLongLong(values_.indexIncrementation), VXAutotitleNumberIncrement);
    attributes->setObjectForKey(legacyBoxedBool(values_.resetNumberingForParentLevel), VXAutotitleResetNumberingForParentLevel);
    attributes->setObjectForKey(legacyBoxedBool(values_.shouldIncludeInTOC), VXAutotitleIncludeInTOC);
    attributes->setObjectForKey(legacyBoxedBool(values_.listSeparatelyInTOC), VXAutotitleListSeparatelyInTOC);
    attributes->setObjectForKey(pf::Ref<pf::Object>(values_.insertionPrefixType), VXAutotitleInsertionPrefix);
    attributes->setObjectForKey(pf::numDouble(values_.continuationParagraphIndent), VXAutotitleContinuationParagraphIndent);
    attributes->setObjectForKey(pf::numDouble(values_.continuationParagraphMargin), VXAutotitleContinuationParagraphMargin);
    // Null formats get no entry, so that a missing key reads back as null. The pairs hold
    // references to the members, which is enough because the array does not outlive this call.
    const std::pair<const QString&, const pf::Ref<VXAutotitleFormat>&> optional[] = {
        {VXAutotitleMentionFormat, values_.mentionFormat},
        {VXAutotitleTOCFormat, values_.tocFormat},
        {VXAutotitleOutlineFormat, values_.outlineFormat},
        {VXAutotitleReferenceFormat, values_.xRefFormat},
    };
    for (const auto& [key, format] : optional)
        if (format)
            attributes->setObjectForKey(format, key);
    return attributes;
}

// Uses the stream attribute keys as tags. A tag added here also needs a reader in
// initWithVXXMLCoderAttributes and a builder in xmlBuilder.
void VXAutotitleFlow_legacy::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeStringWithTag(values_.name, VXAutotitleStreamName);
    encoder->encodeObjectWithTag(values_.regularFormat.get(), VXAutotitleMainFormat);
    const std::pair<const QString&, const pf::Ref<VXAutotitleFormat>&> optional[] = {
        {VXAutotitleMentionFormat, values_.mentionFormat},
        {VXAutotitleTOCFormat, values_.tocFormat},
        {VXAutotitleOutlineFormat, values_.outlineFormat},
        {VXAutotitleReferenceFormat, values_.xRefFormat},
    };
    for (const auto& [key, format] : optional)
        if (format)
            encoder->encodeObjectWithTag(format.get(), key);
    encoder->encodeBoolWithTag(values_.shouldAskForTitle, VXAutotitlePromptForTitle);
    encoder->encodeObjectWithTag(values_.numberingNotation.get(), VXAutotitleNumberType);
    encoder->encodeIntegerWithTag(values_.firstIndex, VXAutotitleNumberStartAt);
    encoder->encodeIntegerWithTag(values_.indexIncrementation, VXAutotitleNumberIncrement);
    encoder->encodeBoolWithTag(values_.resetNumberingForParentLevel, VXAutotitleResetNumberingForParentLevel);
    encoder->encodeObjectWithTag(values_.insertionPrefixType.get(), VXAutotitleInsertionPrefix);
    encoder->encodeBoolWithTag(values_.shouldIncludeInTOC, VXAutotitleIncludeInTOC);
    encoder->encodeBoolWithTag(values_.listSeparatelyInTOC, VXAutotitleListSeparatelyInTOC);
    encoder->encodeFloatWithTag(values_.continuationParagraphIndent, VXAutotitleContinuationParagraphIndent);
    encoder->encodeFloatWithTag(values_.continuationParagraphMargin, VXAutotitleContinuationParagraphMargin);
}

pf::Ref<pf::Object> VXAutotitleFlow_legacy::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // Presence is tested first, since a stored false or 0 must win over the default, and the
    // default must apply only when the tag is missing.
    auto boolOr = [decoder](const QString& key, bool absent) {
        return decoder->containsValueForKey(key) ? decoder->decodeBoolForKey(key) : absent;
    };
    auto doubleOr = [decoder](const QString& key, double absent) {
        return decoder->containsValueForKey(key) ? decoder->decodeFloatForKey(key) : absent;
    };
    Values v;
    v.name = pf::stringValue(decoder->decodeObjectForKey(VXAutotitleStreamName));
    v.regularFormat = pf::as<VXAutotitleFormat>(decoder->decodeObjectForKey(VXAutotitleMainFormat));
    if (!v.regularFormat)
        v.regularFormat = VXAutotitleFormat::autotitleFormat();
    v.mentionFormat = pf::as<VXAutotitleFormat>(decoder->decodeObjectForKey(VXAutotitleMentionFormat));
    v.tocFormat = pf::as<VXAutotitleFormat>(decoder->decodeObjectForKey(VXAutotitleTOCFormat));
    v.outlineFormat = pf::as<VXAutotitleFormat>(decoder->decodeObjectForKey(VXAutotitleOutlineFormat));
    v.xRefFormat = pf::as<VXAutotitleFormat>(decoder->decodeObjectForKey(VXAutotitleReferenceFormat));
    v.shouldAskForTitle = boolOr(VXAutotitlePromptForTitle, false);
    v.shouldIncludeInTOC = boolOr(VXAutotitleIncludeInTOC, false);
    // This flag and the next one default to true, the two before them to false. The archive reader
    // VXAutonumFlow sets the same two to true.
    v.listSeparatelyInTOC = boolOr(VXAutotitleListSeparatelyInTOC, true);
    v.resetNumberingForParentLevel = boolOr(VXAutotitleResetNumberingForParentLevel, true);
    v.numberingNotation = pf::as<VXNumericNotationType>(decoder->decodeObjectForKey(VXAutotitleNumberType));
    if (!v.numberingNotation)
        v.numberingNotation = VXNumericNotationType::numericNotationTypeWithValue(0);
    v.firstIndex = decoder->decodeIntegerForKey(VXAutotitleNumberStartAt);
    v.indexIncrementation = decoder->decodeIntegerForKey(VXAutotitleNumberIncrement);
    v.insertionPrefixType = pf::as<VXAutotitleInsertionPrefixType>(decoder->decodeObjectForKey(VXAutotitleInsertionPrefix));
    if (!v.insertionPrefixType)
        v.insertionPrefixType = VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1);
    v.continuationParagraphIndent = doubleOr(VXAutotitleContinuationParagraphIndent, kLegacyContinuationDefault);
    v.continuationParagraphMargin = doubleOr(VXAutotitleContinuationParagraphMargin, kLegacyContinuationDefault);
    return initWithValues(std::move(v));
}

const VXXMLClass* VXAutotitleFlow_legacy::xmlClass()
{
    // The static lives for the rest of the program, so the returned pointer stays valid. Only the
    // address of xmlBuilder is stored, so its own call to xmlClass does not recurse.
    static const VXXMLClass c{"VXAutotitleFlow_legacy", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleFlow_legacy::xmlBuilder()
{
    VXXMLBuilderMap builders;
    // The five formats share one kind of builder. The last loop does the same for flags, integers
    // and lengths, which are all read as numbers.
    for (const QString& key : {VXAutotitleMainFormat, VXAutotitleMentionFormat, VXAutotitleTOCFormat,
                               VXAutotitleOutlineFormat, VXAutotitleReferenceFormat})
        builders.insert(key, VXAutotitleFormat::xmlBuilder());
    builders.insert(VXAutotitleStreamName, VXXMLStringBuilder());
    builders.insert(VXAutotitleNumberType, VXXMLBuilderFor<VXNumericNotationType>());
    builders.insert(VXAutotitleInsertionPrefix, VXXMLBuilderFor<VXAutotitleInsertionPrefixType>());
    for (const QString& key : {VXAutotitlePromptForTitle, VXAutotitleNumberStartAt, VXAutotitleNumberIncrement,
                               VXAutotitleResetNumberingForParentLevel, VXAutotitleIncludeInTOC,
                               VXAutotitleListSeparatelyInTOC, VXAutotitleContinuationParagraphIndent,
                               VXAutotitleContinuationParagraphMargin})
        builders.insert(key, VXXMLNumberBuilder());
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), builders);
}

// ---- setups ----

VXAutotitleSetup_legacy::VXAutotitleSetup_legacy()
    : name_(VXLocalizedString("Legacy Auto-Title Setup")), levels_(pf::MutableArray::create())
{
    // Each level starts with a null at position 0, the place of the structure flow.
    // initAsLegacyWithConfiguration later turns a null that is still there into a default flow, so
    // a level never ends up empty in that path.
    for (int64_t i = 0; i < kLegacyLevelCount; ++i) {
        auto level = pf::MutableArray::create();
        level->addObject(pf::Ref<pf::Object>(pf::Null::null()));
        levels_->addObject(level);
    }
}

pf::Ref<VXAutotitleSetup_legacy> VXAutotitleSetup_legacy::initWithLevelsNameAutoIndent(const pf::Array* levels,
                                                                                      const QString& name, bool autoIndent)
{
    auto setup = create();
    setup->name_ = name;
    setup->autoIndent_ = autoIndent;
    // Replaces the ten prepared levels, so the setup has exactly as many levels as were given, and
    // none for a null array.
    setup->levels_ = pf::MutableArray::create();
    if (levels)
        for (const auto& member : *levels) {
            auto* level = pf::as<pf::Array>(member);
            // Levels are copied as mutable arrays because levelArray casts to that class and
            // because setFlowForSpec must not change the caller's arrays. A member that is not an
            // array becomes an empty level, which keeps the later levels at their numbers.
            setup->levels_->addObject(level ? level->mutableCopy() : pf::MutableArray::create());
        }
    return setup;
}

// Null means there is no such level; callers test for it instead of checking the range themselves.
pf::MutableArray* VXAutotitleSetup_legacy::levelArray(int64_t level) const
{
    // The negative test has to come first, since the cast to unsigned would turn -1 into a huge
    // number.
    if (level < 0 || uint64_t(level) >= levels_->count())
        return nullptr;
    return pf::as<pf::MutableArray>(levels_->objectAtIndex(uint64_t(level)));
}

// A null placeholder counts as no flow, so a position that was only padded can still be filled.
bool VXAutotitleSetup_legacy::hasFlowForSpec(VXAutotitleFlowSpecs spec) const
{
    pf::MutableArray* level = levelArray(spec.level);
    return level && spec.index >= 0 && uint64_t(spec.index) < level->count()
           && pf::as<VXAutotitleFlow_legacy>(level->objectAtIndex(uint64_t(spec.index)));
}

// Does nothing for a null flow, a negative index or a level that does not exist, and replaces a
// flow already at that position. Callers that want to keep the first one ask hasFlowForSpec
// before.
void VXAutotitleSetup_legacy::setFlowForSpec(VXAutotitleFlow_legacy* flow, VXAutotitleFlowSpecs spec)
{
    pf::MutableArray* level = levelArray(spec.level);
    if (!level || spec.index < 0 || !flow)
        return;
    // Pads with nulls until the position exists. For index 3 in a level holding one entry, three
    // nulls are added and the last of them is then replaced.
    while (level->count() <= uint64_t(spec.index))
        level->addObject(pf::Ref<pf::Object>(pf::Null::null()));
    level->replaceObjectAtIndexWithObject(uint64_t(spec.index), pf::Ref<pf::Object>(flow));
}

// A structure stream gets index 0 and a caption gets 1 plus the number of captions before it in
// the same run at its level. Level 0 streams in the order structure, caption, structure, caption
// give (0,0), (0,1), (0,0), (0,1), so different streams can share a spec.
VXAutotitleFlowSpecs VXAutotitleSetup_legacy::legacyAutotitleFlowSpecForAutotitleStreamIdentificationInConfiguration(
    const QString& identification, const VXAutotitleConfiguration* configuration)
{
    const uint64_t position = configuration ? configuration->streamIndexForStreamIdentification(identification)
                                            : uint64_t(pf::NotFound);
    // An unknown identification and a null configuration both give (0,0), the spec of a structure
    // stream at level 0. Past this point the configuration is known to be non-null.
    if (position == uint64_t(pf::NotFound))
        return VXAutotitleFlowSpecsMake(0, 0);
    const int64_t level = configuration->streamLevelForStreamIndex(position);
    int64_t index = 0;
    if (!configuration->streamIsStructureForStreamIndex(position)) {
        index = 1;
        // Walks backwards from the stream just before this one; the decrement inside the test
        // keeps the unsigned counter from passing 0, and position 0 has no steps at all.
        for (uint64_t i = position; i-- > 0;) {
            const int64_t other = configuration->streamLevelForStreamIndex(i);
            // Deeper streams belong to the subtree of an earlier sibling and neither count nor end
            // the run. With structure 0, caption 0, structure 1, caption 0, the last caption skips
            // the level 1 stream, counts one caption and gets (0,2).
            if (other > level)
                continue;
            // A shallower stream is the parent, and a structure stream at the same level starts a
            // new run, so counting stops at either.
            if (other < level || configuration->streamIsStructureForStreamIndex(i))
                break;
            ++index;
        }
    }
    // Values beyond the limit collapse onto it: level 12 becomes 9, and a tenth caption in a run
    // shares index 9 with the ninth.
    return VXAutotitleFlowSpecsMake(std::min(level, kLegacyLargestSpec), std::min(index, kLegacyLargestSpec));
}

// Counts from 1 where specs count from 0, so the result lies between 1 and 10 for levels from 0
// up. An unknown stream gives 1.
int64_t VXAutotitleSetup_legacy::continuationLevelForAutotitleStreamIdentificationInConfiguration(
    const QString& identification, const VXAutotitleConfiguration* configuration)
{
    return legacyAutotitleFlowSpecForAutotitleStreamIdentificationInConfiguration(identification, configuration).level + 1;
}

// A null configuration gives the empty setup, whose positions are still null. Otherwise the null
// positions left after the mapping are replaced by default flows.
pf::Ref<VXAutotitleSetup_legacy> VXAutotitleSetup_legacy::initAsLegacyWithConfiguration(const VXAutotitleConfiguration* configuration)
{
    auto setup = create();
    if (!configuration)
        return setup;
    setup->autoIndent_ = configuration->autoIndent();
    for (uint64_t i = 0; i < configuration->streamCount(); ++i) {
        const VXAutotitleFlowSpecs spec = legacyAutotitleFlowSpecForAutotitleStreamIdentificationInConfiguration(
            configuration->streamIdentificationForStreamIndex(i), configuration);
        // Streams that share a spec compete for one position, and the first in tree order keeps
        // it. Without the test a later or deeper stream would overwrite it.
        if (!setup->hasFlowForSpec(spec))
            setup->setFlowForSpec(
                VXAutotitleFlow_legacy::initWithStreamAttributes(configuration->streamAttributesForStreamIndex(i).get()).get(),
                spec);
    }
    // The XML encoder skips nulls, so a gap left here would move later flows forward on reading,
    // and a caption could land at index 0 as structure. Only the inner arrays are changed, which
    // leaves this iteration over the levels undisturbed.
    for (const auto& member : *setup->levels_) {
        auto* level = pf::as<pf::MutableArray>(member);
        for (uint64_t j = 0; level && j < level->count(); ++j)
            if (!pf::as<VXAutotitleFlow_legacy>(level->objectAtIndex(j)))
                level->replaceObjectAtIndexWithObject(j, VXAutotitleFlow_legacy::initWithStreamAttributes(nullptr));
    }
    return setup;
}

// Replays the stored flows level by level and in index order, adding one stream for each, and
// skips null positions without closing up the numbering of the rest.
pf::Ref<VXAutotitleConfiguration> VXAutotitleSetup_legacy::autotitleConfiguration() const
{
    // A setup named Report gives a style named "Report (Converted)", subject to localization. The
    // configuration holds its own reference to the style.
    auto style = VXAutotitleStyle::initWithName(VXLocalizedStringWithFormat("%@ (Converted)", name_));
    auto configuration = VXAutotitleConfiguration::initWithAutotitleStyle(style.get());
    for (int64_t i = 0; i < kLegacyLevelCount; ++i) {
        pf::MutableArray* level = levelArray(i);
        for (uint64_t j = 0; level && j < level->count(); ++j) {
            auto* flow = pf::as<VXAutotitleFlow_legacy>(level->objectAtIndex(j));
            if (!flow)
                continue;
            // The identification comes from the level and index rather than from the flow's name,
            // so two flows with equal names remain distinct.
            const QString identification =
                VXAutotitle::streamIdentificationWithAutotitleFlowSpec(VXAutotitleFlowSpecsMake(i, int64_t(j)));
            // The index passed is not that of an existing stream but a value far past the end;
            // where the stream really went is known only from the result. Index 0 makes a
            // structure stream and the others captions, mirroring the mapping on the way out.
            uint64_t index = configuration->addStreamBelowStreamIndexSuggestedIdentificationIsStructure(
                uint64_t(INT64_MAX), identification, j == 0);
            // Moves the single stream onto its own index, so that only its level is meant to
            // change, to i. The returned range replaces the old index.
            index = configuration->moveStreamsInRangeToIndexLevel(pf::makeRange(index, 1), index, i).location;
            configuration->setStreamIdentificationForStreamIndex(identification, index);
            // The position is looked up again by identification, so the attributes below go to
            // this stream even if its index is no longer the one used before.
            index = configuration->streamIndexForStreamIdentification(identification);
            pf::Ref<pf::Dictionary> attributes = flow->streamAttributes();
            // Read before the loop because the decision on the table-of-contents format must not
            // depend on the order in which the entries come up.
            const bool includeInTOC = VXBool::isYes(attributes->objectForKey(VXAutotitleIncludeInTOC));
            for (const auto& entry : *attributes) {
                const QString key = pf::stringValue(entry.key);
                // A caption's mention format is not carried over, nor is a table-of-contents
                // format when the flow is not listed there. These keys stay unset on the stream
                // instead of overriding it.
                if ((key == VXAutotitleMentionFormat && j != 0) || (key == VXAutotitleTOCFormat && !includeInTOC))
                    continue;
                configuration->setStreamAttributeForKeyInStreamIndex(entry.value, key, index);
            }
        }
    }
    // Has to precede the next call, which moves the collected changes into the style and clears
    // them from the configuration; set afterwards, auto-indent would remain an override.
    configuration->setAttributeForKey(legacyBoxedBool(autoIndent_), kSetupAutoIndent);
    configuration->applyChangesOnStyleAndClear();
    return configuration;
}

// Writes levels, then level, then flow as nested tags. An empty level is still written, because a
// level's number is given only by its position.
void VXAutotitleSetup_legacy::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeBoolWithTag(autoIndent_, kSetupAutoIndent);
    encoder->encodeStringWithTag(name_, kSetupName);
    encoder->startChildWithTag(kSetupLevels);
    for (const auto& member : *levels_) {
        encoder->startChildWithTag(kSetupLevel);
        if (auto* level = pf::as<pf::Array>(member))
            for (const auto& flow : *level)
                if (pf::as<VXAutotitleFlow_legacy>(flow))
                    encoder->encodeObjectWithTag(flow.get(), kSetupFlow);
        encoder->endChild();
    }
    encoder->endChild();
}

pf::Ref<pf::Object> VXAutotitleSetup_legacy::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The name is the one required tag; without it no setup is made. If the levels cannot be read
    // as an array, the setup has none.
    if (!decoder->containsValueForKey(kSetupName))
        return nullptr;
    return initWithLevelsNameAutoIndent(pf::as<pf::Array>(decoder->decodeObjectForKey(kSetupLevels)),
                                        pf::stringValue(decoder->decodeObjectForKey(kSetupName)),
                                        decoder->decodeBoolForKey(kSetupAutoIndent));
}

const VXXMLClass* VXAutotitleSetup_legacy::xmlClass()
{
    static const VXXMLClass c{"VXAutotitleSetup_legacy", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr,
                              nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleSetup_legacy::xmlBuilder()
{
    // Builds from the inside out: flows within a level, then levels within the outer tag. The
    // element tags must be the ones encodeWithVXXMLCoder writes.
    auto flows = VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXAutotitleFlow_legacy::xmlBuilder(), kSetupFlow);
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kSetupAutoIndent, VXXMLNumberBuilder()},
                     {kSetupName, VXXMLStringBuilder()},
                     {kSetupLevels, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(flows, kSetupLevel)}});
}

// ---- the archiver's context ----

VXAutotitleFlowSpecs VXAutotitleLegacySupportForConfiguration::mappedAutotitleFlowSpecForAutotitleStreamIdentification(
    const QString& identification) const
{
    // Without a configuration this gives (0,0), and the continuation level below gives 1.
    return VXAutotitleSetup_legacy::legacyAutotitleFlowSpecForAutotitleStreamIdentificationInConfiguration(identification,
                                                                                                          configuration_.get());
}

int64_t VXAutotitleLegacySupportForConfiguration::mappedContinuationLevelForAutotitleStreamIdentification(
    const QString& identification) const
{
    return VXAutotitleSetup_legacy::continuationLevelForAutotitleStreamIdentificationInConfiguration(identification,
                                                                                                   configuration_.get());
}

// ---- the oldest archives ----

pf::Ref<pf::Object> VXAutonumFlowStructure::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The archive is sequential, so the levels must be read before the name. Levels and flows are
    // checked before the setup is built, because initWithLevelsNameAutoIndent itself would
    // silently turn a wrong level into an empty one.
    pf::Ref<pf::Array> levels = VXDecodeObjectOfClassOr<pf::Array>(coder, "setup levels", pf::Array::create());
    for (const auto& level : *levels) {
        auto* flows = pf::as<pf::Array>(level);
        // The loop after this dereferences the array, so it depends on the failure call not
        // returning.
        if (!flows)
            VXFailArchivedValueOfWrongClass(coder, "setup level", level.get());
        for (const auto& flow : *flows)
            if (!pf::as<VXAutotitleFlow_legacy>(flow) && !pf::isNull(flow.get()))
                VXFailArchivedValueOfWrongClass(coder, "setup flow", flow.get());
    }
    const QString name = VXDecodeStringObject(coder, "setup name");
    // This archive form carries no auto-indent value, so it is set to false.
    return VXAutotitleSetup_legacy::initWithLevelsNameAutoIndent(levels.get(), name, false);
}

namespace {

// The result may be null; only the main format is then given a substitute by the caller.
pf::Ref<VXAutotitleFormat> decodeAutonumFlowFormat(VXSequentialArchiveReader& coder, const char* what)
{
    return VXDecodeObjectOfClass<VXAutotitleFormat>(coder, what, true);
}

} // namespace

pf::Ref<pf::Object> VXAutonumFlow::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The version decides which fields are in the archive: 1 adds the table-of-contents flag at
    // the end, 2 adds the outline format before the title prompt. The reads below must keep this
    // order, since a skipped or extra one would shift whatever follows.
    const int64_t version = VXArchivedClassVersion(coder, "VXAutonumFlow", 2);
    VXAutotitleFlow_legacy::Values v;
    v.name = VXDecodeStringObject(coder, "flow name");
    v.regularFormat = decodeAutonumFlowFormat(coder, "flow main format");
    if (!v.regularFormat)
        v.regularFormat = VXAutotitleFormat::autotitleFormat();
    v.mentionFormat = decodeAutonumFlowFormat(coder, "flow mention format");
    v.tocFormat = decodeAutonumFlowFormat(coder, "flow table-of-contents format");
    // Older archives hold nothing at this place, so no read may happen; the format stays null.
    if (version >= 2)
        v.outlineFormat = decodeAutonumFlowFormat(coder, "flow outline format");
    v.shouldAskForTitle = coder.decodeChar() != 0;
    v.numberingNotation = VXDecodeObjectOfClassOr<VXNumericNotationType>(
        coder, "flow numbering notation", pf::Ref<VXNumericNotationType>(VXNumericNotationType::numericNotationTypeWithValue(0)));
    v.firstIndex = coder.decodeInt();
    v.indexIncrementation = coder.decodeInt();
    // The version test stands first so that a version 0 archive does not have a byte read that it
    // never contained.
    v.shouldIncludeInTOC = version >= 1 && coder.decodeChar() != 0;
    // From here on nothing is read from the archive. The values match what the XML reader assumes
    // for missing tags, so old flows behave alike whichever way they arrive; the reference format
    // stays null.
    v.listSeparatelyInTOC = true;
    v.resetNumberingForParentLevel = true;
    v.insertionPrefixType = VXAutotitleInsertionPrefixType::autotitleInsertionPrefixTypeWithValue(1);
    v.continuationParagraphIndent = 36;
    v.continuationParagraphMargin = 36;
    return VXAutotitleFlow_legacy::initWithValues(std::move(v));
}
