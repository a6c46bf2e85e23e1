/*
 * Draws a table formula's value through the text segment base, with a tinted rectangle behind it
 * when the options ask for one. The constructor passes the glyphs to the base and keeps a
 * reference to the formula, which the drawing here does not consult.
 */
#include "strikes/inline/VXTableFormulaStrikeContainer.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXRenderingColors.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

pf::Ref<VXTableFormulaStrikeContainer> VXTableFormulaStrikeContainer::
    initWithGlyphArrayNoCopyOffsetInModelParagraphLevelTableFormula(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                                    int16_t paragraphLevel,
                                                                    VXTableFormula* tableFormula)
{
    return pf::make<VXTableFormulaStrikeContainer>(glyphs, offsetInModel, paragraphLevel, tableFormula);
}

VXTableFormulaStrikeContainer::VXTableFormulaStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                             int16_t paragraphLevel, VXTableFormula* tableFormula)
    : VXInlineTextSegmentGlypher(glyphs, paragraphLevel, offsetInModel), tableFormula_(tableFormula)
{
}

void VXTableFormulaStrikeContainer::drawGlyphs(const VXGlyphDrawing& drawing)
{
    const pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    VXRenderingDelegate* delegate = drawing.delegate;
    const uint32_t options = uint32_t(drawing.renderOptions);
    // Only on screen: printing and export show the value alone.
    const bool showBackground = (options & VXRenderOptionStrikeMarkup) && (options & VXRenderOptionOnScreen)
                                && delegate && (delegate->documentViewOptions() & VXShowFormulaFrames);
    VXLineStrike* line = strike();
    // A missing context or line skips only the background; the call to the base below is reached
    // either way.
    if (showBackground && context && line) {
        // The saved state keeps the tint from staying behind as the fill colour for the glyphs
        // drawn next.
        context->saveGState();
        VXFColorSetFillIn(context, VXFColor_TableFormulaBackground(options));
        // The point is on the baseline, so the top is found by subtracting it: y 50 with a
        // baseline of 12 fills from y 38.
        context->fillRect({{atPoint.x, atPoint.y - line->baseline()}, line->advance()});
        context->restoreGState();
    }
    // The text comes after the fill, or the tint would cover it.
    VXInlineTextSegmentGlypher::drawGlyphs(drawing);
}
