/*
 * Draws one length as a bar with its number on it and turns keys into requests for a new value.
 * The setters store geometry and value, barRect scales them into the view, and valueRect centres
 * the text there for drawing and for hit tests. Digits gather in typedString_ and stand in for the
 * value until flushTyping parses them and passes the result to the owner. No key handler writes
 * value_: it changes only when setRangeValue is called, which also drops pending digits.
 */
#include "window/fields/VXMeasureBar.h"

#include "foundation/logging/VXLog.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "attributes/colors/VXColor.h"
#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/measures/VXMeasureUnit.h"
#include "paragraph/drawing/VXStringDrawing.h"
#include "controls/colors/VXInterfaceColors.h"

#include "pf/Number.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kMeasureTBarColorRole = 41;
constexpr int32_t kMeasureValueColorRole = 45;
constexpr int32_t kMeasureSelectionColorRole = 46;
constexpr int32_t kMeasureValueAlignment = 1;
// The hatch repeats every three points along both axes.
constexpr int kMeasureHatchStep = 3;

uint32_t measureDarkFlag(bool dark) { return dark ? uint32_t(VXInterfaceColorDark) : 0; }

void measureBeep() { VXInterfaceServices::shared().beep(); }

// Comma and point both count as digits, so either can be typed as a separator. There is no minus
// sign, space or unit letter among them, so such characters never enter the typed string.
bool isMeasureDigit(QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == u',' || c == u'.'; }

} // namespace

// One formatter serves both directions: it writes the value in valueString and reads the digits in
// flushTyping, so what is shown and what is typed follow the same unit settings. It is set up to
// show no unit, with a precision of 2 and no negative values.
VXMeasureBar::VXMeasureBar(bool isTBar, bool horizontal, int32_t patternColorType, VXMeasureBarOwner* owner)
    : owner_(owner), isT_(isTBar), horizontal_(horizontal), patternColorType_(patternColorType),
      formatter_(VXMeasureUnitFormatter::initWithMeasureUnitUsesSingleUnitShowsUnitPrecisionCanBeNegative(0, false,
                                                                                                          false, 2,
                                                                                                          false))
{
}

void VXMeasureBar::setFrameScale(const pf::Rect& frame, double scale)
{
    frame_ = frame;
    scale_ = scale;
    clearTyping();
}

void VXMeasureBar::setRangeValue(double location, double length, double value)
{
    range_ = {location, length};
    value_ = value;
    clearTyping();
}

void VXMeasureBar::setSelected(bool selected)
{
    // Selecting a bar that is already selected keeps its half-typed digits; only a real change
    // drops them, and it drops them without telling the owner.
    if (selected == selected_)
        return;
    selected_ = selected;
    clearTyping();
}

// ---- geometry

pf::Rect VXMeasureBar::barRect() const
{
    // At scale 0.5, a location of 72 and a length of 36 give a bar from 36 to 54 past the frame's
    // origin. Across the strip the bar takes the whole of the frame.
    const double location = range_.location * scale_, length = range_.length * scale_;
    const pf::Rect rect = horizontal_
                              ? pf::makeRect(frame_.origin.x + location, frame_.origin.y, length, frame_.size.height)
                              : pf::makeRect(frame_.origin.x, frame_.origin.y + location, frame_.size.width, length);
    // Only a rectangle with a real area is aligned to whole points. An empty or negative one is
    // returned as computed.
    if (rect.size.width > 0 && rect.size.height > 0)
        return pf::integralRect(rect);
    return rect;
}

QString VXMeasureBar::valueString() const
{
    if (hasTypedDigits())
        return typedString_;
    // The value is narrowed to float here, just as flushTyping narrows a typed number.
    pf::Ref<pf::Number> number = pf::Number::withFloat(float(value_));
    return formatter_->stringForObjectValue(number.get());
}

pf::Rect VXMeasureBar::valueRect() const
{
    const pf::Size size = sizeWithSystemFontSizeRtlBold(valueString(), ValueFontSize, false, false);
    const double width = std::ceil(size.width), height = std::ceil(size.height);
    const pf::Rect bar = barRect();
    // The text's size is rounded up and its origin down, which keeps the rectangle on whole
    // points: a text 15 wide on a bar whose middle is 45 starts at 37. The rectangle may be larger
    // than the bar, and it changes size as digits are typed.
    return pf::makeRect(std::floor(pf::midX(bar) - width / 2), std::floor(pf::midY(bar) - height / 2), width, height);
}

// ---- drawing

