/*
 * Forwards the framework's calls to the shared inspectors through the function pointers in the
 * description. A null styles pointer leaves the palette with its attributes surface alone, so each
 * use of it is tested first.
 */
#include "palettes/framework/VXTabbedPalette.h"

#include "palettes/styles/VXStylePalette.h"

#include "attributes/interface/VXLocalization.h"

#include "pf/UserDefaults.h"

#include <utility>

// description_ is declared before the index and so is initialised first; the key is read from the
// member because the parameter has been moved from.
VXTabbedPalette::VXTabbedPalette(Description description)
    : description_(std::move(description)),
      selectedSurfaceIndex_(pf::UserDefaults::standard()->integerForKey(description_.selectedSurfaceKey))
{
}

QString VXTabbedPalette::paletteTitle() const { return VXLocalizedString(description_.title); }

std::vector<pf::ui::View*> VXTabbedPalette::paletteSurfaces()
{
    // The order gives the stored index its meaning, 0 attributes and 1 styles; the titles must
    // keep to it.
    std::vector<pf::ui::View*> surfaces{description_.attributes.surface()};
    if (description_.styles)
        surfaces.push_back(description_.styles().palette_surface());
    return surfaces;
}

QStringList VXTabbedPalette::paletteSurfacesTitles() const
{
    QStringList titles{VXLocalizedString("Attributes")};
    if (description_.styles)
        titles << VXLocalizedString("Styles");
    return titles;
}

int64_t VXTabbedPalette::selectedSurfaceIndex() const
{
    return selectedSurfaceIndex_ >= 0 && selectedSurfaceIndex_ < surfaceCount() ? selectedSurfaceIndex_ : 0;
}

void VXTabbedPalette::setSelectedSurfaceIndex(int64_t index)
{
    // Stored as given: the range is checked on reading.
    selectedSurfaceIndex_ = index;
    pf::UserDefaults::standard()->setIntegerForKey(index, description_.selectedSurfaceKey);
}

void VXTabbedPalette::setPaletteEnabled(bool enabled)
{
    if (description_.styles)
        description_.styles().setPaletteEnabled(enabled);
    description_.attributes.setEnabled(enabled);
}

void VXTabbedPalette::willBecomeSelectedPalette()
{
    if (description_.styles)
        description_.styles().setActivated(true);
    description_.attributes.adjust();
}

void VXTabbedPalette::didResignSelectedPalette()
{
    if (description_.styles)
        description_.styles().setActivated(false);
}
