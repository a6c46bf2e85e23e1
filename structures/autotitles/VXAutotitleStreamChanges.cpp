/*
 * Turns a stream's formatting into a storable form, turns that form back into live attributes, and
 * pairs old formatting with the stream that replaces it. Writing takes the style objects out of
 * the attribute dictionaries and keeps their IDs; reading puts a style back through an environment
 * lent to the snapshot for the time of the read. A change description gathers the old formatting
 * at construction, from a resolved stream or from a snapshot, so it needs neither the snapshot nor
 * its environment afterwards. The two changesDictionary functions build such descriptions in bulk,
 * keyed by the identification of the old stream.
 */
#include "structures/autotitles/VXAutotitleStreamChanges.h"

#include "structures/autotitles/VXAutotitleConfiguration.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLDictionaryBuilder.h"

#include "pf/Format.h"
#include "pf/Null.h"
#include "pf/Number.h"
#include "pf/String.h"

namespace {

// These strings are dictionary keys and also the XML element names registered in xmlBuilder, so a
// changed spelling no longer matches data saved under the old one.
const QString kSnapshotData = QStringLiteral("snapshot-data");
const QString kParagraphStyleIdentification = QStringLiteral("paragraph-style-identification");
const QString kParagraphAttributes = QStringLiteral("paragraph-attributes");
const QString kMentionParagraphStyleIdentification = QStringLiteral("mention-paragraph-style-identification");
const QString kMentionParagraphAttributes = QStringLiteral("mention-paragraph-attributes");
const QString kTitleCharacterStyleIdentification = QStringLiteral("title-character-style-identification");
const QString kTitleCharacterAttributes = QStringLiteral("title-character-attributes");
const QString kEffectivePrefixCharacter = QStringLiteral("effective-prefix-character");
const QString kMainFormatModelLength = QStringLiteral("main-format-model-length");
const QString kReferenceFormatModelLength = QStringLiteral("reference-format-model-length");
// The title's style is put back under this XML name, because titleCharacterAttributes translates
// the whole dictionary to internal names afterwards.
const QString kXMLCharacterStyle = QStringLiteral("character-style");

// Notes the style's identification and the other attributes of a format's
// paragraph attributes.
void noteParagraphAttributes(const VXAutotitleFormat* format, const QString& identificationKey,
                             const QString& attributesKey, pf::MutableDictionary* data)
{
    // Without a format or attributes neither key is written, and rebuiltAttributes later answers
    // null for them.
    pf::Dictionary* attributes = format ? format->paragraphAttributes() : nullptr;
    if (!attributes)
        return;
    // The style is reduced to its ID and looked up again on reading, so the snapshot data holds no
    // style object.
    if (auto* style = pf::as<VXStyle>(attributes->objectForKey(xml_paragraph_style)))
        data->setObjectForKey(pf::str(style->styleID()), identificationKey);
    // The style is removed from a copy, since the format goes on using its own dictionary.
    auto rest = attributes->mutableCopy();
    rest->removeObjectForKey(xml_paragraph_style);
    data->setObjectForKey(rest, attributesKey);
}

} // namespace

// ---- snapshots ----

pf::Ref<VXAutotitleStreamFormattingReferenceSnapshot> VXAutotitleStreamFormattingReferenceSnapshot::initWithAutotitleStream(
    const VXAutotitleStream* stream)
{
    // Both paragraph dictionaries go through the helper under different keys. The title's
    // character attributes are handled separately below, because they also need their names
    // translated.
    auto data = pf::MutableDictionary::create();
    noteParagraphAttributes(stream->mainFormat(), kParagraphStyleIdentification, kParagraphAttributes, data.get());
    noteParagraphAttributes(stream->mentionFormat(), kMentionParagraphStyleIdentification, kMentionParagraphAttributes,
                            data.get());
    if (pf::Dictionary* title = stream->mainFormat()->titleElementAttributes()) {
        if (auto* style = pf::as<VXStyle>(title->objectForKey(kCharacterStyleKey)))
            data->setObjectForKey(pf::str(style->styleID()), kTitleCharacterStyleIdentification);
        // The style goes out before the translation, so it survives only as the ID noted above.
        auto rest = title->mutableCopy();
        rest->removeObjectForKey(kCharacterStyleKey);
        // The XML builder registered for this key works with XML names, while the title uses
        // internal ones. titleCharacterAttributes applies the reverse mapping, so the two mappings
        // have to stay a pair.
        data->setObjectForKey(translatedDictionaryWithMapping(rest.get(), character_internalToXMLMapping()),
                              kTitleCharacterAttributes);
    }
    // The UTF-16 unit is kept as a number: U+2029 is stored as 8233, and effectivePrefixCharacter
    // narrows 8233 back to U+2029.
    data->setObjectForKey(pf::num(int32_t(stream->effectivePrefixCharacter())), kEffectivePrefixCharacter);
    // Both lengths are measured without a title. A length above 2147483647 wraps in the cast to
    // int32_t, and the cast to uint32_t in numberForKey undoes it: 3000000000 is stored as
    // -1294967296 and read back as 3000000000.
    data->setObjectForKey(pf::num(int32_t(stream->mainFormat()->modelStringLengthWithTitle(nullptr))), kMainFormatModelLength);
    data->setObjectForKey(pf::num(int32_t(stream->referenceFormat()->modelStringLengthWithTitle(nullptr))),
                          kReferenceFormatModelLength);
    return pf::make<VXAutotitleStreamFormattingReferenceSnapshot>(pf::dynamicCast<pf::Dictionary>(data->copy()));
}

