/*
 * Lays out three bars along a strip and turns edits of any of them into a new pair of start and
 * end values. The setters store lengths and push them down through positionBars and adjustBars,
 * which also discards digits being typed. Edits travel the other way: a drag or a bar's key
 * handling reaches sendValueChangeOfBarValue, which calls the owner. The bars show a new value
 * only after the owner sets the measures again.
 */
#include "window/fields/VXPageWidgetMeasure.h"

#include "pf/ui/TrackingLoop.h"

#include <algorithm>
#include <cmath>

namespace {

// Bar lengths and the room left between them are handed on in whole points.
double wholePoints(double value) { return std::trunc(value); }

} // namespace

// The bars keep a plain pointer to this measure as their owner, so it must stay at the same
// address for as long as they live.
VXPageWidgetMeasure::VXPageWidgetMeasure(bool horizontal, bool alignToStart, int32_t patternColorType,
                                         VXPageWidgetMeasureOwner* owner)
    : owner_(owner), horizontal_(horizontal), alignToStart_(alignToStart), patternColorType_(patternColorType),
      startTBar_(std::make_unique<VXMeasureBar>(true, horizontal, patternColorType, this)),
      middleBar_(std::make_unique<VXMeasureBar>(false, horizontal, patternColorType, this)),
      endTBar_(std::make_unique<VXMeasureBar>(true, horizontal, patternColorType, this))
{
    configureBarsToType();
}

void VXPageWidgetMeasure::setType(int32_t type)
{
    // Setting the same type again leaves the bars alone, with their selection and typed digits.
    if (type == type_)
        return;
    type_ = type;
    configureBarsToType();
}

// A band's height is hatched; every other start bar is a T-bar. The new
// bar starts unselected and with nothing typed.
void VXPageWidgetMeasure::configureBarsToType()
{
    // This destroys the old start bar, so pointers and references to it from visibleBars,
    // getHitBar or startBar end here. The new one has no frame or range until the two calls below
    // give it both.
    startTBar_ = std::make_unique<VXMeasureBar>(type_ != 1, horizontal_, patternColorType_, this);
    middleBar_->setIsComplement(type_ == 5);
    positionBars();
    adjustBars();
}

double VXPageWidgetMeasure::scale() const
{
    // Without a positive page length there is nothing to divide by. The resulting 0 also makes
    // trackMouse ignore drags.
    if (!(pageLength_ > 0))
        return 0;
    return (horizontal_ ? frame_.size.width : frame_.size.height) / pageLength_;
}

void VXPageWidgetMeasure::positionBars()
{
    const double s = scale();
    for (VXMeasureBar* bar : {startTBar_.get(), middleBar_.get(), endTBar_.get()})
        bar->setFrameScale(frame_, s);
}

void VXPageWidgetMeasure::setFramePageLength(const pf::Rect& frame, double pageLength)
{
    frame_ = frame;
    pageLength_ = pageLength;
    positionBars();
    adjustBars();
}

void VXPageWidgetMeasure::setFirstMeasureSecondMeasureEffectiveLimit(double first, double second,
                                                                     double effectiveLimit)
{
    firstMeasure_ = first;
    secondMeasure_ = second;
    effectiveLimit_ = effectiveLimit;
    adjustBars();
}

void VXPageWidgetMeasure::setStartMarginEndMargin(double startMargin, double endMargin)
{
    startMargin_ = startMargin;
    endMargin_ = endMargin;
    adjustBars();
}

void VXPageWidgetMeasure::setAlignToStart(bool alignToStart)
{
    alignToStart_ = alignToStart;
    adjustBars();
}

// Above an effective limit the start and end bars are drawn at the limit,
// and still read their true values.
void VXPageWidgetMeasure::adjustBars()
{
    // A limit of 0 or less means no limit. With a limit of 100, a first measure of 150 is drawn
    // 100 long but still reads 150, and the middle is worked out from the 100.
    const double f = effectiveLimit_ > 0 ? std::min(effectiveLimit_, firstMeasure_) : firstMeasure_;
    const double s = effectiveLimit_ > 0 ? std::min(effectiveLimit_, secondMeasure_) : secondMeasure_;
    const double page = pageLength_, a = startMargin_, b = endMargin_;
    // For a page of 800, margins of 50 and measures of 100 and 80, the start bar covers 50 to 150,
    // the middle 150 to 670 and the end bar 670 to 750.
    if (alignToStart_) {
        startTBar_->setRangeValue(a, f, firstMeasure_);
        const double middle = page - (s + f + a + b);
        middleBar_->setRangeValue(a + f, middle, middle);
        endTBar_->setRangeValue(page - (b + s), s, secondMeasure_);
    } else {
        // Here the start bar sits against the far margin and the others have no length. The end
        // bar still holds its value, because an edit of the start bar sends that along as the
        // second of the pair.
        startTBar_->setRangeValue(page - (b + f), f, firstMeasure_);
        middleBar_->setRangeValue(0, 0, 0);
        endTBar_->setRangeValue(0, 0, secondMeasure_);
    }
}

std::vector<VXMeasureBar*> VXPageWidgetMeasure::visibleBars() const
{
    switch (type_) {
    case 0:
    case 1: return {startTBar_.get()};
    case 2: return {startTBar_.get(), middleBar_.get()};
    case 3: return {middleBar_.get(), endTBar_.get()};
    case 4: return {middleBar_.get()};
    case 5: return {startTBar_.get(), middleBar_.get(), endTBar_.get()};
    default: return {};
    }
}

