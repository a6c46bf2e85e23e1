/*
 * Reads, writes, edits and describes a set of OpenType features held as one 32-bit value. One
 * table of bits and tags drives the XML reader, the element builder and the writer, so the three
 * agree on the tags; a second table gives the order and wording of descriptions. Reading ORs
 * together the bits of the tags found, and writing emits a tag for each written row whose bit is
 * set. Older archives hold the bare number, which is adjusted before it becomes a set.
 */
#include "attributes/features/VXOpenTypeFeatures.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/xml/VXXMLDummyTagBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/ArchiveDecoder.h"

#include <QStringList>

#include <typeinfo>

namespace {

// Row order is the order in which elements are written. The tags are stored in documents and
// matched exactly as spelt here, so changing one would leave that feature unread in existing
// files.
constexpr VXOpenTypeFeatureValueAndTagMapping kMappings[] = {
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitLigatures, "ligatures", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitDiscretionaryLigatures, "discretionary-ligatures", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitFractions, "fractions", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitOrdinal, "ordinal", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitSwash, "swash", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitTitlingAlternates, "titling-alternates", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitContextualAlternates, "contextual-alternates", true),
    // Read from older archives only; writers name the two features.
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitsAllSmallCapitals, "all-small-saps", false),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitSuperscriptSuperior, "superscript-superior", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitSubscriptInferior, "subscript-inferior", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitNumerator, "numerator", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitDenominator, "denominator", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitTabularLining, "tabular-lining", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitProportionalLining, "proportional-lining", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitProportionalOldStyle, "proportional-oldstyle", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitTabularOldStyle, "tabular-oldstyle", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitStylisticAlternates, "stylistic-alternate", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitJustificationAlternates, "justification-alternate", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitHistoricalForms, "historical-forms", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitHistoricalLigatures, "historical-ligatures", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitSmallCapitals, "small-caps", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitSmallCapitalsFromCapitals, "small-caps-from-caps", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitPetiteCapitals, "petite-capitals", true),
    VXOpenTypeFeatureValueAndTagMappingMake(VXOTFeatureBitPetiteCapitalsFromCapitals, "petite-Capitals-from-capitals", true),
};

// Pairs one feature bit with its interface name. The order of rows is separate from the XML table,
// so a new feature needs an entry in both.
struct NamedFeature {
    uint32_t bit;
    // Passed through VXLocalizedString before it is shown.
    const char* name;
};

// The order in which descriptions name the features; standard ligatures
// are never named.
constexpr NamedFeature kDescriptionOrder[] = {
    {VXOTFeatureBitDiscretionaryLigatures, "Discretionary Ligatures"},
    {VXOTFeatureBitFractions, "Fractions"},
    {VXOTFeatureBitOrdinal, "Ordinal"},
    {VXOTFeatureBitSwash, "Swash"},
    {VXOTFeatureBitTitlingAlternates, "Titling Alternates"},
    {VXOTFeatureBitContextualAlternates, "Contextual Alternates"},
    {VXOTFeatureBitSmallCapitals, "Small Capitals"},
    {VXOTFeatureBitSmallCapitalsFromCapitals, "Small Capitals From Capitals "},
    {VXOTFeatureBitStylisticAlternates, "Stylistic Alternates"},
    {VXOTFeatureBitJustificationAlternates, "Justification Alternates"},
    {VXOTFeatureBitHistoricalForms, "Historical Forms"},
    {VXOTFeatureBitHistoricalLigatures, "Historical Ligatures"},
    {VXOTFeatureBitSuperscriptSuperior, "Superscript/Superior"},
    {VXOTFeatureBitSubscriptInferior, "Subscript/Inferior"},
    {VXOTFeatureBitNumerator, "Numerator"},
    {VXOTFeatureBitDenominator, "Denominator"},
    {VXOTFeatureBitTabularLining, "Tabular Lining"},
    {VXOTFeatureBitProportionalLining, "Proportional Lining"},
    {VXOTFeatureBitProportionalOldStyle, "Proportional Old Style"},
    {VXOTFeatureBitTabularOldStyle, "Tabular Old Style"},
    {VXOTFeatureBitPetiteCapitals, "Petite Capitals"},
    {VXOTFeatureBitPetiteCapitalsFromCapitals, "Petite Capitals From Capitals"},
};

} // namespace

VXOpenTypeFeatures* VXOpenTypeFeatures::noFeatures()
{
    // The static reference keeps the object alive after the first call, so the plain pointer
    // returned stays valid without the caller owning it.
    static const pf::Ref<VXOpenTypeFeatures> shared = initWithOpentypeFeaturesValue(0);
    return shared.get();
}

