#pragma once
// A floating element while it is dragged or resized: the element as it is
// shown now, and the page it stood on before (its page range's start and its
// page in that range), so that layout can leave it out there and draw it
// where it is dragged to.

#include "structures/objects/VXFloatingElement.h"

#include <cstdint>

class VXFloatingElementOverride : public pf::Object {
public:
    VXFloatingElementOverride(pf::Ref<VXFloatingElement> element, uint64_t originalPageRangeStart,
                              uint64_t originalIndexInPageRange)
        : element_(std::move(element)), originalPageRangeStart_(originalPageRangeStart),
          originalIndexInPageRange_(originalIndexInPageRange)
    {
    }
    static pf::Ref<VXFloatingElementOverride> initWithElementOriginalPageRangeStartOriginalIndexInPageRange(
        pf::Ref<VXFloatingElement> element, uint64_t originalPageRangeStart, uint64_t originalIndexInPageRange)
    {
        return pf::make<VXFloatingElementOverride>(std::move(element), originalPageRangeStart, originalIndexInPageRange);
    }

    // While dragged, its indexInPageRange holds the document-wide index of
    // the page it is over.
    VXFloatingElement* element() const { return element_.get(); }
    uint64_t originalPageRangeStart() const { return originalPageRangeStart_; }
    uint64_t originalIndexInPageRange() const { return originalIndexInPageRange_; }

    const char* className() const override { return "VXFloatingElementOverride"; }

private:
    pf::Ref<VXFloatingElement> element_;
    uint64_t originalPageRangeStart_;
    uint64_t originalIndexInPageRange_;
};
