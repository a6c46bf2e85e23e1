/*
 * Creates the page palette on the first request and configures the tabbed base class with its
 * title, icon, remembered-surface key and two surfaces.
 */
#include "palettes/page/VXPageTPalette.h"

#include "palettes/page/VXPagePalette.h"
#include "palettes/styles/VXPageStylePalette.h"

VXPageTPalette& VXPageTPalette::sharedPalette()
{
    // Never deleted, so no destructor of it runs at program exit.
    static VXPageTPalette* palette = new VXPageTPalette;
    return *palette;
}

VXPageTPalette::VXPageTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("page"),
                       .title = "Page",
                       .iconBaseName = QStringLiteral("palette_icon_page"),
                       .selectedSurfaceKey = VXPageTPaletteSelectedSurfaceKey,
                       .attributes = attributesOf<VXPagePalette>(),
                       .styles = &VXTabbedPalette::stylesOf<VXPageStylePalette>})
{
}
