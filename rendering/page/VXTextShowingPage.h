#pragma once
// What the editing engine asks of a drawn page to find the boxes that show
// a text: the page's bounds and index, the box of text showing a location
// with its transform, the box of the same kind before a given one, and the
// transform of the floating content; the texts it shows and where its
// annotation bubbles stand; and what the object editors and their trackers
// ask of the page a floating element stands on. VXRenderedPageImp answers it.

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

#include <cstdint>
#include <vector>

namespace pf { class Array; }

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
    // The ranges of the texts shown, in order (VXDocumentTextRange).
    virtual pf::Ref<pf::Array> collectTextRanges() const = 0;
    // The annotation locations placed as the page's bubbles stand, those
    // the page does not show left out.
    virtual pf::Ref<pf::Array> positionAndFilterAnnotationLocationsExtraLocation(const pf::Array* locations,
                                                                                 const pf::Object* extraLocation) const = 0;

    // ---- the page as the object editors see it (page coordinates) ----
    virtual pf::Rect textPageContentBounds() const = 0;
    // The page range the page belongs to, and its place in that range.
    virtual uint64_t textPageRangeStart() const = 0;
    virtual uint64_t textPageIndexInPageRange() const = 0;
    // VXFloatingElementRendering, back to front; none without any.
    virtual const pf::Array* textPageFloatingElements() const = 0;
    // The index marks' indicators (VXGhostInlineIndicator) the page draws
    // beside its text; none without any.
    virtual const pf::Array* textPageIndexMarkIndicators() const { return nullptr; }
    // The rectangles of the page's text columns, band by band.
    virtual std::vector<pf::Rect> textPageColumnRects() const = 0;
    // The header's (or footer's) box in the page's space and the height its
    // text needs, which may be more than the box gives; false without one.
    virtual bool textPageHooterBoxUnadjustedHeight(bool isHeader, pf::Rect* box, double* unadjustedHeight) const
    {
        (void)isHeader;
        (void)box;
        (void)unadjustedHeight;
        return false;
    }
};
