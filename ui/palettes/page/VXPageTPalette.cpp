#include "ui/palettes/page/VXPageTPalette.h"

#include "ui/palettes/page/VXPagePalette.h"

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
    return {VXPagePalette::sharedPalette().paletteSurface()};
}

QStringList VXPageTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes")}; }

void VXPageTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXPageTPaletteSelectedSurfaceKey);
}

void VXPageTPalette::setPaletteEnabled(bool enabled) { VXPagePalette::sharedPalette().setPaletteEnabled(enabled); }

void VXPageTPalette::willBecomeSelectedPalette() { VXPagePalette::sharedPalette().adjust(); }
