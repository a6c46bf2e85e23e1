#include "controls/drawing/VXImageTint.h"

#include "attributes/colors/VXFColorGraphics.h"

void VXDrawTintedImage(pf::GraphicsContext* context, const pf::GraphicsContext& image, const pf::Rect& rect,
                       VXFColor tint)
{
    if (!context)
        return;
    // In a layer of its own, so that the tint covers the picture only.
    context->saveGState();
    context->beginTransparencyLayer();
    context->drawImageOf(image, rect);
    VXFColorSetFillIn(context, tint);
    context->fillRectAtop(rect);
    context->endTransparencyLayer();
    context->restoreGState();
}
