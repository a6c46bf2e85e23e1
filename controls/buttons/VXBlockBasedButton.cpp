#include "controls/buttons/VXBlockBasedButton.h"

#include "controls/buttons/VXButtonTracking.h"

#include "pf/ui/Window.h"

VXBlockBasedButton::VXBlockBasedButton(const pf::Rect& frame) : View(frame) { setTracksMouseMoves(true); }

void VXBlockBasedButton::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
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
    const bool drew = drawBlock_(state, bounds(), context);
    context.restoreGState();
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
