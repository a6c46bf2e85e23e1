/*
 * Maps table indexes to colours and back, and edits the palette behind that mapping. Lookups and
 * edits alike subtract the number of leading slots to reach the palette array, which colorArray()
 * fills lazily. An edit that gets past the slot check ends in saveColorArray(), so the array in
 * memory and the installed store stay in step.
 */
#include "controls/pickers/VXColorList.h"

#include "controls/pickers/VXColorPaletteStore.h"

#include "foundation/logging/VXLog.h"
#include "pf/Null.h"

pf::Ref<VXColorList> VXColorList::colorListWithOptions(unsigned options) { return pf::make<VXColorList>(options); }

VXColorList::VXColorList(unsigned options) : allowNone_(options & AllowNone), allowAny_(options & AllowAny) {}

pf::MutableArray* VXColorList::colorArray()
{
    if (!rawColorArray_)
        loadColorArray();
    // Without a store, or when the palette cannot be read, the array is still unset here; an empty
    // one lets callers count and append as usual.
    if (!rawColorArray_)
        rawColorArray_ = pf::MutableArray::create();
    return rawColorArray_.get();
}

void VXColorList::loadColorArray()
{
    VXColorPaletteStore* store = VXColorPaletteStore::installed();
    // The list edits its own copy, not the array the store handed out.
    if (pf::Ref<pf::Array> palette = store ? store->loadDefaultColorPalette() : nullptr)
        rawColorArray_ = palette->mutableCopy();
}

void VXColorList::saveColorArray()
{
    VXColorPaletteStore* store = VXColorPaletteStore::installed();
    if (rawColorArray_ && store)
        store->saveDefaultColorPalette(rawColorArray_.get());
}

pf::Object* VXColorList::colorAtIndex(size_t index)
{
    if (index < virtualColorCount())
        return allowAny_ && index == 0 ? pf::Null::null() : nullptr;
    pf::MutableArray* colors = colorArray();
    // With both slots present, index 0 is any, 1 is none, and 2 becomes palette entry 0.
    const size_t j = index - virtualColorCount();
    return j < colors->count() ? colors->objectAtIndex(j) : nullptr;
}

int64_t VXColorList::colorIndexForColor(const pf::Object* color)
{
    if (allowAny_ && color == pf::Null::null())
        return 0;
    if (allowNone_ && !color)
        return allowAny_ ? 1 : 0;
    const auto* wanted = dynamic_cast<const VXColor*>(color);
    if (!wanted)
        return -1;
    pf::MutableArray* colors = colorArray();
    for (size_t i = 0; i < colors->count(); ++i) {
        if (wanted->isEqual(colors->objectAtIndex(i)))
            return int64_t(i + virtualColorCount());
    }
    return -1;
}

void VXColorList::setColorInsertForColorIndex(VXColor* color, bool insert, size_t index)
{
    if (index < virtualColorCount()) {
        VXLog_imp(1, "%s trying to set color for virtual slot (%lu)", __PRETTY_FUNCTION__, (unsigned long)index);
        return;
    }
    pf::MutableArray* colors = colorArray();
    const size_t j = index - virtualColorCount();
    if (j < colors->count()) {
        if (!color)
            colors->removeObjectAtIndex(j);
        else if (insert)
            colors->insertObjectAtIndex(pf::Ref<pf::Object>(color), j);
        else
            colors->replaceObjectAtIndexWithObject(j, pf::Ref<pf::Object>(color));
    } else if (color) {
        // addColor() passes colorCount(), so j equals the palette's count and the colour lands
        // here.
        colors->addObject(pf::Ref<pf::Object>(color));
    } else {
        VXLog_imp(1, "%s unexpected nil color for color index: %ld", __PRETTY_FUNCTION__, (long)index);
    }
    saveColorArray();
}
