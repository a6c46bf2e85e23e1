/*
 * Builds, compares and stores the styling of a bibliography: two styles, two tables of mapping
 * dictionaries and a switch. The constructor settles the shape of both tables, so encoding can
 * walk them without null checks. Encoding, decoding and the XML builder meet in the tag constants
 * below, which have to stay the same in all three. Decoded values pass through the constructor
 * too, so a short citation table is completed on the way in.
 */
#include "attributes/styles/set/VXBibliographySetup.h"

#include "attributes/xml/VXAttributeNameTables.h"
#include "attributes/xml/VXAttributeValueBuilders.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

namespace {

const QString kParagraphStyle = QStringLiteral("bibliography-paragraph-style");
const QString kCharacterStyle = QStringLiteral("bibliography-character-style");
const QString kBibliographyMappings = QStringLiteral("bibliography-style-mappings");
const QString kMappingActive = QStringLiteral("citation-style-mapping-active");
const QString kCitationMappings = QStringLiteral("citation-style-mappings");
const QString kMapping = QStringLiteral("mapping");

// Eight only fills in for an absent bibliography table, while eleven is a minimum that a given
// citation table is raised to as well.
constexpr size_t kBibliographyEntries = 8;
constexpr size_t kCitationEntries = 11;

// Writes one outer element with a child per dictionary, in array order, since a mapping has no key
// of its own beyond its position. The array must not be null; an empty one still opens and closes
// the outer element.
void encodeMappings(VXXMLEncoder* encoder, const pf::Array* mappings, const QString& tag)
{
    encoder->startChildWithTag(tag);
    for (const auto& mapping : *mappings)
        encoder->encodeDictionaryWithTagKeyMappings(pf::as<pf::Dictionary>(mapping), kMapping, character_internalToXMLMapping());
    encoder->endChild();
}

} // namespace

VXBibliographySetup::VXBibliographySetup(VXParagraphStyle* paragraphStyle, VXCharacterStyle* characterStyle,
                                         const pf::Array* bibliographyMappings, bool citationStyleMappingActive,
                                         const pf::Array* citationMappings)
    : paragraphStyle_(paragraphStyle), characterStyle_(characterStyle), citationStyleMappingActive_(citationStyleMappingActive)
{
    // A given table keeps its own length, so three entries stay three; only null leads to the
    // eight empty ones.
    if (bibliographyMappings) {
        bibliographyMappings_ = pf::dynamicCast<pf::Array>(bibliographyMappings->copy());
    } else {
        auto empty = pf::MutableArray::create();
        for (size_t i = 0; i < kBibliographyEntries; ++i)
            empty->addObject(pf::Dictionary::create());
        bibliographyMappings_ = empty;
    }
    // Eleven or more entries are copied as they are. Nine entries keep their places and gain two
    // plain ones behind them; null gains all eleven.
    if (citationMappings && citationMappings->count() >= kCitationEntries) {
        citationMappings_ = pf::dynamicCast<pf::Array>(citationMappings->copy());
    } else {
        auto padded = citationMappings ? citationMappings->mutableCopy() : pf::MutableArray::create();
        // One dictionary object fills every padded place, so the padded entries are identical and
        // not merely equal.
        auto plain = pf::Dictionary::withStringKeys(
            {{kCharacterStyleVariationKey, pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(0))}});
        while (padded->count() < kCitationEntries)
            padded->addObject(plain);
        citationMappings_ = padded;
    }
}

pf::Ref<VXBibliographySetup> VXBibliographySetup::setupWithStyleSet(const VXStyleSet* styleSet)
{
    if (!styleSet)
        return nullptr;
    // The null tables and the false switch make the constructor supply eight empty and eleven
    // plain entries, with citation mapping off.
    return pf::make<VXBibliographySetup>(static_cast<VXParagraphStyle*>(styleSet->paragraphStylesArray()->defaultStyle()),
                                         static_cast<VXCharacterStyle*>(styleSet->characterStylesArray()->defaultStyle()),
                                         nullptr, false, nullptr);
}

bool VXBibliographySetup::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    // The cast gives null for a null argument as well as for another type, and both then compare
    // as unequal.
    auto* o = dynamic_cast<const VXBibliographySetup*>(other);
    return o && VXObjectsOrNilsDeeplyEqual(paragraphStyle_.get(), o->paragraphStyle_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(characterStyle_.get(), o->characterStyle_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(bibliographyMappings_.get(), o->bibliographyMappings_.get(), ignoreStyleIDs)
           && citationStyleMappingActive_ == o->citationStyleMappingActive_
           && VXObjectsOrNilsDeeplyEqual(citationMappings_.get(), o->citationMappings_.get(), ignoreStyleIDs);
}

void VXBibliographySetup::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(paragraphStyle_.get(), kParagraphStyle);
    encoder->encodeObjectWithTag(characterStyle_.get(), kCharacterStyle);
    encodeMappings(encoder, bibliographyMappings_.get(), kBibliographyMappings);
    encoder->encodeBoolWithTag(citationStyleMappingActive_, kMappingActive);
    encodeMappings(encoder, citationMappings_.get(), kCitationMappings);
}

pf::Ref<pf::Object> VXBibliographySetup::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // The paragraph style is the one required part: without it nothing is built, whatever else was
    // decoded.
    auto* paragraphStyle = pf::as<VXParagraphStyle>(decoder->decodeObjectForKey(kParagraphStyle));
    if (!paragraphStyle)
        return nullptr;
    return pf::make<VXBibliographySetup>(paragraphStyle, pf::as<VXCharacterStyle>(decoder->decodeObjectForKey(kCharacterStyle)),
                                         pf::as<pf::Array>(decoder->decodeObjectForKey(kBibliographyMappings)),
                                         decoder->decodeBoolForKey(kMappingActive),
                                         pf::as<pf::Array>(decoder->decodeObjectForKey(kCitationMappings)));
}

const VXXMLClass* VXBibliographySetup::xmlClass()
{
    static const VXXMLClass c{"VXBibliographySetup", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXBibliographySetup::xmlBuilder()
{
    // Called once per table, so each gets its own array builder. The element tag has to be the one
    // encodeMappings writes.
    auto mappings = [] {
        return VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXCharacterAttributesDictionaryBuilder(), kMapping);
    };
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kParagraphStyle, VXParagraphStyle::xmlBuilder()},
                     {kCharacterStyle, VXCharacterStyle::xmlBuilder()},
                     {kBibliographyMappings, mappings()},
                     {kMappingActive, VXXMLNumberBuilder()},
                     {kCitationMappings, mappings()}});
}
