/*
 * Paints the frames and images of self-drawn controls into a pf::GraphicsContext, asking the
 * appearance for dark or light at each drawing. Shapes are layered from the outside in: an outline
 * or rim first or last, and a fill inset from the rectangle so that the edge stays visible.
 * drawSquareButtonInRect() builds on the button-like frame and puts its image on top. Clips, blend
 * modes and colours are set between a saved and a restored state, so they do not reach the
 * caller's later drawing.
 */
#include "controls/drawing/VXUIDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"
#include "paragraph/drawing/VXDrawingHelpers.h"

#include <cmath>
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/images/VXControlImage.h"

namespace {


// The fill of controls: white in light, a dark gray in dark appearance.
VXFColor controlColor(bool dark) { return VXFColorMakeGrayHex(dark ? 0x3C3C : 0xFFFF, 0xFFFF); }

void setWhite(pf::GraphicsContext* context, double level, double alpha, bool stroke)
{
    VXFColor c = VXFColorMakeGray(level, alpha);
    if (stroke)
        VXFColorSetStrokeIn(context, c);
    else
        VXFColorSetFillIn(context, c);
}

// One band of the dark recessed frame's outline: the stroke clipped to a
// strip of the rectangle, from y upwards.
void strokeBand(pf::GraphicsContext* context, const pf::Rect& rect, const pf::Rect& outline, double radius, double y,
                double height, double alpha)
{
    // The middle band of a low frame can come out with no height or a negative one.
    if (height <= 0)
        return;
    // Clips add up by intersection: without saving and restoring, the second band would be clipped
    // to nothing.
    context->saveGState();
    context->clipToRect(pf::makeRect(rect.origin.x, y, rect.size.width, height));
    setWhite(context, 1, alpha, true);
    // The whole outline is traced for each band, and the clip picks the part that shows, so
    // corners keep their curve across bands.
    VXContextSetPathToRoundRect(context, radius, outline);
    context->strokePath();
    context->restoreGState();
}

} // namespace

void VXUIDrawing::drawTransparentWithAlphaDrawBlock(pf::GraphicsContext* context, double alpha,
                                                    const std::function<void()>& drawBlock)
{
    context->saveGState();
    if (alpha < 1.0) {
        // Set before the layer begins, so the opacity applies to the finished picture and
        // overlapping shapes in the block do not show through each other.
        context->setAlpha(0.5);
        context->beginTransparencyLayer();
        drawBlock();
        context->endTransparencyLayer();
    } else {
        drawBlock();
    }
    context->restoreGState();
}

void VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilightToggleState(pf::GraphicsContext* context,
                                                                          const pf::Rect& rect, double radius,
                                                                          bool highlight, bool toggleState)
{
    const bool dark = pf::ui::Appearance::isDark();
    const uint32_t flags = dark ? uint32_t(VXInterfaceColorDark) : 0u;
    context->saveGState();
    if (toggleState) {
        VXFColorSetStrokeIn(context, VXFColor_AccentColor(false));
        VXContextSetPathToRoundRect(context, radius, pf::insetRect(rect, 0.5, 0.5));
        context->strokePath();
    }
    // The gradient rim: clipped to the whole shape, covered inside by the fill.
    context->saveGState();
    VXContextSetPathToRoundRect(context, radius, rect);
    context->clipToPath();
    MYCGContextDrawGradientInRect(context, VXFColor_InterfaceColor(30, flags), VXFColor_InterfaceColor(31, flags),
                                  false, rect);
    context->restoreGState();
    VXFColorSetFillIn(context, controlColor(dark));
    // The inset of 1 leaves the gradient visible as a rim one unit wide: a 20 by 20 frame gets an
    // 18 by 18 fill.
    VXContextSetPathToRoundRect(context, radius, pf::insetRect(rect, 1, 1));
    context->fillPath();
    if (highlight) {
        // Black at 0.2 darkens a light button, white at 0.2 lightens a dark one: a white fill goes
        // down to 0.8. The restore below also ends the blend mode.
        context->setBlendMode(dark ? pf::GraphicsContext::BlendMode::Lighten : pf::GraphicsContext::BlendMode::Darken);
        setWhite(context, dark ? 1 : 0, 0.2, false);
        VXContextSetPathToRoundRect(context, radius, pf::insetRect(rect, 0.5, 0.5));
        context->fillPath();
    }
    context->restoreGState();
}

