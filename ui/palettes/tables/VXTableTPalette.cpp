/*
 * Describes the table tab to its base class and adds no behaviour of its own.
 */
#include "ui/palettes/tables/VXTableTPalette.h"

#include "ui/palettes/tables/VXTablePalette.h"
#include "ui/palettes/styles/VXTableStylePalette.h"

VXTableTPalette& VXTableTPalette::sharedPalette()
{
    static VXTableTPalette* palette = new VXTableTPalette;
    return *palette;
}

// The attributes entry is produced by a call made here, while the styles entry is passed as a
// function that this constructor does not call.
VXTableTPalette::VXTableTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("table"),
                       .title = "Table",
                       .iconBaseName = QStringLiteral("palette_icon_table"),
                       .selectedSurfaceKey = VXTableTPaletteSelectedSurfaceKey,
                       .attributes = attributesOf<VXTablePalette>(),
                       .styles = &VXTabbedPalette::stylesOf<VXTableStylePalette>})
{
}
