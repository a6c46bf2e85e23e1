/*
 * Draws a tag in text as a one-glyph badge with its word and icon. The registered factory passes a
 * tag to initWithTag, which looks the icon up and rasterises it once; the rendering then owns that
 * raster and uses it for both measuring and drawing. An icon changed in the source later does not
 * reach renderings that already exist.
 */
#include "controls/tags/VXTagRendering.h"

#include "controls/drawing/VXControlDrawing.h"
#include "controls/images/VXImageRaster.h"
#include "controls/tags/VXTagImageSource.h"

#include "attributes/values/VXImageDecoding.h"
#include "strikes/glyphers/VXPlaceholderGlypher.h"
#include "typesetting/fonts/VXUnicodeTable.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"
#include "paragraph/shaping/VXCustomInlineGlyphers.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {
// Icons are tinted to one colour at drawing time, so a raster of at most
// this many pixels a side keeps them sharp at any badge size worth drawing.
constexpr int kMaximumIconSide = 64;

pf::Ref<VXGlypher> glypherForTag(pf::Object* object)
{
    auto* tag = dynamic_cast<VXTag*>(object);
    if (!tag)
        return nullptr;
    return VXTagRendering::initWithTag(pf::Ref<VXTag>(tag));
}
}

std::unique_ptr<pf::GraphicsContext> VXTagRenderingRasterImage(const VXImage* image)
{
    if (!image || image->isMissingImage())
        return nullptr;
    const pf::Size pixels = image->pixelSize();
    // The lower bound keeps a tiny or zero size from asking for an empty image: 0.3 rounds to 0
    // and becomes 1. A side of 200 is cut to 64.
    const int wide = std::clamp(int(std::lround(pixels.width)), 1, kMaximumIconSide);
    const int high = std::clamp(int(std::lround(pixels.height)), 1, kMaximumIconSide);
    auto raster = pf::GraphicsContext::createImage(wide, high);
    if (!raster)
        return nullptr;
    VXImageRaster().drawImageInRect(*raster, image, pf::makeRect(0, 0, wide, high));
    return raster;
}

VXTagRendering::VXTagRendering(pf::Ref<VXTag> tag, std::unique_ptr<pf::GraphicsContext> tagImage)
    : tag_(std::move(tag)), tagImage_(std::move(tagImage))
{
    VXTagBadgeFontMetrics(&metrics_);
}

pf::Ref<VXTagRendering> VXTagRendering::initWithTag(pf::Ref<VXTag> tag)
{
    std::unique_ptr<pf::GraphicsContext> image;
    // The value must be read before the tag is moved into the new rendering below, which leaves
    // this reference empty.
    if (tag)
        image = VXTagRenderingRasterImage(VXTagImageSource::installedImageForTagValue(tag->value()));
    return pf::make<VXTagRendering>(std::move(tag), std::move(image));
}

uint16_t VXTagRendering::getGlyphID(uint32_t) { return VXPlaceholderGlyphID; }

uint32_t VXTagRendering::glypherFlags(uint32_t* defaultScript)
{
    if (defaultScript)
        *defaultScript = 0;
    return VXTagRenderingGlypherFlags;
}

double VXTagRendering::getGlyphWidth(uint16_t)
{
    // A null tag measures as an empty word, and drawGlyphs falls back in the same way, so width
    // and drawing agree.
    return VXTagBadgeWidth(tag_ ? tag_->value() : QString(), false, tagImage_.get());
}

void VXTagRendering::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t)
{
    const double width = getGlyphWidth(VXPlaceholderGlyphID);
    for (uint64_t i = 0; i < count; ++i) {
        // A badge 3 units wide at a glyph scale of 10 advances by 30.
        glyphs[i].fGlyphX.fFloat = width * glyphs[i].fGlyphScale;
        glyphs[i].fGlyphTrackingExtra.fFloat = 0;
    }
}

void VXTagRendering::drawGlyphs(const VXGlyphDrawing& drawing)
{
    // Checked at drawing time only; the badge takes up its width with or without the markup
    // option.
    if (!drawing.context || !(drawing.renderOptions & VXRenderOptionStrikeMarkup))
        return;
    const bool dark = drawing.renderOptions & VXRenderOptionDarkAppearance;
    VXDrawTagBadge(drawing.context, tag_ ? tag_->value() : QString(), false, tagImage_.get(), drawing.rtl, dark,
                   drawing.scale, drawing.atPoint.x, drawing.atPoint.y);
}

VXUnicodeTable* VXTagRendering::unicodeTable()
{
    // Built at the first call, shared from then on and not freed, so callers must not release it.
    static VXUnicodeTable* const table = UTAllocateSingleGIDTable(VXPlaceholderGlyphID);
    return table;
}

void VXTagRendering::registerAsTagGlypher()
{
    static std::once_flag once;
    // Repeated calls are harmless, so each field that shows tags can make one.
    std::call_once(once, [] { VXRegisterCustomInlineGlypherFactory("VXTag", glypherForTag); });
}
