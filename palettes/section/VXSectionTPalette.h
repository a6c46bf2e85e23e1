#pragma once
// The section palette as the palette framework stacks it: the tab "Section"
// over the section attributes and the section styles surfaces. The surface
// shown is kept in the user defaults, so that a relaunch shows the same one.

#include "palettes/framework/VXTabbedPalette.h"

#include <QString>

inline const QString VXSectionTPaletteSelectedSurfaceKey = QStringLiteral("VXSectionTPaletteSelectedSurface");

class VXSectionTPalette : public VXTabbedPalette {
public:
    static VXSectionTPalette& sharedPalette();
    VXSectionTPalette();
};
