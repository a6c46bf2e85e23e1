#pragma once
// Where a colour picker's palette comes from and where it goes, and how a
// colour travels on the pasteboard: the user's colour library, which the
// window's start-up installs (the controls stand below the libraries).
// Without a store the palette starts empty and lives for the run only, and
// no colour is put on the pasteboard or read from it.

#include "attributes/colors/VXColor.h"

#include "pf/Array.h"

#include <QByteArray>

class VXColorPaletteStore {
public:
    virtual ~VXColorPaletteStore() = default;

    // The user's default palette; none when it cannot be read.
    virtual pf::Ref<pf::Array> loadDefaultColorPalette() = 0;
    virtual void saveDefaultColorPalette(const pf::Array* colors) = 0;
    // Empty data when the colour cannot be written.
    virtual QByteArray pasteboardDataForColor(const VXColor* color) = 0;
    // None when the data holds no colour.
    virtual pf::Ref<VXColor> colorFromPasteboardData(const QByteArray& data) = 0;

    // The installed store, none until the window's start-up installs one.
    static VXColorPaletteStore* installed();
    static void install(VXColorPaletteStore* store);

    // Through the installed store: empty data, or none, without one.
    static QByteArray pasteboardDataForInstalledColor(const VXColor* color);
    static pf::Ref<VXColor> installedColorFromPasteboardData(const QByteArray& data);
};
