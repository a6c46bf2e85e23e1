/*
 * Wraps the shared VXAutotitlePalette as a palette with a single surface, titled Attributes.
 * Enabling and refreshing are passed on to it; only the selected surface index is kept here, with
 * a copy in the user defaults.
 */
#include "ui/palettes/autotitles/VXAutotitleTPalette.h"

#include "ui/palettes/autotitles/VXAutotitlePalette.h"

#include "model/attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

VXAutotitleTPalette& VXAutotitleTPalette::sharedPalette()
{
    // Never deleted, so no destructor runs at exit, when objects it uses may already be gone.
    static VXAutotitleTPalette* palette = new VXAutotitleTPalette;
    return *palette;
}

VXAutotitleTPalette::VXAutotitleTPalette()
    : selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(VXAutotitleTPaletteSelectedSurfaceKey))
{
}

QString VXAutotitleTPalette::paletteTitle() const { return VXLocalizedString("Auto-Title"); }

std::vector<pf::ui::View*> VXAutotitleTPalette::paletteSurfaces()
{
    return {VXAutotitlePalette::sharedPalette().paletteSurface()};
}

QStringList VXAutotitleTPalette::paletteSurfacesTitles() const { return {VXLocalizedString("Attributes")}; }

void VXAutotitleTPalette::setSelectedSurfaceIndex(int64_t index)
{
    // Written through on each change, so the constructor finds it at the next start.
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, VXAutotitleTPaletteSelectedSurfaceKey);
}

void VXAutotitleTPalette::setPaletteEnabled(bool enabled) { VXAutotitlePalette::sharedPalette().setPaletteEnabled(enabled); }

void VXAutotitleTPalette::willBecomeSelectedPalette() { VXAutotitlePalette::sharedPalette().adjust(); }
