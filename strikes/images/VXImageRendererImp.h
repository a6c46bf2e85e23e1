#pragma once
// The image renderer the program registers: draws a decoded image into a
// rectangle, scaled over it (fitting "scale") or cropped to a part of it
// (fitting "crop"), draws the missing-image picture for images without
// data, and on screen keeps the picture of its last drawing, so that
// redrawing an unchanged image at an unchanged zoom is one copy. Equation
// images turn white for the dark appearance.
//
// Images are rasterised before they are drawn: into a PDF at their own
// pixels, into pixels (a thumbnail, the screen) no larger than the device
// pixels they cover, and never larger than the decoding limit of
// VXImageMaximumPixelCount: a huge image is drawn scaled down from a
// bounded raster (and logged), never refused.

#include "structures/objects/VXImageRenderer.h"

#include <memory>

class VXImageRendererImp : public VXImageRenderer {
public:
    explicit VXImageRendererImp(VXImage* image);
    // Registers the class as the concrete image renderer.
    static void registerAsConcreteRenderer();

    void drawImageInContextRectFittingTypeSourceRectOnScreenDarkMode(pf::GraphicsContext* context, pf::Rect rect,
                                                                     VXImageFittingType* fittingType,
                                                                     pf::Rect sourceRect, bool onScreen,
                                                                     bool darkMode) override;
    // The plain drawing (print, PDF, and the on-screen picture).
    void drawTheImage(pf::GraphicsContext* context, pf::Rect sourceRect, pf::Rect destRect, int32_t fittingType);

    // How many on-screen pictures this renderer has made (tests, diagnostics).
    int cachedPicturesMade() const { return picturesMade_; }

    const char* className() const override { return "VXImageRendererImp"; }

private:
    struct CacheKey {
        pf::Size contextScale;
        pf::Size destSize;
        pf::Rect sourceRect;
        bool darkMode = false;
        int32_t fittingType = 0;
        bool operator==(const CacheKey&) const = default;
    };
    void drawMissingImage(pf::GraphicsContext* context, pf::Rect rect);
    pf::Ref<VXBitmapImageRep> raster(const pf::GraphicsContext& context, pf::Rect whole);

    bool rasterFailed_ = false;   // logged once; the missing-image picture stands in
    std::unique_ptr<pf::GraphicsContext> cache_;
    CacheKey cacheKey_;
    int picturesMade_ = 0;
};
