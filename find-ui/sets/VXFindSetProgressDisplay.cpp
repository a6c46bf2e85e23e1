/*
 * Keeps the state of a run as four values and paints them from back to front: the frame, the bar
 * while a run goes on, then the two lines of text. Each setter returns early on an equal value, so
 * repeated reports cost no redraw. The coordinates run upwards, so the caption's half is the one
 * with the larger y.
 */
#include "find-ui/sets/VXFindSetProgressDisplay.h"

#include "foundation/ui/VXInterfaceAdditions.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "paragraph/drawing/VXDrawingHelpers.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "pf/GraphicsContext.h"

namespace {

constexpr double kTextLeft = 9;
// The interface colour the bar is filled with.
constexpr int32_t kProgressBarRole = 21;

// The length is left open here; drawLineInHalf sets it once the text is known. The colour is
// looked up on each call, so a change to dark mode shows at the next drawing.
pf::TextLabel::Run systemRun(bool bold)
{
    pf::TextLabel::Run run = VXInterfaceTextAttributes(10, bold);
    VXSetTextColor(run, VXFColor_ControlLabel(false, false, isDarkMode(), false));
    return run;
}

} // namespace

VXFindSetProgressDisplay::VXFindSetProgressDisplay() : View(pf::makeRect(0, 0, 496, 26)) {}

void VXFindSetProgressDisplay::setCaption(const std::optional<QString>& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    setNeedsDisplay();
}

void VXFindSetProgressDisplay::setDetail(const std::optional<QString>& detail)
{
    if (detail == detail_)
        return;
    detail_ = detail;
    setNeedsDisplay();
}

void VXFindSetProgressDisplay::setProgress(double progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    // The value is kept even while the bar is hidden; setInProcess asks for the redraw that shows
    // it later.
    if (inProgress_)
        setNeedsDisplay();
}

void VXFindSetProgressDisplay::setInProcess(bool flag)
{
    if (flag == inProgress_)
        return;
    inProgress_ = flag;
    setNeedsDisplay();
}

pf::TextLabel::Run VXFindSetProgressDisplay::captionAttributes() { return systemRun(true); }
pf::TextLabel::Run VXFindSetProgressDisplay::detailAttributes() { return systemRun(false); }

void VXFindSetProgressDisplay::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = isDarkMode();
    const pf::Rect bounds = this->bounds();
    // Half a point inwards, so that a stroke one point wide, centred on the path, stays within the
    // bounds.
    const pf::Rect frame = pf::insetRect(bounds, 0.5, 0.5);
    VXContextSetPathToRoundRect(&context, 4, frame);
    VXFColorSetFillIn(&context, VXFColor_ControlFill(dark, false, false));
    context.fillPath();
    // The path is set anew for the stroke rather than expected to outlast the fill.
    VXContextSetPathToRoundRect(&context, 4, frame);
    VXFColorSetStrokeIn(&context, VXFColor_ControlBorder(dark, false));
    context.strokePath();
    if (inProgress_) {
        pf::Rect bar = pf::insetRect(bounds, 1, 1);
        // Progress is a percentage: at 25 a view 496 wide gets a bar of 494 × 0.25 = 123.5 points.
        bar.size.width *= progress_ / 100;
        VXContextSetPathToRoundRect(&context, 4, bar);
        VXFColorSetFillIn(&context, VXFColor_InterfaceColor(kProgressBarRole, dark ? uint32_t(VXInterfaceColorDark) : 0u));
        context.fillPath();
    }
    if (caption_ && !caption_->isEmpty())
        drawLineInHalf(context, *caption_, captionAttributes(), true);
    if (detail_ && !detail_->isEmpty())
        drawLineInHalf(context, *detail_, detailAttributes(), false);
}

// The text area is the bounds less 2 points above and below; each line is
// centred in its half, one point lower.
void VXFindSetProgressDisplay::drawLineInHalf(pf::GraphicsContext& context, const QString& text,
                                              pf::TextLabel::Run run, bool upper) const
{
    // At a height of 26 the area starts at y 2 and each half is 11 high. The upper half's bottom
    // is then 2 + 11 − 1 = 12 and its middle 17.5; the lower half's are 1 and 6.5.
    const pf::Rect area = pf::insetRect(bounds(), 0, 2);
    const double halfHeight = area.size.height / 2;
    const double halfBottom = (upper ? area.origin.y + halfHeight : area.origin.y) - 1;
    // The run has to cover the whole text, counted in QString's UTF-16 units.
    run.length = int(text.size());
    const pf::TextLabel label(text, {run}, pf::TextLabel::Layout{});
    const double middle = halfBottom + halfHeight / 2;
    // The point given is the line's top: a label 12 high around the middle 17.5 is drawn from y
    // 23.5.
    label.draw(&context, {kTextLeft, middle + label.size().height / 2});
}
