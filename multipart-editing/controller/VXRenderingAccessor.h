#pragma once
// What an editor asks of the view that draws its document: the drawn page
// that shows a location, the text a page shows, and the frames that show
// the text of a location. A pane's document view answers it; a rich-text
// field answers it for its own box.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

class VXDocumentTextRange;
class VXTextFrameAccessorProvider;
class VXTextShowingPage;

class VXRenderingAccessor {
public:
    virtual ~VXRenderingAccessor() = default;
    // None while no drawn page shows the location.
    virtual VXTextShowingPage* renderedPageAtDocumentLocation(const VXDocumentTextRange* location) = 0;
    // The main-text range page `index` shows; empty for a page not planned.
    virtual pf::Range textRangeOfPageAtIndex(uint64_t index)
    {
        (void)index;
        return pf::makeRange(0, 0);
    }
    // None while the part is not shown.
    virtual pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocation(
        const VXDocumentTextRange* location) = 0;
};
