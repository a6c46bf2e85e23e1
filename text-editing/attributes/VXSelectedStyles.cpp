/*
 * Finds the styles shown for a selection by handing a real range to one callback and a caret's
 * attributes to another, so one routine serves several style kinds.
 */
#include "text-editing/attributes/VXSelectedStyles.h"

#include "text/editing/VXString.h"

#include <algorithm>

pf::Ref<pf::Array> VXSelectedStylesOfString(VXString* string, pf::Range selection, pf::Ref<pf::Array>* overridden,
                                            VXStylesInRangeCollector collectInRange, VXStyleOfAttributes styleAt)
{
    // Cleared first so that the early return for no text leaves no stale array with the caller.
    if (overridden)
        *overridden = nullptr;
    if (!string || string->length() == 0)
        return nullptr;
    if (selection.length > 0 && pf::maxRange(selection) <= string->length()) {
        pf::Ref<pf::MutableArray> over;
        pf::Ref<pf::MutableArray> styles = collectInRange(string, selection, &over);
        if (overridden)
            *overridden = over;
        return styles;
    }
    // A caret, or a range reaching past the end, shows the style at one character. The index is
    // held to the last character: in a text of length 5, a caret at 5 reads index 4.
    auto styles = pf::MutableArray::create();
    auto over = pf::MutableArray::create();
    bool hasOverrides = false;
    if (pf::Object* style =
            styleAt(string->attributesAtIndex(std::min<uint64_t>(selection.location, string->length() - 1)), &hasOverrides)) {
        styles->addObject(pf::Ref<pf::Object>(style));
        if (hasOverrides)
            over->addObject(pf::Ref<pf::Object>(style));
    }
    if (overridden)
        *overridden = over;
    return styles;
}
