/*
 * Describes the section tab to the tabbed palette base, which gets the attributes and styles as
 * template instances for their classes, and hands out one shared palette.
 */
#include "palettes/section/VXSectionTPalette.h"

#include "palettes/section/VXSectionPalette.h"
#include "palettes/styles/VXSectionStylePalette.h"

VXSectionTPalette& VXSectionTPalette::sharedPalette()
{
    // Made on the first call and never deleted, so no destructor runs at exit.
    static VXSectionTPalette* palette = new VXSectionTPalette;
    return *palette;
}

VXSectionTPalette::VXSectionTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("section"),
                       .title = "Section",
                       .iconBaseName = QStringLiteral("palette_icon_section"),
                       .selectedSurfaceKey = VXSectionTPaletteSelectedSurfaceKey,
                       .attributes = attributesOf<VXSectionPalette>(),
                       .styles = &VXTabbedPalette::stylesOf<VXSectionStylePalette>})
{
}
