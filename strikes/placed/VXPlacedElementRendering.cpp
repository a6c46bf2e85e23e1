/*
 * Draws a placed object between two delegate hooks, reports its cursor zone and passes on the
 * links of its text, with the position coming from the subclass through placedOrigin. The
 * rendering may be null: the size is then empty, nothing is drawn between the hooks and no links
 * are set up.
 */
#include "strikes/placed/VXPlacedElementRendering.h"

#include "strikes/features/VXViewFeatureZone.h"
#include "strikes/textboxes/VXTextBoxRendering.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

namespace {

constexpr uint32_t kPlacedDelegateDraws = 0x2;
constexpr uint32_t kPlacedObjectDrawn = 0x4;

} // namespace

pf::Size VXPlacedElementRendering::frameSize() const
{
    return rendering_ ? rendering_->boundsWithBleed() : pf::Size{};
}

void VXPlacedElementRendering::renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect&,
                                                                                 pf::GraphicsContext* context,
                                                                                 uint32_t renderOptions,
                                                                                 VXRenderingDelegate* delegate)
{
    if (!context)
        return;
    // The hooks and the object have separate bits: options 0x2 call background and foreground with
    // nothing between, 0x4 draws the object alone, and 0x6 does all three in this order.
    const bool delegateDraws = delegate && (renderOptions & kPlacedDelegateDraws);
    if (delegateDraws)
        delegate->drawBackgroundForObjectContextRenderOptions(this, context, renderOptions);
    if ((renderOptions & kPlacedObjectDrawn) && rendering_)
        rendering_->drawInContextOriginRenderOptionsRenderingDelegate(context, placedOrigin(), renderOptions, delegate);
    if (delegateDraws)
        delegate->drawForegroundForObjectContextRenderOptions(this, context, renderOptions);
}

void VXPlacedElementRendering::addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                                   pf::Point viewTranslation,
                                                                                   VXRenderingDelegate* delegate)
{
    if (!zones)
        return;
    // A frame at (10, 20) with translation (5, -5) gives a zone at (15, 15). The delegate's zones
    // are added after the arrow's.
    const pf::Rect zone = pf::offsetRect(frame(), viewTranslation.x, viewTranslation.y);
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(VXCursorArrow, zone));
    if (delegate)
        delegate->addViewFeatureZonesForObjectViewTranslation(zones, this, viewTranslation);
}

void VXPlacedElementRendering::setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(
    pf::GraphicsContext* context, pf::Point translation, VXRenderingDelegate* delegate)
{
    // Only a text box's text holds links; other objects have none to pass on.
    auto* textBox = dynamic_cast<VXTextBoxRendering*>(rendering_.get());
    // The cast also gives null when there is no rendering, so this one test covers both cases.
    if (!textBox)
        return;
    const pf::Point origin = placedOrigin();
    textBox->setupPDFAnchorsAndLinksWithContextScaleTranslationRenderingDelegate(
        context, 1, {translation.x + origin.x, translation.y + origin.y}, delegate);
}
