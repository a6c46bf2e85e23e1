/*
 * Keeps the pointer to the installed palette store and passes pasteboard conversions on to it,
 * skipping the store when there is nothing to convert.
 */
#include "controls/pickers/VXColorPaletteStore.h"

#include "foundation/services/VXProcessSlot.h"

namespace {
constinit VXProcessSlot<VXColorPaletteStore*> installedStore("VXColorPaletteStore");
}

VXColorPaletteStore* VXColorPaletteStore::installed() { return installedStore.load(); }

void VXColorPaletteStore::install(VXColorPaletteStore* store) { installedStore.store(store); }

QByteArray VXColorPaletteStore::pasteboardDataForInstalledColor(const VXColor* color)
{
    // Looked up on each call, so a store installed later is used from then on.
    VXColorPaletteStore* store = installed();
    return store && color ? store->pasteboardDataForColor(color) : QByteArray();
}

pf::Ref<VXColor> VXColorPaletteStore::installedColorFromPasteboardData(const QByteArray& data)
{
    VXColorPaletteStore* store = installed();
    return store && !data.isEmpty() ? store->colorFromPasteboardData(data) : nullptr;
}
