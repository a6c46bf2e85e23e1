/*
 * Joins the list inspector and the list styles as two surfaces of one palette and forwards
 * enabling and selection to them. The chosen surface is read from the user defaults at
 * construction and written back on each change.
 */
#include "ui/palettes/lists/VXListTPalette.h"

#include "ui/palettes/lists/VXListPalette.h"
#include "ui/palettes/styles/VXListStylePalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXListTPalette& VXListTPalette::sharedPalette()
{
    // Allocated and not deleted, so no destructor runs for it at exit.
    static VXListTPalette* palette = new VXListTPalette;
    return *palette;
}

VXListTPalette::VXListTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(VXListTPaletteSelectedSurfaceKey))
{
}

QString VXListTPalette::paletteTitle() const { return VXLocalizedString("List"); }

// The order must match paletteSurfacesTitles: inspector first, styles second.
std::vector<pf::ui::View*> VXListTPalette::paletteSurfaces()
{
    return {VXListPalette::sharedPalette().paletteSurface(), VXListStylePalette::sharedPalette().palette_surface()};
}

QStringList VXListTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes"), VXLocalizedString("Styles")}; }

void VXListTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXListTPaletteSelectedSurfaceKey);
}

void VXListTPalette::setPaletteEnabled(bool enabled)
{
    VXListStylePalette::sharedPalette().setPaletteEnabled(enabled);
    VXListPalette::sharedPalette().setPaletteEnabled(enabled);
}

void VXListTPalette::willBecomeSelectedPalette()
{
    // The styles start following the front document.
    VXListStylePalette::sharedPalette().setActivated(true);
    VXListPalette::sharedPalette().adjust();
}

// Ends the activation begun in willBecomeSelectedPalette; the inspector was only adjusted there
// and needs no counterpart.
void VXListTPalette::didResignSelectedPalette() { VXListStylePalette::sharedPalette().setActivated(false); }
