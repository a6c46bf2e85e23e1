/*
 * Describes the paragraph tab to its tabbed palette base, which supplies the remaining behaviour,
 * and hands out one shared instance.
 */
#include "palettes/paragraph/VXParagraphTPalette.h"

#include "palettes/paragraph/VXParagraphPalette.h"
#include "palettes/styles/VXParagraphStylePalette.h"

VXParagraphTPalette& VXParagraphTPalette::sharedPalette()
{
    static VXParagraphTPalette* palette = new VXParagraphTPalette;
    return *palette;
}

// Designated initialisers must stay in the order in which the descriptor declares its fields, or
// this stops compiling.
VXParagraphTPalette::VXParagraphTPalette()
    : VXTabbedPalette({.identification = QStringLiteral("paragraph"),
                       .title = "Paragraph",
                       .iconBaseName = QStringLiteral("palette_icon_paragraph"),
                       .selectedSurfaceKey = VXParagraphTPaletteSelectedSurfaceKey,
                       .attributes = attributesOf<VXParagraphPalette>(),
                       .styles = &VXTabbedPalette::stylesOf<VXParagraphStylePalette>})
{
}
