/*
 * Describes the character palette to the tabbed-palette base through one set of names and
 * callbacks; the attribute callbacks look up the shared inspector each time they run, and the
 * styles surface is given by its type.
 */
#include "palettes/character/VXCharacterTPalette.h"

#include "palettes/character/VXCharacterPalette.h"
#include "palettes/styles/VXCharacterStylePalette.h"

VXCharacterTPalette::VXCharacterTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("character"),
                       .title = "Character",
                       .iconBaseName = QStringLiteral("palette_icon_character"),
                       .selectedSurfaceKey = SelectedSurfaceKey,
                       .attributes = {[] { return VXCharacterPalette::sharedPalette().palette_surface(); },
                                      [](bool enabled) { VXCharacterPalette::sharedPalette().setEnabled(enabled); },
                                      [] { VXCharacterPalette::sharedPalette().adjust(); }},
                       .styles = &VXTabbedPalette::stylesOf<VXCharacterStylePalette>})
{
}

VXCharacterTPalette& VXCharacterTPalette::sharedPalette()
{
    // Built on the first call; later calls return the same object.
    static VXCharacterTPalette palette;
    return palette;
}
