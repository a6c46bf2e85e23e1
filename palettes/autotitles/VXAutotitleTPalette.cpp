/*
 * Describes the auto-title tab to the tabbed palette base class and hands out one shared instance
 * of it.
 */
#include "palettes/autotitles/VXAutotitleTPalette.h"

#include "palettes/autotitles/VXAutotitlePalette.h"

VXAutotitleTPalette& VXAutotitleTPalette::sharedPalette()
{
    // Built on the first call and never deleted, so the reference stays valid until the process
    // ends.
    static VXAutotitleTPalette* palette = new VXAutotitleTPalette;
    return *palette;
}

VXAutotitleTPalette::VXAutotitleTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("autotitle"),
                       .title = "Auto-Title",
                       .iconBaseName = QStringLiteral("palette_icon_autotitles"),
                       .selectedSurfaceKey = VXAutotitleTPaletteSelectedSurfaceKey,
                       .attributes = attributesOf<VXAutotitlePalette>()})
{
}
