#pragma once
// Where the floating elements of a laid-out main text leave in a DOCX: each
// is anchored to the first paragraph that starts on its page (the paragraph
// running onto the page when none starts there), so that a reader placing
// it against that paragraph's page finds the page it stands on. The map
// holds, by the offset of each anchor paragraph, the array of its elements.

#include "foundation/containers/VXOffsetMappedArray.h"

#include "pf/Array.h"
#include "pf/AttributedString.h"

class VXPageMap;

class VXDXEFloatingElementsMap {
public:
    // Whether a page range of the text holds floating elements; reads the
    // text only, so a caller lays the text out only when it must.
    static bool textHasFloatingElements(const pf::AttributedString* text);
    // The map over the text's page map and planned pages; none when no
    // element stands on a planned page.
    static pf::Ref<VXOffsetMappedArray> mapForText(const pf::AttributedString* text, VXPageMap* pageMap,
                                                   pf::Array* plannedPages);
};
