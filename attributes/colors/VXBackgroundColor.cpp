/*
 * Pairs a colour with a drawn flag, and compares, describes and stores the two. The other
 * factories and both decoders go through initWithColorIsDrawn(). The colour can be null after
 * reading XML, so code that uses it has to allow for that. Both equality methods end in
 * isEqualToBackgroundColor(), and the XML reader, builder and writer have to agree on the same two
 * keys.
 */
#include "attributes/colors/VXBackgroundColor.h"

#include "attributes/legacy/VXLegacyDecoding.h"

#include "attributes/interface/VXLocalization.h"
#include "foundation/xml/VXXMLArchiveVocabulary.h"
#include "foundation/xml/VXXMLObjectBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/ArchiveDecoder.h"

#include <typeinfo>

VXBackgroundColor::VXBackgroundColor(pf::Ref<VXColor> color, bool isDrawn)
    : color_(std::move(color)), isDrawn_(isDrawn)
{
}

pf::Ref<VXBackgroundColor> VXBackgroundColor::initWithColorIsDrawn(const pf::Ref<VXColor>& color, bool isDrawn)
{
    return pf::make<VXBackgroundColor>(color, isDrawn);
}

pf::Ref<VXBackgroundColor> VXBackgroundColor::backgroundColorWithColor(const pf::Ref<VXColor>& color)
{
    return initWithColorIsDrawn(color, true);
}

pf::Ref<VXBackgroundColor> VXBackgroundColor::clearColor()
{
    // The white is kept beneath the flag, so switching this background on gives a drawn white one.
    return initWithColorIsDrawn(VXColor::whiteColor(), false);
}

pf::Ref<VXBackgroundColor> VXBackgroundColor::backgroundColorWithIsDrawn(bool isDrawn) const
{
    // Sharing the receiver is sound because it does not change; the cast merely lets a const
    // method hand out a counted reference.
    if (isDrawn == isDrawn_)
        return pf::Ref<VXBackgroundColor>(const_cast<VXBackgroundColor*>(this));
    return initWithColorIsDrawn(color_, isDrawn);
}

QString VXBackgroundColor::stringDescription() const
{
    // A drawn background that has no colour is also described as "none".
    if (isDrawn_ && color_)
        return color_->stringDescription();
    return VXLocalizedString("none");
}

bool VXBackgroundColor::isEqualToBackgroundColor(const VXBackgroundColor* other) const
{
    // The colour counts even when it is not drawn: an undrawn red differs from an undrawn white.
    return other && other->isDrawn_ == isDrawn_ && pf::isEqual(color_.get(), other->color_.get());
}

bool VXBackgroundColor::isEqual(const pf::Object* other) const
{
    // Comparing the dynamic types keeps equality symmetric between this class and a subclass,
    // which a dynamic_cast would not.
    if (!other || typeid(*other) != typeid(*this))
        return false;
    return isEqualToBackgroundColor(static_cast<const VXBackgroundColor*>(other));
}

size_t VXBackgroundColor::hash() const
{
    // Mixes the same two fields that equality compares, so equal backgrounds hash alike.
    return pf::hashCombine(pf::hashOf(color_.get()), isDrawn_ ? 1 : 0);
}

bool VXBackgroundColor::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const
{
    // The cast gives null for another class, which the comparison answers with false.
    return isEqualToBackgroundColor(dynamic_cast<const VXBackgroundColor*>(other));
}

pf::Ref<pf::Object> VXBackgroundColor::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary*)
{
    // A missing "opaque" reads as not drawn.
    pf::Ref<VXColor> color(dynamic_cast<VXColor*>(decoder->decodeObjectForKey(VXXMLValue)));
    // The colour is null here when the decoded value is no VXColor.
    return initWithColorIsDrawn(color, decoder->decodeBoolForKey(QStringLiteral("opaque")));
}

const VXXMLClass* VXBackgroundColor::xmlClass()
{
    // This stores just the address of xmlBuilder(), so the two functions can refer to each other
    // without recursing.
    static const VXXMLClass xmlClass{"VXBackgroundColor", &VXBackgroundColor::initWithVXXMLCoderAttributes, &VXBackgroundColor::xmlBuilder, nullptr, nullptr, nullptr};
    return &xmlClass;
}

pf::Ref<VXXMLObjectBuilding> VXBackgroundColor::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(xmlClass(), {{VXXMLValue, VXColor::xmlBuilder()}, {QStringLiteral("opaque"), VXXMLNSNumberBuilder::builder()}});
}

void VXBackgroundColor::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    // A background read without a colour stays without one: an empty colour
    // element would read back as black.
    if (color_)
        encoder->encodeObjectWithTag(color_.get(), VXXMLValue);
    encoder->encodeBoolWithTag(isDrawn_, QStringLiteral("opaque"));
}

QString VXBackgroundColor::description() const
{
    return QStringLiteral("%1 %2 drawn: %3")
        .arg(pf::Object::description(), pf::describe(color_.get()), isDrawn_ ? QStringLiteral("yes") : QStringLiteral("no"));
}

pf::Ref<pf::Object> VXBackgroundColor::initWithCoder(VXSequentialArchiveReader& coder)
{
    pf::Ref<VXColor> color = VXDecodePlatformColor(coder, "background colour", VXColor::whiteColor());
    // Kept as a statement of its own after the colour. As arguments of one call the two reads
    // would have no fixed order, and the archive is sequential. Any nonzero char means drawn.
    const bool isDrawn = coder.decodeChar() != 0;
    return initWithColorIsDrawn(color, isDrawn);
}
