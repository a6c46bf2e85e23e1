/*
 * Turns a frame description into a single glyph for line layout and draws that frame when the
 * glyph is drawn. The constructor derives the line metrics once from size, outline and vertical
 * position, while advances are worked out from the same outlined bounds on each call. Drawing
 * enters through drawGlyphs, which lifts the baseline point by the vertical position and passes it
 * on. The drawing method then paints fill, clipped content and outline in that order, building the
 * frame path anew for each. Subclasses join in through the content method, which runs between fill
 * and outline.
 */
#include "strikes/graphics/VXGraphicObjectRendering.h"

#include "foundation/logging/VXLog.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "structures/objects/VXGraphicObject.h"
#include "strikes/strokes/VXStrokeDashes.h"
#include "typesetting/fonts/VXUnicodeTable.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kRenderFills = 0x1;
constexpr uint32_t kRenderNothingBehindText = 0x200;

} // namespace

pf::Ref<VXGraphicObjectRendering> VXGraphicObjectRendering::
    initWithFrameSizeFrameStrokeTypeFrameLineWidthFrameCornerRadiusFrameLineColorFillTypeFillColorAdjustLineToFitVerticalPositionAlphaRuntimeID(
        const Frame& frame)
{
    return pf::Ref<VXGraphicObjectRendering>(new VXGraphicObjectRendering(frame));
}

pf::Ref<VXGraphicObjectRendering> VXGraphicObjectRendering::initWithGraphicObject(const VXGraphicObject* object)
{
    // A null object is logged and gives a null reference, so callers have to check the result
    // before using it.
    if (!object) {
        VXLog_imp(1, "%s called with nil argument", "VXGraphicObjectRendering::initWithGraphicObject");
        return nullptr;
    }
    return pf::Ref<VXGraphicObjectRendering>(new VXGraphicObjectRendering(frameOfGraphicObject(object)));
}

// Reads the values once into a Frame, so plain numbers changed later in the object do not reach a
// rendering already made. The runtime ID comes from the object itself, not from its values. The
// pointer is not checked here; the caller has to rule out null first.
VXGraphicObjectRendering::Frame VXGraphicObjectRendering::frameOfGraphicObject(const VXGraphicObject* object)
{
    const VXGraphicObject::Values& values = object->graphicObjectValues();
    Frame frame;
    frame.size = values.frameSize;
    frame.strokeType = values.frameStrokeType;
    frame.lineWidth = values.frameLineWidth;
    frame.cornerRadius = values.frameCornerRadius;
    frame.lineColor = values.frameLineColor;
    frame.fillType = values.fillType;
    frame.fillColor = values.fillColor;
    frame.adjustLineToFit = values.adjustLineToFit;
    frame.verticalPosition = values.verticalPosition;
    frame.alpha = values.alpha;
    frame.runtimeID = object->runtimeID();
    return frame;
}

// The body relies on the initializer list being finished, because boundsWithBleed reads the size,
// stroke type and line width members.
VXGraphicObjectRendering::VXGraphicObjectRendering(const Frame& frame)
    : frameSize_(frame.size), frameStrokeType_(frame.strokeType), frameLineWidth_(frame.lineWidth),
      frameCornerRadius_(frame.cornerRadius), frameLineColor_(frame.lineColor), fillType_(frame.fillType),
      fillColor_(frame.fillColor), adjustLineToFit_(frame.adjustLineToFit),
      verticalPosition_(frame.verticalPosition), alpha_(frame.alpha), runtimeID_(frame.runtimeID)
{
    // The object stands on its vertical position: above the baseline it
    // raises the line's ascent, below it the part under the baseline is descent.
    metrics_.ascent = boundsWithBleed().height + verticalPosition_;
    metrics_.descent = verticalPosition_ < 0 ? -verticalPosition_ : 0;
    metrics_.leading = 0;
    metrics_.underlinePosition = 0;
    metrics_.underlineThickness = 1.0;
    metrics_.xHeight = metrics_.ascent;
}

