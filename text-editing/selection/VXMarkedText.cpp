/*
 * Tracks the marked range, asks the owner to redraw it when it changes, and fills its background
 * while working. Redraw requests pass through invalidate(), which drops them while rendering is
 * disabled or the range is empty.
 */
#include "text-editing/selection/VXMarkedText.h"

#include "strikes/base/VXStrikeContainer.h"
#include "paragraph/drawing/VXRenderingColors.h"

#include "foundation/logging/VXLog.h"
#include "attributes/colors/VXFColorGraphics.h"

pf::Ref<VXMarkedText> VXMarkedText::initWithOwner(VXMarkedTextOwner* owner)
{
    auto marked = pf::make<VXMarkedText>();
    marked->owner_ = owner;
    return marked;
}

void VXMarkedText::setRangeIsReplace(pf::Range range, bool isReplace)
{
    range_ = range;
    isReplace_ = isReplace;
    invalidate();
}

pf::Range VXMarkedText::range() const { return hasRange() ? range_ : pf::makeRange(pf::NotFound, 0); }

void VXMarkedText::reset()
{
    // Must come before the range is cleared, since invalidate() reads the range and does nothing
    // for an empty one.
    invalidate();
    range_ = pf::makeRange(pf::NotFound, 0);
}

void VXMarkedText::setIsWorking(bool working)
{
    if (working == isWorking_)
        return;
    if (working) {
        isWorking_ = true;
        invalidate();
        return;
    }
    // As in reset(), the redraw is asked for while the range still says where the background was.
    invalidate();
    isWorking_ = false;
    range_ = pf::makeRange(pf::NotFound, 0);
}

void VXMarkedText::invalidate()
{
    if (disableingNestingLevel_ == 0 && hasRange() && owner_)
        owner_->markedTextOwnerRefreshRenderingInRange(range());
}

void VXMarkedText::disableRendering() { ++disableingNestingLevel_; }

void VXMarkedText::enableRendering()
{
    --disableingNestingLevel_;
    // Calls nest: only the one that brings the level back to 0 redraws, which makes up for
    // requests dropped meanwhile.
    if (disableingNestingLevel_ < 0)
        VXLog_imp(1, "%s", "VXMarkedText: illegal nesting level");
    else if (disableingNestingLevel_ == 0)
        invalidate();
}

bool VXMarkedText::isRelevantToContainerRange(pf::Range range) const
{
    // Both ranges exclude their end, so ranges that only touch do not count: marked {5, 3} covers
    // 5 to 7 and is not relevant to a container {8, 4}.
    return hasRange() && range_.location < range.location + range.length &&
           range.location < range_.location + range_.length;
}

void VXMarkedText::drawBackgroundForContainerContextRenderOptions(const VXStrikeContainer* container,
                                                                  pf::GraphicsContext* context, uint32_t renderOptions)
{
    if (!isWorking_ || !hasRange() || !container || !context || !isRelevantToContainerRange(container->logicalRange()))
        return;
    std::optional<std::vector<pf::Rect>> rects =
        container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range_, false, true);
    if (!rects)
        return;
    context->saveGState();
    VXFColorSetFillIn(context, VXFColor_MarkedTextColor(renderOptions));
    for (const pf::Rect& r : *rects)
        context->fillRect(r);
    context->restoreGState();
}
