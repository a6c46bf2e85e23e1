/*
 * Builds the glyphers for index marks, wrapped graphics and hidden text, and draws the one mark
 * among them. The factories move their references into the new object, which then shares ownership
 * of what it stands for. Hidden text asks the rendering delegate for its author's colour at each
 * drawing, so the same glypher can show in one view and stay invisible in another.
 */
#include "strikes/glyphers/VXInlineMarkGlyphers.h"

#include "paragraph/drawing/VXRenderingColors.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

VXIndexMarkRendering::VXIndexMarkRendering(pf::Ref<VXIndexMark> indexMark, const VXFontMetrics& metrics)
    : VXPlaceholderGlypher(metrics), indexMark_(std::move(indexMark))
{
}

pf::Ref<VXIndexMarkRendering> VXIndexMarkRendering::initWithIndexMarkObject(pf::Ref<VXIndexMark> indexMark,
                                                                            const VXFontMetrics& metrics)
{
    return pf::make<VXIndexMarkRendering>(std::move(indexMark), metrics);
}

VXWrapableInlineGraphicObjectGlypher::VXWrapableInlineGraphicObjectGlypher(pf::Ref<pf::Object> graphicObject,
                                                                           const VXFontMetrics& metrics,
                                                                           pf::Ref<pf::Object> kimboaInfo)
    : VXPlaceholderGlypher(metrics), graphicObject_(std::move(graphicObject)), kimboaInfo_(std::move(kimboaInfo))
{
}

pf::Ref<VXWrapableInlineGraphicObjectGlypher> VXWrapableInlineGraphicObjectGlypher::initWithGraphicObject(
    pf::Ref<pf::Object> graphicObject, const VXFontMetrics& metrics, pf::Ref<pf::Object> kimboaInfo)
{
    return pf::make<VXWrapableInlineGraphicObjectGlypher>(std::move(graphicObject), metrics, std::move(kimboaInfo));
}

VXHiddenTextGlypher::VXHiddenTextGlypher(const VXFontMetrics& metrics, uint64_t authorID)
    : VXPlaceholderGlypher(metrics), authorID_(authorID)
{
}

pf::Ref<VXHiddenTextGlypher> VXHiddenTextGlypher::initWithMetrics(const VXFontMetrics& metrics, uint64_t authorID)
{
    return pf::make<VXHiddenTextGlypher>(metrics, authorID);
}

// Hidden text shows where it is only to the views that colour its author.
void VXHiddenTextGlypher::drawGlyphs(const VXGlyphDrawing& drawing)
{
    pf::Point p = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    double scale = drawing.scale;
    int32_t renderOptions = drawing.renderOptions;
    VXRenderingDelegate* delegate = drawing.delegate;
    // The delegate is required here, since it alone supplies the colour. VXCGStrike::drawStrike
    // reaches this method only when the run has a fill, stroke, revision or link colour.
    if (!context || !delegate || !(uint32_t(renderOptions) & VXRenderOptionStrikeMarkup))
        return;
    const std::optional<int> colour = delegate->authorColorForChangeAuthorID(authorID_);
    // What is tested is whether there is a value, not the value itself, so colour number 0 still
    // draws.
    if (!colour)
        return;
    // A quarter of the scaled ascent: 0.75 at scale 16 gives k = 3, so the triangle is 6 wide and
    // 6 high, its tip 3 above the baseline point and its base 3 below.
    const double k = metrics().ascent * scale / 4;
    context->saveGState();
    VXFColorSetFillIn(context, VXFColor_AuthorColorWithValueAndType(*colour, 1, uint32_t(renderOptions)));
    context->moveTo({p.x, p.y + k});
    context->lineTo({p.x - k, p.y - k});
    context->lineTo({p.x + k, p.y - k});
    // The two lines draw the left and bottom sides; closing the path adds the right one.
    context->closePath();
    context->fillPath();
    context->restoreGState();
}
