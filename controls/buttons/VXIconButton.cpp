/*
 * Draws a named icon centred in its rectangle through a block given to the base class, which
 * passes in the button state.
 */
#include "controls/buttons/VXIconButton.h"

#include "controls/drawing/VXControlDrawing.h"
#include "controls/images/VXControlImage.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"

VXIconButton::VXIconButton(const pf::Rect& frame) : VXBlockBasedButton(frame)
{
    setDrawBlock([this](int state, const pf::Rect& rect, pf::GraphicsContext& context) {
        return drawState(state, rect, context);
    });
}

bool VXIconButton::drawState(int state, const pf::Rect& rect, pf::GraphicsContext& context) const
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool pressed = state == VXBlockButtonDrawStatePressed;
    if (pressed) {
        // The shade goes down first so the icon lies on top of it.
        VXFColorSetFillIn(&context, VXFColorMakeGray(dark ? 0.5 : 0, 0.2));
        VXFillRoundedRect(&context, 4, rect);
    }
    // Disabled maps to mode 0, and the states not named here, the pointer being over included,
    // share mode 1.
    const int drawMode = pressed ? 2 : state == VXBlockButtonDrawStateDisabled ? 0 : 1;
    VXDrawButtonImageNamed(&context, imageName_, {pf::midX(rect), pf::midY(rect)}, drawMode, dark);
    return true;
}
