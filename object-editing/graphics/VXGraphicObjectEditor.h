#pragma once
// What the resize and drag trackers ask of the editor of the selected graphic
// object (an inline image, equation or text box, or a floating element), and
// of the document view that runs them.

#include "object-editing/graphics/VXGraphicObjectRectPart.h"
#include "text-editing/accessors/VXEditorView.h"
#include "text-editing/accessors/VXTransformAndView.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <optional>

class VXTextShowingPage;

class VXObjectEditor {
public:
    virtual ~VXObjectEditor() = default;
    // The object's frame in the returned view's coordinates (when `frame` is
    // given); none when the object is not shown.
    virtual VXEditorView* getObjectFrameAndView(pf::Rect* frame) = 0;
    // VXContextualActionItem objects for the object overlay.
    virtual pf::Ref<pf::Array> overlayContextActions() = 0;
    virtual uint64_t elementPageIndex() = 0;
};

class VXGraphicObjectEditor : public VXObjectEditor {
public:
    // One drag: the changes between them are one undo step.
    virtual void beginDirectManipulationSession() = 0;
    virtual void endDirectManipulationSession() = 0;
    virtual bool wantsToPinMouseWhenTrackingCorner() = 0;
    virtual bool shouldConstrainProportions() = 0;
    // Page index and origin in page coordinates.
    virtual void dragElementToPageIndexOrigin(uint64_t pageIndex, pf::Point origin) = 0;
    virtual bool isFloatingImageEditor() = 0;
    virtual pf::Ref<pf::Object> dragImageWithSize(pf::Size) { return {}; }
    virtual pf::Size snapToSizeForRectPart(VXGraphicObjectRectPart part) = 0;
    virtual VXTransformAndView elementRootContainerTransformAndView() = 0;
    virtual pf::Rect elementFrameInRootContainer() = 0;
    virtual void setElementFrameInRootContainer(pf::Rect frame) = 0;
    // Floating elements only.
    virtual std::optional<QString> floatingObjectID() = 0;
};

// The document view that runs the object trackers.
class VXGraphicObjectTrackerOwner {
public:
    virtual ~VXGraphicObjectTrackerOwner() = default;
    // The view the drag positions are given in.
    virtual VXEditorView* graphicObjectTrackerView() = 0;
    // The page under the point (the nearest page), with its index.
    virtual VXTextShowingPage* pageRenderingAtPointForGraphicObjectTracker(pf::Point point, uint64_t* pageIndex) = 0;
    virtual pf::Ref<pf::Array> possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
        uint64_t pageIndex, const std::optional<QString>& excludedID) = 0;
    // Shows the guides on page (index plus one) - 1; none and 0 clear them.
    virtual void setTrackingGuideLocationsForPageIndexPlusOne(pf::Ref<pf::Array> guides, uint64_t pageIndexPlusOne) = 0;
};
