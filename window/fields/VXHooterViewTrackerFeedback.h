#pragma once
// What a rich-text field shows while a tracker that talks back follows a
// drag in it (a table's line, an object's size): the tracker's value in
// the field's value box, 14 points below the tracking point on the screen,
// and, for a tracker that moves a vertical line, that line on the margin
// ruler its owner names (none: only the box).

#include "object-editing/trackers/VXTrackingValueFeedback.h"

class VXHooterView;

class VXHooterViewTrackerFeedback {
public:
    explicit VXHooterViewTrackerFeedback(VXHooterView& field) : box_(field), ruler_(field), feedback_(&box_, &ruler_) {}
    VXTrackerOwner* owner() { return &feedback_; }

private:
    class ValueBox : public VXTrackingValueBox {
    public:
        explicit ValueBox(VXHooterView& field) : field_(field) {}
        void openInViewTypingEnabled(VXEditorView* view, bool typingEnabled) override;
        void setValue(double value) override;
        void setPosition(pf::Point point) override;
        void close() override;

    private:
        VXHooterView& field_;
        VXEditorView* openedIn_ = nullptr;   // not retained: the tracker's view
        bool open_ = false;
    };

    class Ruler : public VXTrackingRuler {
    public:
        explicit Ruler(VXHooterView& field) : field_(field) {}
        void showTrackingLineAtXInView(double x, VXEditorView* view) override;
        void hideTrackingLine() override;

    private:
        VXHooterView& field_;
    };

    ValueBox box_;
    Ruler ruler_;
    VXTrackingValueFeedback feedback_;
};
