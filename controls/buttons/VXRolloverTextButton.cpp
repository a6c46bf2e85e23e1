/*
 * Resolves the text attributes of a mode once and uses them for measuring, placing and drawing the
 * title, so the three agree. A margin of 4 on each side is shared by sizeForMode and
 * textBoundsForMode and must stay the same in both.
 */
#include "controls/buttons/VXRolloverTextButton.h"

#include <cmath>

void VXRolloverTextButton::setTitle(const QString& title)
{
    title_ = title;
    setNeedsDisplay();
}

pf::TextLabel::Run VXRolloverTextButton::resolvedTitleAttributesWithMode(int mode) const
{
    Attributes chosen;
    if (mode == VXRolloverButtonModeNormal)
        chosen = titleTextAttributes_;
    else if (mode == VXRolloverButtonModeMouseOver)
        chosen = mouseOverTextAttributes_;
    else if (mode == VXRolloverButtonModePressed)
        chosen = pressedTextAttributes_;
    if (!chosen)
        chosen = titleTextAttributes_;
    if (!chosen) {
        chosen = VXInterfaceTextAttributes(12);
        VXSetTextColor(*chosen, VXFColorMakeGray(0.5, 1));
    }
    pf::TextLabel::Run resolved = *chosen;
    // These tests look at the mode's own attributes, not at the chosen ones: a pressed button
    // given only title attributes keeps their font but turns black. Disabled replaces the alpha
    // with 0.5 whatever it was.
    if (mode == VXRolloverButtonModePressed && !pressedTextAttributes_)
        VXSetTextColor(resolved, VXFColorBlack());
    else if (mode == VXRolloverButtonModeMouseOver && !mouseOverTextAttributes_)
        VXSetTextColor(resolved, VXFColorMakeSRGB(0, 0, 1, 1));
    else if (mode == VXRolloverButtonModeDisabled)
        resolved.rgba[3] = 0.5;
    return resolved;
}

pf::Size VXRolloverTextButton::titleSize(int mode) const
{
    return VXSizeOfString(title_, resolvedTitleAttributesWithMode(mode));
}

pf::Rect VXRolloverTextButton::textBoundsForMode(int mode) const
{
    const pf::Size text = titleSize(mode);
    const pf::Rect b = bounds();
    // In bounds 100 wide, a text of 40 starts at 4 on the left, at 52 + 4 = 56 on the right and at
    // 26 + 4 = 30 in the centre.
    double x = 0;
    if (alignment_ == Right)
        x = b.size.width - 8 - text.width;
    else if (alignment_ == Centre)
        x = (b.size.width - 8 - text.width) / 2;
    return pf::makeRect(x + 4, b.size.height / 2 - text.height / 2, text.width, text.height);
}

pf::Size VXRolloverTextButton::sizeForMode(int mode) const
{
    const pf::Size text = titleSize(mode);
    // A text 40.2 wide asks for 41 + 8 = 49; the height is not rounded.
    return {std::ceil(text.width) + 8, text.height + 8};
}

void VXRolloverTextButton::doDrawRect(pf::GraphicsContext& context, const pf::Rect&, int mode)
{
    if (title_.isEmpty())
        return;
    pf::TextLabel::Run attributes = resolvedTitleAttributesWithMode(mode);
    // The run has to span the whole title, whatever length the given attributes carried.
    attributes.length = int(title_.size());
    const pf::Rect at = textBoundsForMode(mode);
    pf::TextLabel(title_, {attributes}, {}).draw(&context, {at.origin.x, pf::maxY(at)});
}

pf::ui::AccessibleControl VXRolloverTextButton::accessibleControl() const
{
    pf::ui::AccessibleControl control = VXRolloverButton::accessibleControl();
    control.name = title_;
    return control;
}
