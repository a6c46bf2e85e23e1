#pragma once
// The laid-out pages of a document, as an exporter walks them: a document
// window answers with the pages its view shows, a program without a window
// with the pages of its own flow. Pages are made on demand and may be
// dropped once drawn.

#include "document/flow/VXRenderedPage.h"

#include "pf/Object.h"

#include <cstdint>

class VXRenderedPageArray {
public:
    virtual ~VXRenderedPageArray() = default;
    virtual uint64_t pageCount() = 0;
    // None for an index past the end, or a page that cannot be made.
    virtual pf::Ref<VXRenderedPage> renderedPageWithIndex(uint64_t index) = 0;
};
