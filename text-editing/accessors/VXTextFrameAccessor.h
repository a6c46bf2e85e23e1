#pragma once
// One laid-out box of text as one view shows it: the strike container, the
// view, the page that holds it and the transforms from the container's
// space and the page's into the view's. Editors, the selection and the
// spelling marks turn text ranges into view rectangles with it and back,
// refresh and scroll to ranges, and step into the frames nested in a frame
// (table cells, text boxes, pieces of inline texts).
//
// An accessor is made for one question: it does not follow a re-layout.

#include "text-editing/accessors/VXEdgedRange.h"

#include "strikes/box/VXTableHitTestResult.h"

#include "foundation/records/VXGeometryFunctions.h"

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

class VXEditorView;
class VXTextShowingPage;
class VXStrikeContainer;
struct VXTableCellLocation;

class VXTextFrameAccessor : public pf::Object {
public:
    virtual VXStrikeContainer* strikeContainer() const = 0;
    virtual VXAffineTransform transform() const = 0;
    virtual VXEditorView* view() const = 0;
    virtual VXTextShowingPage* enclosingRenderedPage() const = 0;
    virtual pf::Range logicalRange() const = 0;
    virtual pf::Size textFrameSize() const = 0;
    virtual void refreshRenderingOfEdgedRange(VXEdgedRange range) = 0;
    virtual void scrollToShowEdgedRangeBehavior(VXEdgedRange range, int32_t behavior) = 0;
    // None for the view means the accessor's own view.
    virtual pf::Point transPointFromView(pf::Point point, const VXEditorView* view) const = 0;
    virtual pf::Point transPointToView(pf::Point point, const VXEditorView* view) const = 0;
    virtual pf::Rect transRectFromView(pf::Rect rect, const VXEditorView* view) const = 0;
    virtual pf::Rect transRectToView(pf::Rect rect, const VXEditorView* view) const = 0;
    virtual pf::Rect transRectToFloaterSpace(pf::Rect rect) const = 0;
    virtual bool containsWrappableInlineForOffset(uint64_t offset) const = 0;
    virtual pf::Rect inlineFrameAtOffsetWrappable(uint64_t offset, bool wrappable) const = 0;
    virtual pf::Object* inlineObjectAtOffsetWrappable(uint64_t offset, bool wrappable) const = 0;
    // The point in the container's space.
    virtual VXTableHitTestResult hitTestTableAtPointRowGroupOffsetConstrain(pf::Point point, uint64_t rowGroupOffset,
                                                                            bool constrain) const = 0;

    const char* className() const override { return "VXTextFrameAccessor"; }
};
