#pragma once
// Two small arrows beside a number field: a press on the upper one raises
// the value by the increment, on the lower one lowers it, never past the
// limits; each press that changed the value sends the action.

#include "pf/ui/View.h"

#include <functional>

class VXParagraphStepper : public pf::ui::View {
public:
    static constexpr double Width = 13;

    explicit VXParagraphStepper(const pf::Rect& frame);

    double doubleValue() const { return value_; }
    void setDoubleValue(double value);
    void setMinimumMaximumIncrement(double minimum, double maximum, double increment);
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double increment() const { return increment_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    std::function<void()> action;

    // One step up or down, as a press on that arrow.
    void step(bool up);
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

    // A button whose value is the number it steps.
    pf::ui::AccessibleControl accessibleControl() const override;

private:
    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 100;
    double increment_ = 1;
    bool enabled_ = true;
};
