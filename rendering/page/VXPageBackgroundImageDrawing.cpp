#include "rendering/page/VXPageBackgroundImageDrawing.h"

#include "rendering/page/VXRenderedPageImp.h"

#include "attributes/styles/page/VXPageBackgroundImage.h"

// The pages' own placing and drawing, so that a picture of a page and the
// page agree.
pf::Rect VXPageBackgroundImageDrawing::imageRectInPageRect(const VXPageBackgroundImage* image, pf::Rect pageRect)
{
    return VXRenderedPageImp::getBackgroundImageRectInPageBoundsRect(image, pageRect);
}

void VXPageBackgroundImageDrawing::drawImageInPageRect(const VXPageBackgroundImage* image, pf::Rect pageRect,
                                                       pf::GraphicsContext& context)
{
    VXRenderedPageImp::drawBackgroundImageInPageBoundsRectContext(image, pageRect, &context);
}
