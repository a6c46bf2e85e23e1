/*
 * Holds a set of OpenType features as bits in one number and converts it to and from XML tags,
 * archived integers and a readable description. One table pairs bits with tags and drives the XML
 * builder, the decoder and the encoder, so a row added there reaches all three; descriptions use a
 * table of their own. Changing features yields another object and leaves the present one as it
 * was.
 */
#include "model/attributes/features/VXOpenTypeFeatures.h"

#include "model/attributes/legacy/VXLegacyDecoding.h"

#include "model/attributes/interface/VXLocalization.h"
#include "foundation/xml/VXXMLDummyTagBuilder.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include <QStringList>

#include <typeinfo>

namespace {

// All small capitals: small capitals from lower case and from capitals. Read
// from older archives only; writers name the two features.
constexpr uint32_t kAllSmallCapitals = 0x100080;

// Row order is the order in which tags are written. Tags are matched exactly as spelled, so
// altering one would lose that feature from files that already use it.
constexpr VXOpenTypeFeatureValueAndTagMapping kMappings[] = {
    VXOpenTypeFeatureValueAndTagMappingMake(0x1, "ligatures", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x2, "discretionary-ligatures", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x4, "fractions", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x8, "ordinal", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x10, "swash", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x20, "titling-alternates", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x40, "contextual-alternates", true),
    VXOpenTypeFeatureValueAndTagMappingMake(kAllSmallCapitals, "all-small-saps", false),
    VXOpenTypeFeatureValueAndTagMappingMake(0x100, "superscript-superior", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x200, "subscript-inferior", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x400, "numerator", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x800, "denominator", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x1000, "tabular-lining", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x2000, "proportional-lining", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x4000, "proportional-oldstyle", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x8000, "tabular-oldstyle", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x10000, "stylistic-alternate", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x20000, "justification-alternate", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x40000, "historical-forms", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x80000, "historical-ligatures", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x80, "small-caps", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x100000, "small-caps-from-caps", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x200000, "petite-capitals", true),
    VXOpenTypeFeatureValueAndTagMappingMake(0x400000, "petite-Capitals-from-capitals", true),
};

// The name is the key passed to VXLocalizedString, not the final text.
struct NamedFeature {
    uint32_t bit;
    const char* name;
};

// The order in which descriptions name the features; standard ligatures
// (0x1) are never named.
constexpr NamedFeature kDescriptionOrder[] = {
    {0x2, "Discretionary Ligatures"}, {0x4, "Fractions"}, {0x8, "Ordinal"}, {0x10, "Swash"},
    {0x20, "Titling Alternates"}, {0x40, "Contextual Alternates"}, {0x80, "Small Capitals"},
    {0x100000, "Small Capitals From Capitals "}, {0x10000, "Stylistic Alternates"},
    {0x20000, "Justification Alternates"}, {0x40000, "Historical Forms"}, {0x80000, "Historical Ligatures"},
    {0x100, "Superscript/Superior"}, {0x200, "Subscript/Inferior"}, {0x400, "Numerator"}, {0x800, "Denominator"},
    {0x1000, "Tabular Lining"}, {0x2000, "Proportional Lining"}, {0x4000, "Proportional Old Style"},
    {0x8000, "Tabular Old Style"}, {0x200000, "Petite Capitals"}, {0x400000, "Petite Capitals From Capitals"},
};

} // namespace

VXOpenTypeFeatures* VXOpenTypeFeatures::noFeatures()
{
    static const pf::Ref<VXOpenTypeFeatures> shared = initWithOpentypeFeaturesValue(0);
    return shared.get();
}

