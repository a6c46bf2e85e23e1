/*
 * Reduces the enabled, press and hover flags to one draw state for a caller-supplied block, and
 * turns a mouse release or a key into one action. The setters of these flags return early when
 * nothing changes and otherwise ask for a redraw, where drawState() is worked out afresh.
 * mouseDown() and keyDown() both end in handleClick(), so an override of it covers both.
 */
#include "controls/buttons/VXBlockBasedButton.h"

#include "controls/buttons/VXButtonTracking.h"

#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

VXBlockBasedButton::VXBlockBasedButton(const pf::Rect& frame) : View(frame) { setTracksMouseMoves(true); }

void VXBlockBasedButton::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // Acceptance depends on enabled_ only while takesKeyboardFocus_ is set; otherwise there is no
    // change to report. enabled_ is assigned first because acceptsFirstResponder() reads it.
    if (takesKeyboardFocus_)
        firstResponderAcceptanceChanged();
    setNeedsDisplay();
}

void VXBlockBasedButton::setTakesKeyboardFocus(bool takes)
{
    if (takesKeyboardFocus_ == takes)
        return;
    takesKeyboardFocus_ = takes;
    firstResponderAcceptanceChanged();
}

void VXBlockBasedButton::keyDown(const pf::ui::KeyEvent& event)
{
    const bool plain = !(event.modifiers & (pf::ui::ModifierControl | pf::ui::ModifierOption | pf::ui::ModifierCommand
                                            | pf::ui::ModifierShift));
    // Return with Shift held and the repeats of a held Space do not press but go to the base
    // class, so holding a key sends the action once.
    const bool presses = event.key == pf::ui::Key::Return || event.key == pf::ui::Key::Enter
                         || event.characters == QStringLiteral(" ");
    // Unhandled keys (Escape, Tab, Return on a disabled button) go on to
    // the window, whose own keys answer them.
    if (!takesKeyboardFocus_ || !enabled_ || !plain || !presses || event.isRepeat) {
        pf::ui::View::keyDown(event);
        return;
    }
    handleClick();
}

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

bool VXBlockBasedButton::acceptsFirstMouse() const
{
    pf::ui::Window* w = window();
    return w && w->isFloating();
}

int VXBlockBasedButton::drawState() const
{
    // The first true case wins: a pressed button under the mouse gives 1, a disabled one gives 3
    // whatever the mouse does.
    int state = !enabled_       ? VXBlockButtonDrawStateDisabled
                : clickHilight_ ? VXBlockButtonDrawStatePressed
                : mouseOver_    ? VXBlockButtonDrawStateMouseOver
                                : VXBlockButtonDrawStateNormal;
    if (drawDisabledOnBackgroundWindow_) {
        pf::ui::Window* w = window();
        // This changes the look alone, since clicks test enabled_. In a window that cannot become
        // main, or with no window, the state found above stands.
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
    // A false answer leads to a second call: a block that declines hover (2) is asked for normal
    // (0), and that answer is ignored. The graphics state is saved around each call so that the
    // block's changes do not reach the ring.
    const bool drew = drawBlock_(state, bounds(), context);
    context.restoreGState();
    drawKeyboardFocusRing(context);
    if (drew)
        return;
    // The normal look stands in; a disabled one is half transparent.
    context.saveGState();
    if (state == VXBlockButtonDrawStateDisabled) {
        context.setAlpha(0.5);
        context.beginTransparencyLayer();
        drawBlock_(VXBlockButtonDrawStateNormal, bounds(), context);
        context.endTransparencyLayer();
    } else {
        drawBlock_(VXBlockButtonDrawStateNormal, bounds(), context);
    }
    context.restoreGState();
    // The second pass may paint over the ring drawn earlier, so it is drawn again on top.
    drawKeyboardFocusRing(context);
}

void VXBlockBasedButton::drawKeyboardFocusRing(pf::GraphicsContext& context)
{
    // A view that takes the keyboard draws its own ring; the interface layer
    // draws one only over controls the keys reach without taking it.
    if (!takesKeyboardFocus_ || !isFirstResponder())
        return;
    pf::ui::Appearance::strokeFocusRing(context, bounds());
}

void VXBlockBasedButton::mouseDown(const pf::ui::MouseEvent&)
{
    if (!enabled_)
        return;
    const bool inside = VXTrackPress(
        *this, [this](pf::Point p) { return pf::rectContainsPoint(bounds(), p); },
        [this](bool pressed) { setClickHilight(pressed); });
    if (inside)
        handleClick();
}

void VXBlockBasedButton::mouseEntered(const pf::ui::MouseEvent&) { setMouseOver(true); }

void VXBlockBasedButton::mouseExited(const pf::ui::MouseEvent&) { setMouseOver(false); }

pf::ui::AccessibleControl VXBlockBasedButton::accessibleControl() const
{
    pf::ui::AccessibleControl control;
    control.role = pf::ui::AccessibleRole::Button;
    control.enabled = enabled_;
    control.pressed = clickHilight_;
    return control;
}
