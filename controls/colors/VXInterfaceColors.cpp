/*
 * Answers which colour to draw in, by role number and state flags. VXFColor_InterfaceColor unpacks
 * the flags into a State and hands the role to one of two tables, split after 27; several entries
 * call the control colour functions further down, which callers can also use directly. Nothing is
 * stored, so a new accent colour shows at the next call. Dimming often means half alpha, but some
 * roles swap the gray instead and others ignore it.
 */
#include "controls/colors/VXInterfaceColors.h"

#include "pf/ui/Appearance.h"
#include "paragraph/drawing/VXRenderingColors.h"

namespace {

constexpr uint16_t Opaque = 0xFFFF;
constexpr uint16_t HalfAlpha = 0x7FFF;

VXFColor gray(uint16_t level, uint16_t alpha = Opaque) { return VXFColorMakeGrayHex(level, alpha); }

// Channels are 16 bits wide. A byte repeated gives the same share as the byte itself: 0x4C4C of
// 0xFFFF equals 0x4C of 0xFF, 76 of 255.
VXFColor rgb(uint16_t red, uint16_t green, uint16_t blue, uint16_t alpha = Opaque)
{
    VXFColor color{};
    color.colorSpace = 1;
    color.components[0] = red;
    color.components[1] = green;
    color.components[2] = blue;
    color.components[3] = alpha;
    return color;
}

// Replaces the alpha rather than scaling it, so it suits only colours that start opaque: one at
// 0x3333 would grow stronger when dimmed.
VXFColor dimmedIf(VXFColor color, bool dimmed)
{
    return dimmed ? VXFColorConvertBySettingAlpha(color, HalfAlpha) : color;
}

// Filled by position in VXFColor_InterfaceColor, so the order of the fields must match the order
// of the values there.
struct State {
    bool dimmed;
    bool dark;
    bool selected;
    bool highlighted;
};

// A colour that differs only by appearance.
VXFColor byAppearance(const State& s, VXFColor light, VXFColor dark) { return s.dark ? dark : light; }

// Roles 1 to 27: frames, fills and labels of controls and panels.
VXFColor controlRoles(int32_t role, const State& s)
{
    switch (role) {
    case 1: return dimmedIf(byAppearance(s, gray(0), gray(Opaque)), s.dimmed);
    // Alpha 0x3333 is 13107 of 65535, one fifth; the next role's 0x0CCC is about one twentieth.
    // Dimming leaves both as they are.
    case 2: return byAppearance(s, gray(0, 0x3333), gray(Opaque, 0x3333));
    case 3: return byAppearance(s, gray(0, 0x0CCC), gray(Opaque, 0x0CCC));
    case 4: return VXFColor_ControlSecondaryText(s.dark, s.dimmed);
    case 5: return byAppearance(s, gray(0, 0x3333), gray(Opaque, 0x3333));
    case 6: return VXFColor_AccentColor(s.dimmed);
    case 7: return VXFColor_ControlFill(s.dark, s.highlighted, s.dimmed);
    case 8: return VXFColor_ControlBorder(s.dark, s.dimmed);
    case 9: return VXFColor_ControlSymbol(s.selected, s.highlighted, s.dark, s.dimmed);
    case 10: return VXFColor_ControlLabel(false, s.highlighted, s.dark, s.dimmed);
    case 11: return dimmedIf(byAppearance(s, gray(0xE9FA), gray(0x2D2D)), s.dimmed);
    case 12: return byAppearance(s, gray(0xAABF), gray(0x07AE));
    case 13:
    case 15: return byAppearance(s, gray(0xF0E4), gray(0x2A3D));
    case 14:
        // Highlighted goes darker in light and lighter in dark.
        if (s.highlighted)
            return byAppearance(s, gray(0x9B22), gray(0x1A9E));
        return byAppearance(s, gray(0xCED8), gray(0x147A));
    case 16: return byAppearance(s, gray(0xD6C7), gray(0x147A));
    case 17: return byAppearance(s, rgb(0x4C4C, 0x9595, 0xE9E9), rgb(0x7171, 0xB3B3, 0xFFFF));
    // Dimmed, this role drops its blue for the grays of role 19 instead of turning half
    // transparent.
    case 18:
        if (s.dimmed)
            return byAppearance(s, gray(0xC2D0), gray(0x6D4F));
        return byAppearance(s, rgb(0x2D2D, 0x7272, 0xC4C4), rgb(0x3535, 0x8686, 0xE7E7));
    case 19: return byAppearance(s, gray(0xC2D0), gray(0x6D4F));
    case 20: return byAppearance(s, rgb(0xCBCB, 0xD8D8, 0xE8E8), rgb(0xDFDF, 0xEEEE, 0xFFFF));
    case 21: return byAppearance(s, rgb(0xCBCB, 0xD8D8, 0xE8E8), rgb(0x6666, 0x6D6D, 0x7575));
    case 22: return byAppearance(s, rgb(0xF2F2, 0x2E2E, 0x4646), rgb(0xFFFF, 0x4F4F, 0x6464));
    case 23: return byAppearance(s, gray(0xACAC), gray(0x1515));
    case 24: return gray(0xACAC, HalfAlpha);
    case 25: return byAppearance(s, gray(0, 0x07AD), gray(Opaque, 0x07AD));
    case 26: return gray(0xEFEF);
    case 27: return byAppearance(s, gray(0xC5C1), gray(0x6C8A));
    }
    // Each role from 1 to 27 has its case above, so this answers only a number outside that range.
    // A new role needs both a case and a matching limit in VXFColor_InterfaceColor.
    return gray(0, 0);
}

// Roles 28 to 54: backgrounds, symbols, lists, panels, measures and the page widget.
VXFColor viewRoles(int32_t role, const State& s)
{
    switch (role) {
    case 28: return byAppearance(s, gray(Opaque), gray(0x374B));
    case 29: return byAppearance(s, gray(0xC9C9), gray(0x6E6E));
    case 30: return rgb(0, 0, 0, 0x1111);
    case 31: return rgb(0, 0, 0, 0x3636);
    // The green is the same in both appearances until highlighted, which darkens it in light and
    // brightens it in dark. The next role works alike.
    case 32:
        if (s.highlighted)
            return s.dark ? VXFColorMakeSRGB8Bit(127, 201, 77, 255) : VXFColorMakeSRGB8Bit(63, 137, 13, 255);
        return VXFColorMakeSRGB8Bit(84, 183, 17, 255);
    case 33:
        if (s.highlighted)
            return s.dark ? VXFColorMakeSRGB8Bit(100, 217, 76, 255) : VXFColorMakeSRGB8Bit(39, 121, 12, 255);
        return VXFColorMakeSRGB8Bit(48, 161, 16, 255);
    case 34:
        if (s.highlighted)
            return dimmedIf(byAppearance(s, gray(0x1717), gray(Opaque)), s.dimmed);
        return dimmedIf(byAppearance(s, gray(0x4A4A), gray(0xE4E4)), s.dimmed);
    // Selected is white in both appearances, unlike role 45, which turns black in dark.
    case 35:
        if (s.selected)
            return dimmedIf(gray(Opaque), s.dimmed);
        return dimmedIf(byAppearance(s, gray(0), gray(Opaque)), s.dimmed);
    case 36: return byAppearance(s, gray(0xA188), gray(0x6872));
    case 37: return rgb(0xBEB7, 0xBEB7, 0xBEB7);
    case 38: return byAppearance(s, rgb(0xF8F8, 0xFEFE, 0xEDED), rgb(0x6363, 0x6565, 0x5E5E));
    case 39: return byAppearance(s, gray(0, 0x07AE), gray(Opaque, 0x07AE));
    case 40: return byAppearance(s, gray(0, 0x0937), gray(Opaque, 0x0937));
    case 41: return byAppearance(s, rgb(0xD6D6, 0x2929, 0x3E3E), rgb(0xF2F2, 0x2E2E, 0x4646));
    case 42: return rgb(0x6262, 0x9595, 0x7373);
    case 43: return rgb(0x6565, 0x6161, 0x9494);
    case 44:
    case 46: return byAppearance(s, gray(0), gray(Opaque));
    case 45:
        // Selected inverts: white in light, black in dark.
        if (s.selected)
            return byAppearance(s, gray(Opaque), gray(0));
        return byAppearance(s, gray(0), gray(Opaque));
    case 47: return dimmedIf(byAppearance(s, rgb(0x6565, 0x6161, 0x9494), rgb(0x9393, 0x8E8E, 0xD5D5)), s.dimmed);
    case 48: return VXFColor_FrameGuidesColor(s.dark ? 0x400 : 0);
    case 49: return (s.dark || s.selected) ? gray(Opaque) : gray(0);
    case 50: return byAppearance(s, rgb(0xB31A, 0xB17A, 0xCEDC), rgb(0xC4C4, 0xC2C2, 0xE8E8));
    case 51: return byAppearance(s, gray(Opaque), gray(0x1E35));
    case 52: return VXFColor_ControlSecondaryText(s.dark, s.dimmed);
    case 53: return byAppearance(s, gray(0x7FFF), gray(0x5F5F));
    case 54: return byAppearance(s, gray(0xFDF2), gray(0x1E35));
    }
    return gray(0, 0);
}

} // namespace

