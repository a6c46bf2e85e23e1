/*
 * Draws a bookmark's mark and answers clicks, cursor zones and PDF destinations for it. The glyph
 * has no width, so the geometry comes from the font metrics times the scale, for which VXCGStrike
 * passes the font size. Drawing and markSquare derive the head from the same ascent and x-height,
 * and must change together or clicks will miss the visible head.
 */
#include "strikes/glyphers/VXBookmarkRendering.h"

#include "strikes/features/VXViewFeatureZone.h"

#include "pf/Array.h"

#include "strikes/glyphruns/VXCGStrike.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <cmath>
#include <numbers>

VXBookmarkRendering::VXBookmarkRendering(pf::Ref<VXBookmark> bookmark, const VXFontMetrics& metrics, int32_t marker)
    : VXPlaceholderGlypher(metrics), bookmark_(std::move(bookmark)), marker_(marker)
{
}

pf::Ref<VXBookmarkRendering> VXBookmarkRendering::initWithBookmarkObject(pf::Ref<VXBookmark> bookmark,
                                                                         const VXFontMetrics& metrics, int32_t marker)
{
    return pf::make<VXBookmarkRendering>(std::move(bookmark), metrics, marker);
}

// Without a bookmark the id is empty, and setupPDFAnchorsAndLinks passes that empty name on.
QString VXBookmarkRendering::xRefTargetID() const { return bookmark_ ? bookmark_->xRefTargetID() : QString(); }

bool VXBookmarkRendering::setKimboaInfo(pf::Ref<pf::Object> info)
{
    // Two nulls count as the same, and so do distinct objects that compare equal; the old object
    // is then kept. True tells the caller that the information changed, which includes clearing
    // it.
    const bool same = info.get() == kimboaInfo_.get() || (info && kimboaInfo_ && info->isEqual(kimboaInfo_.get()));
    if (same)
        return false;
    kimboaInfo_ = std::move(info);
    return true;
}

uint32_t VXBookmarkRendering::glypherFlags(uint32_t* defaultScript)
{
    // The base is called for its side effect of zeroing the script; its flags are dropped. The
    // flag returned here makes VXCGStrike::hitTestStrike ask hitTestPoint instead of measuring
    // against a width of zero.
    VXPlaceholderGlypher::glypherFlags(defaultScript);
    return VXGlypherFlagHitTestsItself;
}

pf::Rect VXBookmarkRendering::markSquare(pf::Point origin, double scale)
{
    const double h = metrics().ascent * scale;
    const double d = h - metrics().xHeight * scale;
    // The head's box grows by 2 on each side, whatever the scale. With ascent 0.75, x-height 0.5
    // and scale 16, h is 12 and d is 4, so an origin of (100, 200) gives an 8 by 8 square at (96,
    // 206) around a head centred on (100, 210).
    return {{origin.x - d / 2 - 2, origin.y + h - d - 2}, {d + 4, d + 4}};
}

void Lollypop_DrawInContext(pf::GraphicsContext* context, pf::Point p, double height, double headDiameter)
{
    const double r = headDiameter / 2;
    const pf::Point centre{p.x, p.y + height - r};
    context->saveGState();
    context->setFillColor(0, 0.6, 1, 1);
    context->setStrokeColor(0, 0.6, 1, 1);
    context->moveTo(p);
    // The stem stops at the bottom of the head, not at its centre.
    context->lineTo({p.x, p.y + height - headDiameter});
    context->strokePath();
    // The head as a fine polygon: the drawing context has no arcs, and at
    // the sizes of text no corner shows.
    constexpr int kSides = 48;
    for (int i = 0; i <= kSides; ++i) {
        const double angle = 2 * std::numbers::pi * i / kSides;
        const pf::Point at{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
        if (i == 0)
            context->moveTo(at);
        else
            context->lineTo(at);
    }
    context->closePath();
    context->fillPath();
    context->restoreGState();
}

void VXBookmarkRendering::drawGlyphs(const VXGlyphDrawing& drawing)
{
    pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    double scale = drawing.scale;
    int32_t renderOptions = drawing.renderOptions;
    // The mark belongs to markup, so a drawing without that option leaves it out.
    if (!context || !(uint32_t(renderOptions) & VXRenderOptionStrikeMarkup))
        return;
    const double h = metrics().ascent * scale;
    Lollypop_DrawInContext(context, atPoint, h, h - metrics().xHeight * scale);
}

bool VXBookmarkRendering::hitTestPoint(pf::Point point, pf::Point origin, double scale, bool)
{
    return pf::rectContainsPoint(markSquare(origin, scale), point);
}

void VXBookmarkRendering::addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                                              VXRenderingDelegate*)
{
    if (zones)
        zones->addObject(VXCursorRect::cursorRectWithCursorTypeRect(VXCursorArrow, markSquare(viewTranslation, scale)));
}

void VXBookmarkRendering::setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                                  VXRenderingDelegate*)
{
    if (context)
        context->setPDFDestination(xRefTargetID(), {{translation.x, translation.y + metrics().ascent * scale}, {}});
}
