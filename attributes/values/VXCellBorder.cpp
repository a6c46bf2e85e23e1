/*
 * Builds, compares and archives an immutable table cell border. A changed field yields a new
 * border from the one factory, or the receiver itself when nothing would change. For XML, the
 * class record hands out the decoder and the builder, and both use the same three child tags as
 * the encoder. Sequential archives enter through a decoder of their own that ends in the same
 * factory.
 */
#include "attributes/values/VXCellBorder.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/values/VXValueHashing.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/ArchiveDecoder.h"
#include "pf/Format.h"

#include <typeinfo>

pf::Ref<VXCellBorder> VXCellBorder::cellBorder()
{
    return initWithBorderTypeWidthColor(1, 1.0, VXColor::blackColor());
}

pf::Ref<VXCellBorder> VXCellBorder::none()
{
    return initWithBorderTypeWidthColor(0, 1.0, VXColor::blackColor());
}

pf::Ref<VXCellBorder> VXCellBorder::borderWithNewType(int32_t type) const
{
    // The const_cast only lets the receiver be handed out through a counted reference; the border
    // itself is not altered.
    if (type == type_)
        return pf::Ref<VXCellBorder>(const_cast<VXCellBorder*>(this));
    return initWithBorderTypeWidthColor(type, width_, color_);
}

pf::Ref<VXCellBorder> VXCellBorder::borderWithNewWidth(double width) const
{
    // The comparison is exact: asking for 1.0 on a border of 1.0 answers the receiver, while the
    // smallest difference makes a new border.
    if (width == width_)
        return pf::Ref<VXCellBorder>(const_cast<VXCellBorder*>(this));
    return initWithBorderTypeWidthColor(type_, width, color_);
}

pf::Ref<VXCellBorder> VXCellBorder::borderWithNewColor(const pf::Ref<VXColor>& color) const
{
    if (pf::isEqual(color.get(), color_.get()))
        return pf::Ref<VXCellBorder>(const_cast<VXCellBorder*>(this));
    return initWithBorderTypeWidthColor(type_, width_, color);
}

bool VXCellBorder::isEqualToCellBorder(const VXCellBorder* other) const
{
    if (other == this)
        return true;
    return other && other->type_ == type_ && other->width_ == width_ && pf::isEqual(color_.get(), other->color_.get());
}

bool VXCellBorder::isEqual(const pf::Object* other) const
{
    // The typeid test must come before the static_cast, which it makes valid. It also rules out an
    // instance of a subclass, which a dynamic_cast would let through.
    return other && typeid(*other) == typeid(*this) && isEqualToCellBorder(static_cast<const VXCellBorder*>(other));
}

size_t VXCellBorder::hash() const
{
    // Only fields that equality compares go in here; a further field added to the hash alone would
    // let equal borders hash differently.
    return pf::hashCombine(pf::hashCombine(std::hash<int32_t>()(type_), VXHashOfDouble(width_)), pf::hashOf(color_.get()));
}

pf::Ref<pf::Object> VXCellBorder::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    auto type = dynamic_cast<const VXEnum*>(decoder->decodeObjectForKey(QStringLiteral("type")));
    pf::Ref<VXColor> color(dynamic_cast<VXColor*>(decoder->decodeObjectForKey(QStringLiteral("line-color"))));
    // A missing type, or a child that is not an enumeration value, is read as 0, which means no
    // line. A missing colour stays a null reference.
    return initWithBorderTypeWidthColor(type ? type->value() : 0, decoder->decodeFloatForKey(QStringLiteral("line-width")),
                                        color);
}

const VXXMLClass* VXCellBorder::xmlClass()
{
    static const VXXMLClass xmlClass{"VXCellBorder", &VXCellBorder::initWithVXXMLCoderAttributes, &VXCellBorder::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXCellBorder::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {{QStringLiteral("type"), VXStrokeType::xmlBuilder()}, {QStringLiteral("line-width"), VXXMLNSNumberBuilder::builder()}, {QStringLiteral("line-color"), VXColor::xmlBuilder()}});
}

void VXCellBorder::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->encodeObjectWithTag(VXStrokeType::strokeTypeWithValue(type_), QStringLiteral("type"));
    encoder->encodeFloatWithTag(width_, QStringLiteral("line-width"));
    // A border read without a colour stays without one: an empty colour
    // element would read back as black.
    if (color_)
        encoder->encodeObjectWithTag(color_.get(), QStringLiteral("line-color"));
}

QString VXCellBorder::description() const
{
    return pf::stringWithFormat("border: type: %d, width: %f, color: %@", type_, width_, color_);
}

pf::Ref<pf::Object> VXCellBorder::initWithCoder(VXSequentialArchiveReader& coder)
{
    // The reads are separate statements because their order matters: as arguments of a single call
    // they could be evaluated in any order and mix up the fields.
    const int32_t type = coder.decodeInt();
    const double width = coder.decodeFloat();
    pf::Ref<VXColor> color = VXDecodePlatformColor(coder, "border colour", VXColor::blackColor());
    return initWithBorderTypeWidthColor(type, width, color);
}
