#pragma once
// What every floating palette is to the palette framework: a name that
// stored layouts and menus know it by, the titles and icon its tab shows,
// the surfaces (views) its heap shows one at a time below the title bar,
// and whether it takes input. The palettes themselves live with their
// inspectors; the framework only stacks and shows them.
//
// The notices of selection and visibility are sent to every palette; a
// palette that has nothing to do on them keeps the empty defaults.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace pf::ui {
class View;
}

class VXTPalette {
public:
    virtual ~VXTPalette() = default;
    // Stable across runs: stored layouts name palettes by it.
    virtual QString paletteIdentification() const = 0;
    virtual QString paletteTitle() const = 0;
    // The tab's title.
    virtual QString paletteShortTitle() const { return paletteTitle(); }
    // The tab draws the image of this name followed by "_24" or "_32".
    virtual QString paletteIconBaseName() const { return QString(); }
    // The views the heap shows, not owned by the heap; one title each.
    virtual std::vector<pf::ui::View*> paletteSurfaces() { return {}; }
    virtual QStringList paletteSurfacesTitles() const { return {}; }
    virtual int64_t selectedSurfaceIndex() const { return 0; }
    virtual void setSelectedSurfaceIndex(int64_t) {}
    // Off while a modal panel runs.
    virtual void setPaletteEnabled(bool enabled) = 0;

    virtual void willBecomeSelectedPalette() {}
    virtual void didBecomeSelectedPalette() {}
    virtual void willResignSelectedPalette() {}
    virtual void didResignSelectedPalette() {}
    virtual void willBecomeVisiblePalette() {}
    virtual void didBecomeVisiblePalette() {}
    virtual void willBecomeHiddenPalette() {}
    virtual void didBecomeHiddenPalette() {}

    // The surface shown now, none when the palette has none.
    pf::ui::View* currentSurface()
    {
        const std::vector<pf::ui::View*> surfaces = paletteSurfaces();
        const int64_t index = selectedSurfaceIndex();
        return index >= 0 && index < int64_t(surfaces.size()) ? surfaces[size_t(index)] : nullptr;
    }
};
