#include "ui/palettes/section/VXSectionTPalette.h"

#include "ui/palettes/section/VXSectionPalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXSectionTPalette& VXSectionTPalette::sharedPalette()
{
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
    return {VXSectionPalette::sharedPalette().paletteSurface()};
}

QStringList VXSectionTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes")}; }

void VXSectionTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXSectionTPaletteSelectedSurfaceKey);
}

void VXSectionTPalette::setPaletteEnabled(bool enabled) { VXSectionPalette::sharedPalette().setPaletteEnabled(enabled); }

void VXSectionTPalette::willBecomeSelectedPalette() { VXSectionPalette::sharedPalette().adjust(); }