void VXUIDrawing::drawRecessedFrameInRectCornerRadius(pf::GraphicsContext* context, const pf::Rect& rect, double radius)
{
    const bool dark = pf::ui::Appearance::isDark();
    // Half a unit in, a line one unit wide lies wholly inside the rectangle. The line width is not
    // set here, so the context's own applies.
    const pf::Rect outline = pf::insetRect(rect, 0.5, 0.5);
    context->saveGState();
    setWhite(context, dark ? 0.2 : 0.894, 1, false);
    VXContextSetPathToRoundRect(context, radius, pf::insetRect(rect, 1, 1));
    context->fillPath();
    // Light appearance needs one even outline and leaves early, so it has to restore the state
    // itself.
    if (!dark) {
        setWhite(context, 0.839, 1, true);
        VXContextSetPathToRoundRect(context, radius, outline);
        context->strokePath();
        context->restoreGState();
        return;
    }
    const double y = rect.origin.y;
    const double h = rect.size.height;
    if (radius > 0) {
        // The heights add up to h: for 22 the bands start at 0, 1, 4, 18 and 21 above y. Below 8
        // the middle one is skipped, but its negative height still moves the position back, so the
        // last band ends at the rectangle's far edge.
        const double bands[5][2] = {{1, 0.215}, {3, 0.15}, {h - 8, 0.11}, {3, 0.08}, {1, 0.07}};
        double at = y;
        for (const auto& band : bands) {
            strokeBand(context, rect, outline, radius, at, band[0], band[1]);
            at += band[0];
        }
    } else {
        strokeBand(context, rect, outline, radius, y, 1, 0.215);
        // Straight corners need no bands for the curves: one unit at each end and the sides
        // between them.
        strokeBand(context, rect, outline, radius, y + 1, h - 2, 0.079);
        strokeBand(context, rect, outline, radius, y + h - 1, 1, 0.058);
    }
    context->restoreGState();
}

void VXUIDrawing::drawCogwheelPopupButtonImageInRect(pf::GraphicsContext* context, const pf::Rect& rect)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const double mid = pf::midY(rect);
    // In a rectangle from 0 to 40 the cogwheel is placed at 11 and the arrow at 32; right to left
    // they are at 29 and 8.
    const double cog = rtl ? pf::maxX(rect) - 11 : pf::minX(rect) + 11;
    const double arrow = rtl ? pf::minX(rect) + 8 : pf::maxX(rect) - 8;
    VXDrawButtonImageNamed(context, "icon_16_cogwheel", {cog, mid}, 1, dark);
    VXDrawButtonImageNamed(context, "popup_arrow_single", {arrow, mid}, 1, dark);
}

void VXUIDrawing::drawSquareButtonInRect(pf::GraphicsContext* context, const pf::Rect& rect, const QString& imageBaseName,
                                         bool directionEnabled, bool isRTL, bool isToggle, bool toggleState, bool hilight)
{
    const bool dark = pf::ui::Appearance::isDark();
    // The direction suffix goes on first, and the dark name is then derived from the suffixed
    // name.
    QString name = directionEnabled ? imageBaseName + (isRTL ? "~rtl" : "~ltr") : imageBaseName;
    if (dark)
        name = VXControlImage::darkImageNameForImageName(name);
    auto image = VXControlImage::named(name);
    // Without an image there is no size for the frame, so nothing at all is drawn.
    if (!image)
        return;
    const pf::Size size = image->size();
    // The frame takes the image's size, even when that exceeds the rectangle. Rounding keeps its
    // origin on whole units: a width of 15 around 50 gives 42.5, hence 43.
    const pf::Rect frame = pf::makeRect(std::round(pf::midX(rect) - size.width / 2),
                                        std::round(pf::midY(rect) - size.height / 2), size.width, size.height);
    // The toggle state counts only for a toggle button; others never get the accent outline.
    drawButtonLikeFrameInRectCornerRadiusHilightToggleState(context, frame, 0, hilight, isToggle && toggleState);
    image->drawAsButtonImageInRect(*context, frame, hilight ? 2 : 1, dark);
}
