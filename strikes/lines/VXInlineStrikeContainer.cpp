/*
 * Answers hit tests, selections, carets and drawing for a piece of inline text by passing them to
 * one inner line strike. Offsets of the text become the inner line's by taking away
 * lineStartOffset() and are shifted back on the way out; heights move between baseline and line
 * bottom by the inner line's baseline(). The const methods go through self(), because strike() may
 * have to build the line first. Drawing moves that same line, so hit testing and selection set it
 * back to (0, 0) before they ask.
 */
#include "strikes/lines/VXInlineStrikeContainer.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

namespace {
constexpr uint32_t kOwnerDrawsAroundInlineText = 0x2;
}

// viewTranslation stands on the baseline while the zones count from the container's bottom-left,
// so y drops by baseline(): 100 with a baseline of 4 becomes 96.
void VXInlineStrikeContainer::addOwnerViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation,
                                                       VXRenderingDelegate* delegate)
{
    if (zones && delegate && strike())
        delegate->addViewFeatureZonesForObjectViewTranslation(
            zones, this, {viewTranslation.x, viewTranslation.y - strike()->baseline()});
}

// With drawLine false the inner line and its background are left out, but the owner's two calls
// and the attachment still run. The line is drawn where it was last placed; nothing here moves it
// or saves the context's state.
void VXInlineStrikeContainer::drawInnerLineWithOwnerHooks(pf::GraphicsContext* context, uint32_t renderOptions,
                                                          VXRenderingDelegate* delegate, bool drawLine)
{
    VXLineStrike* inner = strike();
    const bool ownerDraws = delegate && (renderOptions & kOwnerDrawsAroundInlineText);
    if (drawLine && (renderOptions & VXRenderOptionStrikeMarkup))
        inner->drawStrikeBackground(context, inner->refreshingBounds(), renderOptions, delegate);
    if (ownerDraws)
        delegate->drawBackgroundForObjectContextRenderOptions(this, context, renderOptions);
    if (drawLine)
        inner->drawStrike(context, inner->refreshingBounds(), renderOptions, delegate);
    if (ownerDraws)
        delegate->drawForegroundForObjectContextRenderOptions(this, context, renderOptions);
    drawAttachment(renderOptions);
}

void VXInlineStrikeContainer::drawAttachment(uint32_t renderOptions)
{
    if ((renderOptions & VXRenderOptionStrikeMarkup) && attachment_)
        attachment_->drawStrikeBoxAttachmentRenderOptions(this, renderOptions);
}

// For a line whose baseline() is 4, a point 1 below the baseline comes in as y = -1 and leaves as
// 3.
pf::Point VXInlineStrikeContainer::pixelToLocalPixel(pf::Point point)
{
    return {point.x, point.y + (strike() ? strike()->baseline() : 0)};
}

VXCharacterEdge VXInlineStrikeContainer::hitTestContainerPoint(pf::Point point, bool adjustForClick)
{
    if (!strike())
        return VXCharacterEdgeMake(lineStartOffset(), true);
    // drawGlyphs leaves the line where it was last drawn, and the point counts from the line's
    // bottom-left.
    strike()->translateTo(0, 0);
    VXCharacterEdge edge = strike()->hitTestStrike(point, adjustForClick);
    edge.offset += lineStartOffset();
    return edge;
}

std::optional<std::vector<pf::Rect>> VXInlineStrikeContainer::getSelectionRectsForRange(pf::Range range,
                                                                                       bool leadingEdge,
                                                                                       bool unifyHeight)
{
    if (!strike())
        return std::nullopt;
    const pf::Range logical = containerLogicalRange();
    // A range is cut to the part shown here; a caret (length 0) has nothing to cut and is tested
    // by its location. With lineStartOffset() 10 and offsets 10 to 15 shown, a range at 12 of
    // length 10 is cut to length 3 and becomes location 2 in the inner line.
    if (range.length != 0) {
        range = pf::intersectionRange(range, logical);
        if (range.length == 0)
            return std::nullopt;
    } else if (!pf::locationInRange(range.location, logical)) {
        return std::nullopt;
    }
    range.location -= lineStartOffset();
    strike()->translateTo(0, 0);
    return strike()->getSelectionRegion(range, leadingEdge, unifyHeight);
}

