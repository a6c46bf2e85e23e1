#include "ui/palettes/character/VXCharacterTPalette.h"

#include "ui/palettes/character/VXCharacterPalette.h"

#include "model/attributes/interface/VXLocalization.h"
#include "pf/UserDefaults.h"

VXCharacterTPalette::VXCharacterTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(SelectedSurfaceKey))
{
}

VXCharacterTPalette& VXCharacterTPalette::sharedPalette()
{
    static VXCharacterTPalette palette;
    return palette;
}

QString VXCharacterTPalette::paletteTitle() const { return VXLocalizedString("Character"); }

std::vector<pf::ui::View*> VXCharacterTPalette::paletteSurfaces()
{
    return {VXCharacterPalette::sharedPalette().palette_surface()};
}

QStringList VXCharacterTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes")}; }

int64_t VXCharacterTPalette::selectedSurfaceIndex() const
{
    return selectedSurfaceIndex_ >= 0 && selectedSurfaceIndex_ < paletteSurfacesTitles().size() ? selectedSurfaceIndex_ : 0;
}

void VXCharacterTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, SelectedSurfaceKey);
}

void VXCharacterTPalette::setPaletteEnabled(bool enabled) { VXCharacterPalette::sharedPalette().setEnabled(enabled); }

void VXCharacterTPalette::willBecomeSelectedPalette() { VXCharacterPalette::sharedPalette().adjust(); }
