#pragma once
// The list palette as the palette framework stacks it: the tab "List" over
// the list attributes and the list styles surfaces. The surface shown is
// kept in the user defaults, so that a relaunch shows the same one.

#include "palettes/framework/VXTabbedPalette.h"

#include <QString>

inline const QString VXListTPaletteSelectedSurfaceKey = QStringLiteral("VXListTPaletteSelectedSurface");

class VXListTPalette : public VXTabbedPalette {
public:
    static VXListTPalette& sharedPalette();
    VXListTPalette();
};
