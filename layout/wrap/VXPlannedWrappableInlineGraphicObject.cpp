/*
 * Gives the container the wrap settings and size of a graphic object and turns its final place
 * into a rendering. The order matters: sizing for the column width stores the effective size, the
 * container then sets the top-down origin, and only after both does the frame or a rendering mean
 * anything. Concrete subclasses supply the content through newRenderingWithOrigin and hand it to
 * placedRendering for its frame and text offset.
 */
#include "layout/wrap/VXPlannedWrappableInlineGraphicObject.h"

#include "layout/wrap/VXWrapRenderingMaker.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"

#include "pf/Error.h"
#include "pf/Exception.h"
#include "pf/Format.h"

#include <cmath>

namespace {

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0; }

} // namespace

VXPlannedWrappableInlineGraphicObject::VXPlannedWrappableInlineGraphicObject(const pf::Ref<VXGraphicObject>& graphicObject,
                                                                             uint64_t offsetInLine)
    : graphicObject_(graphicObject), offsetInLine_(offsetInLine)
{
}

pf::Ref<VXPlannedWrappableInlineGraphicObject> VXPlannedWrappableInlineGraphicObject::initWithGraphicObjectOffsetInLine(
    const pf::Ref<VXGraphicObject>& graphicObject, uint64_t offsetInLine)
{
    return pf::make<VXPlannedWrappableInlineGraphicObject>(graphicObject, offsetInLine);
}

int32_t VXPlannedWrappableInlineGraphicObject::wrapAroundTypeValue() const
{
    VXWrapAroundType* type = graphicObject_ ? graphicObject_->wrapAroundType() : nullptr;
    // 0 is VXWrapTypeNone, so the container centres an object that has no wrap type.
    return type ? type->value() : 0;
}

double VXPlannedWrappableInlineGraphicObject::wrapAroundExtraSpace() const
{
    return graphicObject_ ? finiteOrZero(graphicObject_->wrapAroundExtraSpace()) : 0;
}

std::optional<double> VXPlannedWrappableInlineGraphicObject::columnOffset() const
{
    // Passed on unfiltered, unlike the other distances; the container checks that it is finite
    // before using it as a position.
    return graphicObject_ ? graphicObject_->columnOffset() : std::nullopt;
}

double VXPlannedWrappableInlineGraphicObject::offsetBelowLine() const
{
    return graphicObject_ ? finiteOrZero(graphicObject_->offsetBelowLine()) : 0;
}

std::optional<double> VXPlannedWrappableInlineGraphicObject::offsetBelowPageTop() const
{
    if (!graphicObject_)
        return std::nullopt;
    const std::optional<double> offset = graphicObject_->offsetBelowPageTop();
    return offset && std::isfinite(*offset) ? offset : std::nullopt;
}

pf::Size VXPlannedWrappableInlineGraphicObject::calculateAndSetEffectiveSizeWithColumnWidth(double columnWidth)
{
    const pf::Size bounds = graphicObject_ ? graphicObject_->boundsWithBleed() : pf::ZeroSize;
    double w = std::fmax(0.0, finiteOrZero(bounds.width)), h = std::fmax(0.0, finiteOrZero(bounds.height));
    // Written as a negated test so that NaN is caught as well as a negative width.
    if (!(columnWidth >= 0)) {
        VXLog_imp(1, "Wrappable inline sized for a column of width %f: taken as 0", columnWidth);
        columnWidth = 0;
    }
    // Here w is above zero, so the division holds. An object of 400 by 300 in a column 200 wide
    // becomes 200 by 150; a narrower one is not enlarged.
    if (w > columnWidth) {
        h = h * columnWidth / w;
        w = columnWidth;
    }
    effectiveSize_ = pf::makeSize(w, h);
    return effectiveSize_;
}

pf::Ref<pf::Object> VXPlannedWrappableInlineGraphicObject::newRenderingWithContainerHeight(double containerHeight)
{
    // Turns the top-down place into a bottom-up origin at the object's lower edge: in a container
    // 700 high, an object 150 high at y 100 gets 450.
    const double bottomUpY = containerHeight - (flippedOrigin_.y + effectiveSize_.height);
    return newRenderingWithOrigin(pf::makePoint(flippedOrigin_.x, bottomUpY));
}

pf::Ref<pf::Object> VXPlannedWrappableInlineGraphicObject::newRenderingWithOrigin(pf::Point)
{
    throw pf::Exception(VXInternalInconsistencyExceptionName,
                        pf::stringWithFormat("%s not implemented by subcless",
                                             "-[VXPlannedWrappableInlineGraphicObject newRenderingWithOrigin:]"));
}

pf::Ref<pf::Object> VXPlannedWrappableInlineGraphicObject::copyRenderingWithFrameSize(pf::Size) const
{
    return nullptr;
}

pf::Size VXPlannedWrappableInlineGraphicObject::contentFrameSize() const
{
    // The effective size was computed with the bleed, so it comes off again for the content, while
    // placedRendering keeps the full frame.
    const double bleed = graphicObject_ ? graphicObject_->bleed() : 0;
    return pf::makeSize(effectiveSize_.width - bleed, effectiveSize_.height - bleed);
}

pf::Ref<pf::Object> VXPlannedWrappableInlineGraphicObject::placedRendering(pf::Object* rendering, pf::Point origin) const
{
    VXWrapRenderingMaker* maker = VXWrapRenderingMaker::registeredMaker();
    if (!rendering || !maker)
        return nullptr;
    return maker->newWrappableInlineElementRenderingWithGraphicObjectRenderingFrameOffset(
        rendering, pf::Rect{origin, effectiveSize_}, lineOffset_.value() + offsetInLine_);
}