VXMeasureBar* VXPageWidgetMeasure::getHitBar(pf::Point point) const
{
    // Only the number reacts to the pointer, not the rest of the bar. Where numbers overlap, the
    // bar nearer the start wins.
    for (VXMeasureBar* bar : visibleBars())
        if (pf::rectContainsPoint(bar->valueRect(), point))
            return bar;
    return nullptr;
}

void VXPageWidgetMeasure::selectBar(VXMeasureBar* bar)
{
    // Hidden bars are deselected too, since the middle and end bars keep their selection through a
    // change of type.
    for (VXMeasureBar* each : {startTBar_.get(), middleBar_.get(), endTBar_.get()})
        if (each != bar)
            each->setSelected(false);
    if (bar)
        bar->setSelected(true);
}

void VXPageWidgetMeasure::resetSelection() { selectBar(nullptr); }

// The owner always gets both values. A new middle length takes what it
// needs from the bars beside it: for two of them, half the difference from
// each side and the remainder from the start side.
void VXPageWidgetMeasure::sendValueChangeOfBarValue(VXMeasureBar& bar, double value)
{
    if (type_ == 4 || !owner_)
        return;
    const double v = std::max(0.0, value);
    if (&bar == startTBar_.get()) {
        // The untouched side is sent as its true value, not as the length it is drawn with, so a
        // limited bar keeps its real measure.
        owner_->setFirstMeasureValueSecondMeasureValueForMeasure(v, endTBar_->value(), *this);
        return;
    }
    if (&bar == endTBar_.get()) {
        owner_->setFirstMeasureValueSecondMeasureValueForMeasure(startTBar_->value(), v, *this);
        return;
    }
    // A new middle works from the drawn lengths instead, cut to whole points, since those are what
    // share the strip with it.
    const double f = wholePoints(startTBar_->range().length), g = wholePoints(endTBar_->range().length);
    const double room = pageLength_ - (startMargin_ + endMargin_);
    double first = f, second = g;
    switch (type_) {
    case 5: {
        // With room 700, sides of 100 and 80 and a new middle of 500, 20 points are left over: the
        // start takes 10 and becomes 110, and the end takes the remaining 10 and becomes 90.
        const double m = std::min(room, v);
        double c = std::max(0.0, f + wholePoints(wholePoints(room - (f + g + m)) / 2));
        const double a = std::max(0.0, g + wholePoints(room - (g + c + m)));
        // This settles what the end could not give. With sides of 100 and 20 and a middle of 690
        // in a room of 700, the start first drops to 45 and the end stops at 0; the missing 35
        // then comes off the start, leaving 10, 0 and 690.
        c += wholePoints(room - (c + a + m));
        first = c;
        second = a;
        break;
    }
    // With a single neighbour, that bar takes the whole change: a middle of 600 in a room of 700
    // leaves it 100.
    case 3: second = std::max(0.0, wholePoints(room - v)); break;
    case 2: first = std::max(0.0, wholePoints(room - v)); break;
    default: break;
    }
    owner_->setFirstMeasureValueSecondMeasureValueForMeasure(first, second, *this);
}

void VXPageWidgetMeasure::refreshRenderingForMeasureBar(VXMeasureBar&)
{
    if (owner_)
        owner_->refreshRenderingForMeasure(*this);
}

// ---- as an element

void VXPageWidgetMeasure::drawInContextDarkMode(pf::GraphicsContext* context, bool dark) const
{
    for (VXMeasureBar* bar : visibleBars())
        bar->drawInContextDarkMode(context, dark);
}

double VXPageWidgetMeasure::hitTest(pf::Point point) const
{
    const VXMeasureBar* bar = getHitBar(point);
    if (!bar)
        return 0;
    const pf::Rect value = bar->valueRect();
    return value.size.width * value.size.height;
}

// The number follows the pointer up to grow and down to shrink, whichever
// way the strip runs.
void VXPageWidgetMeasure::trackMouse(const pf::ui::MouseEvent& event)
{
    VXMeasureBar* bar = getHitBar(event.location);
    if (!bar || !owner_)
        return;
    // Selecting comes before any dragging, so a plain click picks the bar for the keyboard even
    // when there is no view to track in.
    selectBar(bar);
    owner_->deselectAllButMe(*this);
    owner_->refreshRenderingForMeasure(*this);
    pf::ui::View* view = owner_->view();
    if (!view)
        return;
    // Each drag event is measured from the press, so rounding by the owner does not add up. At
    // scale 0.5, a pointer 10 above the press asks for 20 more than the starting value.
    const double startValue = bar->value();
    const double startY = event.location.y;
    pf::ui::TrackingLoop loop(*view);
    // This call does not return until the button is released, and the release itself sends no
    // value. The bar pointer is held throughout, so the type must not change during a drag of the
    // start bar.
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        // The scale is read again for each event because the owner may set a new frame or page
        // length in between.
        const double s = scale();
        if (e.type != pf::ui::EventType::MouseDragged || !(s > 0))
            continue;
        sendValueChangeOfBarValue(*bar, startValue + (e.location.y - startY) / s);
    }
}

bool VXPageWidgetMeasure::keyDown(const pf::ui::KeyEvent& event)
{
    // At most one bar uses the key. False means that none did, so the caller can pass the key on.
    for (VXMeasureBar* bar : visibleBars())
        if (bar->keyDown(event))
            return true;
    return false;
}
