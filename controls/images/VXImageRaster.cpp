/*
 * Places a picture in a rectangle and draws it through one kept bitmap. The fitting call works out
 * the picture's rectangle and hands it to the plain drawing call, which renders the image anew
 * only when the image or its size in device pixels differs from last time. A change of position or
 * alpha alone reuses the kept pixels.
 */
#include "controls/images/VXImageRaster.h"

#include <algorithm>
#include <cmath>

pf::Rect VXImageRaster::rectForImageSizeInRectFittingType(pf::Size image, const pf::Rect& rect, int fittingType)
{
    if (image.width <= 0 || image.height <= 0)
        return rect;
    // A 200 × 100 image in a 100 × 100 rectangle gives 0.5 and 1: fit yields 100 × 50, fill 200 ×
    // 100, which reaches 50 past each side.
    const double sx = rect.size.width / image.width, sy = rect.size.height / image.height;
    const double s = fittingType == 1 ? std::max(sx, sy) : std::min(sx, sy);
    const double w = image.width * s, h = image.height * s;
    return pf::makeRect(pf::midX(rect) - w / 2, pf::midY(rect) - h / 2, w, h);
}

void VXImageRaster::drawImageInRect(pf::GraphicsContext& context, const VXImage* image, const pf::Rect& rect,
                                    double alpha)
{
    if (!image || rect.size.width <= 0 || rect.size.height <= 0)
        return;
    const pf::Size scale = context.deviceScale();
    const int64_t wide = std::clamp<int64_t>(std::llround(rect.size.width * scale.width), 1, VXImageMaximumPixelSide);
    const int64_t high = std::clamp<int64_t>(std::llround(rect.size.height * scale.height), 1, VXImageMaximumPixelSide);
    // The kept image pointer is only compared here, never followed.
    if (image != image_ || !bitmap_ || bitmap_->pixelsWide() != wide || bitmap_->pixelsHigh() != high) {
        image_ = image;
        bitmap_ = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(wide, high, rect.size);
        // A bitmap that failed to draw is dropped, so the next call tries again.
        if (bitmap_ && !image->drawIntoBitmap(bitmap_.get()))
            bitmap_ = nullptr;
    }
    if (!bitmap_)
        return;
    context.saveGState();
    context.setAlpha(alpha);
    context.beginTransparencyLayer();
    context.drawPixels(bitmap_->bitmapData(), bitmap_->pixelsWide(), bitmap_->pixelsHigh(), bitmap_->bytesPerRow(), rect);
    context.endTransparencyLayer();
    context.restoreGState();
}

void VXImageRaster::drawImageInRectFittingType(pf::GraphicsContext& context, const VXImage* image,
                                               const pf::Rect& rect, int fittingType, double alpha)
{
    if (!image)
        return;
    drawImageInRect(context, image, rectForImageSizeInRectFittingType(image->size(), rect, fittingType), alpha);
}
