/*
 * Draws a header or footer as an ordinary strike box, and cuts the text at the box when it is
 * taller than the height the page left for it. The height given at creation is kept apart from the
 * box, so it stays known after the box changes.
 */
#include "rendering/page/VXRenderedHooterColumn.h"

#include "pf/GraphicsContext.h"

pf::Ref<VXRenderedHooterColumn> VXRenderedHooterColumn::initWithBoxStrikesFlags(const pf::Rect& box,
                                                                               pf::Ref<VXStrike> strikes,
                                                                               uint8_t flags)
{
    return pf::make<VXRenderedHooterColumn>(box, std::move(strikes), flags);
}

VXRenderedHooterColumn::VXRenderedHooterColumn(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags)
    : VXStrikeBox(box, std::move(strikes), flags), unadjustedHeight_(box.size.height)
{
}

void VXRenderedHooterColumn::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect,
                                                                              pf::GraphicsContext* context,
                                                                              uint32_t renderOptions,
                                                                              VXRenderingDelegate* delegate)
{
    // Text taller than the box the page gave would run into the body.
    const bool clips = strikes() && strikes()->bounds().size.height > box().size.height;
    // Text 30 points high in a box of 20 is clipped, text of exactly 20 is not. The state is saved
    // and restored under the same flag, so the clip does not reach what the page draws next.
    if (clips) {
        context->saveGState();
        context->clipToRect(box());
    }
    VXStrikeBox::renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
    if (clips)
        context->restoreGState();
}
