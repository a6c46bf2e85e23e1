/*
 * Shows the page attributes palette and the page style palette as two surfaces of one palette. The
 * object holds just the selected surface's index, read from the user defaults when it is made and
 * written back when it changes. Enabling, refreshing and activation are passed on to the two
 * shared palettes.
 */
#include "ui/palettes/page/VXPageTPalette.h"

#include "ui/palettes/page/VXPagePalette.h"
#include "ui/palettes/styles/VXPageStylePalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXPageTPalette& VXPageTPalette::sharedPalette()
{
    static VXPageTPalette* palette = new VXPageTPalette;
    return *palette;
}

VXPageTPalette::VXPageTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(VXPageTPaletteSelectedSurfaceKey))
{
}

QString VXPageTPalette::paletteTitle() const { return VXLocalizedString("Page"); }

std::vector<pf::ui::View*> VXPageTPalette::paletteSurfaces()
{
    // Same order as paletteSurfacesTitles: 0 is Attributes, 1 is Styles. The stored index counts
    // in this order, so a swap would reopen the wrong surface.
    return {VXPagePalette::sharedPalette().paletteSurface(), VXPageStylePalette::sharedPalette().palette_surface()};
}

QStringList VXPageTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes"), VXLocalizedString("Styles")}; }

void VXPageTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXPageTPaletteSelectedSurfaceKey);
}

void VXPageTPalette::setPaletteEnabled(bool enabled)
{
    VXPageStylePalette::sharedPalette().setPaletteEnabled(enabled);
    VXPagePalette::sharedPalette().setPaletteEnabled(enabled);
}

void VXPageTPalette::willBecomeSelectedPalette()
{
    // The styles start following the front document.
    VXPageStylePalette::sharedPalette().setActivated(true);
    VXPagePalette::sharedPalette().adjust();
}

void VXPageTPalette::didResignSelectedPalette() { VXPageStylePalette::sharedPalette().setActivated(false); }
