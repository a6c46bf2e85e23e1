#pragma once
// The rounded frame with its arrow that a popover's window shows around its
// content view, 10 points out on every side.

#include "attributes/colors/VXFColor.h"
#include "pf/ui/View.h"
#include "controls/popovers/VXPopoverGeometry.h"

#include <memory>
#include <optional>

class VXPopoverFrameView : public pf::ui::View {
public:
    // The frame takes the content's size plus the margins and holds the
    // content at (10, 10).
    static std::unique_ptr<VXPopoverFrameView> initWithContentView(std::unique_ptr<pf::ui::View> contentView);

    int arrowEdge() const { return arrowEdge_; }
    void setArrowEdge(int edge) { arrowEdge_ = edge; }
    double arrowPosition() const { return arrowPosition_; }
    // Redraws: the arrow moves with it.
    void setArrowPosition(double position);

    // None: the window background of the appearance.
    void setBackgroundColor(std::optional<VXFColor> color) { backgroundColor_ = color; }
    // None: black.
    void setFrameColor(std::optional<VXFColor> color) { frameColor_ = color; }
    double frameWidth() const { return frameWidth_; }
    void setFrameWidth(double width) { frameWidth_ = width; }
    pf::ui::View* contentView() const { return content_; }

    void drawRect(pf::GraphicsContext& context, const pf::Rect& dirtyRect) override;

private:
    explicit VXPopoverFrameView(const pf::Rect& frame) : View(frame) {}

    pf::ui::View* content_ = nullptr;
    int arrowEdge_ = VXPopoverPositionMaxY;
    double arrowPosition_ = -1;
    std::optional<VXFColor> backgroundColor_;
    std::optional<VXFColor> frameColor_;
    double frameWidth_ = 0;
};
