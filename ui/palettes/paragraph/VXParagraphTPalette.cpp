/*
 * Shows the paragraph attributes palette and the paragraph style palette as two surfaces of one
 * palette. The object keeps just the index of the selected surface, which starts from the user
 * defaults and is stored there again on each change. The rest is passed on to the two shared
 * palettes, with the style palette active only between selection and resignation.
 */
#include "ui/palettes/paragraph/VXParagraphTPalette.h"

#include "ui/palettes/paragraph/VXParagraphPalette.h"
#include "ui/palettes/styles/VXParagraphStylePalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXParagraphTPalette& VXParagraphTPalette::sharedPalette()
{
    static VXParagraphTPalette* palette = new VXParagraphTPalette;
    return *palette;
}

VXParagraphTPalette::VXParagraphTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(VXParagraphTPaletteSelectedSurfaceKey))
{
}

QString VXParagraphTPalette::paletteTitle() const { return VXLocalizedString("Paragraph"); }

std::vector<pf::ui::View*> VXParagraphTPalette::paletteSurfaces()
{
    // Must keep the order of paletteSurfacesTitles, Attributes at 0 and Styles at 1, since the
    // stored index refers to it.
    return {VXParagraphPalette::sharedPalette().paletteSurface(), VXParagraphStylePalette::sharedPalette().palette_surface()};
}

QStringList VXParagraphTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes"), VXLocalizedString("Styles")}; }

void VXParagraphTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXParagraphTPaletteSelectedSurfaceKey);
}

void VXParagraphTPalette::setPaletteEnabled(bool enabled)
{
    VXParagraphStylePalette::sharedPalette().setPaletteEnabled(enabled);
    VXParagraphPalette::sharedPalette().setEnabled(enabled);
}

void VXParagraphTPalette::willBecomeSelectedPalette()
{
    // The styles start following the front document.
    VXParagraphStylePalette::sharedPalette().setActivated(true);
    // Refreshes the attributes as well, which get no activation call of their own here.
    VXParagraphPalette::sharedPalette().adjust();
}

void VXParagraphTPalette::didResignSelectedPalette() { VXParagraphStylePalette::sharedPalette().setActivated(false); }
