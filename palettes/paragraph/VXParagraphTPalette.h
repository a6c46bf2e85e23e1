#pragma once
// The paragraph palette as the palette framework stacks it: the tab
// "Paragraph" over the paragraph attributes and the paragraph styles
// surfaces. The surface shown is kept in the user defaults, so that a
// relaunch shows the same one.

#include "palettes/framework/VXTabbedPalette.h"

#include <QString>

inline const QString VXParagraphTPaletteSelectedSurfaceKey = QStringLiteral("VXParagraphTPaletteSelectedSurface");

class VXParagraphTPalette : public VXTabbedPalette {
public:
    static VXParagraphTPalette& sharedPalette();
    VXParagraphTPalette();
};
