// The header and footer editor's drawing: the frame, the page strip with its
// torn body-side edge and a soft shadow, the guide lines of the text box,
// the border line, and the measure outside the shadow.

#include "window/fields/VXHooterTextEditorView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "strikes/strokes/VXStrokeDashes.h"
#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"

#include <cmath>

namespace {

constexpr int32_t kGuideColorRole = 47;
constexpr int64_t kSolidLine = 1;
constexpr int64_t kDashedLine = 4;
constexpr double kWaveLength = 15;
constexpr double kWaveInset = 2.5;
constexpr double kShadowOffset = 5;

} // namespace

// The strip's outline, its body-side edge a wave of half circles running
// just inside that edge, cut off at the strip's right.
void VXHooterTextEditorView::clipToTornStrip(pf::GraphicsContext& context, const pf::Rect& strip) const
{
    const double left = pf::minX(strip), right = pf::maxX(strip);
    const double waveY = isHeader_ ? pf::minY(strip) + kWaveInset : pf::maxY(strip) - kWaveInset;
    const double otherY = isHeader_ ? pf::maxY(strip) : pf::minY(strip);
    const double radius = kWaveLength / 4;
    context.beginPath();
    context.moveTo({left, otherY});
    context.lineTo({left, waveY});
    bool up = true;
    for (double x = left; x < right; x += 2 * radius, up = !up)
        context.addArc({x + radius, waveY}, radius, M_PI, 0, up);
    context.lineTo({right, waveY});
    context.lineTo({right, otherY});
    context.closePath();
    context.clipToPath();
}

// Dashed lines carry the box's outer edge and its sides across the strip;
// solid ones draw the box itself from its outer edge to the body side.
void VXHooterTextEditorView::drawGuideLines(pf::GraphicsContext& context, bool dark) const
{
    const pf::Rect strip = pageRect();
    const pf::Rect box = hooterRect();
    const VXFColor color = VXFColor_InterfaceColor(kGuideColorRole, dark ? VXInterfaceColorDark : 0);
    const double outerY = isHeader_ ? pf::maxY(box) + 0.5 : box.origin.y - 0.5;
    const double leftX = box.origin.x - 0.5, rightX = pf::maxX(box) + 0.5;
    VXDrawStroke(&context, kDashedLine, color, 1, pf::minX(strip), outerY, pf::maxX(strip), outerY);
    VXDrawStroke(&context, kDashedLine, color, 1, leftX, pf::minY(strip), leftX, pf::maxY(strip));
    VXDrawStroke(&context, kDashedLine, color, 1, rightX, pf::minY(strip), rightX, pf::maxY(strip));
    VXDrawStroke(&context, kSolidLine, color, 1, box.origin.x, outerY, pf::maxX(box), outerY);
    const double fromY = isHeader_ ? pf::minY(strip) : box.origin.y;
    const double toY = isHeader_ ? pf::maxY(box) : pf::maxY(strip);
    VXDrawStroke(&context, kSolidLine, color, 1, leftX, fromY, leftX, toY);
    VXDrawStroke(&context, kSolidLine, color, 1, rightX, fromY, rightX, toY);
}

void VXHooterTextEditorView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const pf::Rect inner = innerFrame();
    const double frameGray = dark ? 0 : double(0x8888) / 0xFFFF;
    context.saveGState();
    context.setStrokeColor(frameGray, frameGray, frameGray, 1);
    context.setLineWidth(1);
    context.beginPath();
    context.addRect(pf::insetRect(inner, 0.5, 0.5));
    context.strokePath();

    context.clipToRect(inner);
    const pf::Rect strip = pageRect();
    // The shadow: the strip's torn shape, offset down and right, faint.
    context.saveGState();
    context.translate(kShadowOffset, -kShadowOffset);
    clipToTornStrip(context, strip);
    context.setFillColor(0, 0, 0, dark ? 0.45 : 0.18);
    context.fillRect(strip);
    context.restoreGState();

    context.saveGState();
    clipToTornStrip(context, strip);
    if (dark)
        context.setFillColor(0.12, 0.12, 0.12, 1);
    else
        context.setFillColor(1, 1, 1, 1);
    context.fillRect(strip);
    drawGuideLines(context, dark);
    border_.drawInContextDarkMode(&context, dark);
    context.restoreGState();
    context.restoreGState();
    measure_.drawInContextDarkMode(&context, dark);
}
