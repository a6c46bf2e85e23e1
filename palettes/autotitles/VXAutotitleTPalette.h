#pragma once
// The autotitle palette as the palette framework stacks it: the tab
// "Auto-Title" over the autotitle surface. The surface shown is kept in the
// user defaults, so that a relaunch shows the same one.

#include "palettes/framework/VXTabbedPalette.h"

#include <QString>

inline const QString VXAutotitleTPaletteSelectedSurfaceKey = QStringLiteral("VXAutotitleTPaletteSelectedSurface");

class VXAutotitleTPalette : public VXTabbedPalette {
public:
    static VXAutotitleTPalette& sharedPalette();
    VXAutotitleTPalette();
};