VXCharacterEdge VXInlineStrikeContainer::hitTestContainer(pf::Point point, bool adjustForClick)
{
    return hitTestContainerPoint(pixelToLocalPixel(point), adjustForClick);
}

pf::Point VXInlineStrikeContainer::getGlyphOriginAtOffset(uint64_t offset) const
{
    // An empty range asks for the caret on the leading edge; an offset not shown here yields the
    // zero point.
    const auto rects = self()->getSelectionRectsForRange(pf::makeRange(offset, 0), true, false);
    return rects && !rects->empty() ? rects->front().origin : pf::Point{};
}

bool VXInlineStrikeContainer::pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                                                VXTextLocation location) const
{
    if (!VXTextLocationIsPlainLocation(location))
        return false;
    const pf::Range caret = pf::makeRange(VXTextLocationGetFineOffset(location), 0);
    const auto unified = self()->getSelectionRectsForRange(caret, true, true);
    if (!unified || unified->empty())
        return false;
    // The caret is asked for twice, with unified height for r1 and without it for r2y, the bottom
    // of the glyphs' own rectangle. If r1 runs from y 0 to 14 and r2y is 3, descent is 3 and
    // ascent 11.
    const auto own = self()->getSelectionRectsForRange(caret, true, false);
    const pf::Rect& r1 = unified->front();
    const double r2y = own && !own->empty() ? own->front().origin.y : 0;
    if (point)
        *point = r1.origin;
    if (descent)
        *descent = r2y - r1.origin.y;
    if (ascent)
        *ascent = pf::maxY(r1) - r2y;
    return true;
}

VXLineStrike* VXInlineStrikeContainer::lineStrikeAtOffset(uint64_t offset, int64_t* offsetCorrection,
                                                          int64_t* lengthCorrection)
{
    // Cleared before the range test, so the corrections hold 0 even when null is returned.
    if (offsetCorrection)
        *offsetCorrection = 0;
    if (lengthCorrection)
        *lengthCorrection = 0;
    if (!strike() || !pf::locationInRange(offset, containerLogicalRange()))
        return nullptr;
    return strike();
}

VXAffineTransform VXInlineStrikeContainer::contentTransform() const
{
    VXAffineTransform transform;
    if (VXLineStrike* inner = self()->strike())
        transform.ty = -inner->baseline();
    return transform;
}

VXCharacterEdge VXInlineStrikeContainer::hitTestContainerPoint(pf::Point point) const
{
    return self()->hitTestContainerPoint(point, true);
}

std::optional<std::vector<pf::Rect>> VXInlineStrikeContainer::getSelectionRectsForRangeLeadingEdgeUnifyHeight(
    pf::Range range, bool leadingEdge, bool unifyHeight) const
{
    return self()->getSelectionRectsForRange(range, leadingEdge, unifyHeight);
}

VXCharacterEdge VXInlineStrikeContainer::hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const
{
    return self()->hitTestContainer(point, adjustForClick);
}

pf::Size VXInlineStrikeContainer::getBounds() const
{
    VXLineStrike* inner = self()->strike();
    return inner ? inner->advance() : pf::Size{};
}

VXStrike* VXInlineStrikeContainer::strikeAtOffset(uint64_t offset) const
{
    VXInlineStrikeContainer* container = self();
    if (!container->strike() || !pf::locationInRange(offset, container->containerLogicalRange()))
        return nullptr;
    return container->strike()->strikeAtOffset(offset - lineStartOffset());
}

void VXInlineStrikeContainer::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect&,
                                                                                pf::GraphicsContext* context,
                                                                                uint32_t renderOptions,
                                                                                VXRenderingDelegate* delegate)
{
    // drawGlyphs takes a baseline point and subtracts baseline() from it, so {0, baseline()} puts
    // the line's bottom-left at (0, 0). The rectangle is not used.
    if (VXLineStrike* inner = strike())
        drawGlyphs(
            VXGlyphDrawing{.atPoint = {0, inner->baseline()},
                           .context = context,
                           .renderOptions = int32_t(renderOptions),
                           .delegate = delegate});
}
