/*
 * Paints a container's background and edges in layers, each over the one before. Colours come
 * either as explicit values or as role numbers, where 0 means none; roles are looked up at drawing
 * time and so follow light and dark. A role wins over an explicit colour for the background and
 * the frame, while an explicit colour wins for the bottom and top lines. A change of the window's
 * main status redraws the view only while one flag is on, and the background setters share that
 * flag.
 */
#include "controls/views/VXSimpleColorView.h"

#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "controls/colors/VXInterfaceColors.h"

namespace {

// The conversion goes through a temporary VXColor object; both gradient ends pass here, so they
// are in one colour space when the gradient is drawn.
VXFColor inSRGB(VXFColor color)
{
    return VXColor::colorWithFColor(color)->colorByConvertingToColorSpaceType(VXColorSpaceTypeSRGB)->fColor();
}


} // namespace

void VXSimpleColorView::setBackgroundColor(std::optional<VXFColor> color)
{
    backgroundColor_ = color;
    setNeedsDisplay();
}

void VXSimpleColorView::setBackgroundColorForBackgroundWindow(std::optional<VXFColor> color)
{
    backgroundColorForBackgroundWindow_ = color;
    // The flag is shared with setBackgroundColorType and its own public setter; whichever ran last
    // decides it.
    drawsDifferentlyOnBackgroundWindow_ = color.has_value();
    setNeedsDisplay();
}

void VXSimpleColorView::setBackgroundGradientFromToHorizontal(std::optional<VXFColor> from, std::optional<VXFColor> to,
                                                              bool horizontal)
{
    // An empty end stays empty, and drawBackground then goes on to the role or the plain colour.
    gradientFrom_ = from ? std::optional<VXFColor>(inSRGB(*from)) : std::nullopt;
    gradientTo_ = to ? std::optional<VXFColor>(inSRGB(*to)) : std::nullopt;
    gradientHorizontal_ = horizontal;
}

void VXSimpleColorView::setFrameColor(std::optional<VXFColor> color)
{
    frameColor_ = color;
    setNeedsDisplay();
}

void VXSimpleColorView::setFrameWidth(double width)
{
    frameWidth_ = width;
    setNeedsDisplay();
}

void VXSimpleColorView::setTopBarColors(std::vector<VXFColor> colors)
{
    topBarColors_ = std::move(colors);
    setNeedsDisplay();
}

void VXSimpleColorView::setCornerRadius(double radius)
{
    cornerRadius_ = radius;
    setNeedsDisplay();
}

void VXSimpleColorView::setThreeImagesBaseNameVertical(const QString& baseName, bool vertical)
{
    threeImagesBaseName_ = baseName;
    threePartVertical_ = vertical;
}

void VXSimpleColorView::setBackgroundColorType(int32_t role)
{
    // Setting the same role again returns before the flag is touched, so a flag chosen separately
    // survives.
    if (role == backgroundColorType_)
        return;
    backgroundColorType_ = role;
    drawsDifferentlyOnBackgroundWindow_ = role != 0;
}

void VXSimpleColorView::windowDidChangeMainStatus()
{
    if (drawsDifferentlyOnBackgroundWindow_)
        setNeedsDisplay();
}

void VXSimpleColorView::frameDidChange()
{
    const pf::Size old = lastSize_;
    // Updated before the delegate is called, so a frame change made inside its callback already
    // reports the current size as the old one.
    lastSize_ = frame().size;
    if (delegate_)
        delegate_->simpleColorViewResizeSubviewsWithOldSize(*this, old);
}

bool VXSimpleColorView::inactive() const
{
    pf::ui::Window* w = window();
    // A view without a window, or in a window that cannot become main, counts as active and keeps
    // its normal colours.
    return w && w->canBecomeMain() && !w->isMainWindow();
}

void VXSimpleColorView::fillBackground(pf::GraphicsContext& context, VXFColor color)
{
    VXFColorSetFillIn(&context, color);
    if (cornerRadius_ > 0) {
        // The same inset path that drawFrame strokes, so the fill reaches the middle of the frame
        // line and does not show outside the rounded corners.
        VXContextSetPathToRoundRect(&context, cornerRadius_, pf::insetRect(bounds(), frameWidth_ / 2, frameWidth_ / 2));
        context.fillPath();
    } else {
        context.fillRect(bounds());
    }
}

void VXSimpleColorView::drawBackground(pf::GraphicsContext& context, bool dark)
{
    if (gradientFrom_ && gradientTo_) {
        pf::Rect area = bounds();
        // Leaves the lowest row to the border line: bounds 30 high give a gradient from y 1 to 30.
        if (bottomBorderColor_)
            area = pf::makeRect(area.origin.x, area.origin.y + 1, area.size.width, area.size.height - 1);
        MYCGContextDrawGradientInRect(&context, *gradientFrom_, *gradientTo_, gradientHorizontal_, area);
        return;
    }
    if (backgroundColorType_ != 0) {
        // The flags add up: 1 for an inactive window, 2 for the dark appearance, so both together
        // give 3.
        const uint32_t flags = (inactive() ? 1u : 0u) | (dark ? 2u : 0u);
        fillBackground(context, VXFColor_InterfaceColor(backgroundColorType_, flags));
        return;
    }
    if (backgroundColor_) {
        // The second colour needs all three: the flag on, a colour given and an inactive window.
        // Otherwise the normal one is used.
        const bool useInactive = drawsDifferentlyOnBackgroundWindow_ && backgroundColorForBackgroundWindow_ && inactive();
        fillBackground(context, useInactive ? *backgroundColorForBackgroundWindow_ : *backgroundColor_);
    }
}

