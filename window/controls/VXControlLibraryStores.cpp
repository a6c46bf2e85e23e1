/*
 * Connects two control interfaces to the shared library managers through small adapters that hold
 * no data and only forward. Once the install function has run, a palette or tag image request made
 * through an interface reaches the matching manager, and its result is handed back unchanged.
 */
#include "window/controls/VXControlLibraryStores.h"

#include "controls/pickers/VXColorPaletteStore.h"
#include "controls/tags/VXTagImageSource.h"

#include "libraries/colors/VXColorListManager.h"
#include "libraries/tags/VXTagManager.h"

namespace {

class LibraryColorPaletteStore final : public VXColorPaletteStore {
public:
    pf::Ref<pf::Array> loadDefaultColorPalette() override
    {
        // The manager is asked for on each call, so the adapter keeps no pointer to it.
        return VXColorListManager::sharedManager()->loadDefaultColorPalette();
    }
    void saveDefaultColorPalette(const pf::Array* colors) override
    {
        VXColorListManager::sharedManager()->saveDefaultColorPalette(colors);
    }
    QByteArray pasteboardDataForColor(const VXColor* color) override
    {
        return VXColorListManager::pasteboardDataForColor(color);
    }
    pf::Ref<VXColor> colorFromPasteboardData(const QByteArray& data) override
    {
        return VXColorListManager::colorFromPasteboardData(data);
    }
};

class LibraryTagImageSource final : public VXTagImageSource {
public:
    VXImage* tagImageForTagValue(const QString& value) override
    {
        return VXTagManager::sharedManager()->tagImageForTagValue(value);
    }
};

} // namespace

void VXInstallControlLibraryStores()
{
    // Kept for the run: the controls hold no reference to them.
    static LibraryColorPaletteStore palette;
    static LibraryTagImageSource tags;
    // Both statics are built on the first call only, so a repeated call passes the same two
    // addresses again.
    VXColorPaletteStore::install(&palette);
    VXTagImageSource::install(&tags);
}