// Null data gives a usable snapshot that holds nothing: its attribute getters return null and its
// numbers read as 0.
pf::Ref<VXAutotitleStreamFormattingReferenceSnapshot> VXAutotitleStreamFormattingReferenceSnapshot::initWithSnapshotData(
    const pf::Dictionary* data)
{
    return pf::make<VXAutotitleStreamFormattingReferenceSnapshot>(
        data ? pf::dynamicCast<pf::Dictionary>(data->copy()) : nullptr);
}

// Joins what was split on writing: the stored attributes are the starting point, and the style
// found for the stored ID is added under styleKey. The kind decides both which styles are searched
// and which default can stand in.
pf::Ref<pf::Dictionary> VXAutotitleStreamFormattingReferenceSnapshot::rebuiltAttributes(const QString& identificationKey,
                                                                                         VXStyleKind kind,
                                                                                         const QString& styleKey,
                                                                                         const QString& attributesKey) const
{
    pf::Object* identification = snapshotData_ ? snapshotData_->objectForKey(identificationKey) : nullptr;
    auto* stored = snapshotData_ ? pf::as<pf::Dictionary>(snapshotData_->objectForKey(attributesKey)) : nullptr;
    // An empty stored dictionary without a style ID counts as nothing, so a format whose paragraph
    // attributes were empty reads back as null. With a style ID alone, the result starts from an
    // empty dictionary.
    if (!identification && (!stored || stored->isEmpty()))
        return nullptr;
    auto attributes = stored ? stored->mutableCopy() : pf::MutableDictionary::create();
    // Without an environment the ID cannot be resolved, and the result carries the other
    // attributes but no style. setStyleEnvironment therefore has to come before a read that needs
    // the style.
    if (identification && styleEnvironment_) {
        const QString styleID = pf::stringValue(identification);
        pf::Ref<VXStyle> style = styleEnvironment_->styleWithNameOrIDOfClass(nullptr, &styleID, kind);
        // If the ID finds nothing, the default style of the same kind is used. When there is no
        // style set, no array for the kind or no default in it, the style key is left out and the
        // other attributes are still returned.
        if (!style)
            if (VXStyleSet* set = styleEnvironment_->styleSet())
                if (VXStyleSetStyleArray* array = set->styleArrayForKind(kind))
                    style = array->defaultStyle();
        if (style)
            attributes->setObjectForKey(style, styleKey);
    }
    return attributes;
}

pf::Ref<pf::Dictionary> VXAutotitleStreamFormattingReferenceSnapshot::paragraphAttributes() const
{
    return rebuiltAttributes(kParagraphStyleIdentification, VXStyleKind::Paragraph, xml_paragraph_style, kParagraphAttributes);
}

pf::Ref<pf::Dictionary> VXAutotitleStreamFormattingReferenceSnapshot::mentionParagraphAttributes() const
{
    return rebuiltAttributes(kMentionParagraphStyleIdentification, VXStyleKind::Paragraph, xml_paragraph_style,
                             kMentionParagraphAttributes);
}

pf::Ref<pf::Dictionary> VXAutotitleStreamFormattingReferenceSnapshot::titleCharacterAttributes() const
{
    pf::Ref<pf::Dictionary> attributes = rebuiltAttributes(kTitleCharacterStyleIdentification, VXStyleKind::Character,
                                                           kXMLCharacterStyle, kTitleCharacterAttributes);
    // The style was added under its XML name, so it passes through this mapping together with the
    // stored attributes.
    return attributes ? translatedDictionaryWithMapping(attributes.get(), character_xmlToInternalMapping()) : nullptr;
}

// A missing key or a value that is not a number reads as 0, so callers cannot tell it from a
// stored 0.
uint32_t VXAutotitleStreamFormattingReferenceSnapshot::numberForKey(const QString& key) const
{
    auto* number = snapshotData_ ? pf::as<pf::Number>(snapshotData_->objectForKey(key)) : nullptr;
    return number ? uint32_t(number->longLongValue()) : 0;
}

