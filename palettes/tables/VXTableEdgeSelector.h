#pragma once
// The table edge selector: a small picture of the selected cells, a square
// with its four outer edges, an inner horizontal and an inner vertical line
// and the two diagonals. Clicking lines chooses which borders of the cells a
// border setting goes to; the table palette reads the chosen set and offers
// the inner lines, or the diagonals, by how many rows and columns are
// selected.

#include "palettes/tables/VXSelectorEdge.h"

#include "pf/ui/View.h"

#include <array>
#include <cstdint>

class VXTableEdgeSelector;

// Told of every change a click makes.
class VXTableEdgeSelectorTarget {
public:
    virtual ~VXTableEdgeSelectorTarget() = default;
    virtual void border_edgeSelector(VXTableEdgeSelector& selector) = 0;
};

class VXTableEdgeSelector : public pf::ui::View {
public:
    // The bits of the selected-borders set.
    enum Border : uint64_t {
        Top = 1,
        Bottom = 2,
        Left = 4,
        Right = 8,
        Horizontal = 16,
        Vertical = 32,
        DiagonalLTR = 64,
        DiagonalRTL = 128,
    };
    // The margin between the view's edges and the square, in points.
    static constexpr double kInset = 6;

    // Every line offered and selected; the lines are placed in the frame
    // once and stay where they are when the view is resized.
    explicit VXTableEdgeSelector(const pf::Rect& frame);

    void setTarget(VXTableEdgeSelectorTarget* target) { target_ = target; }

    VXSelectorEdge& top() { return edges_[0]; }
    VXSelectorEdge& bottom() { return edges_[1]; }
    VXSelectorEdge& left() { return edges_[2]; }
    VXSelectorEdge& right() { return edges_[3]; }
    VXSelectorEdge& horizontal() { return edges_[4]; }
    VXSelectorEdge& vertical() { return edges_[5]; }
    VXSelectorEdge& diagonalLTR() { return edges_[6]; }
    VXSelectorEdge& diagonalRTL() { return edges_[7]; }
    // The eight in the order of their bits.
    std::array<VXSelectorEdge, 8>& allEdges() { return edges_; }

    // Offers the outer edges, the inner horizontal line when several rows
    // are selected, the inner vertical when several columns are, and the
    // diagonals when neither: newly offered lines start selected but the
    // diagonals, and a line offered before keeps its selection.
    void setVisbleHorizontalVertical(bool horizontal, bool vertical);
    // Offers nothing (and deselects every line).
    void hideAll();
    // The bits of the lines both offered and selected.
    uint64_t selectedBordersSet() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    bool acceptsFirstMouse() const { return true; }
    bool isOpaque() const { return false; }
    bool mouseDownCanMoveWindow() const { return false; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    // A click toggles every line it hits; with the Option key it selects the
    // lines it hits and deselects the rest. Taken whether or not the view is
    // enabled.
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    void positionEdges();
    // Whether any line changed.
    bool clickAt(pf::Point point, bool option);

    VXTableEdgeSelectorTarget* target_ = nullptr;
    std::array<VXSelectorEdge, 8> edges_;
    bool enabled_ = true;
};
