#pragma once
// One run of pages that share a page style, as the last flow planned it: it
// starts at the beginning of the text or after a page-style break, and its
// start offset identifies it. Layout's range derives from this one and keeps
// the page models behind it; the document asks only how many pages it made,
// where they stand in the document, and which floating elements it carries.

#include "pf/Object.h"

#include <cstdint>

class VXFloatingElementsContainer;

class VXPageRange : public pf::Object {
public:
    // The pages the last flow made in the range (its page models).
    virtual uint64_t pageModelCount() const = 0;
    // The document-wide page index of the range's page at `index`; the
    // caller keeps `index` below pageModelCount.
    virtual uint64_t pageIndexOfPageModelAtIndex(uint64_t index) const = 0;
    // The "floatingElements" container at the range's start, or none.
    virtual VXFloatingElementsContainer* floatingElements() const = 0;

    // Whether an element stands on a page the range no longer has.
    bool hasOutOfRangeFloaters() const;

    const char* className() const override { return "VXPageRange"; }
};
