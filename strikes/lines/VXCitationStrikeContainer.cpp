/*
 * Draws a citation's laid-out text within a line, over a background and dashed edges that tell the
 * citation's state. initWithGlyphArrayNoCopy attaches the citation, and drawGlyphs asks it for its
 * state at each draw, so a change shows at the next redraw. The text itself and the view zones are
 * passed on to shared owner helpers.
 */
#include "strikes/lines/VXCitationStrikeContainer.h"

#include "paragraph/drawing/VXRenderingColors.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

// The base takes the level before the offset; both are integers, so swapped arguments would still
// compile.
VXCitationStrikeContainer::VXCitationStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                     int16_t paragraphLevel)
    : VXInlineStrikeContainer(glyphs, paragraphLevel, offsetInModel)
{
}

pf::Ref<VXCitationStrikeContainer> VXCitationStrikeContainer::initWithGlyphArrayNoCopy(
    VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, bool isFirstChunk,
    pf::Ref<VXExternalCitation> citation)
{
    auto container = pf::make<VXCitationStrikeContainer>(glyphs, offsetInModel, paragraphLevel);
    container->isFirstChunk_ = isFirstChunk;
    container->citation_ = std::move(citation);
    return container;
}

void VXCitationStrikeContainer::drawGlyphs(const VXGlyphDrawing& drawing)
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
    // atPoint.y lies on the baseline, so local zero becomes the line's top: with y 100 and a
    // baseline of 12 it is at 88.
    context->translate(atPoint.x, atPoint.y - inner->baseline());
    // The context carries the position now, so the line's own origin is zeroed; restoreGState does
    // not bring that origin back.
    inner->translateTo(0, 0);
    const pf::Rect r{{0, 0}, inner->advance()};
    const bool markup = options & VXRenderOptionStrikeMarkup;
    if (markup && (options & VXRenderOptionOnScreen) && delegate && (delegate->documentViewOptions() & 0x4000000)) {
        // Without a citation the background is the temporary one, and the dashes below are left
        // out.
        const bool final = citation_ && citation_->renderAsFinal();
        VXFColorSetFillIn(context, final ? VXFColor_FinalCitationBackground(options)
                                         : VXFColor_TempCitationBackground(options));
        context->fillRect(r);
        if (citation_ && !citation_->isVerified()) {
            const double dash[] = {4, 4};
            // The inner save keeps the dash, width and stroke colour from reaching the text drawn
            // afterwards.
            context->saveGState();
            context->setLineDash(dash, 2, 0);
            context->setLineWidth(2);
            if (options & VXRenderOptionDarkAppearance)
                context->setStrokeColor(1, 1, 1, 0.5);
            else
                context->setStrokeColor(0, 0, 0, 0.25);
            context->strokeLineSegment({0, 0}, {pf::maxX(r), 0});
            context->strokeLineSegment({0, pf::maxY(r)}, {pf::maxX(r), pf::maxY(r)});
            context->restoreGState();
        }
    }
    // A citation's text is drawn only with the text's markup; the owner's
    // drawing around it comes either way.
    drawInnerLineWithOwnerHooks(context, options, delegate, markup);
    context->restoreGState();
}

void VXCitationStrikeContainer::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double,
                                                    VXRenderingDelegate* delegate)
{
    addOwnerViewFeatureZones(zones, viewTranslation, delegate);
}
