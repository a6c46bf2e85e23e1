/*
 * Wraps a content view in a margin and draws the popover's outline in it, arrow included. The
 * placement code sets edge and position, and drawing turns them into a path that is filled and,
 * given a frame width, stroked.
 */
#include "controls/popovers/VXPopoverFrameView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"
#include "controls/colors/VXInterfaceColors.h"

std::unique_ptr<VXPopoverFrameView> VXPopoverFrameView::initWithContentView(std::unique_ptr<pf::ui::View> contentView)
{
    // Without content the frame is just the margins, 20 by 20.
    const pf::Size size = contentView ? contentView->frame().size : pf::Size{};
    const double margin = VXPopoverFrameMargin;
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<VXPopoverFrameView> frame(
        new VXPopoverFrameView(pf::makeRect(0, 0, size.width + 2 * margin, size.height + 2 * margin)));
    if (contentView) {
        contentView->setFrame(pf::makeRect(margin, margin, size.width, size.height));
        frame->content_ = frame->addSubview(std::move(contentView));
    }
    return frame;
}

void VXPopoverFrameView::setArrowPosition(double position)
{
    arrowPosition_ = position;
    setNeedsDisplay();
}

void VXPopoverFrameView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    // The window is transparent: what lies outside the outline stays clear.
    const double inset = VXPopoverFrameMargin - frameWidth_ / 2;
    const pf::Rect b = bounds();
    // A stroke lies half on each side of its path. With a width of 2 the path runs 9 points in and
    // the line covers 8 to 10, ending where the content begins.
    const pf::Rect outline = pf::makeRect(b.origin.x + inset, b.origin.y + inset, b.size.width - 2 * inset,
                                          b.size.height - 2 * inset);
    pf::BezierPath path =
        VXPopoverFramePath(arrowEdge_, arrowPosition_, VXPopoverCornerRadius, VXPopoverArrowSize, outline);
    const bool dark = pf::ui::Appearance::isDark();
    // The default is picked at each drawing, so it follows the appearance at that moment.
    VXFColorSetFillIn(&context, backgroundColor_.value_or(
                                    VXFColor_InterfaceColor(11, dark ? uint32_t(VXInterfaceColorDark) : 0u)));
    // Filled first, or the fill would cover the inner half of the stroke.
    path.fill(context);
    if (frameWidth_ > 0) {
        VXFColorSetStrokeIn(&context, frameColor_.value_or(VXFColorBlack()));
        path.setLineWidth(frameWidth_);
        path.stroke(context);
    }
}
