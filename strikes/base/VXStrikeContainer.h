#pragma once
// A placed box of laid-out text as views, editors and exporters see it:
// what they draw, hit-test, select in and ask for caret positions. Points
// given to hit tests are in the owner's space unless said otherwise;
// rectangles answered are in the container's own space.

#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/records/VXTextRecords.h"
#include "text/locations/VXTextLocation.h"

#include "pf/Geometry.h"
#include "pf/GraphicsContext.h"

#include <cstdint>
#include <optional>
#include <vector>

class VXLineStrike;
class VXRenderingDelegate;
class VXStrike;
class VXStrikeContainerDrawingAttachment;

class VXStrikeContainer {
public:
    virtual ~VXStrikeContainer() = default;

    // From the container's space to its owner's.
    virtual VXAffineTransform contentTransform() const = 0;
    // A point in the container's space.
    virtual VXCharacterEdge hitTestContainerPoint(pf::Point point) const = 0;
    virtual std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range range, bool leadingEdge, bool unifyHeight) const = 0;
    virtual pf::Rect refreshRectForRange(pf::Range range) const = 0;
    virtual pf::Point getGlyphOriginAtOffset(uint64_t offset) const = 0;
    virtual VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const = 0;
    virtual uint64_t logicalOffset() const = 0;
    virtual uint64_t logicalLength() const = 0;
    virtual pf::Range logicalRange() const = 0;
    virtual pf::Point getOrigin() const = 0;
    virtual pf::Size getBounds() const = 0;
    virtual VXStrike* strikeAtOffset(uint64_t offset) const = 0;
    virtual VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset,
                                                                             int64_t* offsetCorrection,
                                                                             int64_t* lengthCorrection) const = 0;
    virtual uint64_t lineIndexForOffset(uint64_t offset) const = 0;
    virtual VXLineStrike* lineStrikeForLineIndex(uint64_t index) const = 0;
    // The rectangle is in the owner's space.
    virtual void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                                   uint32_t renderOptions,
                                                                   VXRenderingDelegate* delegate) = 0;
    // The caret of a location: where it stands and how far it reaches below
    // and above; false (nothing written) when the location is not here.
    virtual bool pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                                   VXTextLocation location) const = 0;
    // Not owned.
    virtual void setDrawingAttchment(VXStrikeContainerDrawingAttachment* attachment) = 0;
};

// What an owner draws over a box of text (the header and footer editing
// overlay), with the backgrounds of the box.
class VXStrikeContainerDrawingAttachment {
public:
    virtual ~VXStrikeContainerDrawingAttachment() = default;
    virtual void drawStrikeBoxAttachmentRenderOptions(VXStrikeContainer* box, uint32_t renderOptions) = 0;
};