char16_t VXAutotitleStreamFormattingReferenceSnapshot::effectivePrefixCharacter() const
{
    return char16_t(numberForKey(kEffectivePrefixCharacter));
}

uint32_t VXAutotitleStreamFormattingReferenceSnapshot::mainFormatModelLength() const
{
    return numberForKey(kMainFormatModelLength);
}

uint32_t VXAutotitleStreamFormattingReferenceSnapshot::referenceFormatModelLength() const
{
    return numberForKey(kReferenceFormatModelLength);
}

// The lent style environment is not compared, and the hash does not use it either, so a snapshot
// stays equal to its twin while it is being read.
bool VXAutotitleStreamFormattingReferenceSnapshot::isEqual(const pf::Object* other) const
{
    auto* o = dynamic_cast<const VXAutotitleStreamFormattingReferenceSnapshot*>(other);
    return o && pf::isEqual(o->snapshotData_.get(), snapshotData_.get());
}

void VXAutotitleStreamFormattingReferenceSnapshot::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    if (snapshotData_)
        encoder->encodeObjectWithTag(snapshotData_.get(), kSnapshotData);
}

pf::Ref<pf::Object> VXAutotitleStreamFormattingReferenceSnapshot::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder,
                                                                                             pf::Dictionary*)
{
    return initWithSnapshotData(pf::as<pf::Dictionary>(decoder->decodeObjectForKey(kSnapshotData)));
}

// The descriptor is built once, on the first call. It takes only the address of xmlBuilder, so
// xmlBuilder can call xmlClass without recursing.
const VXXMLClass* VXAutotitleStreamFormattingReferenceSnapshot::xmlClass()
{
    static const VXXMLClass c{"VXAutotitleStreamFormattingReferenceSnapshot", &initWithVXXMLCoderAttributes, &xmlBuilder,
                              nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXAutotitleStreamFormattingReferenceSnapshot::xmlBuilder()
{
    // This list has to match the keys written by initWithAutotitleStream: a new key needs an entry
    // here as well to have a builder. The three identifications are strings, the attribute
    // dictionaries reuse the general paragraph and character builders, and the rest are numbers.
    auto data = VXXMLDictionaryBuilder::builderWithElementBuilders({
        {kParagraphStyleIdentification, VXXMLStringBuilder()},
        {kMentionParagraphStyleIdentification, VXXMLStringBuilder()},
        {kTitleCharacterStyleIdentification, VXXMLStringBuilder()},
        {kParagraphAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders())},
        {kMentionParagraphAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(paragraph_attributeXMLBuilders())},
        {kTitleCharacterAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(character_attributeXMLBuilders())},
        {kEffectivePrefixCharacter, VXXMLNumberBuilder()},
        {kMainFormatModelLength, VXXMLNumberBuilder()},
        {kReferenceFormatModelLength, VXXMLNumberBuilder()},
    });
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {{kSnapshotData, data}});
}

// ---- change descriptions ----

pf::Ref<VXAutotitleStreamChangeDescription> VXAutotitleStreamChangeDescription::initWithTypeOriginalStreamDestinationStream(
    int32_t type, const VXAutotitleStream* originalStream, VXAutotitleStream* destinationStream)
{
    Values values;
    values.type = type;
    values.destinationStream = destinationStream;
    // Without an original stream the description still has its type and destination, but an empty
    // identification, null attributes and a prefix character of 0.
    if (originalStream) {
        values.originalStreamIdentification = originalStream->identification();
        values.originalParagraphAttributes = originalStream->mainFormat()->paragraphAttributes();
        values.originalMentionParagraphAttributes = originalStream->mentionFormat()->paragraphAttributes();
        values.originalTitleCharacterAttributes = originalStream->mainFormat()->titleElementAttributes();
        values.originalEffectivePrefixCharacter = originalStream->effectivePrefixCharacter();
    }
    return initWithValues(std::move(values));
}

pf::Ref<VXAutotitleStreamChangeDescription>
VXAutotitleStreamChangeDescription::initWithStreamFormattingReferenceSnapshotOriginalStreamIdentificationDestinationStream(
    const VXAutotitleStreamFormattingReferenceSnapshot* snapshot, const QString& originalStreamIdentification,
    VXAutotitleStream* destinationStream)
{
    Values values;
    values.type = Change;
    values.originalStreamIdentification = originalStreamIdentification;
    values.destinationStream = destinationStream;
    // The getters resolve styles at this moment, so the snapshot's environment must already be
    // set. The description keeps the results and not the snapshot.
    if (snapshot) {
        values.originalParagraphAttributes = snapshot->paragraphAttributes();
        values.originalMentionParagraphAttributes = snapshot->mentionParagraphAttributes();
        values.originalTitleCharacterAttributes = snapshot->titleCharacterAttributes();
        values.originalEffectivePrefixCharacter = snapshot->effectivePrefixCharacter();
    }
    return initWithValues(std::move(values));
}

