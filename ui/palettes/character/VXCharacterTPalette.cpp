#include "ui/palettes/character/VXCharacterTPalette.h"

#include "ui/palettes/character/VXCharacterPalette.h"
#include "ui/palettes/styles/VXCharacterStylePalette.h"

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
    return {VXCharacterPalette::sharedPalette().palette_surface(), VXCharacterStylePalette::sharedPalette().palette_surface()};
}

QStringList VXCharacterTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes"), VXLocalizedString("Styles")}; }

int64_t VXCharacterTPalette::selectedSurfaceIndex() const
{
    return selectedSurfaceIndex_ >= 0 && selectedSurfaceIndex_ < paletteSurfacesTitles().size() ? selectedSurfaceIndex_ : 0;
}

void VXCharacterTPalette::setSelectedSurfaceIndex(int64_t index)
{
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, SelectedSurfaceKey);
}

void VXCharacterTPalette::setPaletteEnabled(bool enabled)
{
    VXCharacterStylePalette::sharedPalette().setPaletteEnabled(enabled);
    VXCharacterPalette::sharedPalette().setEnabled(enabled);
}

void VXCharacterTPalette::willBecomeSelectedPalette()
{
    // The styles start following the front document.
    VXCharacterStylePalette::sharedPalette().setActivated(true);
    VXCharacterPalette::sharedPalette().adjust();
}

void VXCharacterTPalette::didResignSelectedPalette() { VXCharacterStylePalette::sharedPalette().setActivated(false); }
