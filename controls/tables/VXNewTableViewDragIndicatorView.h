#pragma once
// Where a drop onto the new table view would go: a rounded box around the
// row a drop lands on, or a line with a small circle at its start along the
// edge between rows for a drop above or below, indented to the outline
// level the drop would take. The line's view is 20 points high, centred on
// the edge.

#include "pf/ui/View.h"

class VXNewTableViewDragIndicatorView : public pf::ui::View {
public:
    using View::View;

    double indent() const { return indent_; }
    void setIndent(double indent) { indent_ = indent; }
    // 1 above, 2 on, 3 below a row.
    int relativePosition() const { return relativePosition_; }
    void setRelativePosition(int position) { relativePosition_ = position; }
    // The blink of a box whose item is about to open.
    bool hilight() const { return hilight_; }
    void setHilight(bool hilight);

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    double indent_ = 0;
    int relativePosition_ = 0;
    bool hilight_ = false;
};
