/*
 * Draws a hyperlink's text as a line of its own inside the surrounding line and gives that line's
 * rectangle a cursor, a tooltip and a PDF link. The glyph array goes to the base container, whose
 * strike is the text measured and drawn here. Drawing, view zones and PDF links each start from a
 * baseline point and subtract the strike's baseline to find the line's bottom-left corner, so the
 * painted area and the active area agree. Without a strike all three do nothing.
 */
#include "strikes/links/VXHyperlinkStrikeContainer.h"

#include "paragraph/drawing/VXRenderingColors.h"
#include "strikes/features/VXViewFeatureZone.h"

#include "foundation/logging/VXLog.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "structures/objects/VXExportedLink.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/AttributedString.h"


namespace {

// Option bit under which the owner draws behind and over the text.
constexpr uint32_t kOwnerMarkup = 0x2;

} // namespace

VXHyperlinkStrikeContainer::VXHyperlinkStrikeContainer(VXGlyphGenerator* glyphs, uint64_t offsetInModel,
                                                       int16_t paragraphLevel)
    : VXInlineStrikeContainer(glyphs, paragraphLevel, offsetInModel)
{
}

pf::Ref<VXHyperlinkStrikeContainer> VXHyperlinkStrikeContainer::initWithGlyphArrayNoCopy(
    VXGlyphGenerator* glyphs, uint64_t offsetInModel, int16_t paragraphLevel, pf::Ref<VXHyperlink> hyperlink)
{
    // The link is set after construction. A null one is kept as it is: the tooltip is then empty
    // and the PDF gets no link.
    auto container = pf::make<VXHyperlinkStrikeContainer>(glyphs, offsetInModel, paragraphLevel);
    container->hyperlink_ = std::move(hyperlink);
    return container;
}

pf::Rect VXHyperlinkStrikeContainer::lineRectAt(pf::Point bottomLeft)
{
    // Reads the strike without a check, so callers test it first. The strike's advance serves as
    // the rectangle's size.
    return {bottomLeft, strike()->advance()};
}

void VXHyperlinkStrikeContainer::drawGlyphs(const VXGlyphDrawing& drawing)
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
    // Moves the origin to the line's bottom-left corner: a glyph at y 100 with a baseline of 4
    // puts it at 96. The strike and its rectangle are then both placed at zero.
    context->translate(atPoint.x, atPoint.y - inner->baseline());
    inner->translateTo(0, 0);
    const pf::Rect line = lineRectAt({0, 0});
    if (options & VXRenderOptionStrikeMarkup) {
        // Link frames are a help for editing on screen; an export never shows them.
        if ((options & VXRenderOptionOnScreen) && delegate && (delegate->documentViewOptions() & VXShowHyperlinkFrames)) {
            VXFColorSetFillIn(context, VXFColor_HyperlinkBackgroundColor(options));
            context->fillRect(line);
        }
        inner->drawStrikeBackground(context, line, options, delegate);
    }
    if ((options & kOwnerMarkup) && delegate)
        delegate->drawBackgroundForObjectContextRenderOptions(this, context, options);
    // The order matters: backgrounds are painted before the text and the delegate's foreground
    // after it, or the fills would cover the glyphs.
    inner->drawStrike(context, line, options, delegate);
    if ((options & kOwnerMarkup) && delegate)
        delegate->drawForegroundForObjectContextRenderOptions(this, context, options);
    drawAttachment(options);
    context->restoreGState();
}

void VXHyperlinkStrikeContainer::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double,
                                                     VXRenderingDelegate* delegate)
{
    if (!zones || !strike())
        return;
    const pf::Point bottomLeft{viewTranslation.x, viewTranslation.y - strike()->baseline()};
    const pf::Rect zone = lineRectAt(bottomLeft);
    zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(VXCursorPointingHand, zone));
    if (delegate)
        delegate->addViewFeatureZonesForObjectViewTranslation(zones, this, bottomLeft);
    zones->addObject(VXTooltipRect::tooltipRectWithRectTooltipOwner(zone, this));
}

void VXHyperlinkStrikeContainer::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double, pf::Point translation,
                                                         VXRenderingDelegate*)
{
    if (!context || !strike() || !hyperlink_)
        return;
    const QString address = hyperlink_->urlString();
    const VXExportedLink link = VXExportedLinkForAddress(address);
    const pf::Rect area = lineRectAt({translation.x, translation.y - strike()->baseline()});
    // Web addresses and fragments become links; an address of another kind is logged and gets
    // none.
    if (link.kind == VXExportedLink::Web) {
        context->setPDFURLLink(link.address, area);
    } else if (link.kind == VXExportedLink::Fragment) {
        context->setPDFDestinationLink(link.address, area);
    } else {
        const QString shown = hyperlink_->displayText() ? hyperlink_->displayText()->string() : QString();
        VXLog_imp(1, "VXHyperlinkStrikeContainer setupPDFAnchorsAndLinks: no link for \"%s\", its address \"%s\" "
                     "is not one a reader may follow",
                  shown, address);
    }
}