pf::Ref<VXOpenTypeFeatures> VXOpenTypeFeatures::featuresWithBitsMask(uint32_t bits, uint32_t mask) const
{
    // Clears the mask's bits, then sets the given ones, even those outside the mask. With value
    // 0x5, mask 0x3 and bits 0x2, 0x4 is left and the result is 0x6.
    const uint32_t changed = (value_ & ~mask) | bits;
    // An unchanged value returns this same object, so no new one is made; the cast is needed
    // because the reference type is not const.
    if (changed == value_)
        return pf::Ref<VXOpenTypeFeatures>(const_cast<VXOpenTypeFeatures*>(this));
    if (changed == 0)
        return pf::Ref<VXOpenTypeFeatures>(noFeatures());
    return featuresWithValue(changed);
}

QString VXOpenTypeFeatures::stringDescription() const
{
    if (value_ == 0)
        return VXLocalizedString("All features off");
    QStringList names;
    // Names follow the table, not the bits: 0x10100 gives "Stylistic Alternates" before
    // "Superscript/Superior". A value of 0x1 alone gives an empty string.
    for (const auto& feature : kDescriptionOrder) {
        if (value_ & feature.bit)
            names << VXLocalizedString(feature.name);
    }
    return names.join(QStringLiteral(", "));
}

std::span<const VXOpenTypeFeatureValueAndTagMapping> VXOpenTypeFeatures::valueAndTagMapping()
{
    return kMappings;
}

pf::Ref<pf::Object> VXOpenTypeFeatures::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    uint32_t value = 0;
    for (const auto& feature : kMappings) {
        // The presence of a tag is what counts, not its content. Bits are joined with OR, so
        // "all-small-saps" gives 0x100080, the same as "small-caps" and "small-caps-from-caps"
        // together, and repeated bits do no harm.
        if (decoder->containsValueForKey(QString::fromLatin1(feature.xmlTag)))
            value |= feature.bitMask;
    }
    return featuresWithValue(value);
}

const VXXMLClass* VXOpenTypeFeatures::xmlClass()
{
    // Stores the address of xmlBuilder without calling it; xmlBuilder calls this function, so
    // calling back from here would make the two wait on each other.
    static const VXXMLClass xmlClass{"VXOpenTypeFeatures", &VXOpenTypeFeatures::initWithVXXMLCoderAttributes,
                                     &VXOpenTypeFeatures::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXOpenTypeFeatures::xmlBuilder()
{
    // Each thread builds its own copy once and then keeps it, so the builder is not shared between
    // threads.
    thread_local const pf::Ref<VXXMLObjectBuilding> shared = [] {
        VXXMLBuilderMap builders;
        // Includes the tag that is no longer written, so that older XML still reads.
        for (const auto& feature : kMappings)
            builders.insert(QString::fromLatin1(feature.xmlTag), VXXMLDummyTagBuilder::builder());
        return pf::Ref<VXXMLObjectBuilding>(VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), builders));
    }();
    return shared;
}

void VXOpenTypeFeatures::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    for (const auto& feature : kMappings) {
        // The mask test passes if any one bit matches. Without isWritten, a value of 0x80 would
        // also match the 0x100080 row and read back with 0x100000 added.
        if (feature.isWritten && (feature.bitMask & value_))
            encoder->standAloneTag(QString::fromLatin1(feature.xmlTag));
    }
}

bool VXOpenTypeFeatures::isEqual(const pf::Object* other) const
{
    // The exact type is compared before the cast, so null and objects of other classes, derived
    // ones included, are unequal.
    return other && typeid(*other) == typeid(*this)
           && isEqualToOpentypeFeatures(static_cast<const VXOpenTypeFeatures*>(other));
}

// Bit 0x80 stood for small capitals from lower case and from capitals; the
// bit of the latter is set beside it (set, not added, so that a value that
// has it already keeps its other bits).
pf::Ref<pf::Object> VXOpenTypeFeatures::initWithCoder(VXSequentialArchiveReader& coder)
{
    uint32_t value = coder.decodeUnsignedInt();
    // 0x81 becomes 0x100081, and 0x100080 stays as it is; adding would carry it to 0x200080, which
    // means petite capitals. The XML reader does no such widening, since there the two features
    // have separate tags.
    if (value & 0x80)
        value |= 0x100000;
    return featuresWithValue(value);
}
