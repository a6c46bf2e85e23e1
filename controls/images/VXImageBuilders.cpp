/*
 * Builds pictures that draw through other pictures or from scratch, each a size paired with a
 * closure that runs at every drawing. The closures hold their source image by shared pointer, so a
 * built picture stays usable after the caller lets go of the source. The last function differs: it
 * renders at once into a bitmap and rewrites the pixels there.
 */
#include "controls/images/VXImageBuilders.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<const VXControlImage> VXDynamicImageNamedWithTintColorType(const QString& name, int32_t colorRole)
{
    const auto named = VXControlImage::named(name);
    if (!named)
        return nullptr;
    // The appearance is read inside the closure, so one built image follows a later switch between
    // light and dark. The size is taken once, here.
    return std::make_shared<VXControlImage>(named->size(), [named, colorRole](pf::GraphicsContext& context,
                                                                              const pf::Rect& rect) {
        const bool dark = pf::ui::Appearance::isDark();
        named->drawTintedWithFColorInRect(context, VXFColor_InterfaceColor(colorRole, dark ? 2 : 0), rect);
    });
}

std::shared_ptr<const VXControlImage> VXImageTintedWithFColor(std::shared_ptr<const VXControlImage> image,
                                                               VXFColor color)
{
    if (!image)
        return nullptr;
    const pf::Size size = image->size();
    // Unlike the role-based builder above, the colour is fixed when the image is built.
    return std::make_shared<VXControlImage>(size, [image, color](pf::GraphicsContext& context, const pf::Rect& rect) {
        image->drawTintedWithFColorInRect(context, color, rect);
    });
}

std::shared_ptr<const VXControlImage> VXImportanceImageWithLevel(uint64_t level, VXFColor color)
{
    // Level 37 is drawn as "10", which keeps the text to two digits at most.
    const QString text = QString::number(std::min<uint64_t>(level, 10));
    return std::make_shared<VXControlImage>(pf::Size{16, 16}, [text, color](pf::GraphicsContext& context,
                                                                           const pf::Rect& rect) {
        // The drawing below works in a 16 by 16 space; a 32 by 32 rectangle gives factors of 2.
        const double sx = rect.size.width / 16, sy = rect.size.height / 16;
        context.saveGState();
        context.translate(rect.origin.x, rect.origin.y);
        context.scale(sx, sy);
        VXFColorSetFillIn(&context, color);
        context.beginPath();
        context.addArc({8, 8}, 8, 0, 2 * M_PI, false);
        context.fillPath();
        pf::TextLabel::Run run = VXInterfaceTextAttributes(10);
        run.rgba[0] = run.rgba[1] = run.rgba[2] = run.rgba[3] = 1;
        const pf::Size size = VXSizeOfString(text, run);
        // Text 10 points wide starts at x = 3, centred on 8; the extra point of width leaves slack
        // against truncation.
        VXDrawStringInRectTruncatingIfNeeded(context, text, pf::makeRect(8 - size.width / 2, 0, size.width + 1, 16), run);
        context.restoreGState();
    });
}

std::unique_ptr<pf::GraphicsContext> VXImageMaskTintedWithColor(const VXControlImage& image, VXFColor color,
                                                                 double scale)
{
    auto bitmap = image.bitmapAtScale(scale);
    double rgba[4] = {0, 0, 0, 1};
    if (!bitmap || !VXFColorGetRGBA(color, rgba))
        std::fill(rgba, rgba + 3, 0.0);   // black when the colour has no components
    if (!bitmap)
        return nullptr;
    // Each pixel is a premultiplied word with alpha in the top byte. With opaque red, 0xFF808080
    // has luminance 0.502, so alpha is 0.498 and the result 0x7F7F0000. Fully transparent pixels
    // skip the division and stay transparent.
    bitmap->transformImagePixels([&rgba](uint32_t p) {
        const double a = (p >> 24) / 255.0;
        // Premultiplied channels back to colour, then luminance.
        const auto channel = [&](int shift) { return a > 0 ? ((p >> shift) & 0xFF) / 255.0 / a : 0.0; };
        const double luminance = 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
        const double alpha = std::clamp((1 - luminance) * a * rgba[3], 0.0, 1.0);
        // The colour is multiplied by the new alpha, since the bitmap expects premultiplied
        // channels.
        const auto word = [alpha](double c) { return uint32_t(std::lround(std::clamp(c, 0.0, 1.0) * alpha * 255)); };
        return (uint32_t(std::lround(alpha * 255)) << 24) | (word(rgba[0]) << 16) | (word(rgba[1]) << 8) | word(rgba[2]);
    });
    return bitmap;
}
