/*
 * Draws two chevrons at opposite ends of one view and reports which was clicked. mouseDown finds
 * the part, highlights it while the press stays on it, and on a release inside stores lastPartHit_
 * before sending the action. Drawing and hit testing both place the parts through
 * buttonRectForPart, so they agree when the control is mirrored.
 */
#include "controls/buttons/VXNavigationButton.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"

namespace {

// The interface colour role of symbols, and its flags.
constexpr int32_t SymbolRole = 34;
// Separate bits, joined with |: a disabled symbol in dark mode gives 3, a highlighted one in dark
// mode 10.
constexpr uint32_t SymbolDisabledFlag = 1;
constexpr uint32_t SymbolDarkFlag = 2;
constexpr uint32_t SymbolHighlightedFlag = 8;

} // namespace

// The interface direction is read once, here; setIsRTL changes it later.
VXNavigationButton::VXNavigationButton(const pf::Rect& frame)
    : View(frame), isRTL_(pf::ui::Appearance::interfaceIsRTL())
{
}

void VXNavigationButton::setCanMoveBack(bool can)
{
    if (canMoveBack_ == can)
        return;
    canMoveBack_ = can;
    setNeedsDisplay();
}

void VXNavigationButton::setCanMoveForward(bool can)
{
    if (canMoveForward_ == can)
        return;
    canMoveForward_ = can;
    setNeedsDisplay();
}

void VXNavigationButton::setHighlightedPart(int part)
{
    if (highlightedPart_ == part)
        return;
    highlightedPart_ = part;
    setNeedsDisplay();
}

bool VXNavigationButton::isLeftWithPart(int part, bool rtl)
{
    // Back with rtl false gives true != false, so left; forward with rtl true gives false != true,
    // also left. A part other than back is placed as forward.
    return (part == VXNavigationPartBack) != rtl;
}

pf::Rect VXNavigationButton::buttonRectForPart(int part) const
{
    const pf::Rect b = bounds();
    // At 105 by 22 the squares span 0 to 22 and 83 to 105, and the gap between them belongs to
    // neither part.
    const double side = b.size.height;
    return isLeftWithPart(part, isRTL_) ? pf::makeRect(b.origin.x, b.origin.y, side, side)
                                        : pf::makeRect(pf::maxX(b) - side, b.origin.y, side, side);
}

int VXNavigationButton::hitTestPart(pf::Point point) const
{
    // A part that cannot move is never hit. If the view is narrower than two squares they overlap,
    // and back wins when enabled.
    if (canMoveBack_ && pf::rectContainsPoint(buttonRectForPart(VXNavigationPartBack), point))
        return VXNavigationPartBack;
    if (canMoveForward_ && pf::rectContainsPoint(buttonRectForPart(VXNavigationPartForward), point))
        return VXNavigationPartForward;
    return VXNavigationPartNone;
}

void VXNavigationButton::drawButtonLeft(bool left, const pf::Rect& rect, bool dark, bool enabled, bool highlight,
                                        pf::GraphicsContext& context)
{
    const uint32_t flags = (enabled ? 0 : SymbolDisabledFlag) | (dark ? SymbolDarkFlag : 0) | (highlight ? SymbolHighlightedFlag : 0);
    const VXFColor colour = VXFColor_InterfaceColor(SymbolRole, flags);
    VXFColorSetFillIn(&context, colour);
    VXFColorSetStrokeIn(&context, colour);
    // For a left chevron in a 22 square at the origin, the inset leaves 4 to 18 and the line runs
    // (11, 18), (4, 11), (11, 4).
    const pf::Rect r = pf::insetRect(rect, 4, 4);
    context.beginPath();
    context.moveTo({pf::midX(r), pf::maxY(r)});
    context.lineTo({left ? pf::minX(r) : pf::maxX(r), pf::midY(r)});
    context.lineTo({pf::midX(r), pf::minY(r)});
    context.setLineWidth(2);
    context.strokePath();
}

void VXNavigationButton::sizeToFit()
{
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, 105, 22));
}

void VXNavigationButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    drawButtonLeft(isLeftWithPart(VXNavigationPartBack, isRTL_), buttonRectForPart(VXNavigationPartBack), dark,
                   canMoveBack_, highlightedPart_ == VXNavigationPartBack, context);
    drawButtonLeft(isLeftWithPart(VXNavigationPartForward, isRTL_), buttonRectForPart(VXNavigationPartForward), dark,
                   canMoveForward_, highlightedPart_ == VXNavigationPartForward, context);
}

void VXNavigationButton::mouseDown(const pf::ui::MouseEvent& event)
{
    // Cleared first, so a press that misses or is released outside leaves no part from an earlier
    // click.
    lastPartHit_ = VXNavigationPartNone;
    const int part = hitTestPart(event.location);
    if (part == VXNavigationPartNone)
        return;
    // The test asks for the same part again, so sliding onto the other chevron counts as outside
    // and drops the highlight.
    const bool inside = VXTrackPress(
        *this, [this, part](pf::Point p) { return hitTestPart(p) == part; },
        [this, part](bool pressed) { setHighlightedPart(pressed ? part : VXNavigationPartNone); });
    if (!inside)
        return;
    lastPartHit_ = part;
    if (action_)
        action_(*this);
}
