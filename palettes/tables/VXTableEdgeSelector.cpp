/*
 * Keeps eight lines in one array whose order is also the bit order of the selected-borders set.
 * The lines are placed once from the frame; after that the selection size decides which are
 * offered, and clicks change which are selected. A click that changes at least one line redraws
 * the view and tells the target, which can then read the set. Changes made by calls from code
 * redraw without telling the target.
 */
#include "palettes/tables/VXTableEdgeSelector.h"

#include "pf/GraphicsContext.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"

#include <cmath>

VXTableEdgeSelector::VXTableEdgeSelector(const pf::Rect& frame) : pf::ui::View(frame) { positionEdges(); }

void VXTableEdgeSelector::positionEdges()
{
    // A 52 by 41 frame at the origin leaves a square from (6, 6), 40 wide and 29 high. Half of 29
    // rounds to 15, so the horizontal line lies at y 21 and the vertical one at x 26.
    const pf::Rect r = pf::insetRect(bounds(), kInset, kInset);
    const double x = r.origin.x, y = r.origin.y, maxX = pf::maxX(r), maxY = pf::maxY(r);
    // The inner lines stand on whole points.
    const double midY = y + std::round(r.size.height / 2), midX = x + std::round(r.size.width / 2);
    top().setStartEnd({x, maxY}, {maxX, maxY});
    bottom().setStartEnd({x, y}, {maxX, y});
    left().setStartEnd({x, y}, {x, maxY});
    right().setStartEnd({maxX, y}, {maxX, maxY});
    horizontal().setStartEnd({x, midY}, {maxX, midY});
    vertical().setStartEnd({midX, y}, {midX, maxY});
    diagonalLTR().setStartEnd({x, y}, {maxX, maxY});
    diagonalRTL().setStartEnd({x, maxY}, {maxX, y});
}

void VXTableEdgeSelector::setVisbleHorizontalVertical(bool showHorizontal, bool showVertical)
{
    for (VXSelectorEdge* outer : {&top(), &bottom(), &left(), &right()})
        outer->setVisibleAutoselect(true, true);
    horizontal().setVisibleAutoselect(showHorizontal, true);
    vertical().setVisibleAutoselect(showVertical, true);
    // Diagonals belong to a single cell: offered unselected.
    const bool single = !showHorizontal && !showVertical;
    diagonalLTR().setVisibleAutoselect(single, false);
    diagonalRTL().setVisibleAutoselect(single, false);
    setNeedsDisplay();
}

void VXTableEdgeSelector::hideAll()
{
    for (VXSelectorEdge& edge : edges_)
        edge.setVisibleAutoselect(false, false);
    setNeedsDisplay();
}

uint64_t VXTableEdgeSelector::selectedBordersSet() const
{
    uint64_t set = 0;
    // The array index is the bit number, so reordering the lines would break the Border values.
    // Top and Vertical selected, at indexes 0 and 5, give 1 + 32 = 33.
    for (size_t index = 0; index < edges_.size(); ++index)
        if (edges_[index].visibleAndSelected())
            set |= uint64_t(1) << index;
    return set;
}

void VXTableEdgeSelector::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void VXTableEdgeSelector::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    if (!enabled_) {
        for (const VXSelectorEdge& edge : edges_)
            edge.drawInContextDarkModeMustDrawDisabled(context, dark, true);
        return;
    }
    // Selected lines go on top of the others where they cross.
    for (const VXSelectorEdge& edge : edges_)
        if (!edge.visibleAndSelected())
            edge.drawInContextDarkModeMustDrawDisabled(context, dark, false);
    for (const VXSelectorEdge& edge : edges_)
        if (edge.visibleAndSelected())
            edge.drawInContextDarkModeMustDrawDisabled(context, dark, false);
}

void VXTableEdgeSelector::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!clickAt(event.location, event.modifiers & pf::ui::ModifierOption))
        return;
    setNeedsDisplay();
    if (target_)
        target_->border_edgeSelector(*this);
}

// A plain click does not stop at the first hit, so a click where lines cross toggles all those it
// hits. An Option click replaces the selection: with Top and Left chosen (5), one on Bottom alone
// leaves 2.
bool VXTableEdgeSelector::clickAt(pf::Point point, bool option)
{
    bool changed = false;
    if (!option) {
        for (VXSelectorEdge& edge : edges_)
            if (edge.hitTest(point)) {
                edge.toggleState();
                changed = true;
            }
        return changed;
    }
    bool anyHit = false;
    for (const VXSelectorEdge& edge : edges_)
        anyHit = anyHit || edge.hitTest(point);
    // An Option click on empty space ends here; the loop below would otherwise deselect every
    // line.
    if (!anyHit)
        return false;
    // Only the lines under the pointer stay chosen.
    for (VXSelectorEdge& edge : edges_) {
        const bool hit = edge.hitTest(point);
        if (hit && !edge.selected()) {
            edge.setSelected(true);
            changed = true;
        } else if (!hit && edge.visibleAndSelected()) {
            edge.setSelected(false);
            changed = true;
        }
    }
    // Still false when the lines hit were already the only ones chosen, so the target is not told.
    return changed;
}
