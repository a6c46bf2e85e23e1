/*
 * Keeps three flags (enabled, mouse over, pressed) and draws the one mode they add up to.
 * Subclasses replace doDrawRect and sizeForMode; the setters ask for a redraw only when a flag
 * changes.
 */
#include "controls/buttons/VXRolloverButton.h"

#include "controls/buttons/VXButtonTracking.h"

#include "pf/ui/Window.h"

#include <algorithm>

VXRolloverButton::VXRolloverButton(const pf::Rect& frame) : View(frame) { setTracksMouseMoves(true); }

void VXRolloverButton::doDrawRect(pf::GraphicsContext& context, const pf::Rect&, int mode)
{
    // Grey, black, blue, red: a subclass that draws nothing shows its modes.
    static const double colours[4][3] = {{0.5, 0.5, 0.5}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // The clamp keeps the index inside the table: a mode of 7 would paint red.
    const double* c = colours[std::clamp(mode, 0, 3)];
    context.setFillColor(c[0], c[1], c[2], 1);
    context.fillRect(bounds());
}

pf::Size VXRolloverButton::sizeForMode(int) const { return {20, 20}; }

void VXRolloverButton::sizeToFit()
{
    // Width and height are maximised apart, so modes of 20 by 30 and 30 by 20 give 30 by 30 and
    // the frame need not change with the mode. The loop relies on the mode constants being
    // consecutive.
    pf::Size largest{0, 0};
    for (int mode = VXRolloverButtonModeDisabled; mode <= VXRolloverButtonModePressed; ++mode) {
        const pf::Size size = sizeForMode(mode);
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }
    setFrame(pf::makeRect(frame().origin.x, frame().origin.y, largest.width, largest.height));
}

int VXRolloverButton::mode() const
{
    // The order is the precedence: a disabled button shows as disabled even if the other flags are
    // still set, and a press hides the mouse-over look.
    return !enabled_       ? VXRolloverButtonModeDisabled
           : clickHilight_ ? VXRolloverButtonModePressed
           : mouseOver_    ? VXRolloverButtonModeMouseOver
                           : VXRolloverButtonModeNormal;
}

void VXRolloverButton::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXRolloverButton::setMouseOver(bool over)
{
    if (mouseOver_ == over)
        return;
    mouseOver_ = over;
    setNeedsDisplay();
}

void VXRolloverButton::setClickHilight(bool hilight)
{
    if (clickHilight_ == hilight)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

void VXRolloverButton::drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect)
{
    context.saveGState();
    // A window in the background shows its rollover buttons dimmed.
    pf::ui::Window* w = window();
    // The alpha is set before doDrawRect so that a subclass's drawing is dimmed too, and the
    // restore keeps it from reaching later drawing.
    if (w && w->canBecomeMain() && !w->isMainWindow())
        context.setAlpha(0.5);
    doDrawRect(context, dirtyRect, mode());
    context.restoreGState();
}

void VXRolloverButton::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    // While the press is tracked, the second callback drives the pressed look through
    // setClickHilight; the action waits until tracking has ended.
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(bounds(), p); },
        [this](bool pressed) { setClickHilight(pressed); });
    if (inside && action_)
        action_(*this);
}

pf::ui::AccessibleControl VXRolloverButton::accessibleControl() const
{
    // No name is set here, as this class holds no title.
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Button;
    control.enabled = enabled_;
    return control;
}
