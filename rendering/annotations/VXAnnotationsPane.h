#pragma once
// The column beside a page that holds a bubble for each comment and tracked
// change on that page, each joined by a thin line to its text. A page view
// shows it at the page's side; PDF export draws it beside each exported
// page. When the bubbles do not fit the pane's height they are spread over
// bubble pages, paged with two buttons in a strip at the pane's bottom.
//
// The pane's space has its origin at the bottom-left, y up: the bottom 20
// points are the button strip, every bubble page covers the rest.

#include "rendering/annotations/VXAnnotationsPaneOwner.h"
#include "rendering/annotations/VXAnnotationBubblePage.h"

#include "text/locations/VXDocumentTextRange.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXAnnotationsPane : public pf::Object {
public:
    static constexpr double kButtonStripHeight = 20;
    static constexpr double kPaneWidth = 168;

    // The owner (not owned) may be none, as in PDF export.
    static pf::Ref<VXAnnotationsPane> initWithSizeOwnerDrawUserNameDrawDate(pf::Size size,
                                                                            VXAnnotationsPaneOwner* owner,
                                                                            bool drawUserName, bool drawDate);
    VXAnnotationsPane(pf::Size size, VXAnnotationsPaneOwner* owner, bool drawUserName, bool drawDate);

    pf::Size size() const { return size_; }
    pf::Rect nominalRect() const { return {{0, 0}, size_}; }

    // Locations (VXAnnotationLocation) already placed on their page, in the
    // order of their bubbles; the offset moves the pane's space into the page's.
    void setAnnotationLocationsPageOffset(const pf::Array* locations, double pageOffset);
    // Empties the pane: no pages, the first page shown, no button pressed.
    void reset();
    void removeAllPages() { bubblePages_.clear(); }
    void addPage();
    void addBubble(pf::Ref<VXAnnotationBubble> bubble);
    void layoutBubblePagesWithPageOffset(double pageOffset);

    const std::vector<pf::Ref<VXAnnotationBubblePage>>& bubblePages() const { return bubblePages_; }
    uint64_t currentBubblePageIndex() const { return currentBubblePage_; }
    VXAnnotationBubblePage* currentBubblePage() const;
    // Limited to the last page (0 without pages).
    void setCurrentBubblePageIndex(uint64_t index);
    bool pageUpEnabled() const { return currentBubblePage_ > 0; }
    bool pageDownEnabled() const { return currentBubblePage_ + 1 < bubblePages_.size(); }
    void pageUp();
    void pageDown();
    // The button strip at the rectangle's bottom: page up on the left half.
    static pf::Rect buttonRectForPageUpRect(bool pageUp, pf::Rect rect);

    // The rectangle is the pane's nominal rectangle in the caller's space.
    void drawInContextRectRenderOptionsRenderingDelegate(pf::GraphicsContext* context, pf::Rect rect,
                                                         uint32_t renderOptions, VXRenderingDelegate* delegate);
    static void drawPageButtonInContextRectImageEnabledHilighted(pf::GraphicsContext* context, pf::Rect rect,
                                                                 const QString& image, bool enabled,
                                                                 bool hilighted);
    void drawConnectionsInContext(pf::GraphicsContext* context, pf::Rect pageRectInView, double pageScaling,
                                  pf::Rect annotationsPaneRectInView, double annotationsPaneScaling,
                                  double pageLeftMargin, bool compactViewMode, uint32_t renderOptions);

    // Points and rectangles in the pane's space.
    VXAnnotationsPaneElementSpec hitTestPoint(pf::Point point) const;
    pf::Rect rectForElement(VXAnnotationsPaneElementSpec element) const;
    void setHilightForElement(bool hilight, VXAnnotationsPaneElementSpec element);
    bool hilightForElement(VXAnnotationsPaneElementSpec element) const;
    VXAnnotationBubble* getBubble(VXAnnotationsPaneBubbleSpec spec) const;

    // The bubble that shows the comment a range inside a comment's text
    // belongs to, with its page when asked; none when the range's offset
    // lies outside that comment's text.
    VXAnnotationBubble* annotationBubbleWithLocationBubblePage(const VXDocumentTextRange* range,
                                                               VXAnnotationBubblePage** bubblePage) const;
    VXAnnotationBubble* annotationBubbleWithLocation(const VXDocumentTextRange* range) const
    {
        return annotationBubbleWithLocationBubblePage(range, nullptr);
    }

    // Marks the bubbles that meet the owner's selection; one selected bubble
    // on another page brings that page forward.
    void refreshSelection(bool redraw = true);
    void updateMouseOverForPoint(pf::Point point);
    void addViewFeatureZonesRenderingDelegate(pf::MutableArray* zones, VXRenderingDelegate* delegate);

    bool drawUserName() const { return drawUserName_; }
    bool drawDate() const { return drawDate_; }
    bool pageUpHilighted() const { return pageUpHilighted_; }
    bool pageDownHilighted() const { return pageDownHilighted_; }

    const char* className() const override { return "VXAnnotationsPane"; }

private:
    VXAnnotationBubblePage* pageAtIndex(uint64_t index) const;
    void drawPageButtons(pf::GraphicsContext* context, pf::Rect rect);
    bool selectBubblesInRange(const VXDocumentTextRange* range, uint64_t* selectedCount, uint64_t* firstPage);

    VXAnnotationsPaneOwner* owner_;   // not owned
    pf::Size size_;
    std::vector<pf::Ref<VXAnnotationBubblePage>> bubblePages_;
    uint64_t currentBubblePage_ = 0;
    bool pageUpHilighted_ = false;
    bool pageDownHilighted_ = false;
    bool drawUserName_;
    bool drawDate_;
};
