/*
 * Draws the caption that stands in for an empty list, and keeps whichever view the holder shows at
 * the holder's own size.
 */
#include "window/controls/VXSidePaneListHolder.h"

#include "attributes/colors/VXColor.h"
#include "paragraph/drawing/VXStringDrawing.h"

#include <algorithm>

void VXSidePaneEmptyCaptionView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    if (caption.isEmpty())
        return;
    const pf::Rect b = bounds();
    // Ten points stay free on each side: bounds 200 wide give text 180 wide starting at 10. Below
    // 20 the width stops at 0.
    const double width = std::max(0.0, b.size.width - 20);
    const double height = heightInWidthSizeRtlBold(caption, width, 22, false, false);
    const pf::Rect rect =
        pf::makeRect(b.origin.x + (b.size.width - width) / 2, b.origin.y + (b.size.height - height) / 2, width, height);
    pf::Ref<VXColor> grey = VXColor::colorWithWhite(0.75);
    drawInRectSizeContextRtlBoldColorAlign(caption, rect, 22, &context, false, false, grey.get(), 1);
}

void VXSidePaneListHolder::frameDidChange()
{
    for (const auto& subview : subviews())
        subview->setFrame(bounds());
}

void VXSidePaneListHolder::showParked(pf::ui::View* wanted, std::unique_ptr<pf::ui::View>& parked)
{
    std::unique_ptr<pf::ui::View> shown = subviews().empty() ? nullptr : subviews().front()->removeFromSuperview();
    if (parked.get() == wanted) {
        // A parked view is no subview, so it missed every resize since it was taken out and needs
        // the current bounds.
        parked->setFrame(bounds());
        addSubview(std::move(parked));
    }
    parked = std::move(shown);
}
