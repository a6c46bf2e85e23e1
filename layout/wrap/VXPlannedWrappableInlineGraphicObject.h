#pragma once
// A graphic object (image or text box) that stands in the text like a
// character but is lifted out of its line and placed at the column's edge
// or centre, with text flowing beside it. The line that carries it sets its
// line offset; the column's inlines container sizes and places it.

#include "paragraph/chunks/VXWrapableInlineElement.h"

#include "foundation/records/VXOffsetShift.h"
#include "structures/objects/VXGraphicObject.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

class VXPlannedWrappableInlineGraphicObject : public pf::Object, public VXWrapableInlineElement {
public:
    static pf::Ref<VXPlannedWrappableInlineGraphicObject> initWithGraphicObjectOffsetInLine(
        const pf::Ref<VXGraphicObject>& graphicObject, uint64_t offsetInLine);

    VXGraphicObject* graphicObject() const { return graphicObject_.get(); }

    uint64_t lineOffset() const override { return lineOffset_.value(); }
    void setLineOffset(uint64_t lineOffset) override { lineOffset_.set(lineOffset); }
    void followOffsetShift(VXOffsetShift* shift, int64_t movedAlready) override
    {
        lineOffset_.follow(shift, movedAlready);
    }
    uint64_t offsetInLine() const override { return offsetInLine_; }
    int32_t wrapAroundTypeValue() const override;
    void setFlippedOrigin(pf::Point origin) override { flippedOrigin_ = origin; }
    pf::Point flippedOrigin() const override { return flippedOrigin_; }
    pf::Rect flippedFrame() const override { return {flippedOrigin_, effectiveSize_}; }
    pf::Size effectiveSize() const override { return effectiveSize_; }
    // The object's size with bleed, scaled down in proportion when it is
    // wider than the column.
    pf::Size calculateAndSetEffectiveSizeWithColumnWidth(double columnWidth) override;
    pf::Ref<pf::Object> newRenderingWithContainerHeight(double containerHeight) override;
    // Subclasses make the rendering; the base raises.
    pf::Ref<pf::Object> newRenderingWithOrigin(pf::Point origin) override;
    double wrapAroundExtraSpace() const override;
    std::optional<double> columnOffset() const override;
    double offsetBelowLine() const override;
    std::optional<double> offsetBelowPageTop() const override;
    VXXRefTargetRendering* xrefTarget() override { return nullptr; }

    virtual pf::Ref<pf::Object> copyRenderingWithFrameSize(pf::Size frameSize) const;

    const char* className() const override { return "VXPlannedWrappableInlineGraphicObject"; }

    VXPlannedWrappableInlineGraphicObject(const pf::Ref<VXGraphicObject>& graphicObject, uint64_t offsetInLine);

protected:
    // Wraps an object's rendering at the placed frame, for the subclasses.
    pf::Ref<pf::Object> placedRendering(pf::Object* rendering, pf::Point origin) const;
    // The effective size less the frame line, the size the content is drawn at.
    pf::Size contentFrameSize() const;

private:
    pf::Ref<VXGraphicObject> graphicObject_;
    VXShiftedOffset lineOffset_;
    uint64_t offsetInLine_;
    pf::Point flippedOrigin_;
    pf::Size effectiveSize_;
};
