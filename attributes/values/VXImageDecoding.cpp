/*
 * Allocates bounded rasters, paints the placeholder and holds the process-wide codec pointer. The
 * factory checks the dimensions before the constructor allocates zeroed, hence transparent,
 * pixels, which drawing overwrites as 32-bit words. The codec slot is shared state: shared()
 * returns what registerShared() last stored.
 */
#include "attributes/values/VXImageDecoding.h"

#include "foundation/services/VXProcessSlot.h"

#include <atomic>
#include <cstring>

pf::Ref<VXBitmapImageRep> VXBitmapImageRep::transparentBitmapWithPixelsWideHigh(int64_t pixelsWide, int64_t pixelsHigh,
                                                                                pf::Size size)
{
    // The sides are bounded before they are multiplied, so the product cannot overflow. Both
    // limits matter: 10,000 by 10,000 passes the side test, but its 100,000,000 pixels exceed
    // 67,108,864 and give null.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > VXImageMaximumPixelSide || pixelsHigh > VXImageMaximumPixelSide
        || pixelsWide * pixelsHigh > VXImageMaximumPixelCount)
        return nullptr;
    return pf::make<VXBitmapImageRep>(int(pixelsWide), int(pixelsHigh), size);
}

// Does not check the dimensions itself; a direct caller must keep them within the factory's
// limits.
VXBitmapImageRep::VXBitmapImageRep(int pixelsWide, int pixelsHigh, pf::Size size)
    : pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), size_(size),
      pixels_(qsizetype(pixelsWide) * pixelsHigh * 4, '\0')
{
}

uint32_t VXBitmapImageRep::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= pixelsWide_ || y >= pixelsHigh_)
        return 0;
    uint32_t pixel;
    std::memcpy(&pixel, bitmapData() + (qsizetype(y) * pixelsWide_ + x) * 4, 4);
    return pixel;
}

VXMissingImage* VXMissingImage::missingImage()
{
    // Made once, thread-safely, and never released.
    static VXMissingImage* const shared = [] {
        auto* image = new VXMissingImage();
        image->retain();
        return image;
    }();
    return shared;
}

bool VXMissingImage::drawIntoBitmap(VXBitmapImageRep* bitmap) const
{
    // A light grey field, a darker frame and the two diagonals.
    const int w = bitmap->pixelsWide();
    const int h = bitmap->pixelsHigh();
    const int frame = std::max(1, std::min(w, h) / 16);
    auto* pixels = reinterpret_cast<uint32_t*>(bitmap->bitmapData());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool onFrame = x < frame || y < frame || x >= w - frame || y >= h - frame;
            // Comparing x * h with y * w tests x / w against y / h without division. At 32 by 32,
            // frame is 2 and band is 64, so x and y may differ by at most 1 and each diagonal is
            // three pixels wide.
            const int64_t dx = int64_t(x) * h;
            const int64_t dy = int64_t(y) * w;
            const int64_t band = int64_t(frame) * std::max(w, h);
            const bool onCross = std::abs(dx - dy) < band || std::abs(dx - (int64_t(h - 1 - y) * w)) < band;
            pixels[qsizetype(y) * w + x] = onFrame ? 0xFF808080u : onCross ? 0xFFC04040u : 0xFFE8E8E8u;
        }
    }
    return true;
}

namespace {
constinit VXProcessSlot<const VXImageCodec*> registeredImageCodec{"VXImageCodec"};
}

const VXImageCodec* VXImageCodec::shared()
{
    return registeredImageCodec.load();
}

void VXImageCodec::registerShared(const VXImageCodec* codec)
{
    registeredImageCodec.store(codec);
}
