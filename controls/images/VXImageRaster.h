#pragma once
// A decoded picture drawn into a view: rasterised at the device pixels it
// covers, and kept so that redrawing it at the same size is one copy.

#include "attributes/values/VXImageDecoding.h"
#include "pf/GraphicsContext.h"

class VXImageRaster {
public:
    // Where the picture stands in the rectangle: 0 fit (all of it inside),
    // 1 fill (the rectangle covered, the rest cut off), centred.
    static pf::Rect rectForImageSizeInRectFittingType(pf::Size image, const pf::Rect& rect, int fittingType);

    // Draws the image over the rectangle (stretched to it) at the alpha.
    void drawImageInRect(pf::GraphicsContext& context, const VXImage* image, const pf::Rect& rect, double alpha = 1);
    void drawImageInRectFittingType(pf::GraphicsContext& context, const VXImage* image, const pf::Rect& rect,
                                    int fittingType, double alpha = 1);

private:
    const VXImage* image_ = nullptr;
    pf::Ref<VXBitmapImageRep> bitmap_;
};
