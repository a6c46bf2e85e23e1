#pragma once
// What page, flachta and column share as containers of containers: placing
// what they hold, naming the text at a point, the main text's strike boxes,
// and the passes that walk down to the strikes (spelling marks, view
// feature zones, PDF destinations and links).

#include "text/locations/VXDocumentTextRange.h"

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Array.h"
#include "pf/Geometry.h"

#include <cstdint>

class VXRenderingDelegate;
namespace pf {
class GraphicsContext;
}

class VXSuperContainer {
public:
    virtual ~VXSuperContainer() = default;

    virtual void positionSubContainers() = 0;
    // The point is in the container's parent's space.
    virtual pf::Ref<VXDocumentTextRange> documentLocationAtPoint(pf::Point point) const = 0;
    // The main text's strike boxes in reading order; none when there are none.
    virtual pf::Ref<pf::Array> mainFlowContainers() const = 0;
    virtual void clearSpellingMarksRendering() = 0;
    // The translation moves the container's parent's space into the view's.
    virtual void addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                     pf::Point viewTranslation,
                                                                     VXRenderingDelegate* delegate) = 0;
    virtual uint64_t logicalOffset() const = 0;
    virtual uint64_t logicalLength() const = 0;
    // The translation moves the container's parent's space into the page's.
    virtual void setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                                pf::Point translation,
                                                                                VXRenderingDelegate* delegate) = 0;
};
