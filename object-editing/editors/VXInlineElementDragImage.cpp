/*
 * Renders one element into a fresh image whose pixel size is the shown size rounded, stretching
 * the element's own frame to fill it.
 */
#include "object-editing/editors/VXInlineElementDragImage.h"

#include "strikes/graphics/VXGraphicObjectRendering.h"

#include <cmath>

namespace {

constexpr double kLargestDragImageSide = 16384;

// Sides under 0.5 would round to 0 pixels, while 0.5 itself rounds to 1; NaN and infinity fail
// too.
bool dragImageSideIsDrawable(double side) { return std::isfinite(side) && side >= 0.5 && side <= kLargestDragImageSide; }

} // namespace

std::unique_ptr<pf::GraphicsContext> VXInlineElementDragImage(VXGraphicObjectRendering* rendering, pf::Size shownSize)
{
    if (!rendering || !dragImageSideIsDrawable(shownSize.width) || !dragImageSideIsDrawable(shownSize.height))
        return nullptr;
    const pf::Size frame = rendering->frameSize();
    // Both sides become divisors below.
    if (!(frame.width > 0) || !(frame.height > 0))
        return nullptr;
    std::unique_ptr<pf::GraphicsContext> image =
        pf::GraphicsContext::createImage(int(std::lround(shownSize.width)), int(std::lround(shownSize.height)));
    if (!image)
        return nullptr;
    image->saveGState();
    // A 200 by 100 frame shown at 300 by 150 is scaled by 1.5.
    image->scale(shownSize.width / frame.width, shownSize.height / frame.height);
    rendering->drawInContextOriginRenderOptionsRenderingDelegate(image.get(), pf::ZeroPoint,
                                                                 VXInlineElementDragImageRenderOptions, nullptr);
    image->restoreGState();
    return image;
}