// A diagonal of dots in every three-point cell, in the pattern's colour;
// the dots keep their places on the view whatever the rectangle, so the
// hatch runs on unbroken across the two sides of the value.
void VXMeasureBar::fillHatchedRect(pf::GraphicsContext* context, const pf::Rect& rect, bool dark) const
{
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return;
    VXFColor color = VXFColor_InterfaceColor(patternColorType_, measureDarkFlag(dark));
    // The hatch wants an sRGB colour; one from another colour space is logged and replaced by mid
    // grey.
    if (VXFColorColorSpace(color) != VXColorSpaceTypeSRGB) {
        VXLog_imp(1, "%s color must be rgb, sorry", "void SetPatternWithColor(CGContextRef, VXFColor)");
        color = VXFColorMakeSRGB(0.5, 0.5, 0.5, 1);
    }
    context->saveGState();
    context->clipToRect(rect);
    VXFColorSetFillIn(context, color);
    context->beginPath();
    // The bounds are widened to whole points so that dots cut by an edge are included; the clip
    // trims what sticks out.
    const int x0 = int(std::floor(pf::minX(rect))), x1 = int(std::ceil(pf::maxX(rect)));
    const int y0 = int(std::floor(pf::minY(rect))), y1 = int(std::ceil(pf::maxY(rect)));
    // In C++ the remainder of a negative number is negative or zero, hence the added step and the
    // second remainder. With x0 = 4 and y = 2, (2 − 4) % 3 is −2, which becomes 1, so the row
    // starts at x = 5, and 5 − 2 is a whole step.
    for (int y = y0; y < y1; ++y) {
        // The dot of this row sits where x − y is a whole number of steps.
        int x = x0 + ((y - x0) % kMeasureHatchStep + kMeasureHatchStep) % kMeasureHatchStep;
        for (; x < x1; x += kMeasureHatchStep)
            context->addRect(pf::makeRect(x, y, 1, 1));
    }
    context->fillPath();
    context->restoreGState();
}

void VXMeasureBar::drawInContextDarkMode(pf::GraphicsContext* context, bool dark) const
{
    const pf::Rect bar = barRect();
    const pf::Rect value = valueRect();
    if (isT_) {
        context->saveGState();
        VXFColorSetFillIn(context, VXFColor_InterfaceColor(kMeasureTBarColorRole, measureDarkFlag(dark)));
        // The ticks need one point on each side of the value. For a value 20 wide, a bar of 22
        // gets its ticks only, a wider one gets the line as well, and a narrower one shows just
        // the number.
        if (horizontal_ && bar.size.width >= value.size.width + 2) {
            context->fillRect(pf::makeRect(bar.origin.x, bar.origin.y, 1, BarThickness));
            if (bar.size.width > value.size.width + 2) {
                // An offset of 4 is the middle row of the 9-point ticks. The line is drawn in two
                // pieces that stop at the value's rectangle, so it does not run through the
                // number.
                const double y = bar.origin.y + 4;
                context->fillRect(pf::makeRect(bar.origin.x + 1, y, value.origin.x - (bar.origin.x + 1), 1));
                context->fillRect(pf::makeRect(pf::maxX(value), y, pf::maxX(bar) - 1 - pf::maxX(value), 1));
            }
            context->fillRect(pf::makeRect(pf::maxX(bar) - 1, bar.origin.y, 1, BarThickness));
        } else if (!horizontal_ && bar.size.height >= value.size.height + 2) {
            context->fillRect(pf::makeRect(bar.origin.x, bar.origin.y, BarThickness, 1));
            if (bar.size.height > value.size.height + 2) {
                const double x = bar.origin.x + 4;
                context->fillRect(pf::makeRect(x, bar.origin.y + 1, 1, value.origin.y - (bar.origin.y + 1)));
                context->fillRect(pf::makeRect(x, pf::maxY(value), 1, pf::maxY(bar) - 1 - pf::maxY(value)));
            }
            context->fillRect(pf::makeRect(bar.origin.x, pf::maxY(bar) - 1, BarThickness, 1));
        }
        context->restoreGState();
    } else if (horizontal_ && bar.size.width >= value.size.width + 2) {
        // The same room test applies as for a T-bar, but without ticks: the hatch fills both sides
        // up to the value and leaves the space under the number clear.
        fillHatchedRect(context, pf::makeRect(bar.origin.x, bar.origin.y, value.origin.x - bar.origin.x, BarThickness),
                        dark);
        fillHatchedRect(context,
                        pf::makeRect(pf::maxX(value), bar.origin.y, pf::maxX(bar) - pf::maxX(value), BarThickness),
                        dark);
    } else if (!horizontal_ && bar.size.height >= value.size.height + 2) {
        fillHatchedRect(context, pf::makeRect(bar.origin.x, bar.origin.y, BarThickness, value.origin.y - bar.origin.y),
                        dark);
        fillHatchedRect(context,
                        pf::makeRect(bar.origin.x, pf::maxY(value), BarThickness, pf::maxY(bar) - pf::maxY(value)),
                        dark);
    }
    // The highlight has to be painted before the text, or it would cover the number.
    if (selected_) {
        context->saveGState();
        VXFColorSetFillIn(context, VXFColor_InterfaceColor(kMeasureSelectionColorRole, measureDarkFlag(dark)));
        context->fillRect(value);
        context->restoreGState();
    }
    const uint32_t flags = measureDarkFlag(dark) | (selected_ ? uint32_t(VXInterfaceColorSelected) : 0);
    pf::Ref<VXColor> color = VXColor::colorWithFColor(VXFColor_InterfaceColor(kMeasureValueColorRole, flags));
    drawInRectSizeContextRtlBoldColorAlign(valueString(), value, ValueFontSize, context, false, false, color.get(),
                                           kMeasureValueAlignment);
}

