/*
 * Stacks the bubbles of one bubble page and draws, hit tests and highlights them. Bubble 0 is the
 * topmost and each later one stands below it, so bubbles must be added from the top down. Their
 * heights come from their own frames; layoutWithPageOffset() sets the vertical places that drawing
 * and hit testing then read. Points come in and rectangles go out in the pane's space, with the
 * frame's origin as the shift between that and the bubbles' space.
 */
#include "rendering/annotations/VXAnnotationBubblePage.h"
#include "structure-operations/revisions/VXAnnotationLocation.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds to a whole number in single precision, halves away from zero.
double roundSingleFloat(double value) { return double(std::round(float(value))); }

} // namespace

pf::Ref<VXAnnotationBubblePage> VXAnnotationBubblePage::initWithFrame(pf::Rect frame)
{
    return pf::make<VXAnnotationBubblePage>(frame);
}

VXAnnotationBubble* VXAnnotationBubblePage::bubbleAtIndex(uint64_t index) const
{
    return index < bubbles_.size() ? bubbles_[index].get() : nullptr;
}

// Null is dropped here, and the loops over bubbles_ rely on that: they use each entry without a
// check.
void VXAnnotationBubblePage::addBubble(pf::Ref<VXAnnotationBubble> bubble)
{
    if (bubble)
        bubbles_.push_back(std::move(bubble));
}

VXAffineTransform VXAnnotationBubblePage::contentTransform() const
{
    VXAffineTransform transform;
    transform.tx = frame_.origin.x;
    transform.ty = frame_.origin.y;
    return transform;
}

double VXAnnotationBubblePage::accumulatedBubbleHeight() const
{
    double height = 0;
    for (const auto& bubble : bubbles_)
        height += bubble->frame().size.height;
    return height;
}

// Heights are summed without gaps and an exact fit counts: a page 600 high that holds 560 still
// takes a bubble of 40.
bool VXAnnotationBubblePage::canAddBubble(const VXAnnotationBubble* bubble) const
{
    return bubble && frame_.size.height >= accumulatedBubbleHeight() + bubble->frame().size.height;
}

// Bubble i is first placed by its own text, then settled against bubble i - 1, which this pass has
// already placed, so an earlier layout has no influence.
void VXAnnotationBubblePage::layoutWithPageOffset(double pageOffset)
{
    // The page-space height of this frame's foot. With y 500, base 100 and h 40 the bottom comes
    // to 500 - 100 - 30 = 370 and the top to 410.
    const double base = pageOffset + frame_.origin.y;
    for (size_t i = 0; i < bubbles_.size(); ++i) {
        VXAnnotationBubble* bubble = bubbles_[i].get();
        const double h = bubble->frame().size.height;
        const double y = bubble->location() ? bubble->location()->locationInPage().y : 0;
        // The top stands 10 above the text, where the connection line leaves.
        const double wanted = std::round(y - base - (h - VXAnnotationBubble::kConnectionDrop));
        // A place that is no number (a damaged location) stands at the foot.
        double bottom = std::isfinite(wanted) ? std::max(0.0, wanted) : 0;
        if (i > 0) {
            const double previousBottom = bubbles_[i - 1]->frame().origin.y;
            // If this bubble wants 370 to 410 and the one above ends at 380, the overlap is 30:
            // this one sinks 15 to 355 and 15 is asked above. If only 5 is granted it sinks 10
            // more, to 345, and its top meets the raised bottom at 385.
            const double overlap = bottom + h - previousBottom;
            if (overlap > 0) {
                // Half of the overlap is given way below, the rest asked of
                // the bubbles above; what they cannot take sinks this one.
                bottom = std::max(0.0, bottom - roundSingleFloat(overlap * 0.5));
                // Worked out afresh, since rounding and the stop at 0 make the first step differ
                // from an exact half: an overlap of 15 sinks 8 and leaves 7.
                const double remaining = bottom + h - previousBottom;
                const double moved = pushBubbleByDelta(i - 1, remaining);
                if (remaining - moved != 0)
                    bottom -= remaining - moved;
            }
        }
        bubble->setFrame({{0, bottom}, {bubble->frame().size.width, h}});
    }
}

// Recurses upwards: a bubble uses the gap over it, asks the one above for the excess and gives up
// what was not granted. The answer is negative when a topmost bubble that stood too high is
// brought down, and the caller then sinks by that much more.
double VXAnnotationBubblePage::pushBubbleByDelta(uint64_t index, double delta)
{
    VXAnnotationBubble* bubble = bubbleAtIndex(index);
    if (!bubble)
        return 0;
    pf::Rect frame = bubble->frame();
    const double y = frame.origin.y, h = frame.size.height;
    if (index > 0) {
        const double aboveBottom = bubbles_[index - 1]->frame().origin.y;
        if (y + h + delta > aboveBottom) {
            // With the top at 340, delta 15 and the upper bottom at 345, the excess is 10; if 4 is
            // granted, delta becomes 9 and the edges meet at 349.
            const double excess = y + h + delta - aboveBottom;
            const double moved = pushBubbleByDelta(index - 1, excess);
            if (moved < excess)
                delta -= excess - moved;
        }
    } else if (y + h + delta > frame_.size.height) {
        // The topmost bubble's top stays inside the page.
        delta = frame_.size.height - h - y;
    }
    frame.origin.y += delta;
    bubble->setFrame(frame);
    return delta;
}

