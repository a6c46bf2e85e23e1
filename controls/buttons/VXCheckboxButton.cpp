/*
 * Keeps the on, mixed and radio flags of one button and derives its picture, its accessibility
 * description and the outcome of a click from them. The constructor hands drawState to the base as
 * its draw block, so a setter only stores its value and asks for a redraw. Changes of on and mixed
 * are also posted to accessibility.
 */
#include "controls/buttons/VXCheckboxButton.h"

#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"

#include "pf/ui/Appearance.h"

namespace {

constexpr double BoxSide = 14;
constexpr double DotSide = 6;

} // namespace

VXCheckboxButton::VXCheckboxButton(const pf::Rect& frame, const QString& title) : VXBlockBasedButton(frame), title_(title)
{
    setDrawBlock([this](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        return drawState(state, rect, context);
    });
}

void VXCheckboxButton::setOn(bool on)
{
    // An equal value still goes through while the button is mixed: setOn(true) on a mixed button
    // that is already on has the dash to clear.
    if (on_ == on && !mixed_)
        return;
    on_ = on;
    mixed_ = false;
    setNeedsDisplay();
    pf::ui::postAccessibleControlChanged(*this);
}

void VXCheckboxButton::setMixed(bool mixed)
{
    if (mixed_ == mixed)
        return;
    // The on flag is left alone, so ending the mixed state here brings back the earlier on or off.
    mixed_ = mixed;
    setNeedsDisplay();
    pf::ui::postAccessibleControlChanged(*this);
}

void VXCheckboxButton::setTitle(const QString& title)
{
    title_ = title;
    setNeedsDisplay();
}

void VXCheckboxButton::setRadio(bool radio)
{
    if (radio_ == radio)
        return;
    radio_ = radio;
    setNeedsDisplay();
}

void VXCheckboxButton::handleClick()
{
    // Off gives on, on gives off, and mixed gives on whatever lies beneath. A radio button that is
    // on stays on, yet its action is still sent. The value is set first so that the action's
    // receiver reads the new one.
    setOn(radio_ || mixed_ || !on_);
    VXBlockBasedButton::handleClick();
}

bool VXCheckboxButton::drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const
{
    if (state == VXBlockButtonDrawStateDisabled)
        return false;
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const bool dark = pf::ui::Appearance::isDark();
    // In a rectangle from 0 to 100 the box spans 1 to 15, or 85 to 99 when mirrored.
    const double boxX = rtl ? pf::maxX(rect) - BoxSide - 1 : rect.origin.x + 1;
    const pf::Rect box = pf::makeRect(boxX, pf::midY(rect) - BoxSide / 2, BoxSide, BoxSide);
    VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilightToggleState(&context, box, radio_ ? BoxSide / 2 : 3,
                                                                        state == VXBlockButtonDrawStatePressed, on_);
    const double ink = dark ? 0.9 : 0.0;
    // A radio button has no mixed look: it falls through to the dot or the empty frame, and
    // accessibleControl leaves mixed out for it in the same way.
    if (mixed_ && !radio_) {
        // Mixed: a dash across the box.
        context.setStrokeColor(ink, ink, ink, 1);
        context.setLineWidth(2);
        context.beginPath();
        context.moveTo({box.origin.x + 3, pf::midY(box)});
        context.lineTo({pf::maxX(box) - 3, pf::midY(box)});
        context.strokePath();
    } else if (on_ && radio_) {
        context.setFillColor(ink, ink, ink, 1);
        VXAddRoundedRectPath(&context, DotSide / 2,
                             pf::makeRect(pf::midX(box) - DotSide / 2, pf::midY(box) - DotSide / 2, DotSide, DotSide));
        context.fillPath();
    } else if (on_) {
        context.setStrokeColor(ink, ink, ink, 1);
        context.setLineWidth(2);
        context.beginPath();
        // With the box at the origin the tick runs from (3, 7) down to (6, 3.5) and up to (11,
        // 11).
        context.moveTo({box.origin.x + 3, pf::midY(box)});
        context.lineTo({box.origin.x + 6, box.origin.y + 3.5});
        context.lineTo({pf::maxX(box) - 3, pf::maxY(box) - 3});
        context.strokePath();
    }
    pf::TextLabel::Run run = VXInterfaceTextAttributes(13);
    run.rgba[0] = run.rgba[1] = run.rgba[2] = ink;
    // The title keeps 6 points from the box: for a rectangle from 0 to 100 it gets 21 to 100, or 0
    // to 79 when mirrored.
    const pf::Rect titleRect = rtl ? pf::makeRect(rect.origin.x, rect.origin.y, boxX - 6 - rect.origin.x, rect.size.height)
                                   : pf::makeRect(pf::maxX(box) + 6, rect.origin.y, pf::maxX(rect) - pf::maxX(box) - 6,
                                                  rect.size.height);
    VXDrawStringInRectTruncatingIfNeeded(context, title_, titleRect, run);
    return true;
}

pf::ui::AccessibleControl VXCheckboxButton::accessibleControl() const
{
    pf::ui::AccessibleControl control = VXBlockBasedButton::accessibleControl();
    control.role = radio_ ? pf::ui::AccessibleRole::RadioButton : pf::ui::AccessibleRole::CheckBox;
    control.name = title_;
    control.checkable = true;
    control.checked = on_;
    control.mixed = mixed_ && !radio_;
    control.pressed = false;
    return control;
}
