#pragma once
// The guide line drawn across the text while a ruler element is dragged: a
// one-point vertical line, half-transparent blue, at a position along the
// view. The margin ruler lays the view, in a transparent child window, over
// the text.

#include "pf/ui/View.h"

class VXTrackingGuideView : public pf::ui::View {
public:
    explicit VXTrackingGuideView(const pf::Rect& frame) : View(frame) {}

    // Each redraws only when the value changes.
    void setGuidePosition(double position);
    void setGuideHidden(bool hidden);
    double guidePosition() const { return position_; }
    bool guideHidden() const { return hidden_; }
    // The line's rectangle in the view; none while hidden.
    pf::Rect guideRect() const;

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    void redrawLine(const pf::Rect& line);

    bool hidden_ = false;
    double position_ = 0;
};
