#pragma once
// A press and its drags written as timed events on a clock of their own,
// for the trackers a view runs inside its mouse-down handling; it records
// what the tracking loop asks of the window (autoscrolls, pointer moves).

#include "object-editing/trackers/VXTrackingLoop.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace windowtest {

class ScriptedMouse : public VXTrackingEventSource, public VXTrackingHost {
public:
    explicit ScriptedMouse(pf::Point press, int64_t clickCount = 1, uint32_t modifiers = 0)
        : press_(press), pointer_(press), clickCount_(clickCount), modifiers_(modifiers)
    {
    }
    VXTrackingEvent mouseDown() const
    {
        VXTrackingEvent down{VXTrackingEventType::MouseDown, press_, modifiers_, start_};
        down.clickCount = clickCount_;
        return down;
    }
    // After `pause` seconds, a drag to the point (window space).
    ScriptedMouse& moveTo(pf::Point point, double pause = 0.005)
    {
        script_.push_back({false, point, lastTime() + pause});
        return *this;
    }
    ScriptedMouse& release(double pause = 0.005)
    {
        script_.push_back({true, {}, lastTime() + pause});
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
        if (!step.up)
            pointer_ = step.point;
        return VXTrackingEvent{step.up ? VXTrackingEventType::MouseUp : VXTrackingEventType::MouseDragged, pointer_,
                               modifiers_, now_};
    }
    double now() const override { return now_; }
    void autoscrollViewWithEvent(VXEditorView*, const VXTrackingEvent& last) override
    {
        autoscrolls.push_back(last.locationInWindow);
    }
    void movePointerToWindowPoint(pf::Point point) override { pointerMoves.push_back(point); }

    bool finished() const { return script_.empty(); }
    std::vector<pf::Point> autoscrolls;
    std::vector<pf::Point> pointerMoves;

private:
    struct Step {
        bool up;
        pf::Point point;
        double time;
    };
    double lastTime() const { return script_.empty() ? std::max(now_, start_) : script_.back().time; }

    static constexpr double start_ = 10;
    pf::Point press_;
    pf::Point pointer_;
    int64_t clickCount_;
    uint32_t modifiers_;
    double now_ = start_;
    std::deque<Step> script_;
};

} // namespace windowtest
