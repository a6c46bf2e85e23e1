/*
 * Draws the inner line of a cross-reference at the place the surrounding line gives it, and adds
 * the matching link to a PDF. The factory sets the reference and the first-chunk mark after
 * construction. Drawing and linking both start from a point on the baseline and subtract the inner
 * line's baseline from it, so the link covers the same area as the text.
 */
#include "strikes/lines/VXReferenceStrikeContainer.h"

#include "paragraph/drawing/VXRenderingColors.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

namespace {
// The document view option that shows the backgrounds of cross-references.
constexpr uint32_t kShowReferenceFrames = 0x1000000;
} // namespace

// The base class takes the level before the offset. Both are integers, so a swap would still
// compile.
VXReferenceStrikeContainer::VXReferenceStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                       int16_t paragraphLevel)
    : VXInlineStrikeContainer(glyphs, paragraphLevel, offsetInModel)
{
}

pf::Ref<VXReferenceStrikeContainer> VXReferenceStrikeContainer::initWithGlyphArrayNoCopy(
    VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, bool isFirstChunk,
    pf::Ref<VXReference> reference)
{
    auto container = pf::make<VXReferenceStrikeContainer>(glyphs, offsetInModel, paragraphLevel);
    container->isFirstChunk_ = isFirstChunk;
    container->reference_ = std::move(reference);
    return container;
}

// Returns true only when the stored info changes. The same object, an equal one, or null over null
// gives false; null over a stored object gives true.
bool VXReferenceStrikeContainer::setKimboaInfo(pf::Ref<pf::Object> info)
{
    if (info.get() == kimboaInfo_.get() || (info && kimboaInfo_ && info->isEqual(kimboaInfo_.get())))
        return false;
    kimboaInfo_ = std::move(info);
    return true;
}

void VXReferenceStrikeContainer::drawGlyphs(const VXGlyphDrawing& drawing)
{
    pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    int32_t renderOptions = drawing.renderOptions;
    VXRenderingDelegate* delegate = drawing.delegate;
    VXLineStrike* inner = strike();
    if (!context || !inner)
        return;
    const uint32_t options = uint32_t(renderOptions);
    context->saveGState();
    // The origin moves so that the inner line, placed at 0, 0, has its baseline at atPoint.y. The
    // saved state undoes this afterwards.
    context->translate(atPoint.x, atPoint.y - inner->baseline());
    inner->translateTo(0, 0);
    // On screen only: printing and export show the reference's text alone.
    if ((options & VXRenderOptionStrikeMarkup) && (options & VXRenderOptionOnScreen) && delegate
        && (delegate->documentViewOptions() & kShowReferenceFrames)) {
        VXFColorSetFillIn(context, VXFColor_ReferenceBackgroundColor(options));
        context->fillRect({{0, 0}, inner->advance()});
    }
    if (options & VXRenderOptionStrikeMarkup)
        inner->drawStrikeBackground(context, inner->refreshingBounds(), options, delegate);
    // The text is drawn last so that the frame and background stay behind it.
    inner->drawStrike(context, inner->refreshingBounds(), options, delegate);
    context->restoreGState();
}

void VXReferenceStrikeContainer::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double, pf::Point translation,
                                                         VXRenderingDelegate*)
{
    VXLineStrike* line = strike();
    if (!context || !line || !reference_)
        return;
    context->setPDFDestinationLink(reference_->xRefTargetID(),
                                   {{translation.x, translation.y - line->baseline()}, line->advance()});
}
