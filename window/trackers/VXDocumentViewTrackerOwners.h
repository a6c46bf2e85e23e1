#pragma once
// What the paged view answers the engine's trackers while one of them
// follows a press on the pages.
//
// A picture, equation or text box dragged or resized works in window space;
// the view finds the page under the pointer, the guides that page offers
// and shows the guides in use on that page until the button goes up.
//
// A tracker that talks back (a table's line) has its value shown in the
// view's value box, 14 points below the tracking point, for as long as it
// tracks; one that moves a vertical line (a column's) also shows the line
// over the pages from the margin ruler, while the ruler is shown.

#include "object-editing/graphics/VXGraphicObjectEditor.h"
#include "object-editing/trackers/VXTrackingValueFeedback.h"

class VXTextDocumentView;

class VXDocumentViewGraphicTrackerOwner : public VXGraphicObjectTrackerOwner {
public:
    explicit VXDocumentViewGraphicTrackerOwner(VXTextDocumentView& view) : view_(view) {}
    // Takes the guides away, should a tracker not have done so.
    ~VXDocumentViewGraphicTrackerOwner() override;
    VXDocumentViewGraphicTrackerOwner(const VXDocumentViewGraphicTrackerOwner&) = delete;
    VXDocumentViewGraphicTrackerOwner& operator=(const VXDocumentViewGraphicTrackerOwner&) = delete;

    VXEditorView* graphicObjectTrackerView() override { return nullptr; }
    VXTextShowingPage* pageRenderingAtPointForGraphicObjectTracker(pf::Point point, uint64_t* pageIndex) override;
    pf::Ref<pf::Array> possibleTrackingGuideLocationsForPageIndexExcludingFloaterWithID(
        uint64_t pageIndex, const std::optional<QString>& excludedID) override;
    void setTrackingGuideLocationsForPageIndexPlusOne(pf::Ref<pf::Array> guides, uint64_t pageIndexPlusOne) override;

private:
    VXTextDocumentView& view_;
    bool showing_ = false;
};

// The view's value box as the trackers' feedback drives it: opened in the
// tracker's view, it stands in the document view at the same place.
class VXDocumentViewTrackingValueBox : public VXTrackingValueBox {
public:
    explicit VXDocumentViewTrackingValueBox(VXTextDocumentView& view) : view_(view) {}

    void openInViewTypingEnabled(VXEditorView* view, bool typingEnabled) override;
    void setValue(double value) override;
    void setPosition(pf::Point point) override;
    void close() override;

private:
    VXTextDocumentView& view_;
    VXEditorView* openedIn_ = nullptr; // not retained: the tracker's view
    bool open_ = false;
};

// The margin ruler's guide line as the trackers' feedback drives it.
class VXDocumentViewTrackingRuler : public VXTrackingRuler {
public:
    explicit VXDocumentViewTrackingRuler(VXTextDocumentView& view) : view_(view) {}

    void showTrackingLineAtXInView(double x, VXEditorView* view) override;
    void hideTrackingLine() override;

private:
    VXTextDocumentView& view_;
};

// The value feedback of one press, over the view's box and its pane's ruler.
class VXDocumentViewTrackerFeedback {
public:
    explicit VXDocumentViewTrackerFeedback(VXTextDocumentView& view)
        : box_(view), ruler_(view), feedback_(&box_, &ruler_)
    {
    }
    VXTrackerOwner* owner() { return &feedback_; }

private:
    VXDocumentViewTrackingValueBox box_;
    VXDocumentViewTrackingRuler ruler_;
    VXTrackingValueFeedback feedback_;
};
