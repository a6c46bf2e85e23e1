#pragma once
// The page palette as the palette framework stacks it: the tab "Page" over
// the page attributes and the page styles surfaces. The surface shown is
// kept in the user defaults, so that a relaunch shows the same one.

#include "palettes/framework/VXTabbedPalette.h"

#include <QString>

inline const QString VXPageTPaletteSelectedSurfaceKey = QStringLiteral("VXPageTPaletteSelectedSurface");

class VXPageTPalette : public VXTabbedPalette {
public:
    static VXPageTPalette& sharedPalette();
    VXPageTPalette();
};
