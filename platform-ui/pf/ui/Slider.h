#pragma once
// A horizontal slider of the desktop over a range of numbers. While the
// knob is dragged nothing is sent: the action goes once, when the knob is
// let go (or a key or a click beside the knob moved it), so that one
// gesture makes one change. Setting the value sends nothing.

#include "pf/ui/View.h"

#include <functional>

class QSlider;

namespace pf::ui {

class Slider : public View {
public:
    explicit Slider(const Rect& frame);
    ~Slider() override;

    double doubleValue() const;
    // Held inside the range.
    void setDoubleValue(double value);
    double minValue() const { return minimum_; }
    double maxValue() const { return maximum_; }
    void setMinValueMaxValue(double minimum, double maximum);
    void setEnabled(bool enabled);
    bool isEnabled() const;

    std::function<void()> action;

    void frameDidChange() override;

private:
    QSlider* slider_;
    double minimum_ = 0;
    double maximum_ = 100;
};

} // namespace pf::ui