// Flags 3 with role 1 mean dimmed and dark, which gives white at half alpha. Bits other than the
// four known ones are ignored.
VXFColor VXFColor_InterfaceColor(int32_t role, uint32_t flags)
{
    const State s{(flags & VXInterfaceColorDimmed) != 0, (flags & VXInterfaceColorDark) != 0,
                  (flags & VXInterfaceColorSelected) != 0, (flags & VXInterfaceColorHighlighted) != 0};
    // A negative role counts as a large unsigned one: out of the table.
    const auto index = static_cast<uint32_t>(role);
    // White whatever the flags say.
    if (index == 0)
        return VXFColorWhite();
    // The limits are tested in rising order on the unsigned value: -1 becomes 4294967295 and falls
    // through to the clear gray at the end.
    if (index <= 27)
        return controlRoles(role, s);
    if (index <= 54)
        return viewRoles(role, s);
    return gray(0, 0);
}

VXFColor VXFColor_AccentColor(bool dimmed)
{
    const pf::ui::AccentColor accent = pf::ui::Appearance::accentColor();
    VXFColor color = rgb(accent.red, accent.green, accent.blue);
    // This alpha is a fraction of 1, where dimmedIf passes one of 0xFFFF.
    return dimmed ? VXFColorColorBySettingAlpha(color, 0.5) : color;
}

