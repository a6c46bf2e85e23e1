/*
 * Describes the "Table" tab to VXTabbedPalette, with VXTablePalette supplying the attributes
 * surface and VXTableStylePalette the styles surface, and hands out one shared instance that is
 * made on first use and never deleted.
 */
#include "palettes/tables/VXTableTPalette.h"

#include "palettes/tables/VXTablePalette.h"
#include "palettes/styles/VXTableStylePalette.h"

VXTableTPalette& VXTableTPalette::sharedPalette()
{
    static VXTableTPalette* palette = new VXTableTPalette;
    return *palette;
}

VXTableTPalette::VXTableTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("table"),
                       .title = "Table",
                       .iconBaseName = QStringLiteral("palette_icon_table"),
                       .selectedSurfaceKey = VXTableTPaletteSelectedSurfaceKey,
                       .attributes = attributesOf<VXTablePalette>(),
                       .styles = &VXTabbedPalette::stylesOf<VXTableStylePalette>})
{
}