void VXAnnotationBubblePage::drawInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context,
                                                                           pf::Rect rect, uint32_t renderOptions,
                                                                           VXRenderingDelegate* delegate)
{
    if (!context)
        return;
    // The rectangle supplies only the left edge and the width; heights and vertical places come
    // from the bubbles' frames, hence the shift.
    context->saveGState();
    context->translate(frame_.origin.x, frame_.origin.y);
    for (const auto& bubble : bubbles_) {
        const pf::Rect frame = bubble->frame();
        bubble->renderInRectContextRenderOptionsRenderingDelegate(
            {{rect.origin.x, frame.origin.y}, {rect.size.width, frame.size.height}}, context, renderOptions,
            delegate);
    }
    context->restoreGState();
}

void VXAnnotationBubblePage::drawConnectionsInContext(pf::GraphicsContext* context, pf::Rect pageRectInView,
                                                      double pageScaling, pf::Rect annotationsPaneRectInView,
                                                      double annotationsPaneScaling, double pageLeftMargin,
                                                      bool compactViewMode, uint32_t renderOptions)
{
    const double b = annotationsPaneScaling;
    const pf::Rect frameInView{{annotationsPaneRectInView.origin.x + frame_.origin.x * b,
                                annotationsPaneRectInView.origin.y + frame_.origin.y * b},
                               {frame_.size.width * b, frame_.size.height * b}};
    for (const auto& bubble : bubbles_)
        bubble->drawConnectionsInContext(context, pageRectInView, pageScaling, frameInView, b, pageLeftMargin,
                                         compactViewMode, renderOptions);
}

VXAnnotationsPaneElementSpec VXAnnotationBubblePage::hitTestPoint(pf::Point point) const
{
    // The first bubble hit wins. The page index stays 0 here, and the pane fills it in.
    const pf::Point local = toLocal(point);
    for (size_t i = 0; i < bubbles_.size(); ++i) {
        const VXAnnotationsPaneElementType type = bubbles_[i]->hitTestPoint(local);
        if (type != VXAnnotationsPaneElementNone)
            return VXAnnotationsPaneElementSpecMake(type, 0, i);
    }
    return {};
}

pf::Rect VXAnnotationBubblePage::rectForElement(VXAnnotationsPaneElementSpec element) const
{
    VXAnnotationBubble* bubble = bubbleAtIndex(element.bubbleSpec.bubbleIndex);
    if (!bubble)
        return pf::ZeroRect;
    const pf::Rect rect = bubble->rectForElementType(element.elementType);
    // A zero rectangle means no place; shifted, it would no longer compare equal to zero.
    return rect == pf::ZeroRect ? rect : pf::offsetRect(rect, frame_.origin.x, frame_.origin.y);
}

pf::Rect VXAnnotationBubblePage::setHilightForElement(bool hilight, VXAnnotationsPaneElementSpec element)
{
    VXAnnotationBubble* bubble = bubbleAtIndex(element.bubbleSpec.bubbleIndex);
    if (!bubble)
        return pf::ZeroRect;
    const pf::Rect rect = bubble->setHilightForElementType(hilight, element.elementType);
    return rect == pf::ZeroRect ? rect : pf::offsetRect(rect, frame_.origin.x, frame_.origin.y);
}

bool VXAnnotationBubblePage::hilightForElement(VXAnnotationsPaneElementSpec element) const
{
    VXAnnotationBubble* bubble = bubbleAtIndex(element.bubbleSpec.bubbleIndex);
    return bubble && bubble->hilightForElementType(element.elementType);
}

bool VXAnnotationBubblePage::updateMouseOverForPoint(pf::Point point)
{
    const pf::Point local = toLocal(point);
    bool changed = false;
    // Every bubble is told, without stopping at the first change, because moving between
    // neighbours clears one flag and sets another.
    for (const auto& bubble : bubbles_)
        changed |= bubble->setBubbleMouseOver(bubble->hitTestPoint(local) != VXAnnotationsPaneElementNone);
    return changed;
}

void VXAnnotationBubblePage::addViewFeatureZonesRenderingDelegate(pf::MutableArray* zones,
                                                                  VXRenderingDelegate* delegate)
{
    for (const auto& bubble : bubbles_)
        bubble->addViewFeatureZonesViewTranslationRenderingDelegate(zones, frame_.origin, delegate);
}