VXFColor VXFColor_ControlSecondaryText(bool dark, bool dimmed)
{
    return gray(dark ? 0 : 0x8888, dimmed ? HalfAlpha : Opaque);
}

VXFColor VXFColor_ControlFill(bool dark, bool highlighted, bool dimmed)
{
    uint16_t level = dark ? (highlighted ? 0x3878 : 0x2D2D) : (highlighted ? 0xB635 : 0xF2F2);
    return gray(level, dimmed ? HalfAlpha : Opaque);
}

VXFColor VXFColor_ControlBorder(bool dark, bool dimmed) { return gray(dark ? 0x1414 : 0x4A3D, dimmed ? HalfAlpha : Opaque); }

VXFColor VXFColor_ControlSymbol(bool selected, bool highlighted, bool dark, bool dimmed)
{
    // Selected wins over the appearance and the highlight and gives full white. Otherwise
    // highlighting makes the symbol brighter in dark and darker in light. Dimming touches only the
    // alpha.
    uint16_t level = selected ? Opaque : dark ? (highlighted ? Opaque : 0xE4E4) : (highlighted ? 0x4D8D : 0xA0A0);
    return gray(level, dimmed ? HalfAlpha : Opaque);
}

VXFColor VXFColor_ControlLabel(bool, bool highlighted, bool dark, bool dimmed)
{
    uint16_t level = dark ? (highlighted ? 0xEB01 : 0xE0C9) : (highlighted ? 0 : 0x2830);
    return gray(level, dimmed ? HalfAlpha : Opaque);
}

VXFColor storyPointDetailsColor() { return VXFColorMakeSRGB(0.29804, 0.58431, 0.91373, 1.0); }

// Pressed in dark passes 8 + 2 = 10, which role 10 turns into the highlighted dark label, gray
// 0xEB01. The dimmed flag is never set, so the result is opaque.
VXFColor VXFColor_ButtonLabel(bool pressed, bool dark)
{
    // The flags of role 10: 8 pressed, 2 dark.
    return VXFColor_InterfaceColor(10, (pressed ? 8u : 0u) | (dark ? 2u : 0u));
}
