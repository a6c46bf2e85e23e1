/*
 * Changes, compares, reads and writes elements that hold a graphic object, an identification, a
 * page index and an origin. No method alters the receiver: a change of page or origin shares the
 * object with the new element, while a change to the object itself goes through
 * elementByApplyingBlock, which works on a copy. The frame includes the bleed and the object's own
 * frame size does not, so the methods add or take off the bleed, or half of it for a position. In
 * XML the object is a child whose tag tells an image from a text box, and a lost child is replaced
 * so that the element still has an object.
 */
#include "structures/objects/VXFloatingElement.h"

#include "structures/objects/VXInlineImage.h"
#include "foundation/logging/VXLog.h"
#include "foundation/strings/VXStringAdditions.h"
#include "structures/objects/VXTextBox.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "foundation/xml/VXXMLObjectBuilder.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <cmath>

namespace {
// The encoder and the decoder below share these names; a changed spelling would leave the values
// in existing files unread.
const QString kFloatingIdentificationAttribute = QStringLiteral("identification");
const QString kFloatingPageAttribute = QStringLiteral("index-in-page-range");
const QString kFloatingOriginXAttribute = QStringLiteral("origin-x");
const QString kFloatingOriginYAttribute = QStringLiteral("origin-y");
const QString kFloatingImageTag = QStringLiteral("image");
const QString kFloatingTextBoxTag = QStringLiteral("text-box");

// Stands for an element whose object was lost: it keeps its place and can
// be deleted. Its bytes are missing, so it draws the missing-image picture.
pf::Ref<VXGraphicObject> brokenFloatingObject()
{
    // An object is made rather than null passed on, because frame(), duplicate() and the other
    // methods dereference it. The size is given as 100 by 100, as there are no bytes to take one
    // from.
    auto data = VXImageData::initWithDataExtensionOriginalFileName(QByteArray(), VXImageDataMissingExtension,
                                                                  QStringLiteral("broken_image"));
    return VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, {100, 100}, 0);
}
}

VXFloatingElement::VXFloatingElement(const pf::Ref<VXGraphicObject>& graphicObject, const QString& identification,
                                     uint64_t indexInPageRange, pf::Point origin)
    : graphicObject_(graphicObject), identification_(identification), indexInPageRange_(indexInPageRange),
      origin_(origin)
{
}

QString VXFloatingElement::generateUniqueElementID()
{
    return generateUUIDWithFormat("FE-%@");
}

pf::Rect VXFloatingElement::frame() const
{
    return {origin_, graphicObject_->boundsWithBleed()};
}

pf::Point VXFloatingElement::offsetFromOrigin() const
{
    auto* image = dynamic_cast<VXInlineImage*>(graphicObject_.get());
    if (!image)
        return {0, 0};
    // An offset of -10 with a bleed of 6 is answered as -7.
    // floatingElementBySettingOffsetFromOrigin takes the same 3 off again, so a value read here
    // can be set back unchanged.
    const double halfBleed = image->bleed() / 2;
    return {image->offsetFromOrigin().x + halfBleed, image->offsetFromOrigin().y + halfBleed};
}

bool VXFloatingElement::isCropped() const
{
    // A text box fails the cast and so is never cropped; floatingElementByChangingFrame relies on
    // that for its static_cast.
    auto* image = dynamic_cast<VXInlineImage*>(graphicObject_.get());
    return image && image->fittingValue() == 1;
}

int32_t VXFloatingElement::wrapAroundType() const
{
    // An object without a wrap type answers 0.
    return graphicObject_->wrapAroundType() ? graphicObject_->wrapAroundType()->value() : 0;
}

pf::Ref<VXFloatingElement> VXFloatingElement::duplicate() const
{
    // Containers find elements by identification, so the copy needs its own to stand beside the
    // original. Page and origin are kept, which puts the copy exactly over it.
    return initWithGraphicObjectIdentificationIndexInPageRangeOrigin(graphicObject_->duplicate(), generateUniqueElementID(),
                                                                     indexInPageRange_, origin_);
}

