#include "strikes/images/VXImageRendererImp.h"

#include "foundation/logging/VXLog.h"

#include <cmath>

VXImageRendererImp::VXImageRendererImp(VXImage* image) : VXImageRenderer(image) {}

void VXImageRendererImp::registerAsConcreteRenderer()
{
    VXImageRenderer::setConcreteSubclass(
        [](VXImage* image) -> pf::Ref<VXImageRenderer> { return pf::make<VXImageRendererImp>(image); });
}

namespace {

// The raster size of an image: its pixels (its points for vector data), no
// more than the device pixels it covers where the context has pixels
// (`drawn`; none for a PDF, which keeps every pixel), scaled down as a whole
// to the decoding limit. Whether that limit made it smaller is answered.
bool boundedRasterSize(const VXImage& image, pf::Size drawn, int64_t* wide, int64_t* high)
{
    pf::Size pixels = image.pixelSize();
    if (!(pixels.width >= 1) || !(pixels.height >= 1))
        pixels = image.size();
    double w = std::max(1.0, std::round(pixels.width));
    double h = std::max(1.0, std::round(pixels.height));
    if (drawn.width > 0 && drawn.height > 0 && std::isfinite(drawn.width) && std::isfinite(drawn.height)) {
        w = std::min(w, std::max(1.0, std::ceil(drawn.width)));
        h = std::min(h, std::max(1.0, std::ceil(drawn.height)));
    }
    const double area = w * h;
    double factor = 1;
    if (area > double(VXImageMaximumPixelCount))
        factor = std::sqrt(double(VXImageMaximumPixelCount) / area);
    factor = std::min({factor, double(VXImageMaximumPixelSide) / w, double(VXImageMaximumPixelSide) / h});
    *wide = std::max<int64_t>(1, int64_t(std::floor(w * std::min(factor, 1.0))));
    *high = std::max<int64_t>(1, int64_t(std::floor(h * std::min(factor, 1.0))));
    return factor < 1;
}

// Where the whole image goes so that its part source lands on dest (image
// and page spaces both y-up).
pf::Rect wholeImageRect(pf::Size imageSize, pf::Rect source, pf::Rect dest)
{
    const double sx = dest.size.width / source.size.width;
    const double sy = dest.size.height / source.size.height;
    return {{dest.origin.x - source.origin.x * sx, dest.origin.y - source.origin.y * sy},
            {imageSize.width * sx, imageSize.height * sy}};
}

// Every painted pixel white, transparency kept (premultiplied: colour = alpha).
void whiten(pf::GraphicsContext& picture)
{
    picture.saveGState();
    picture.setFillColor(1, 1, 1, 1);
    picture.fillRectAtop({{-1e6, -1e6}, {2e6, 2e6}});
    picture.restoreGState();
}

} // namespace

// Made for each plain drawing and dropped after it: the image keeps its own
// pixels, and on screen the kept picture spares the work. `whole` is where
// the whole image lands in the context's space.
pf::Ref<VXBitmapImageRep> VXImageRendererImp::raster(const pf::GraphicsContext& context, pf::Rect whole)
{
    if (rasterFailed_)
        return nullptr;
    VXImage* source = image();
    pf::Size drawn;
    if (!context.isPDF()) {
        const pf::Size scale = context.deviceScale();
        drawn = {std::fabs(whole.size.width) * scale.width, std::fabs(whole.size.height) * scale.height};
    }
    int64_t wide = 0;
    int64_t high = 0;
    if (boundedRasterSize(*source, drawn, &wide, &high)) {
        const pf::Size pixels = source->pixelSize();
        VXLog_imp(1, "VXImageRendererImp: an image of %.0f x %.0f pixels is drawn from %lld x %lld", pixels.width,
                  pixels.height, (long long)wide, (long long)high);
    }
    pf::Ref<VXBitmapImageRep> raster = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(wide, high, source->size());
    if (!raster || !source->drawIntoBitmap(raster.get())) {
        VXLog_imp(1, "VXImageRendererImp: the image could not be drawn; the missing-image picture stands for it");
        rasterFailed_ = true;
        return nullptr;
    }
    return raster;
}

