#pragma once
// The indeterminate progress spinner: twelve spokes, one brighter, turning
// while animated.

#include "pf/ui/Timer.h"
#include "pf/ui/View.h"

#include <memory>

class VXSpinnerView : public pf::ui::View {
public:
    using View::View;
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return timer_ != nullptr; }
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    std::unique_ptr<pf::ui::Timer> timer_;
    int step_ = 0;
};
