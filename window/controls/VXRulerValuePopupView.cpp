/*
 * Shows a length and lets it be retyped in place. While typed_ has no value the stored number is
 * shown; once a key is taken, typed_ holds the raw characters instead. keyDown sends keys to
 * insertText, deleteBackward, insertNewline or cancelOperation: the first two change the text and
 * refit the view, Return parses it, stores the result and calls the action. Measuring and drawing
 * both go through presentationString, so the frame fits what is printed.
 */
#include "window/controls/VXRulerValuePopupView.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"
#include "attributes/measures/VXMeasureUnitFormatter.h"
#include "paragraph/attributes/VXAttributeValues.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "pf/Number.h"
#include "pf/String.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Application.h"
#include "pf/ui/RefusalTip.h"

#include <QLocale>

#include <cmath>

namespace {

constexpr double kMargin = 4;

pf::TextLabel::Run textAttributes()
{
    pf::TextLabel::Run run = VXInterfaceTextAttributes(10);
    VXSetTextColor(run, pf::ui::Appearance::isDark() ? VXFColorWhite() : VXFColorBlack());
    return run;
}

} // namespace

// beep has to stay callable, since refuseKey and deleteBackward call it without a test.
VXRulerValuePopupView::VXRulerValuePopupView() : beep([] { pf::ui::Application::beep(); })
{
    setFrame(pf::Rect{{0, 0}, calculateFrameSize()});
}

VXRulerValuePopupView::~VXRulerValuePopupView() = default;

void VXRulerValuePopupView::refuseKey()
{
    beep();
    if (!refusalTip_)
        refusalTip_ = std::make_unique<pf::ui::RefusalTip>(nativeWidget());
    refusal_ = pf::stringWithFormat(VXLocalizedString("Type a number: digits and one \u201c%@\u201d."),
                                    QLocale().decimalPoint());
    refusalTip_->show(refusal_);
}

void VXRulerValuePopupView::hideRefusal()
{
    refusal_.clear();
    if (refusalTip_)
        refusalTip_->hide();
}

void VXRulerValuePopupView::setValueUpdateDisplay(double value, bool updateDisplay)
{
    // All three tests are needed: typed text must be dropped even if the value is unchanged, and a
    // first value of 0 must count as set although value_ already starts at 0.
    if (value == value_ && !typed_ && valueSet_)
        return;
    typed_.reset();
    value_ = value;
    if (updateDisplay) {
        adjustFrameSize();
        setNeedsDisplay();
    }
    valueSet_ = true;
}

void VXRulerValuePopupView::setInputEnabled(bool enabled)
{
    if (inputEnabled_ == enabled)
        return;
    inputEnabled_ = enabled;
    setNeedsDisplay();
}

QString VXRulerValuePopupView::valueString(bool withUnit) const
{
    pf::Ref<VXMeasureUnitFormatter> formatter = VXMeasureUnitFormatter::create();
    formatter->setShowsUnit(withUnit);
    formatter->setDontTrimZeros(true);
    // The value is narrowed to float here as it is in insertNewline, so printing and storing work
    // at the same precision.
    return formatter->stringForObjectValue(pf::numDouble(double(float(value_))).get());
}

QString VXRulerValuePopupView::presentationString() const { return typed_ ? *typed_ : valueString(true); }

pf::Size VXRulerValuePopupView::calculateFrameSize() const
{
    const pf::Size text = VXSizeOfString(presentationString(), textAttributes());
    // The margin counts on both sides and fractions round up: text 30 wide and 12.4 high gives a
    // frame of 38 by 21.
    return pf::Size{std::ceil(text.width + 2 * kMargin), std::ceil(text.height + 2 * kMargin)};
}

void VXRulerValuePopupView::adjustFrameSize()
{
    const pf::Size size = calculateFrameSize();
    if (size == frame().size)
        return;
    // The frame is set before the callback runs, so a window that follows reads the new size.
    setFrame(pf::Rect{frame().origin, size});
    if (sizeChanged_)
        sizeChanged_();
}