pf::Ref<VXOpenTypeFeatures> VXOpenTypeFeatures::featuresWithBitsMask(uint32_t bits, uint32_t mask) const
{
    // Clears the mask's bits, then adds the new ones. With value 0x1001, mask 0xF000 (the figure
    // styles) and bits 0x2000, the result is 0x2001: ligatures stay and tabular lining gives way
    // to proportional lining. A bit outside the mask would be added without clearing anything.
    const uint32_t changed = (value_ & ~mask) | bits;
    // Sharing the receiver works because a set does not change after it is made; the cast only
    // drops const for the reference type.
    if (changed == value_)
        return pf::Ref<VXOpenTypeFeatures>(const_cast<VXOpenTypeFeatures*>(this));
    // Tested after the unchanged case, so an empty receiver returns itself, which need not be the
    // shared empty set.
    if (changed == 0)
        return pf::Ref<VXOpenTypeFeatures>(noFeatures());
    return featuresWithValue(changed);
}

QString VXOpenTypeFeatures::stringDescription() const
{
    // Only a value of exactly 0 gets this text. A set with ligatures alone is not 0 and has no
    // named feature, so it yields an empty string.
    if (value_ == 0)
        return VXLocalizedString("All features off");
    QStringList names;
    for (const auto& feature : kDescriptionOrder) {
        if (value_ & feature.bit)
            names << VXLocalizedString(feature.name);
    }
    return names.join(QStringLiteral(", "));
}

std::span<const VXOpenTypeFeatureValueAndTagMapping> VXOpenTypeFeatures::valueAndTagMapping()
{
    // The span refers to a constant table with static storage, so callers may keep it.
    return kMappings;
}

pf::Ref<pf::Object> VXOpenTypeFeatures::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    uint32_t value = 0;
    for (const auto& feature : kMappings) {
        // Only the presence of the tag counts. The combined small capitals tag sets both of its
        // bits, 0x80 and 0x100000, giving 0x100080, which is later written as two separate
        // elements.
        if (decoder->containsValueForKey(QString::fromLatin1(feature.xmlTag)))
            value |= feature.bitMask;
    }
    return featuresWithValue(value);
}

const VXXMLClass* VXOpenTypeFeatures::xmlClass()
{
    // Holds only the address of xmlBuilder, so creating the record does not build anything, and
    // xmlBuilder can in turn call xmlClass without recursion.
    static const VXXMLClass xmlClass{"VXOpenTypeFeatures", &VXOpenTypeFeatures::initWithVXXMLCoderAttributes,
                                     &VXOpenTypeFeatures::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXOpenTypeFeatures::xmlBuilder()
{
    thread_local const pf::Ref<VXXMLObjectBuilding> shared = [] {
        VXXMLBuilderMap builders;
        // Taking the tags from the table means a new row is known to the builder without a change
        // here.
        for (const auto& feature : kMappings)
            builders.insert(QString::fromLatin1(feature.xmlTag), VXXMLDummyTagBuilder::builder());
        return pf::Ref<VXXMLObjectBuilding>(VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), builders));
    }();
    return shared;
}

void VXOpenTypeFeatures::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    for (const auto& feature : kMappings) {
        // The isWritten test matters for the combined row: its mask matches when either small
        // capitals bit is set, so without the test a set with only 0x80 would also write the
        // combined tag and read back with both bits.
        if (feature.isWritten && (feature.bitMask & value_))
            encoder->standAloneTag(QString::fromLatin1(feature.xmlTag));
    }
}

bool VXOpenTypeFeatures::isEqual(const pf::Object* other) const
{
    // The exact type check comes before the static_cast that depends on it, and it makes an
    // instance of a subclass unequal to one of this class whichever side is asked.
    return other && typeid(*other) == typeid(*this)
           && isEqualToOpentypeFeatures(static_cast<const VXOpenTypeFeatures*>(other));
}

// The small capitals bit stood for small capitals from lower case and from
// capitals; the bit of the latter is set beside it (set, not added, so that
// a value that has it already keeps its other bits).
pf::Ref<pf::Object> VXOpenTypeFeatures::initWithCoder(VXSequentialArchiveReader& coder)
{
    uint32_t value = coder.decodeUnsignedInt();
    if (value & VXOTFeatureBitSmallCapitals)
        value |= VXOTFeatureBitSmallCapitalsFromCapitals;
    // Bits that no table row names are kept in the value, but they are neither described nor
    // written to XML.
    return featuresWithValue(value);
}
