/*
 * Puts the section attributes and section styles surfaces under one tab by passing calls on to two
 * shared palettes. The state kept here is the selected surface index, read from the user defaults
 * at construction and written back at each change. Choosing the tab activates the styles palette
 * and adjusts the attributes one; leaving it deactivates the styles palette again.
 */
#include "ui/palettes/section/VXSectionTPalette.h"

#include "ui/palettes/section/VXSectionPalette.h"
#include "ui/palettes/styles/VXSectionStylePalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXSectionTPalette& VXSectionTPalette::sharedPalette()
{
    // Created on first use and never deleted, so no destructor runs at exit.
    static VXSectionTPalette* palette = new VXSectionTPalette;
    return *palette;
}

VXSectionTPalette::VXSectionTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(VXSectionTPaletteSelectedSurfaceKey))
{
}

QString VXSectionTPalette::paletteTitle() const { return VXLocalizedString("Section"); }

std::vector<pf::ui::View*> VXSectionTPalette::paletteSurfaces()
{
    return {VXSectionPalette::sharedPalette().paletteSurface(), VXSectionStylePalette::sharedPalette().palette_surface()};
}

// Titles pair with paletteSurfaces() by position, so the two lists must change together.
QStringList VXSectionTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes"), VXLocalizedString("Styles")}; }

void VXSectionTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXSectionTPaletteSelectedSurfaceKey);
}

void VXSectionTPalette::setPaletteEnabled(bool enabled)
{
    VXSectionStylePalette::sharedPalette().setPaletteEnabled(enabled);
    VXSectionPalette::sharedPalette().setPaletteEnabled(enabled);
}

void VXSectionTPalette::willBecomeSelectedPalette()
{
    // The styles start following the front document.
    VXSectionStylePalette::sharedPalette().setActivated(true);
    VXSectionPalette::sharedPalette().adjust();
}

void VXSectionTPalette::didResignSelectedPalette() { VXSectionStylePalette::sharedPalette().setActivated(false); }
