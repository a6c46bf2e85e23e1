#include "ui/palettes/lists/VXListTPalette.h"

#include "ui/palettes/lists/VXListPalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXListTPalette& VXListTPalette::sharedPalette()
{
    static VXListTPalette* palette = new VXListTPalette;
    return *palette;
}

VXListTPalette::VXListTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(VXListTPaletteSelectedSurfaceKey))
{
}

QString VXListTPalette::paletteTitle() const { return VXLocalizedString("List"); }

std::vector<pf::ui::View*> VXListTPalette::paletteSurfaces()
{
    return {VXListPalette::sharedPalette().paletteSurface()};
}

QStringList VXListTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes")}; }

void VXListTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXListTPaletteSelectedSurfaceKey);
}

void VXListTPalette::setPaletteEnabled(bool enabled) { VXListPalette::sharedPalette().setPaletteEnabled(enabled); }

void VXListTPalette::willBecomeSelectedPalette() { VXListPalette::sharedPalette().adjust(); }
