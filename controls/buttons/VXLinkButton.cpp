/*
 * Draws a title as a link and fits the button's width to it. setTitle measures with the same
 * textAttributes that drawState starts from, so a change of font there keeps the two in step.
 */
#include "controls/buttons/VXLinkButton.h"

#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"

VXLinkButton::VXLinkButton(const pf::Rect& frame) : VXBlockBasedButton(frame)
{
    setDrawBlock([this](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        return drawState(state, rect, context);
    });
}

pf::TextLabel::Run VXLinkButton::textAttributes() { return VXInterfaceTextAttributes(12); }

void VXLinkButton::setTitle(const QString& title)
{
    // The title starts empty, so setting an empty one first leaves the constructor's width.
    // Resizing keeps the origin.
    if (title == title_)
        return;
    title_ = title;
    pf::Rect resized = frame();
    resized.size.width = VXSizeOfString(title_, textAttributes()).width + 4;
    setFrame(resized);
}

bool VXLinkButton::drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const
{
    if (state == VXBlockButtonDrawStateDisabled)
        return false;
    if (title_.isEmpty())
        return true;
    const bool dark = pf::ui::Appearance::isDark();
    pf::TextLabel::Run attributes = textAttributes();
    // The desktop's text colour while pressed, the accent (link) colour else.
    VXSetTextColor(attributes, state == VXBlockButtonDrawStatePressed ? VXFColor_ControlLabel(false, false, dark, false)
                                                                      : VXFColor_AccentColor(false));
    // A pressed link keeps its underline; just the pointer state removes it.
    attributes.underline = state == VXBlockButtonDrawStateMouseOver ? pf::TextLabel::Run::Underline::None
                                                                    : pf::TextLabel::Run::Underline::Single;
    const pf::Size size = VXSizeOfString(title_, attributes);
    // A title of 50 by 14 makes the button 54 wide; at 20 high the text starts at (2, 4) and gets
    // 51, ending at 53. The spare unit gives the truncating draw some slack.
    const pf::Rect at = pf::makeRect(pf::midX(rect) - size.width / 2, pf::midY(rect) - size.height / 2 + 1,
                                     size.width + 1, size.height);
    VXDrawStringInRectTruncatingIfNeeded(context, title_, at, attributes);
    return true;
}

pf::ui::AccessibleControl VXLinkButton::accessibleControl() const
{
    pf::ui::AccessibleControl control = VXBlockBasedButton::accessibleControl();
    control.name = title_;
    return control;
}
