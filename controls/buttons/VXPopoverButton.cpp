/*
 * Draws a framed title with a pop-up arrow through a draw block handed to the base class. Title
 * and arrow share the button's rectangle and change sides with the interface direction.
 */
#include "controls/buttons/VXPopoverButton.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"
#include "controls/drawing/VXUIDrawing.h"
#include "controls/images/VXControlImage.h"

#include "pf/ui/Appearance.h"

namespace {

// The interface colour role of button labels, and its flags.
constexpr int32_t ButtonLabelRole = 10;
constexpr uint32_t LabelPressedFlag = 8;
constexpr uint32_t LabelDarkFlag = 2;

} // namespace

VXPopoverButton::VXPopoverButton(const pf::Rect& frame) : VXBlockBasedButton(frame)
{
    // The block captures this and reads the title when it runs, so a new title needs no new block.
    setDrawBlock([this](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        return drawState(state, rect, context);
    });
}

bool VXPopoverButton::drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const
{
    // Nothing is drawn for the disabled state, and false reports that to the caller.
    if (state == VXBlockButtonDrawStateDisabled)
        return false;
    const bool dark = pf::ui::Appearance::isDark();
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    const bool pressed = state == VXBlockButtonDrawStatePressed;
    // The 23 is the arrow's 16 plus a margin of 7. In a button 100 wide the title takes 7 to 84
    // and the arrow 84 to 100; right to left the arrow takes 0 to 16 and the title 16 to 93.
    const pf::Rect title =
        pf::makeRect(rect.origin.x + (rtl ? 16 : 7), rect.origin.y, rect.size.width - 23, rect.size.height);
    const pf::Rect arrow =
        pf::makeRect(rtl ? rect.origin.x : pf::maxX(rect) - 16, rect.origin.y, 16, rect.size.height);
    // The frame comes first because title and arrow lie on it.
    VXUIDrawing::drawButtonLikeFrameInRectCornerRadiusHilight(&context, rect, 4, pressed);
    pf::TextLabel::Run attributes = VXInterfaceTextAttributes(11);
    VXSetTextColor(attributes,
                   VXFColor_InterfaceColor(ButtonLabelRole, (pressed ? LabelPressedFlag : 0) | (dark ? LabelDarkFlag : 0)));
    VXDrawStringInRectTruncatingIfNeeded(context, buttonTitle_, title, attributes);
    VXDrawButtonImageNamed(&context, QStringLiteral("popup_arrow_single"), {pf::midX(arrow), pf::midY(arrow)},
                           pressed ? 2 : 1, dark);
    return true;
}

pf::ui::AccessibleControl VXPopoverButton::accessibleControl() const
{
    pf::ui::AccessibleControl control = VXBlockBasedButton::accessibleControl();
    control.name = buttonTitle_;
    return control;
}
