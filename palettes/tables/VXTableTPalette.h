#pragma once
// The table palette as the palette framework stacks it: the tab "Table"
// over the table attributes surface and the table styles surface. The surface shown is kept in the user
// defaults, so that a relaunch shows the same one.

#include "palettes/framework/VXTabbedPalette.h"

#include <QString>

inline const QString VXTableTPaletteSelectedSurfaceKey = QStringLiteral("VXTableTPaletteSelectedSurface");

class VXTableTPalette : public VXTabbedPalette {
public:
    static VXTableTPalette& sharedPalette();
    VXTableTPalette();
};
