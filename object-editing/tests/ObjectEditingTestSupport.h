#pragma once
// What the object editing tests share: a drag written as a script of timed
// events with its own clock, a window host that records autoscrolls and
// pointer moves, a view that takes extra drawing handlers, a text frame
// accessor of a plain transform, and reading pixels of an image context.

#include "object-editing/trackers/VXTrackingLoop.h"
#include "object-editing/trackers/VXTrackingValueFeedback.h"

#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/accessors/VXTransformFunctions.h"
#include "text-editing/testing/HeadlessViews.h"

#include "pf/GraphicsContext.h"

#include <deque>
#include <vector>

namespace objectstest {

// A drag as timed events. Moves may be given relative to the pointer, so
// that pinning the pointer shows in the positions that follow.
class ScriptedDrag : public VXTrackingEventSource {
public:
    explicit ScriptedDrag(pf::Point press, double startTime = 100) : pointer_(press), now_(startTime), start_(startTime)
    {
    }
    VXTrackingEvent mouseDown() const
    {
        return {VXTrackingEventType::MouseDown, pressAt_ ? *pressAt_ : pointer_, 0, start_};
    }
    // After `pause` seconds, a drag to the point (window coordinates).
    ScriptedDrag& moveTo(pf::Point point, double pause = 0.005, uint32_t modifiers = 0)
    {
        script_.push_back({false, false, point, lastTime() + pause, modifiers});
        return *this;
    }
    // A drag by the offset from wherever the pointer is then.
    ScriptedDrag& moveBy(pf::Point offset, double pause = 0.005)
    {
        script_.push_back({false, true, offset, lastTime() + pause, 0});
        return *this;
    }
    ScriptedDrag& release(double pause = 0.005)
    {
        script_.push_back({true, false, {}, lastTime() + pause, 0});
        return *this;
    }

    std::optional<VXTrackingEvent> nextEventBefore(double deadline) override
    {
        if (script_.empty() || script_.front().time > deadline) {
            now_ = std::max(now_, deadline);
            return std::nullopt;
        }
        const Step step = script_.front();
        script_.pop_front();
        now_ = std::max(now_, step.time);
        if (step.up)
            return VXTrackingEvent{VXTrackingEventType::MouseUp, pointer_, step.modifiers, now_};
        pointer_ = step.relative ? pf::makePoint(pointer_.x + step.point.x, pointer_.y + step.point.y) : step.point;
        return VXTrackingEvent{VXTrackingEventType::MouseDragged, pointer_, step.modifiers, now_};
    }
    double now() const override { return now_; }
    void setPointer(pf::Point point) { pointer_ = point; }

private:
    struct Step {
        bool up;
        bool relative;
        pf::Point point;
        double time;
        uint32_t modifiers;
    };
    double lastTime() const { return script_.empty() ? std::max(now_, start_) : script_.back().time; }

    std::deque<Step> script_;
    std::optional<pf::Point> pressAt_;
    pf::Point pointer_;
    double now_;
    double start_;
};

class RecordingHost : public VXTrackingHost {
public:
    explicit RecordingHost(ScriptedDrag* drag = nullptr) : drag_(drag) {}
    void autoscrollViewWithEvent(VXEditorView*, const VXTrackingEvent& last) override
    {
        autoscrolls.push_back(last.locationInWindow);
    }
    void movePointerToWindowPoint(pf::Point point) override
    {
        pointerMoves.push_back(point);
        if (drag_)
            drag_->setPointer(point);
    }
    std::vector<pf::Point> autoscrolls;
    std::vector<pf::Point> pointerMoves;

private:
    ScriptedDrag* drag_;
};

// A view that takes extra drawing handlers, as the page views do.
class PreviewView : public editingtest::RecordingView, public VXExtraDrawingView {
public:
    explicit PreviewView(VXAffineTransform toWindow = VXAffineTransform{}) : RecordingView(toWindow) {}
    void setExtraDrawingHandler(VXExtraDrawingHandler* handler) override { handlers.push_back(handler); }
    void removeExtraDrwingHandler(VXExtraDrawingHandler* handler) override
    {
        std::erase(handlers, handler);
        ++removals;
    }
    void refreshExtraDrawingInRect(pf::Rect rect) override { extraRefreshes.push_back(rect); }
    std::vector<VXExtraDrawingHandler*> handlers;
    std::vector<pf::Rect> extraRefreshes;
    int removals = 0;
};

// A text frame whose container maps to its view by a plain transform.
class TransformAccessor : public VXTextFrameAccessor {
public:
    TransformAccessor(VXEditorView* view, VXAffineTransform transform, pf::Size frameSize)
        : view_(view), transform_(transform), frameSize_(frameSize)
    {
    }
    VXStrikeContainer* strikeContainer() const override { return nullptr; }
    VXAffineTransform transform() const override { return transform_; }
    VXEditorView* view() const override { return view_.get(); }
    VXTextShowingPage* enclosingRenderedPage() const override { return nullptr; }
    pf::Range logicalRange() const override { return {}; }
    pf::Size textFrameSize() const override { return frameSize_; }
    void refreshRenderingOfEdgedRange(VXEdgedRange) override {}
    void scrollToShowEdgedRangeBehavior(VXEdgedRange, int32_t) override {}
    pf::Point transPointFromView(pf::Point p, const VXEditorView*) const override
    {
        return VXAffineTransformApplyToPoint(VXAffineTransformInvert(transform_), p);
    }
    pf::Point transPointToView(pf::Point p, const VXEditorView*) const override
    {
        return VXAffineTransformApplyToPoint(transform_, p);
    }
    pf::Rect transRectFromView(pf::Rect r, const VXEditorView*) const override
    {
        return VXAffineTransformApplyToRect(VXAffineTransformInvert(transform_), r);
    }
    pf::Rect transRectToView(pf::Rect r, const VXEditorView*) const override
    {
        return VXAffineTransformApplyToRect(transform_, r);
    }
    pf::Rect transRectToFloaterSpace(pf::Rect r) const override { return r; }
    bool containsWrappableInlineForOffset(uint64_t) const override { return false; }
    pf::Rect inlineFrameAtOffsetWrappable(uint64_t, bool) const override { return {}; }
    pf::Object* inlineObjectAtOffsetWrappable(uint64_t, bool) const override { return nullptr; }
    VXTableHitTestResult hitTestTableAtPointRowGroupOffsetConstrain(pf::Point, uint64_t, bool) const override
    {
        return {};
    }

private:
    pf::Ref<VXEditorView> view_;
    VXAffineTransform transform_;
    pf::Size frameSize_;
};

inline VXAffineTransform scaleAndMove(double scale, double tx, double ty)
{
    VXAffineTransform t;
    t.a = t.d = scale;
    t.tx = tx;
    t.ty = ty;
    return t;
}

// A pixel of an image context as 0xAARRGGBB, counted from the bottom left.
uint32_t pixelAt(pf::GraphicsContext& image, int x, int yUp);

} // namespace objectstest