// A missing stroke type counts the same as value 0: no outline, and the line width then has no
// effect on bounds or drawing.
bool VXGraphicObjectRendering::hasOutline() const
{
    return frameStrokeType_ && frameStrokeType_->value() != 0;
}

bool VXGraphicObjectRendering::hasSolidFill() const
{
    return fillType_ && fillType_->value() == 1;
}

pf::Size VXGraphicObjectRendering::boundsWithBleed() const
{
    // The stroke is centred on the frame's edge, so half the line width sticks out on each of two
    // opposite sides, which adds one whole width per dimension.
    if (!hasOutline())
        return frameSize_;
    return {frameSize_.width + frameLineWidth_, frameSize_.height + frameLineWidth_};
}

void VXGraphicObjectRendering::addFramePath(pf::GraphicsContext* context, const pf::Rect& r) const
{
    context->beginPath();
    // Written as a negated comparison so that a NaN radius also ends in the plain rectangle.
    if (!(frameCornerRadius_ > 0)) {
        context->addRect(r);
        return;
    }
    // The radius is held to half the shorter side so that neighbouring corners cannot overlap: a
    // 100 x 40 frame with radius 30 gets 20.
    const double radius = std::min({r.size.width / 2, r.size.height / 2, frameCornerRadius_});
    const double minX = r.origin.x, minY = r.origin.y;
    const double maxX = minX + r.size.width, maxY = minY + r.size.height;
    // Starting in the middle of an edge, not at a corner, gives the first arc a straight piece to
    // leave from; closePath then joins the last arc back to this point.
    context->moveTo({minX + r.size.width / 2, minY});
    context->addArcToPoint({maxX, minY}, {maxX, maxY}, radius);
    context->addArcToPoint({maxX, maxY}, {minX, maxY}, radius);
    context->addArcToPoint({minX, maxY}, {minX, minY}, radius);
    context->addArcToPoint({minX, minY}, {maxX, minY}, radius);
    context->closePath();
}

void VXGraphicObjectRendering::drawInContextOriginRenderOptionsRenderingDelegate(pf::GraphicsContext* context,
                                                                                 pf::Point origin,
                                                                                 uint32_t renderOptions,
                                                                                 VXRenderingDelegate* delegate)
{
    if (!context)
        return;
    // Checked before any state is saved, so the early return leaves the context as it was. A
    // vertical position that is not finite is caught here too, as drawGlyphs has already added it
    // to origin.y.
    const bool sane = std::isfinite(frameSize_.width) && std::isfinite(frameSize_.height) && frameSize_.width >= 0
                      && frameSize_.height >= 0 && std::isfinite(frameLineWidth_) && std::isfinite(origin.x)
                      && std::isfinite(origin.y);
    if (!sane) {
        VXLog_imp(1, "VXGraphicObjectRendering: frame %f x %f with line width %f cannot be drawn", frameSize_.width,
                  frameSize_.height, frameLineWidth_);
        return;
    }
    const bool dark = renderOptions & VXRenderOptionDarkAppearance;
    context->saveGState();
    // One layer, so that fill, content and outline fade together instead of
    // each showing through the other.
    const bool faded = alpha_ < 1;
    if (faded) {
        // The opacity has to be set before the layer opens, so that it applies to the finished
        // layer as a whole.
        context->setAlpha(alpha_);
        context->beginTransparencyLayer();
    }
    // Moves the frame inward so that the outline's outer edge meets the given origin: with origin
    // (10, 20) and line width 4 the frame starts at (12, 22), and the left stroke covers x from 10
    // to 14.
    if (hasOutline())
        origin = {origin.x + frameLineWidth_ / 2, origin.y + frameLineWidth_ / 2};
    const pf::Rect frame{origin, frameSize_};

    // The fill needs the caller's fill bit, a solid fill type and a colour; lacking one of them,
    // the content is still drawn.
    if ((renderOptions & kRenderFills) && hasSolidFill() && fillColor_) {
        VXFColorSetFillIn(context, fillColor_->fColorForDarkModeForForeground(dark, false));
        addFramePath(context, frame);
        context->fillPath();
    }

    // The clip gets its own saved state because the outline drawn afterwards lies half outside the
    // frame and would lose that half.
    context->saveGState();
    addFramePath(context, frame);
    context->clipToPath();
    // The added bit follows the fill type alone, not whether this pass painted the fill. A bit
    // already set by the caller is passed through unchanged.
    drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(
        context, frame, renderOptions | (hasSolidFill() ? 0 : kRenderNothingBehindText), delegate);
    context->restoreGState();

    // Drawn last, since the inner half of the stroke covers the edge of the content. Without a
    // line colour the stroke is black.
    if (hasOutline()) {
        VXFColorSetStrokeIn(context, frameLineColor_ ? frameLineColor_->fColorForDarkModeForForeground(dark, true)
                                                     : VXFColorBlack());
        VXCGContextSetStrokeType(context, frameStrokeType_->value(), frameLineWidth_);
        addFramePath(context, frame);
        context->strokePath();
    }
    // The layer was opened inside the saved state, so it has to end before that state is restored.
    if (faded)
        context->endTransparencyLayer();
    context->restoreGState();
}

