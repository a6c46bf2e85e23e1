/*
 * Carries the three paragraph distances between display text, XML attributes and older archives.
 * XML finds them by attribute name, while the archive form depends on their order alone. Both
 * readers pass the numbers on unchecked, and negative values are kept.
 */
#include "attributes/measures/VXParagraphMargins.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "attributes/values/VXXMLReading.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"
#include "pf/Number.h"

#include <typeinfo>

void VXParagraphMargins::startEndIndent(double* start, double* end, double* indent) const
{
    if (start)
        *start = start_;
    if (end)
        *end = end_;
    if (indent)
        *indent = indent_;
}

QString VXParagraphMargins::stringDescription() const
{
    auto formatter = VXMeasureUnitFormatter::create();
    // Values are narrowed to single precision before formatting. The formatter from create()
    // disallows negatives, but that applies to reading text, so a negative indent is still shown.
    auto shown = [&](double v) {
        return formatter->stringForObjectValue(pf::Number::withFloat(static_cast<float>(v)).get());
    };
    return pf::stringWithFormat(VXLocalizedString("Start: %@, End: %@, Indent: %@"), shown(start_), shown(end_),
                                shown(indent_));
}

pf::Ref<pf::Object> VXParagraphMargins::initWithVXXMLCoderAttributes(VXXMLDecoder*, pf::Dictionary* attributes)
{
    auto read = [attributes](const char* name) {
        return VXXMLSinglePrecisionValue(VXXMLAttributeText(attributes, QString::fromLatin1(name)));
    };
    // These names must match the ones encodeWithVXXMLCoder writes. Lookup is by name, so the order
    // of the three reads does not matter.
    return initWithStartEndIndent(read("start"), read("end"), read("indent"));
}

const VXXMLClass* VXParagraphMargins::xmlClass()
{
    static const VXXMLClass xmlClass{"VXParagraphMargins", &VXParagraphMargins::initWithVXXMLCoderAttributes, &VXParagraphMargins::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXParagraphMargins::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {});
}

void VXParagraphMargins::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeFloatValue(QStringLiteral("start"), start_);
    encoder->addAttributeFloatValue(QStringLiteral("end"), end_);
    encoder->addAttributeFloatValue(QStringLiteral("indent"), indent_);
}

bool VXParagraphMargins::isEqual(const pf::Object* other) const
{
    // The exact type is compared before the cast, which makes the static_cast valid.
    return other && typeid(*other) == typeid(*this) && isEqualToMargins(static_cast<const VXParagraphMargins*>(other));
}

size_t VXParagraphMargins::hash() const
{
    // The hash follows the current values, so calling a setter on an object used as a key in a
    // hashed container would leave it filed under its old hash.
    return pf::hashCombine(pf::hashCombine(VXHashOfDouble(start_), VXHashOfDouble(end_)), VXHashOfDouble(indent_));
}

pf::Ref<pf::Object> VXParagraphMargins::initWithCoder(VXSequentialArchiveReader& coder)
{
    // Each read moves the archive on. Separate statements fix the order start, end, indent, which
    // function arguments would not guarantee.
    const double start = coder.decodeFloat();
    const double end = coder.decodeFloat();
    const double indent = coder.decodeFloat();
    return initWithStartEndIndent(start, end, indent);
}
