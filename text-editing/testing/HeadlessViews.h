#pragma once
// Views without a display for the editing tests: a view that records what
// it was asked to redraw and to scroll to, page views that stand a
// document's rendered pages one under the other in such a view, a view
// enclosing one box, and a clock driven by hand.

#include "text-editing/accessors/VXDocumentPageContainer.h"
#include "text-editing/accessors/VXEditorView.h"
#include "text-editing/selection/VXCaretClock.h"

#include "rendering/annotations/VXAnnotationsPane.h"
#include "rendering/page/VXRenderedPageImp.h"

#include "attributes/styles/page/VXPageBackgroundImage.h"

#include "pf/Array.h"

#include <functional>
#include <map>
#include <vector>

class VXTarsinDocumentModel;

namespace editingtest {

class RecordingView : public VXEditorView {
public:
    struct Scroll {
        pf::Rect rect;
        bool force;
        bool center;
    };
    explicit RecordingView(VXAffineTransform toWindow = VXAffineTransform{}) : toWindow_(toWindow) {}
    VXAffineTransform transformToWindow() const override { return toWindow_; }
    void setNeedsDisplayInRect(pf::Rect rect) override { refreshed.push_back(rect); }
    void scrollToShowRectForceCenter(pf::Rect rect, bool force, bool center) override
    {
        scrolls.push_back({rect, force, center});
    }
    std::vector<pf::Rect> refreshed;
    std::vector<Scroll> scrolls;

private:
    VXAffineTransform toWindow_;
};

// The pages of a flowed document stacked down a view (y up), 20 points
// apart and 10 in from the left; page i's bottom-left corner at
// (10, −(i + 1)(height + 20)).
class HeadlessPageView : public VXDocumentPage {
public:
    HeadlessPageView(VXEditorView* view, pf::Ref<VXRenderedPageImp> page, uint64_t index);
    VXEditorView* documentPageView() const override { return view_; }
    VXTextShowingPage* documentPageRendering() const override { return page_.get(); }
    VXRenderedPageImp* renderedPage() const { return page_.get(); }
    VXAffineTransform documentPageRenderingTransform() const override { return transform_; }
    // The comments' pane beside the page, from the pane's space into the
    // view's; none until a test gives one.
    void setAnnotationsPaneTransform(pf::Ref<VXAnnotationsPane> pane, VXAffineTransform transform)
    {
        pane_ = std::move(pane);
        paneTransform_ = transform;
    }
    VXAnnotationsPane* documentPageAnnotationsPane() const override { return pane_.get(); }
    VXAffineTransform documentPageAnnotationsPaneTransform() const override { return paneTransform_; }

private:
    VXEditorView* view_;
    pf::Ref<VXRenderedPageImp> page_;
    VXAffineTransform transform_;
    pf::Ref<VXAnnotationsPane> pane_;
    VXAffineTransform paneTransform_{};
};

class HeadlessDocumentView : public VXDocumentPageContainer {
public:
    // The model's planned pages of its last flow, each made into its
    // rendered page when first asked for (a rendered-page maker must be
    // active); a flow's new pages make new views.
    explicit HeadlessDocumentView(VXTarsinDocumentModel* model);
    // Pages planned without a document model (a flow run by a test); their
    // headers and footers have no owner to number them.
    explicit HeadlessDocumentView(std::function<const pf::Array*()> plannedPages);
    const pf::Array* documentPlannedPages() const override;
    VXDocumentPage* documentPageForIndex(uint64_t index) const override;
    RecordingView* view() const { return view_.get(); }
    void reload() { pages_.clear(); }

private:
    VXTarsinDocumentModel* model_ = nullptr;
    std::function<const pf::Array*()> plannedPages_;
    pf::Ref<RecordingView> view_;
    mutable std::map<uint64_t, std::unique_ptr<HeadlessPageView>> pages_;
    mutable const pf::Array* pagesOfFlow_ = nullptr;   // the planned pages the views were made for
};

// A field showing one box at a given place of its view.
class HeadlessSingleView : public VXStrikeContainerEncloser {
public:
    explicit HeadlessSingleView(VXStrikeContainer* container) : view_(pf::make<RecordingView>()), container_(container) {}
    VXEditorView* encloserView() const override { return view_.get(); }
    VXStrikeContainer* enclosedStrikeContainer() const override { return container_; }
    RecordingView* view() const { return view_.get(); }

private:
    pf::Ref<RecordingView> view_;
    VXStrikeContainer* container_;
};

// Time moved on by hand; timers fire when it passes them.
class ManualClock : public VXCaretClock {
public:
    uint64_t startRepeatingTimer(double interval, std::function<void()> action) override;
    void stopTimer(uint64_t timer) override;
    void advance(double seconds);
    size_t runningTimers() const { return timers_.size(); }

private:
    struct Timer {
        double interval;
        double next;
        std::function<void()> action;
    };
    double now_ = 0;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Timer> timers_;
};

} // namespace editingtest
