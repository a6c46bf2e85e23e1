#pragma once
// One line of the table edge selector's picture: an outer edge, an inner
// line or a diagonal, with whether it is offered (visible) and chosen
// (selected). A click within 3 points of the line, or a little past its
// ends, hits it.

#include "pf/Geometry.h"

namespace pf {
class GraphicsContext;
}

class VXSelectorEdge {
public:
    // How far from the line a click still hits it, in points.
    static constexpr double kHitDistance = 3;

    void setStartEnd(pf::Point start, pf::Point end);
    pf::Point start() const { return start_; }
    pf::Point end() const { return end_; }

    bool visible() const { return visible_; }
    bool selected() const { return selected_; }
    void setSelected(bool selected) { selected_ = selected; }
    bool visibleAndSelected() const { return visible_ && selected_; }
    void toggleState() { selected_ = !selected_; }
    // Only a change of visibility touches the selection: the edge is then
    // selected when it is shown with autoselect, and deselected otherwise.
    void setVisibleAutoselect(bool visible, bool autoselect);

    bool hitTest(pf::Point point) const;
    // Whether the point lies within kHitDistance of the segment, its ends
    // stretched by 5 % of its length.
    static bool pointIsNearLineFromPointToPoint(pf::Point point, pf::Point from, pf::Point to);

    void drawInContextDarkModeMustDrawDisabled(pf::GraphicsContext& context, bool darkMode, bool mustDrawDisabled) const;

private:
    static void drawEdgeEndContext(pf::Point end, pf::GraphicsContext& context);

    bool visible_ = true;
    bool selected_ = true;
    pf::Point start_{};
    pf::Point end_{};
};