void VXImageRendererImp::drawMissingImage(pf::GraphicsContext* context, pf::Rect rect)
{
    VXMissingImage* missing = VXMissingImage::missingImage();
    const pf::Size size = missing->size();
    pf::Ref<VXBitmapImageRep> picture = VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(
        int64_t(size.width), int64_t(size.height), size);
    context->saveGState();
    context->clipToRect(rect);
    context->setFillColor(0.933, 0.933, 0.933, 1);
    context->fillRect(rect);
    if (picture && missing->drawIntoBitmap(picture.get()))
        context->drawPixels(picture->bitmapData(), picture->pixelsWide(), picture->pixelsHigh(), picture->bytesPerRow(),
                            {{rect.origin.x, pf::maxY(rect) - size.height}, size});
    context->restoreGState();
}

void VXImageRendererImp::drawTheImage(pf::GraphicsContext* context, pf::Rect source, pf::Rect dest, int32_t fittingType)
{
    if (!(source.size.width > 0) || !(source.size.height > 0)) {
        if (!raster(*context, dest))
            drawMissingImage(context, dest);
        return;
    }
    const pf::Rect whole = fittingType != 0 ? wholeImageRect(image()->size(), source, dest) : dest;
    pf::Ref<VXBitmapImageRep> pixels = raster(*context, whole);
    if (!pixels) {
        drawMissingImage(context, dest);
        return;
    }
    context->saveGState();
    if (fittingType != 0) {
        // Crop: the part of the image inside the source fills the destination.
        context->clipToRect(dest);
        context->drawPixels(pixels->bitmapData(), pixels->pixelsWide(), pixels->pixelsHigh(), pixels->bytesPerRow(),
                            wholeImageRect(image()->size(), source, dest));
    } else {
        // Scale: the whole image is stretched over the destination, clipped
        // to the source in that stretched space.
        const double sx = dest.size.width / source.size.width;
        const double sy = dest.size.height / source.size.height;
        context->clipToRect({{dest.origin.x + source.origin.x * sx, dest.origin.y + source.origin.y * sy}, dest.size});
        context->drawPixels(pixels->bitmapData(), pixels->pixelsWide(), pixels->pixelsHigh(), pixels->bytesPerRow(), dest);
    }
    context->restoreGState();
}

void VXImageRendererImp::drawImageInContextRectFittingTypeSourceRectOnScreenDarkMode(
    pf::GraphicsContext* context, pf::Rect rect, VXImageFittingType* fittingType, pf::Rect sourceRect, bool onScreen,
    bool darkMode)
{
    if (!context || !context->ok()) {
        VXLog_imp(1, "VXImageRendererImp: no context to draw into, or it has failed");
        return;
    }
    VXImage* source = image();
    if (!source || source->isMissingImage()) {
        drawMissingImage(context, rect);
        return;
    }
    if (sourceRect.size.width == 0 || sourceRect.size.height == 0)
        sourceRect = {{0, 0}, source->size()};
    const int32_t fitting = fittingType ? fittingType->value() : 0;
    if (!onScreen) {
        drawTheImage(context, sourceRect, rect, fitting);
        return;
    }
    const CacheKey key{context->deviceScale(), rect.size, sourceRect, darkMode, fitting};
    if (!cache_ || !(key == cacheKey_)) {
        cache_.reset();
        const int wide = int(std::round(rect.size.width * key.contextScale.width));
        const int high = int(std::round(rect.size.height * key.contextScale.height));
        if (int64_t(wide) * high > VXImageMaximumPixelCount) {
            VXLog_imp(1, "VXImageRendererImp: a picture of %d x %d pixels is too large to keep; drawn directly", wide, high);
            drawTheImage(context, sourceRect, rect, fitting);
            return;
        }
        cache_ = pf::GraphicsContext::createImage(wide, high);
        if (!cache_) {
            drawTheImage(context, sourceRect, rect, fitting);
            return;
        }
        cache_->scale(key.contextScale.width, key.contextScale.height);
        drawTheImage(cache_.get(), sourceRect, {{0, 0}, rect.size}, fitting);
        if (darkMode)
            whiten(*cache_);
        cacheKey_ = key;
        ++picturesMade_;
    }
    context->drawImageOf(*cache_, rect);
}
