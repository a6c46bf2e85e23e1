#pragma once
// The look the interface draws in: light or dark, the accent colour and the
// direction of the interface. Qt 6.4 cannot ask the desktop for its colour
// scheme, so the appearance is a user default ("TarsinAppearance": "light",
// "dark", or "system", the default, which reads the lightness of the
// desktop's window colour); the accent is the desktop's highlight colour.
// Tests and the gallery set both directly.

#include <QString>

#include <cstdint>

namespace pf {
class GraphicsContext;
struct Rect;
} // namespace pf

namespace pf::ui {

// Components scaled 0 to 65535, as the drawing code's colour records hold them.
struct AccentColor {
    uint16_t red = 0x0101;
    uint16_t green = 0x5E5E;
    uint16_t blue = 0xFFFF;
};

class Appearance {
public:
    static constexpr const char* DefaultsKey = "TarsinAppearance";

    // Whether views draw in the dark appearance now.
    static bool isDark();
    // Overrides the setting for this process (the gallery and tests).
    static void setDarkOverride(bool dark);
    static void clearOverride();

    // The desktop's accent colour; a blue when the desktop names none.
    static AccentColor accentColor();
    // The ring a view that draws its own focus puts just inside its bounds:
    // two pixels of the accent colour.
    static void strokeFocusRing(GraphicsContext& context, const Rect& bounds);

    // Whether the interface runs right to left (for Hebrew and Arabic
    // interface languages): mirrored controls and layouts.
    static bool interfaceIsRTL();
    static void setInterfaceIsRTL(bool rtl);
};

} // namespace pf::ui