void VXGraphicObjectRendering::drawGraphicObjectContentInContextRectRenderOptionsRenderingDelegate(
    pf::GraphicsContext* context, const pf::Rect& rect, uint32_t renderOptions, VXRenderingDelegate* delegate)
{
    (void)context, (void)rect, (void)renderOptions, (void)delegate;
}

uint16_t VXGraphicObjectRendering::getGlyphID(uint32_t character)
{
    (void)character;
    return kGlyph;
}

uint32_t VXGraphicObjectRendering::glypherFlags(uint32_t* defaultScript)
{
    if (defaultScript)
        *defaultScript = 0;
    return 1;
}

double VXGraphicObjectRendering::getGlyphWidth(uint16_t glyph)
{
    (void)glyph;
    return boundsWithBleed().width;
}

// Each glyph gets the full outlined width times its own scale, not a running sum: width 102 at
// scale 0.5 gives 51.
void VXGraphicObjectRendering::positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking)
{
    // An object keeps its own width: tracking does not spread it.
    (void)tracking;
    const double width = boundsWithBleed().width;
    for (uint64_t i = 0; i < count; ++i)
        glyphs[i].fGlyphX.fFloat = width * glyphs[i].fGlyphScale;
}

// Draws the object once whatever the glyph count, and does nothing unless the options carry the
// strike markup bit. Of the drawing's fields, the point, context, options and delegate matter
// here.
void VXGraphicObjectRendering::drawGlyphs(const VXGlyphDrawing& drawing)
{
    const VXStrikeGlyph* glyphs = drawing.glyphs;
    uint64_t count = drawing.count;
    pf::Point atPoint = drawing.atPoint;
    pf::GraphicsContext* context = drawing.context;
    bool rtl = drawing.rtl;
    double scale = drawing.scale;
    double previousBaseWidth = drawing.previousBaseWidth;
    double kashidaExtension = drawing.kashidaExtension;
    uint8_t glyphEffect = drawing.glyphEffect;
    int32_t renderOptions = drawing.renderOptions;
    VXRenderingDelegate* delegate = drawing.delegate;
    (void)glyphs, (void)count, (void)rtl, (void)scale, (void)previousBaseWidth, (void)kashidaExtension,
        (void)glyphEffect;
    if (!(uint32_t(renderOptions) & VXRenderOptionStrikeMarkup))
        return;
    drawInContextOriginRenderOptionsRenderingDelegate(context, {atPoint.x, atPoint.y + verticalPosition_},
                                                      uint32_t(renderOptions), delegate);
}

// The table is built on the first call and the same pointer is handed out from then on, so callers
// must not free it.
VXUnicodeTable* VXGraphicObjectRendering::unicodeTable()
{
    static VXUnicodeTable* const table = UTAllocateSingleGIDTable(kGlyph);
    return table;
}