// ---- keys

bool VXMeasureBar::keyDown(const pf::ui::KeyEvent& event)
{
    // An unselected bar refuses without a beep, because VXPageWidgetMeasure offers a key to its
    // visible bars one after another.
    if (!selected_)
        return false;
    using pf::ui::Key;
    const Key key = event.key;
    if (key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right) {
        // Pending digits are handed over before the step, even when the arrow points across the
        // strip and is then refused. The step starts from value_, so it builds on the typed number
        // only if the owner has set it on the bar by then.
        flushTyping();
        const bool along = horizontal_ ? (key == Key::Left || key == Key::Right) : (key == Key::Up || key == Key::Down);
        if (!along) {
            measureBeep();
            return false;
        }
        int64_t count = (key == Key::Up || key == Key::Right) ? 1 : -1;
        // In a measure with three bars a change of the middle is shared by both neighbours, so two
        // steps here come to about one step for each.
        if (isComplement_)
            count *= 2;
        // Results below 0 are held at 0. Stepping down from 0 therefore changes nothing and skips
        // the owner, yet the key still counts as used.
        const double changed = std::max(0.0, VXMeasureUnit::incrementPointValueWithCountSnap(value_, count,
                                                                                              !isComplement_));
        if (changed != value_ && owner_)
            owner_->setValueForMeasureBarValue(*this, changed);
        return true;
    }
    if (key == Key::Enter || key == Key::Return) {
        if (!hasTypedDigits()) {
            measureBeep();
            return false;
        }
        flushTyping();
        return true;
    }
    if (key == Key::Backspace) {
        if (!hasTypedDigits()) {
            measureBeep();
            return false;
        }
        typedString_.chop(1);
        // Once the last digit is gone, typing has to end, or valueString would return an empty
        // text instead of the stored value. Deleting twice from "12" shows "1" and then the stored
        // value.
        if (typedString_.isEmpty())
            clearTyping();
        if (owner_)
            owner_->refreshRenderingForMeasureBar(*this);
        return true;
    }
    const QString typed = event.characters;
    // The first digit replaces the shown value rather than extending it: with 36 on the bar,
    // typing 5 shows "5". The owner is only asked to redraw; the value goes out on Enter, Return
    // or an arrow.
    if (key == Key::Other && typed.size() == 1 && isMeasureDigit(typed[0])) {
        typing_ = true;
        typedString_ += typed;
        if (owner_)
            owner_->refreshRenderingForMeasureBar(*this);
        return true;
    }
    measureBeep();
    return false;
}

void VXMeasureBar::flushTyping()
{
    if (!hasTypedDigits())
        return;
    pf::Ref<pf::Object> read;
    double value = 0;
    if (formatter_->getObjectValueForStringErrorDescription(&read, typedString_, nullptr)) {
        if (auto number = dynamic_cast<const pf::Number*>(read.get()))
            value = float(number->doubleValue());
    }
    // The digits have been read by now, and they are cleared before the owner is called so that
    // anything it draws or measures meanwhile uses the stored value. Without an owner they are
    // simply dropped.
    clearTyping();
    if (!owner_)
        return;
    owner_->setValueForMeasureBarValue(*this, value);
    // The redraw is requested even if the owner kept the old value, because the typed text has
    // gone from the bar.
    owner_->refreshRenderingForMeasureBar(*this);
}
