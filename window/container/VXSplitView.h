#pragma once
// Panes side by side (vertical dividers) or one above the other, with a
// 9-point divider drawn in the interface colours (a band, edge lines along
// its long sides and a small grip) that the pointer drags.

#include "pf/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

class VXSplitView : public pf::ui::View {
public:
    static constexpr double kDividerThickness = 9;

    explicit VXSplitView(const pf::Rect& frame, bool vertical = false);

    bool isVertical() const { return vertical_; }
    void setVertical(bool vertical);
    double dividerThickness() const { return kDividerThickness; }

    pf::ui::View* addPane(std::unique_ptr<pf::ui::View> pane);
    std::unique_ptr<pf::ui::View> removePane(pf::ui::View* pane);
    const std::vector<pf::ui::View*>& panes() const { return panes_; }
    // Shares the room out evenly between the panes.
    void adjustSubviews();
    // Where divider i lies (between pane i and pane i + 1).
    pf::Rect dividerRect(size_t index) const;
    // Sent after a pane changed size by a drag or a resize.
    std::function<void()> didResizeSubviews;
    // Makes the extents of two panes fit their total (a drag, a resize).
    std::function<void(double total, double& first, double& second)> limitPair;
    // Puts divider 0 at the position along the split (from the left or top).
    void setPositionOfDivider(double position);

    // Two panes side by side where one is a list at the reading start: the
    // first pane, or the last in a right-to-left interface.
    pf::ui::View* leadingPane(bool rightToLeft) const;
    // Sets limitPair so that the leading pane's extent is what `constrain`
    // makes of it (given the pair's total with the divider), the other pane
    // taking the rest.
    void limitLeadingPane(bool rightToLeft, std::function<double(double proposed, double total)> constrain);
    // Makes the extents of two panes fit a new size of the view from the
    // extents they had (none: they keep their shares, then limitPair).
    std::function<void(double total, double& first, double& second)> resizePair;
    // Sets resizePair so that the leading pane's extent is what `resize`
    // makes of the one it had (given the new total with the divider), the
    // other pane taking the rest.
    void resizeLeadingPane(bool rightToLeft, std::function<double(double kept, double total)> resize);
    // The leading extent kept at least minLeading, leaving the trailing
    // pane at least minTrailing of a total that includes the divider.
    static double constrainLeadingExtent(double proposed, double total, double dividerThickness, double minLeading,
                                         double minTrailing);

    void drawDividerInRect(pf::GraphicsContext& context, const pf::Rect& rect) const;
    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;
    void frameDidChange() override;
    void mouseDown(const pf::ui::MouseEvent& event) override;

private:
    // Pane extents along the split, kept in proportion as the view resizes.
    void layOut(const std::vector<double>& extents);
    double extentOf(const pf::ui::View* pane) const;

    bool vertical_;
    std::vector<pf::ui::View*> panes_;
};
