#include "ui/palettes/tables/VXTableTPalette.h"

#include "ui/palettes/styles/VXTableStylePalette.h"
#include "ui/palettes/tables/VXTablePalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXTableTPalette& VXTableTPalette::sharedPalette()
{
    static VXTableTPalette* palette = new VXTableTPalette;
    return *palette;
}

VXTableTPalette::VXTableTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(VXTableTPaletteSelectedSurfaceKey))
{
}

QString VXTableTPalette::paletteTitle() const { return VXLocalizedString("Table"); }

std::vector<pf::ui::View*> VXTableTPalette::paletteSurfaces()
{
    return {VXTablePalette::sharedPalette().paletteSurface(), VXTableStylePalette::sharedPalette().palette_surface()};
}

QStringList VXTableTPalette::paletteSurfacesTitles() const {
    return {VXLocalizedString("Attributes"), VXLocalizedString("Styles")};
}

void VXTableTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXTableTPaletteSelectedSurfaceKey);
}

void VXTableTPalette::setPaletteEnabled(bool enabled)
{
    VXTableStylePalette::sharedPalette().setPaletteEnabled(enabled);
    VXTablePalette::sharedPalette().setPaletteEnabled(enabled);
}

void VXTableTPalette::willBecomeSelectedPalette()
{
    VXTableStylePalette::sharedPalette().setActivated(true);
    VXTablePalette::sharedPalette().adjust();
}

void VXTableTPalette::didResignSelectedPalette() { VXTableStylePalette::sharedPalette().setActivated(false); }
