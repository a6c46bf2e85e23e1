/*
 * Keeps a page colour as the fill attributes of a picker button and draws it as a small framed
 * swatch. Null and white both go in as the no-fill type, and reading answers white when no usable
 * fill is found. Drawing takes the colour by that same reading, so the swatch and the colour
 * reported agree.
 */
#include "window/styles/VXPageWidgetColorWell.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/values/VXFillAttributes.h"

#include "pf/ui/Appearance.h"

namespace {
// The interface colour of the well's frame, as the page picture's outline.
constexpr int32_t kColorWellFrameRole = 44;
} // namespace

// Only the origin of the frame counts; both sides are set to Size.
VXPageWidgetColorWell::VXPageWidgetColorWell(const pf::Rect& frame)
    : VXFillAttributesPickerButton(pf::makeRect(frame.origin.x, frame.origin.y, Size, Size))
{
    setMainTitle(VXLocalizedString("Page Background"));
    setNoneTitle(VXLocalizedString("No background"));
    setAccessibleName(VXLocalizedString("Page Background"));
    setColor(nullptr);
}

void VXPageWidgetColorWell::setColor(VXColor* color)
{
    const bool none = !color || color->isWhite();
    setFillAttributes(VXFillAttributes::fillAttributesWithTypeColor(VXFillType::fillTypeWithValue(none ? 0 : 1),
                                                                    none ? VXColor::whiteColor() : color)
                          .get());
}

pf::Ref<VXColor> VXPageWidgetColorWell::color() const
{
    // A missing fill, type or colour ends at white, which drawRect relies on when it calls
    // fColor() unchecked.
    VXFillAttributes* fill = fillAttributes();
    VXFillType* type = fill ? fill->fillType() : nullptr;
    VXColor* color = fill ? fill->fillColor() : nullptr;
    return pf::Ref<VXColor>(!type || type->value() == 0 || !color ? VXColor::whiteColor() : color);
}

void VXPageWidgetColorWell::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    // At 24 points the inset leaves a 19-point square, and a 1-point line centred on its edge at
    // 2.5 covers 2 to 3, which is one whole point.
    const pf::Rect well = pf::insetRect(bounds(), 2.5, 2.5);
    context.saveGState();
    // A swatch of the colour in a framed square; darker while pressed, faint
    // while the well cannot be used.
    context.setAlpha(isEnabled() ? 1.0 : 0.5);
    VXFColorSetFillIn(&context, color()->fColor());
    VXFillRoundedRect(&context, 3, well);
    if (clickHilight()) {
        VXFColorSetFillIn(&context, VXFColorMakeGray(0, 0.2));
        VXFillRoundedRect(&context, 3, well);
    }
    VXFColorSetStrokeIn(&context, VXFColor_InterfaceColor(kColorWellFrameRole, dark ? uint32_t(VXInterfaceColorDark) : 0u));
    context.setLineWidth(1);
    VXStrokeRoundedRect(&context, 3, well);
    context.restoreGState();
}
