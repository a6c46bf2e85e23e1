#pragma once
// What the editing engine asks of a drawn page to find the boxes that show
// a text: the page's bounds and index, the box of text showing a location
// with its transform, the box of the same kind before a given one, and the
// transform of the floating content. VXRenderedPageImp answers it.

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Geometry.h"

#include <cstdint>

class VXDocumentTextRange;
class VXStrikeContainer;

class VXTextShowingPage {
public:
    virtual ~VXTextShowingPage() = default;
    virtual pf::Rect textPageBounds() const = 0;
    virtual uint64_t textPageIndex() const = 0;
    // The first text offset the page shows.
    virtual uint64_t textPageLogicalOffset() const = 0;
    // From the page's floating content into the caller's space.
    virtual VXAffineTransform floatingContentTransform() const = 0;
    virtual VXStrikeContainer* strikeContainerForDocumentTextLocationTransform(const VXDocumentTextRange* location,
                                                                               VXAffineTransform* transform) const = 0;
    virtual VXStrikeContainer* strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
        const VXStrikeContainer* container, VXAffineTransform* transform, bool shouldContainContainer) const = 0;
};
