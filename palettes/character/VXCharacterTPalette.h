#pragma once
// The character palette as the palette framework sees it: its name, titles
// and icon, the character inspector and the character styles as its two
// surfaces. The surface shown is kept in the user defaults, so a relaunch
// shows the same one.

#include "palettes/framework/VXTabbedPalette.h"

#include <QString>

class VXCharacterTPalette : public VXTabbedPalette {
public:
    static inline const QString SelectedSurfaceKey = QStringLiteral("VXCharacterTPaletteSelectedSurface");

    static VXCharacterTPalette& sharedPalette();

    VXCharacterTPalette();
};