pf::Ref<VXFloatingElement> VXFloatingElement::floatingElementByReplacingGraphicObjectReferenceCenter(
    const pf::Ref<VXGraphicObject>& graphicObject, const pf::Point* referenceCenter) const
{
    pf::Point origin = origin_;
    if (referenceCenter) {
        const pf::Size size = graphicObject->frameSize();
        // A centre at x 200 and a width of 75 give 162.5, which std::round takes away from zero to
        // 163.
        origin = {std::round(referenceCenter->x - size.width / 2), std::round(referenceCenter->y - size.height / 2)};
    } else if (graphicObject_->bleed() != graphicObject->bleed()) {
        // From a bleed of 4 to one of 10 the shift is -3: an origin at 100 moves to 97, and 97 + 5
        // is the same 102 as 100 + 2 was.
        const double shift = (graphicObject_->bleed() - graphicObject->bleed()) / 2;
        origin = {origin.x + shift, origin.y + shift};
    }
    return initWithGraphicObjectIdentificationIndexInPageRangeOrigin(graphicObject, identification_, indexInPageRange_,
                                                                     origin);
}

pf::Ref<VXFloatingElement> VXFloatingElement::floatingElementBySettingPageIndex(uint64_t indexInPageRange) const
{
    // Both elements now hold the same object, so it must not be changed in place. The new element
    // reaches its page's container only through floatingElementsContainerByReplacingElement.
    return initWithGraphicObjectIdentificationIndexInPageRangeOrigin(graphicObject_, identification_, indexInPageRange,
                                                                     origin_);
}

pf::Ref<VXFloatingElement> VXFloatingElement::floatingElementByChangingOriginIndexInPageRange(pf::Point origin,
                                                                                            uint64_t indexInPageRange) const
{
    return initWithGraphicObjectIdentificationIndexInPageRangeOrigin(graphicObject_, identification_, indexInPageRange,
                                                                     origin);
}

pf::Ref<VXFloatingElement> VXFloatingElement::elementByApplyingBlock(
    const std::function<void(VXGraphicObject* object, pf::Point* origin)>& block) const
{
    // The block gets a copy because the receiver, and other elements made from it, may still hold
    // the original object. It runs before this method returns, so callers may capture locals by
    // reference.
    pf::Ref<VXGraphicObject> object = graphicObject_->copyGraphicObject();
    pf::Point origin = origin_;
    block(object.get(), &origin);
    return initWithGraphicObjectIdentificationIndexInPageRangeOrigin(object, identification_, indexInPageRange_, origin);
}

pf::Ref<VXFloatingElement> VXFloatingElement::floatingElementByChangingFrame(pf::Rect frame) const
{
    const bool cropped = isCropped();
    return elementByApplyingBlock([&](VXGraphicObject* object, pf::Point* origin) {
        const double bleed = object->bleed();
        // The inverse of frame(): a rectangle 206 wide with a bleed of 6 sets an object width of
        // 200.
        object->setFrameSize({frame.size.width - bleed, frame.size.height - bleed});
        if (cropped && !(frame.origin == *origin)) {
            auto* image = static_cast<VXInlineImage*>(object);
            const pf::Point offset = image->offsetFromOrigin();
            // The offset takes up the opposite of the origin's move. With the origin going from
            // 100 to 110, an offset of -20 becomes -30, and the picture still starts at 80 on the
            // page. This must run before the origin is overwritten below.
            image->setOffsetFromOrigin({offset.x + origin->x - frame.origin.x, offset.y + origin->y - frame.origin.y});
        }
        *origin = frame.origin;
    });
}

pf::Ref<VXFloatingElement> VXFloatingElement::floatingElementBySettingOffsetFromOrigin(pf::Point offset) const
{
    // This test also guards the static_cast in the block, since the block receives a copy of this
    // same object.
    if (!dynamic_cast<VXInlineImage*>(graphicObject_.get())) {
        VXLog_imp(1, "%s not applicable to graphic object", "floatingElementBySettingOffsetFromOrigin:");
        return pf::Ref<VXFloatingElement>(const_cast<VXFloatingElement*>(this));
    }
    return elementByApplyingBlock([&](VXGraphicObject* object, pf::Point*) {
        const double halfBleed = object->bleed() / 2;
        static_cast<VXInlineImage*>(object)->setOffsetFromOrigin({offset.x - halfBleed, offset.y - halfBleed});
    });
}

