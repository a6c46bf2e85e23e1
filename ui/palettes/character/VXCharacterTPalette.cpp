/*
 * Builds the character palette purely from data: the constructor hands the base class the names,
 * icon, defaults key and callbacks.
 */
#include "ui/palettes/character/VXCharacterTPalette.h"

#include "ui/palettes/character/VXCharacterPalette.h"
#include "ui/palettes/styles/VXCharacterStylePalette.h"

// The attribute callbacks look up the shared inspector each time they run instead of capturing a
// pointer to it, so describing the palette here does not itself fetch the inspector.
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
    static VXCharacterTPalette palette;
    return palette;
}
