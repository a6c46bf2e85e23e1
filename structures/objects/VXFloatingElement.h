#pragma once
// A graphic object (an inline image or a text box) placed at a fixed
// position on one page of a page range instead of in the flow of text. An
// element is a value: every change answers a new element with the same
// identification, which the document model puts in place of the old one.

#include "structures/objects/VXGraphicObject.h"

#include <functional>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXFloatingElement : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    VXFloatingElement(const pf::Ref<VXGraphicObject>& graphicObject, const QString& identification,
                      uint64_t indexInPageRange, pf::Point origin);
    static pf::Ref<VXFloatingElement> initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        const pf::Ref<VXGraphicObject>& graphicObject, const QString& identification, uint64_t indexInPageRange,
        pf::Point origin)
    {
        return pf::make<VXFloatingElement>(graphicObject, identification, indexInPageRange, origin);
    }
    // "FE-" and a new lower-case UUID.
    static QString generateUniqueElementID();

    VXGraphicObject* graphicObject() const { return graphicObject_.get(); }
    const QString& identification() const { return identification_; }
    uint64_t indexInPageRange() const { return indexInPageRange_; }
    pf::Point origin() const { return origin_; }

    // The origin and the object's bounds with bleed.
    pf::Rect frame() const;
    // Where the picture of an image lies against the frame's origin (its
    // offset plus half the bleed); (0, 0) for a text box.
    pf::Point offsetFromOrigin() const;
    // An image that shows a window of its picture.
    bool isCropped() const;
    int32_t wrapAroundType() const;
    double wrapAroundExtraSpace() const { return graphicObject_->wrapAroundExtraSpace(); }
    VXStrokeType* frameStrokeType() const { return graphicObject_->frameStrokeType(); }
    double frameLineWidth() const { return graphicObject_->frameLineWidth(); }
    VXColor* frameLineColor() const { return graphicObject_->frameLineColor(); }
    VXFillType* fillType() const { return graphicObject_->fillType(); }
    VXColor* fillColor() const { return graphicObject_->fillColor(); }
    double alpha() const { return graphicObject_->alpha(); }

    // A second element: a duplicate of the object, a new identification.
    pf::Ref<VXFloatingElement> duplicate() const;
    // With another object. Around a reference centre, the new frame is
    // centred there (whole points); without one the origin stays, moved by
    // half the change of bleed so that the frame line's centre stays put.
    pf::Ref<VXFloatingElement> floatingElementByReplacingGraphicObjectReferenceCenter(
        const pf::Ref<VXGraphicObject>& graphicObject, const pf::Point* referenceCenter) const;
    pf::Ref<VXFloatingElement> floatingElementByReplacingGraphicObject(const pf::Ref<VXGraphicObject>& graphicObject) const
    {
        return floatingElementByReplacingGraphicObjectReferenceCenter(graphicObject, nullptr);
    }
    pf::Ref<VXFloatingElement> floatingElementBySettingPageIndex(uint64_t indexInPageRange) const;
    pf::Ref<VXFloatingElement> floatingElementByChangingOriginIndexInPageRange(pf::Point origin,
                                                                             uint64_t indexInPageRange) const;
    // The frame (bleed included) to the rectangle; a cropped picture stays
    // where it is on the page while its window moves.
    pf::Ref<VXFloatingElement> floatingElementByChangingFrame(pf::Rect frame) const;
    // Images only; a text box logs and answers the receiver.
    pf::Ref<VXFloatingElement> floatingElementBySettingOffsetFromOrigin(pf::Point offset) const;
    pf::Ref<VXFloatingElement> floatingElementBySettingXrefTargetID(const QString& targetID) const;
    // The block changes a copy of the object (same runtime identifier) and
    // the origin; the result keeps the identification and page.
    pf::Ref<VXFloatingElement> elementByApplyingBlock(
        const std::function<void(VXGraphicObject* object, pf::Point* origin)>& block) const;

    // Equal content: deeply equal objects, identification, page and origin.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    const char* className() const override { return "VXFloatingElement"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    pf::Ref<VXGraphicObject> graphicObject_;
    QString identification_;
    uint64_t indexInPageRange_;
    pf::Point origin_;
};
