/*
 * Draws an equation picture with a red line at its baseline and lets a press near that line drag
 * it. Picture units are turned into view points through the scale and the centred picture
 * rectangle, which are worked out afresh from the bounds at each use, so drawing, cursor and
 * dragging agree after a resize. A drag stores the new baseline first and posts the notification
 * second, so an observer reads the current value.
 */
#include "palettes/objects/VXEquationBaselineView.h"

#include "attributes/colors/VXFColorGraphics.h"

#include "pf/GraphicsContext.h"
#include "pf/NotificationCenter.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Events.h"
#include "pf/ui/TrackingLoop.h"

#include <algorithm>
#include <cmath>

namespace {
// The ground the picture is shown on: the text background of each appearance.
void fillTextBackground(pf::GraphicsContext& context, const pf::Rect& rect, bool dark)
{
    const double level = dark ? 0.118 : 1;
    context.setFillColor(level, level, level, 1);
    context.fillRect(rect);
}
} // namespace

VXEquationBaselineView::VXEquationBaselineView(const pf::Rect& frame) : pf::ui::View(frame)
{
    setTracksMouseMoves(true);
}

void VXEquationBaselineView::setEquationImage(std::shared_ptr<const VXControlImage> image)
{
    equationImage_ = std::move(image);
    setNeedsDisplay();
}

void VXEquationBaselineView::setBaseline(double baseline)
{
    baseline_ = baseline;
    setNeedsDisplay();
}

void VXEquationBaselineView::setAlwaysFitEquation(bool fit)
{
    if (fit == alwaysFitEquation_)
        return;
    alwaysFitEquation_ = fit;
    setNeedsDisplay();
}

void VXEquationBaselineView::setAssumeTransparency(bool assume)
{
    assumeTransparency_ = assume;
    setNeedsDisplay();
}

void VXEquationBaselineView::setHilight(bool hilight)
{
    if (hilight == hilight_)
        return;
    hilight_ = hilight;
    setNeedsDisplay();
}

// ---- geometry ----

pf::Rect VXEquationBaselineView::formulaBounds() const
{
    const pf::Rect b = bounds();
    return pf::makeRect(b.origin.x + kSideInset, b.origin.y, std::max(0.0, b.size.width - 2 * kSideInset), b.size.height);
}

// Shrinks a picture that is too large and, with alwaysFitEquation_, enlarges a small one too. In
// bounds of 200 by 100 the room is 160 by 100: a 320 by 50 picture gets min(0.5, 2) = 0.5, while a
// 40 by 20 one stays at 1, or gets min(4, 5) = 4 when always fitted.
double VXEquationBaselineView::scale() const
{
    if (!equationImage_)
        return 1;
    const pf::Size picture = equationImage_->size();
    const pf::Rect f = formulaBounds();
    // An empty picture would divide by zero below.
    if (picture.width <= 0 || picture.height <= 0)
        return 1;
    if (!alwaysFitEquation_ && picture.width <= f.size.width && picture.height <= f.size.height)
        return 1;
    return std::min(f.size.width / picture.width, f.size.height / picture.height);
}

pf::Rect VXEquationBaselineView::scaledImageRect() const
{
    const pf::Size picture = equationImage_ ? equationImage_->size() : pf::Size{};
    const double s = scale();
    const pf::Rect f = formulaBounds();
    const double width = picture.width * s, height = picture.height * s;
    // The origin is floored to whole points but the size is not: the 320 by 50 picture at 0.5 is
    // 160 by 25 and starts at (20, 37) in those bounds.
    return pf::makeRect(std::floor(pf::midX(f) - width / 2), std::floor(pf::midY(f) - height / 2), width, height);
}

// Scaled height rounded to a whole point, then moved to the picture's origin: baseline 10 at scale
// 0.5 gives 5 + 37 = 42.
double VXEquationBaselineView::baselineToLocalPoint(double baseline) const
{
    return std::round(scale() * baseline) + scaledImageRect().origin.y;
}

// The way back from baselineToLocalPoint, without rounding, so a drag can reach fractions of a
// unit: y 42.5 gives 5.5 / 0.5 = 11.
double VXEquationBaselineView::localPointToBaselineValue(pf::Point point) const
{
    return (point.y - scaledImageRect().origin.y) / scale();
}

pf::Rect VXEquationBaselineView::cursorZone() const
{
    if (!equationImage_)
        return pf::makeRect(0, 0, 0, 0);
    const pf::Rect b = bounds();
    return pf::makeRect(b.origin.x, baselineToLocalPoint(baseline_) - kCursorBand / 2, b.size.width, kCursorBand);
}

// ---- drawing ----

void VXEquationBaselineView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect b = bounds();
    const bool dark = pf::ui::Appearance::isDark();
    fillTextBackground(context, b, dark);
    if (!equationImage_)
        return;
    if (dark && assumeTransparency_) {
        // The view lets what stands behind it show through.
        context.setBlendMode(pf::GraphicsContext::BlendMode::Copy);
        // Copy replaces the ground just filled with clear pixels; a clear fill in Normal mode
        // would leave it as it was. Normal has to be back before the picture and the line are
        // drawn.
        context.setFillColor(0, 0, 0, 0);
        context.fillRect(b);
        context.setBlendMode(pf::GraphicsContext::BlendMode::Normal);
        equationImage_->drawTintedWithFColorInRect(context, VXFColorWhite(), scaledImageRect());
    } else {
        equationImage_->drawInRect(context, scaledImageRect());
    }
    context.setFillColor(1, 0, 0, hilight_ ? 0.75 : 0.5);
    context.fillRect(pf::makeRect(b.origin.x, baselineToLocalPoint(baseline_) - 0.5, b.size.width, 1));
}

// ---- the mouse ----

void VXEquationBaselineView::mouseMoved(const pf::ui::MouseEvent& event)
{
    setCursor(pf::rectContainsPoint(cursorZone(), event.location) ? pf::ui::Cursor::ResizeUpDown : pf::ui::Cursor::Arrow);
}

void VXEquationBaselineView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!equationImage_)
        return;
    // The line keeps its distance from the pointer: it does not jump to it.
    const double offset = localPointToBaselineValue(event.location) - baseline_;
    // The offset is in picture units, so a distance of exactly 2 is already too far.
    if (std::abs(offset) >= kGrabDistance)
        return;
    setHilight(true);
    const double top = equationImage_->size().height;
    pf::ui::TrackingLoop loop(*this);
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type != pf::ui::EventType::MouseDragged)
            continue;
        // With a baseline of 10 and a press at value 11 the offset is 1, so a pointer at 20 sets
        // 19. The clamp belongs to the drag alone; setBaseline itself takes any value.
        setBaseline(std::clamp(localPointToBaselineValue(e.location) - offset, 0.0, top));
        pf::NotificationCenter::defaultCenter().postNotification(VXEquationBaselineViewBaselineChangeNotificationName,
                                                                 notificationObject_.get());
    }
    setHilight(false);
}