void VXSimpleColorView::drawThreePartImage(pf::GraphicsContext& context, bool dark)
{
    auto part = [&](const char* suffix) {
        const QString name = threeImagesBaseName_ + suffix;
        return VXControlImage::named(dark ? VXControlImage::darkImageNameForImageName(name) : name);
    };
    // Each part may come back null. A missing cap counts as size 0, and the middle stretches into
    // its place.
    auto start = part("_l"), middle = part("_m"), end = part("_r");
    const pf::Rect b = bounds();
    if (!threePartVertical_) {
        const double w0 = start ? start->size().width : 0, w2 = end ? end->size().width : 0;
        if (start)
            start->drawInRect(context, pf::makeRect(b.origin.x, b.origin.y, w0, b.size.height));
        // The middle takes what the caps leave: in a view 100 wide with caps of 6 and 8 it runs
        // from x 6 to 92.
        if (middle)
            middle->drawInRect(context, pf::makeRect(b.origin.x + w0, b.origin.y, b.size.width - w0 - w2, b.size.height));
        if (end)
            end->drawInRect(context, pf::makeRect(pf::maxX(b) - w2, b.origin.y, w2, b.size.height));
        return;
    }
    // Stacked: the start cap at the top.
    const double h0 = start ? start->size().height : 0, h2 = end ? end->size().height : 0;
    // With y growing upwards, a view 100 high and caps of 6 and 8 put the start at 94 to 100, the
    // middle at 8 to 94 and the end at 0 to 8.
    if (start)
        start->drawInRect(context, pf::makeRect(b.origin.x, pf::maxY(b) - h0, b.size.width, h0));
    if (middle)
        middle->drawInRect(context, pf::makeRect(b.origin.x, b.origin.y + h2, b.size.width, b.size.height - h0 - h2));
    if (end)
        end->drawInRect(context, pf::makeRect(b.origin.x, b.origin.y, b.size.width, h2));
}

void VXSimpleColorView::drawFrame(pf::GraphicsContext& context, bool dark)
{
    // Only the dark flag is passed, so unlike the background the frame does not change with the
    // window's activity.
    std::optional<VXFColor> color =
        frameColorType_ != 0 ? std::optional<VXFColor>(VXFColor_InterfaceColor(frameColorType_, dark ? 2 : 0))
                             : frameColor_;
    if (!color || frameWidth_ <= 0)
        return;
    VXFColorSetStrokeIn(&context, *color);
    VXFColorSetFillIn(&context, *color);
    if (cornerRadius_ > 0) {
        // A stroke is centred on its path, so the path goes in by half the width to keep the line
        // within the bounds: a width of 2 puts it 1 point in and covers 0 to 2.
        VXContextSetPathToRoundRect(&context, cornerRadius_, pf::insetRect(bounds(), frameWidth_ / 2, frameWidth_ / 2));
        context.setLineWidth(frameWidth_);
        context.strokePath();
        return;
    }
    // A frame just inside the bounds: four bands of the width.
    const pf::Rect b = bounds();
    const double w = frameWidth_;
    context.fillRect(pf::makeRect(b.origin.x, b.origin.y, b.size.width, w));
    context.fillRect(pf::makeRect(b.origin.x, pf::maxY(b) - w, b.size.width, w));
    // The side bands leave out the corners the first two have covered; painting them twice would
    // show with a translucent colour.
    context.fillRect(pf::makeRect(b.origin.x, b.origin.y + w, w, b.size.height - 2 * w));
    context.fillRect(pf::makeRect(pf::maxX(b) - w, b.origin.y + w, w, b.size.height - 2 * w));
}

void VXSimpleColorView::drawTopLines(pf::GraphicsContext& context, bool dark)
{
    const pf::Rect b = bounds();
    const double top = b.origin.y + b.size.height;
    // The list runs downwards from the top edge: in a view 30 high the first colour fills y 29 to
    // 30, the second 28 to 29. Any list at all replaces the single line of the role.
    if (!topBarColors_.empty()) {
        for (size_t i = 0; i < topBarColors_.size(); ++i) {
            VXFColorSetFillIn(&context, topBarColors_[i]);
            context.fillRect(pf::makeRect(b.origin.x, top - 1 - double(i), b.size.width, 1));
        }
        return;
    }
    if (topBarColorType_ != 0) {
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(topBarColorType_, dark ? 2 : 0));
        context.fillRect(pf::makeRect(b.origin.x, top - 1, b.size.width, 1));
    }
}

void VXSimpleColorView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    // Read once, so that the layers of one drawing agree on the appearance.
    const bool dark = pf::ui::Appearance::isDark();
    drawBackground(context, dark);
    // Drawn at its own size from the lower left corner, not stretched to the view.
    if (backgroundImage_)
        backgroundImage_->drawInRect(context, pf::makeRect(0, 0, backgroundImage_->size().width,
                                                           backgroundImage_->size().height));
    if (!threeImagesBaseName_.isEmpty())
        drawThreePartImage(context, dark);
    std::optional<VXFColor> bottom =
        bottomBorderColor_ ? bottomBorderColor_
        : bottomBarColorType_ != 0 ? std::optional<VXFColor>(VXFColor_InterfaceColor(bottomBarColorType_, dark ? 2 : 0))
                                   : std::nullopt;
    if (bottom) {
        VXFColorSetFillIn(&context, *bottom);
        context.fillRect(pf::makeRect(0, 0, bounds().size.width, 1));
    }
    drawFrame(context, dark);
    drawTopLines(context, dark);
    // The delegate is a borrowed pointer: whoever set it must clear it before the delegate goes
    // away.
    if (delegate_)
        delegate_->drawSimpleColorViewInContextRect(*this, context, bounds());
}
