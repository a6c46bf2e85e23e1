/*
 * Turns a ring of spokes by a repeating timer: each tick advances a step and asks for a redraw,
 * and drawing works out each spoke's angle and opacity from that step. The timer's existence is
 * the animating state, so a second start keeps the running timer, and after a stop the step stays
 * where it was.
 */
#include "controls/views/VXSpinnerView.h"

#include "pf/ui/Appearance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Spokes = 12;

} // namespace

void VXSpinnerView::startAnimation()
{
    if (timer_)
        return;
    timer_ = pf::ui::Timer::scheduled(1.0 / Spokes, true, [this] {
        step_ = (step_ + 1) % Spokes;
        setNeedsDisplay();
    });
}

void VXSpinnerView::stopAnimation() { timer_.reset(); }

void VXSpinnerView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect b = bounds();
    const double radius = std::min(b.size.width, b.size.height) / 2;
    const double level = pf::ui::Appearance::isDark() ? 0.9 : 0.2;
    context.setLineWidth(std::max(1.5, radius / 6));
    for (int i = 0; i < Spokes; ++i) {
        // The spoke of the step is the brightest; the others fade behind it.
        const int age = (step_ - i + Spokes) % Spokes;
        // Spoke 0 points straight up and the angles fall from there. At step 2, spoke 2 is fully
        // opaque and spoke 0, of age 2, has opacity 0.86.
        const double angle = M_PI / 2 - 2 * M_PI * i / Spokes;
        context.setStrokeColor(level, level, level, 1.0 - 0.07 * age);
        context.strokeLineSegment({pf::midX(b) + std::cos(angle) * radius * 0.45, pf::midY(b) + std::sin(angle) * radius * 0.45},
                                  {pf::midX(b) + std::cos(angle) * radius * 0.95, pf::midY(b) + std::sin(angle) * radius * 0.95});
    }
}