pf::Ref<VXAutotitleStreamChangeDescription> VXAutotitleStreamChangeDescription::changeIntoStreamOfConfiguration(
    const VXAutotitleConfiguration* configuration) const
{
    // Works on a copy of the values, so this description keeps its own destination. The original
    // formatting is carried over unchanged.
    Values values = values_;
    // The new stream is found by the identification of the current destination, not of the
    // original, so a reassignment is preserved. With a null configuration the old destination
    // stays.
    if (values.destinationStream && configuration)
        values.destinationStream = configuration->streamWithIdentification(values.destinationStream->identification());
    return initWithValues(std::move(values));
}

QString VXAutotitleStreamChangeDescription::destinationStreamIdentification() const
{
    const QString destination = values_.destinationStream ? values_.destinationStream->identification() : QString();
    return destination.isEmpty() ? values_.originalStreamIdentification : destination;
}

QString VXAutotitleStreamChangeDescription::description() const
{
    // The table is indexed by the Type values 0 to 2; a type outside that range is printed as
    // "skip" instead of reading past the table.
    static const char* const kTypeNames[] = {"skip", "change", "delete"};
    const char* name = values_.type >= 0 && values_.type <= 2 ? kTypeNames[values_.type] : "skip";
    return pf::stringWithFormat("change type: %s (%@ -> %@)", name, values_.originalStreamIdentification,
                                values_.destinationStream ? values_.destinationStream->identification() : QString());
}

pf::Ref<pf::Dictionary>
VXAutotitleStreamChangeDescription::changesDictionaryWithOldConfigurationNewConfigurationUsedAutotitleStreamsDeletedStreamReassignmentDictionary(
    VXAutotitleConfiguration* oldConfiguration, VXAutotitleConfiguration* newConfiguration,
    const pf::Array* usedAutotitleStreams, const pf::Dictionary* reassignments)
{
    auto changes = pf::MutableDictionary::create();
    // Missing input gives an empty dictionary here, whereas the function for freshly loaded
    // configurations returns null when it has no snapshots.
    if (!usedAutotitleStreams || !oldConfiguration || !newConfiguration)
        return changes;
    for (const auto& member : *usedAutotitleStreams) {
        const QString used = pf::stringValue(member);
        QString destination = used;
        // A null destination string marks a deletion. Say the text uses fig, tab and eq, the
        // reassignments map fig to img and tab to the null object, and the new configuration lacks
        // eq: fig changes into img, while tab and eq are deleted. Without a reassignment
        // dictionary this check is skipped and a stream keeps its own identification as
        // destination.
        if (reassignments) {
            pf::Object* reassigned = reassignments->objectForKey(used);
            if (reassigned)
                destination = pf::isNull(reassigned) ? QString() : pf::stringValue(reassigned);
            else if (!newConfiguration->hasStreamWithIdentification(used))
                destination = QString();
        }
        // The old formatting comes from the old configuration and the destination from the new
        // one, even when both have the same identification.
        VXAutotitleStream* original = oldConfiguration->streamWithIdentification(used);
        pf::Ref<VXAutotitleStreamChangeDescription> change =
            destination.isNull()
                ? initWithTypeOriginalStreamDestinationStream(Delete, original, nullptr)
                : initWithTypeOriginalStreamDestinationStream(Change, original,
                                                              newConfiguration->streamWithIdentification(destination));
        // The key is the identification found in the text, not the destination. A stream listed
        // twice is worked out the same way again and replaces its own entry.
        changes->setObjectForKey(change, used);
    }
    return changes;
}

pf::Ref<pf::Dictionary> VXAutotitleStreamChangeDescription::changesDictionaryWithFreshlyLoadedConfigurationStyleEnvironment(
    VXAutotitleConfiguration* configuration, VXStyleEnvironment* environment)
{
    pf::Dictionary* stored = configuration ? configuration->storedFormattingReferenceSnapshots() : nullptr;
    if (!stored)
        return nullptr;
    auto changes = pf::MutableDictionary::create();
    for (const auto& entry : *stored) {
        auto* snapshot = pf::as<VXAutotitleStreamFormattingReferenceSnapshot>(entry.value);
        if (!snapshot)
            continue;
        const QString identification = pf::stringValue(entry.key);
        // The environment has to be set before the description is built, because the styles are
        // looked up during that call.
        snapshot->setStyleEnvironment(environment);
        auto change = initWithStreamFormattingReferenceSnapshotOriginalStreamIdentificationDestinationStream(
            snapshot, identification, configuration->streamWithIdentification(identification));
        // The borrowed pointer is dropped again, since the snapshot stays with the configuration
        // and could outlive the environment.
        snapshot->setStyleEnvironment(nullptr);
        changes->setObjectForKey(change, entry.key);
    }
    return changes;
}
