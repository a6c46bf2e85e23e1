#include "typesetting/opentype/VXOTClassArray.h"

#include "typesetting/opentype/VXOTCommon.h"

#include <algorithm>

std::unique_ptr<VXOTClassArray> VXOTClassArray::read(const VXOTBytes& t, size_t classDef)
{
    const uint16_t format = t.u16(classDef);
    auto array = std::make_unique<VXOTClassArray>();
    // The glyphs the table can give a class other than 0: format 1 from its
    // start glyph, format 2 within its ranges' bounds (a damaged table's
    // ranges may overlap or be out of order; the reader is asked glyph by
    // glyph, so the array answers what it answers).
    uint32_t first = 0, last = 0;
    bool any = false;
    if (format == 1) {
        const uint16_t count = t.u16(classDef + 4);
        first = t.u16(classDef + 2);
        last = std::min<uint32_t>(first + count, 0x10000) - 1;
        any = count > 0;
    } else if (format == 2) {
        const uint16_t count = t.u16(classDef + 2);
        for (size_t k = 0; k < count && t.contains(classDef + 4 + 6 * k, 6); ++k) {
            const uint32_t start = t.u16(classDef + 4 + 6 * k), end = t.u16(classDef + 6 + 6 * k);
            if (start > end)
                continue;
            first = any ? std::min(first, start) : start;
            last = any ? std::max(last, end) : end;
            any = true;
        }
    } else {
        return nullptr;
    }
    if (!any)
        return array;
    const VXOTClassDefProc reader = format == 1 ? ClassDefFormat1LookupGlyphClass : ClassDefFormat2LookupGlyphClass;
    array->first_ = uint16_t(first);
    array->classes_.resize(last - first + 1);
    VXOTReadClasses(t, classDef, reader, first, array->classes_);
    while (!array->classes_.empty() && array->classes_.back() == 0)
        array->classes_.pop_back();
    array->classes_.shrink_to_fit();
    return array;
}
