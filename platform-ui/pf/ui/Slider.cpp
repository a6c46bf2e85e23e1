#include "pf/ui/Slider.h"

#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace pf::ui {

namespace {

// The desktop's slider counts in whole steps: a hundred to each unit.
constexpr double kSliderStepsPerUnit = 100;

int sliderSteps(double value) { return int(std::lround(value * kSliderStepsPerUnit)); }

} // namespace

Slider::Slider(const Rect& frame) : View(frame), slider_(new QSlider(Qt::Horizontal, nativeWidget()))
{
    slider_->setGeometry(0, 0, int(frame.size.width), int(frame.size.height));
    slider_->setRange(sliderSteps(minimum_), sliderSteps(maximum_));
    slider_->setSingleStep(sliderSteps(1));
    slider_->setPageStep(sliderSteps(10));
    // Without tracking the value changes (and is sent) when the knob is let
    // go, not at every move of the drag.
    slider_->setTracking(false);
    QObject::connect(slider_, &QSlider::valueChanged, [this](int) {
        if (action)
            action();
    });
}

Slider::~Slider() { QObject::disconnect(slider_, nullptr, nullptr, nullptr); }

double Slider::doubleValue() const { return slider_->value() / kSliderStepsPerUnit; }

void Slider::setDoubleValue(double value)
{
    const QSignalBlocker quiet(slider_);
    slider_->setValue(sliderSteps(std::clamp(value, minimum_, maximum_)));
    slider_->setSliderPosition(slider_->value());
}

void Slider::setMinValueMaxValue(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    const QSignalBlocker quiet(slider_);
    slider_->setRange(sliderSteps(minimum_), sliderSteps(maximum_));
}

void Slider::setEnabled(bool enabled) { slider_->setEnabled(enabled); }
bool Slider::isEnabled() const { return slider_->isEnabled(); }

void Slider::frameDidChange() { slider_->setGeometry(0, 0, int(frame().size.width), int(frame().size.height)); }

} // namespace pf::ui
