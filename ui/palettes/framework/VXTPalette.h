#pragma once
// What every floating palette is to the palette framework: a name that
// stored layouts and menus know it by, the titles it is shown with, and
// whether it takes input. The palettes themselves live with their
// inspectors; the framework only stacks and shows them.

#include <QString>

class VXTPalette {
public:
    virtual ~VXTPalette() = default;
    // Stable across runs: stored layouts name palettes by it.
    virtual QString paletteIdentification() const = 0;
    virtual QString paletteTitle() const = 0;
    // Off while a modal panel runs.
    virtual void setPaletteEnabled(bool enabled) = 0;
};
