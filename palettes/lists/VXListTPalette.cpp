/*
 * Describes the list tab to the general tabbed palette, which does the rest. The attributes and
 * styles palettes are handed over as functions, so making the tab makes neither of them.
 */
#include "palettes/lists/VXListTPalette.h"

#include "palettes/lists/VXListPalette.h"
#include "palettes/styles/VXListStylePalette.h"

VXListTPalette& VXListTPalette::sharedPalette()
{
    // Allocated once and never deleted, so no destructor runs at exit.
    static VXListTPalette* palette = new VXListTPalette;
    return *palette;
}

VXListTPalette::VXListTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("list"),
                       .title = "List",
                       .iconBaseName = QStringLiteral("palette_icon_list"),
                       .selectedSurfaceKey = VXListTPaletteSelectedSurfaceKey,
                       .attributes = attributesOf<VXListPalette>(),
                       .styles = &VXTabbedPalette::stylesOf<VXListStylePalette>})
{
}
