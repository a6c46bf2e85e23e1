/*
 * Runs a push button whose look and action are both supplied as blocks. Mouse events change the
 * flags, each change of a flag asks for a redraw, and drawRect turns the flags into one state for
 * the draw block. A press is followed to its end inside mouseDown, which calls the action last.
 */
#include "ui/controls/buttons/VXBlockBasedButton.h"

#include "pf/ui/TrackingLoop.h"
#include "pf/ui/Window.h"

VXBlockBasedButton::VXBlockBasedButton(const pf::Rect& frame) : View(frame) { setTracksMouseMoves(true); }

void VXBlockBasedButton::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

// Runs for a disabled button too, so one that is enabled under the mouse shows the mouse-over look
// at once.
void VXBlockBasedButton::setMouseOver(bool over)
{
    if (mouseOver_ == over)
        return;
    mouseOver_ = over;
    setNeedsDisplay();
}

void VXBlockBasedButton::setClickHilight(bool hilight)
{
    if (clickHilight_ == hilight)
        return;
    clickHilight_ = hilight;
    setNeedsDisplay();
}

void VXBlockBasedButton::handleClick()
{
    if (action_)
        action_(*this);
}

// Only in a floating window does the click that reaches an inactive window also press the button;
// outside a window the answer is no.
bool VXBlockBasedButton::acceptsFirstMouse() const
{
    pf::ui::Window* w = window();
    return w && w->isFloating();
}

int VXBlockBasedButton::drawState() const
{
    // The order is the precedence: disabled beats pressed, and pressed beats mouse-over.
    int state = !enabled_       ? VXBlockButtonDrawStateDisabled
                : clickHilight_ ? VXBlockButtonDrawStatePressed
                : mouseOver_    ? VXBlockButtonDrawStateMouseOver
                                : VXBlockButtonDrawStateNormal;
    if (drawDisabledOnBackgroundWindow_) {
        pf::ui::Window* w = window();
        if (w && w->canBecomeMain() && !w->isMainWindow())
            state = VXBlockButtonDrawStateDisabled;
    }
    return state;
}

void VXBlockBasedButton::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (!drawBlock_)
        return;
    const int state = drawState();
    context.saveGState();
    // A block returns false for a state it has no look for. The saved state is restored either
    // way, so the second attempt starts from a clean context.
    const bool drew = drawBlock_(state, bounds(), context);
    context.restoreGState();
    if (drew)
        return;
    // The normal look stands in; a disabled one is half transparent.
    context.saveGState();
    if (state == VXBlockButtonDrawStateDisabled) {
        context.setAlpha(0.5);
        // The layer applies the alpha once to the finished picture; without it, overlapping parts
        // of the button would show through each other.
        context.beginTransparencyLayer();
        drawBlock_(VXBlockButtonDrawStateNormal, bounds(), context);
        context.endTransparencyLayer();
    } else {
        drawBlock_(VXBlockButtonDrawStateNormal, bounds(), context);
    }
    context.restoreGState();
}

void VXBlockBasedButton::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    setClickHilight(true);
    // A release without any drag clicks; the release's own place is not tested.
    bool inside = true;
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type != pf::ui::EventType::MouseDragged)
            continue;
        // Only the last drag counts, so leaving the button and coming back before the release
        // still clicks.
        inside = pf::rectContainsPoint(bounds(), e.location);
        setClickHilight(inside);
    }
    setClickHilight(false);
    if (inside)
        handleClick();
}

void VXBlockBasedButton::mouseEntered(const pf::ui::MouseEvent&) { setMouseOver(true); }

void VXBlockBasedButton::mouseExited(const pf::ui::MouseEvent&) { setMouseOver(false); }