void VXRulerValuePopupView::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const pf::Rect bounds{{0, 0}, frame().size};
    const bool dark = pf::ui::Appearance::isDark();
    VXFColorSetFillIn(&context, dark ? VXFColorMakeGray(0.12, 1) : VXFColorWhite());
    context.fillRect(bounds);
    // A one-point frame inside the bounds.
    VXFColorSetFillIn(&context, VXFColorMakeGray(0.5, 1));
    const double w = bounds.size.width, h = bounds.size.height;
    for (const pf::Rect& edge : {pf::makeRect(0, 0, w, 1), pf::makeRect(0, h - 1, w, 1), pf::makeRect(0, 0, 1, h),
                                 pf::makeRect(w - 1, 0, 1, h)})
        context.fillRect(edge);
    if (inputEnabled_) {
        const pf::ui::AccentColor accent = pf::ui::Appearance::accentColor();
        // The accent's channels run from 0 to 65535, while the context takes 0 to 1.
        context.setFillColor(accent.red / 65535.0, accent.green / 65535.0, accent.blue / 65535.0, 0.35);
        context.fillRect(pf::insetRect(bounds, 2, 2));
    }
    const QString text = presentationString();
    const pf::TextLabel::Run attributes = textAttributes();
    const pf::Size size = VXSizeOfString(text, attributes);
    // Whole points across, so the digits stay sharp; the height as it falls.
    const double x = std::round((bounds.size.width - size.width) / 2);
    const double y = (bounds.size.height - size.height) / 2;
    pf::TextLabel label(text, {attributes}, pf::TextLabel::Layout{});
    // The label is placed by its top edge, so an unflipped view measures from the other side: with
    // a height of 21 and text 13 high, y is 4 when flipped and 17 when not.
    label.draw(&context, pf::Point{x, isFlipped() ? y : bounds.size.height - y});
}

void VXRulerValuePopupView::keyDown(const pf::ui::KeyEvent& event)
{
    if (!inputEnabled_) {
        View::keyDown(event);
        return;
    }
    switch (event.key) {
    case pf::ui::Key::Return:
    case pf::ui::Key::Enter:
        insertNewline();
        return;
    case pf::ui::Key::Escape:
        cancelOperation();
        return;
    case pf::ui::Key::Backspace:
        deleteBackward();
        return;
    default:
        break;
    }
    // Keys without text, or with a control character, go to the base class and are not refused
    // with a beep.
    if (event.characters.isEmpty() || event.characters.at(0).category() == QChar::Other_Control) {
        View::keyDown(event);
        return;
    }
    insertText(event.characters);
}

void VXRulerValuePopupView::insertText(const QString& text)
{
    // The first character replaces the number shown; it is not appended to it.
    if (!typed_)
        typed_ = QString();
    if (text.size() != 1) {
        refuseKey();
        return;
    }
    const QChar c = text.at(0);
    const QString separator = QLocale().decimalPoint();
    // isDigit also accepts the digits of other scripts; the bound below 0x80 leaves only 0 to 9.
    if (c.isDigit() && c.unicode() < 0x80) {
        typed_->append(c);
    } else if (QString(c) == separator && !typed_->contains(separator)) {
        typed_->append(c);
    } else {
        refuseKey();
        return;
    }
    hideRefusal();
    adjustFrameSize();
    setNeedsDisplay();
}

void VXRulerValuePopupView::deleteBackward()
{
    // Deleting starts from the printed number without its unit, where typing starts from nothing:
    // if it reads 2.50, the first Backspace leaves 2.5.
    if (!typed_)
        typed_ = valueString(false);
    if (typed_->isEmpty()) {
        beep();
        return;
    }
    typed_->chop(1);
    adjustFrameSize();
    setNeedsDisplay();
}

void VXRulerValuePopupView::insertNewline()
{
    hideRefusal();
    double value = value_;
    if (typed_ && !typed_->isEmpty()) {
        pf::Ref<VXMeasureUnitFormatter> formatter = VXMeasureUnitFormatter::create();
        pf::Ref<pf::Object> result;
        QString error;
        if (formatter->getObjectValueForStringErrorDescription(&result, *typed_, &error) && result)
            value = double(float(VXAttributeFloatValue(result.get())));
    }
    // Storing drops the typed text.
    setValueUpdateDisplay(value, false);
    // This comes after the store, so the action can read the result from value(). It also runs
    // when the text was empty or unreadable and the old value stands.
    if (action_)
        action_(*this);
}

void VXRulerValuePopupView::cancelOperation()
{
    hideRefusal();
    if (cancel_)
        cancel_(*this);
}