pf::Ref<VXFloatingElement> VXFloatingElement::floatingElementBySettingXrefTargetID(const QString& targetID) const
{
    if (!dynamic_cast<VXInlineImage*>(graphicObject_.get())) {
        VXLog_imp(1, "%s not applicable to graphic object", "floatingElementBySettingXrefTargetID:");
        return pf::Ref<VXFloatingElement>(const_cast<VXFloatingElement*>(this));
    }
    return elementByApplyingBlock(
        [&](VXGraphicObject* object, pf::Point*) { static_cast<VXInlineImage*>(object)->setXRefTargetID(targetID); });
}

bool VXFloatingElement::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXFloatingElement*>(other);
    // The identification counts as content, so an element and its duplicate() are not equal even
    // when they look alike.
    return o && o->identification_ == identification_ && o->indexInPageRange_ == indexInPageRange_
           && o->origin_ == origin_
           && VXObjectsOrNilsDeeplyEqual(graphicObject_.get(), o->graphicObject_.get(), ignoreStyleIDs);
}

void VXFloatingElement::encodeWithVXXMLCoder(VXXMLEncoder* encoder) const
{
    encoder->addAttributeStringValue(kFloatingIdentificationAttribute, identification_);
    encoder->addAttributeIntValue(kFloatingPageAttribute, int64_t(indexInPageRange_));
    encoder->addAttributeFloatValue(kFloatingOriginXAttribute, origin_.x);
    encoder->addAttributeFloatValue(kFloatingOriginYAttribute, origin_.y);
    // The tag is the only record of the object's type written here, and the decoder looks the
    // child up by it.
    const bool isTextBox = dynamic_cast<VXTextBox*>(graphicObject_.get()) != nullptr;
    encoder->encodeObjectWithTag(graphicObject_.get(), isTextBox ? kFloatingTextBoxTag : kFloatingImageTag);
}

pf::Ref<pf::Object> VXFloatingElement::initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes)
{
    // Without a dictionary each attribute reads as an empty string.
    auto attribute = [attributes](const QString& name) {
        return attributes ? pf::stringValue(attributes->objectForKey(name)) : QString();
    };
    // The image tag is tried first; the text box is looked up only when no image came back.
    pf::Ref<VXGraphicObject> object(pf::as<VXGraphicObject>(decoder->decodeObjectForKey(kFloatingImageTag)));
    if (!object)
        object = pf::Ref<VXGraphicObject>(pf::as<VXGraphicObject>(decoder->decodeObjectForKey(kFloatingTextBoxTag)));
    if (!object)
        object = brokenFloatingObject();
    const auto page = int32_t(VXLeadingIntegerValue(attribute(kFloatingPageAttribute)));
    // Text that is not a number gives 0. Values pass through float, so coordinates come back with
    // single precision.
    const pf::Point origin{double(attribute(kFloatingOriginXAttribute).toFloat()),
                           double(attribute(kFloatingOriginYAttribute).toFloat())};
    return initWithGraphicObjectIdentificationIndexInPageRangeOrigin(object, attribute(kFloatingIdentificationAttribute),
                                                                     uint64_t(int64_t(page)), origin);
}

const VXXMLClass* VXFloatingElement::xmlClass()
{
    // One descriptor serves the whole program. It holds the address of xmlBuilder and does not
    // call it, so the two functions can refer to each other without recursion.
    static const VXXMLClass c{"VXFloatingElement", &initWithVXXMLCoderAttributes, &xmlBuilder, nullptr, nullptr, nullptr};
    return &c;
}

pf::Ref<VXXMLObjectBuilding> VXFloatingElement::xmlBuilder()
{
    return VXXMLObjectBuilder::initWithObjectClassSubObjectsBuilders(
        xmlClass(), {{kFloatingImageTag, VXInlineImage::xmlBuilder()}, {kFloatingTextBoxTag, VXTextBox::xmlBuilder()}});
}
