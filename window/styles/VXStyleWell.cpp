/*
 * Draws a two-line control that names the character and paragraph styles at the selection, and
 * tells its delegate which line was clicked. The two texts, the enabled flag and the single
 * highlighted part are its whole state; setters change them and ask for a redraw. Drawing, hit
 * testing and accessibility frames all take their geometry from rectForPart, so the lines stay
 * clickable where they are seen. Accessibility reads a separate two-line string that does not
 * depend on how the drawn text was shortened.
 */
#include "window/styles/VXStyleWell.h"

#include "controls/buttons/VXButtonTracking.h"
#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "attributes/interface/VXLocalization.h"

#include "pf/Format.h"
#include "pf/TextLabel.h"
#include "pf/ui/Appearance.h"
#include "pf/ui/Window.h"

#include <cmath>

namespace {

// Measuring in fittedLine and painting in drawLine both take their font from here; if they
// differed, a line judged to fit could be cut off.
pf::TextLabel::Run lineAttributes(bool bold) { return VXInterfaceTextAttributes(VXStyleWell::kFontSize, bold); }

QString longFormatOf(int32_t part)
{
    return part == VXStyleWell::PartCharacter ? VXLocalizedString("Character: %@") : VXLocalizedString("Paragraph: %@");
}

QString shortFormatOf(int32_t part)
{
    return part == VXStyleWell::PartCharacter ? VXLocalizedString("Char: %@") : VXLocalizedString("Par: %@");
}

} // namespace

VXStyleWell::VXStyleWell() : VXStyleWell(pf::makeRect(0, 0, kMinimumWidth, kHeight)) {}

VXStyleWell::VXStyleWell(const pf::Rect& frame) : View(frame)
{
    // The well is its own accessible text provider, so the destructor takes the pointer back
    // before the object goes away.
    setAccessibleText(this);
    setAccessibleName(VXLocalizedString("Styles at the selection"));
}

VXStyleWell::~VXStyleWell() { setAccessibleText(nullptr); }

void VXStyleWell::setCharacterStyleText(const QString& text)
{
    if (text == characterStyleText_)
        return;
    characterStyleText_ = text;
    textsChanged();
}

void VXStyleWell::setParagraphStyleText(const QString& text)
{
    if (text == paragraphStyleText_)
        return;
    paragraphStyleText_ = text;
    textsChanged();
}

// Reached only when a text really differs, so setting the same style again neither redraws nor
// announces a change.
void VXStyleWell::textsChanged()
{
    setNeedsDisplay();
    pf::ui::postAccessibleValueChanged(*this);
}

void VXStyleWell::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    setNeedsDisplay();
}

// Only one part can be highlighted at a time. Switching off clears whichever part is lit and
// ignores the part argument.
void VXStyleWell::setHilight(bool on, int32_t part)
{
    if (on) {
        if (hilitedPart_ == part)
            return;
        hilitedPart_ = part;
    } else {
        if (hilitedPart_ == PartNone)
            return;
        hilitedPart_ = PartNone;
    }
    setNeedsDisplay();
}

// Splits the inset bounds into two lines, with y growing upwards, so the character line is the
// upper one. With a height of 34, h is 28 and half is 14: paragraph spans y 2 to 16, character 16
// to 30. Any part other than these two gives the full bounds.
pf::Rect VXStyleWell::rectForPart(int32_t part) const
{
    const pf::Rect b = bounds();
    if (part != PartCharacter && part != PartParagraph)
        return b;
    const double x = b.origin.x + 5;
    const double y = b.origin.y + 2;
    const double width = b.size.width - 10;
    const double h = b.size.height - 6;
    const double half = std::round(h / 2);
    if (part == PartParagraph)
        return pf::makeRect(x, y, width, half);
    return pf::makeRect(x, y + h - half, width, half);
}

// Tries the long label, then the short one, and falls back to the bare style text even if that is
// too wide. The bold flag counts because bold text is wider, so a pressed line may switch to a
// shorter label.
QString VXStyleWell::fittedLine(const QString& styleText, const QString& longFormat, const QString& shortFormat,
                                double width, bool bold)
{
    const pf::TextLabel::Run attributes = lineAttributes(bold);
    for (const QString& format : {longFormat, shortFormat}) {
        const QString line = pf::stringWithFormat(format, styleText);
        if (VXSizeOfString(line, attributes).width <= width)
            return line;
    }
    return styleText;
}

QString VXStyleWell::lineText(int32_t part) const
{
    const QString& text = part == PartCharacter ? characterStyleText_ : paragraphStyleText_;
    return fittedLine(text, longFormatOf(part), shortFormatOf(part), rectForPart(part).size.width,
                      hilitedPart_ == part);
}

bool VXStyleWell::looksInactive() const
{
    if (!enabled_)
        return true;
    const pf::ui::Window* shownIn = window();
    // A window that can never become main, such as a panel, keeps the active look, as does a well
    // that is in no window.
    return shownIn && shownIn->canBecomeMain() && !shownIn->isMainWindow();
}

void VXStyleWell::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    const bool dark = pf::ui::Appearance::isDark();
    const bool inactive = looksInactive();
    const pf::Rect b = bounds();
    context.saveGState();
    context.clipToRect(b);
    context.setLineWidth(1);
    VXFColorSetFillIn(&context, VXFColor_ControlFill(dark, false, inactive));
    VXFColorSetStrokeIn(&context, VXFColor_ControlBorder(dark, inactive));
    // The half-point inset centres the one-point border inside the bounds; on the edge itself, the
    // clip would cut off its outer half.
    VXFillAndStrokeRoundedRect(&context, 4,
                               pf::makeRect(b.origin.x + 0.5, b.origin.y + 0.5, b.size.width - 1, b.size.height - 1));
    drawLine(context, PartCharacter, dark, inactive);
    drawLine(context, PartParagraph, dark, inactive);
    context.restoreGState();
}

void VXStyleWell::drawLine(pf::GraphicsContext& context, int32_t part, bool dark, bool inactive)
{
    const QString line = lineText(part);
    if (line.isEmpty())
        return;
    const bool pressed = hilitedPart_ == part;
    pf::TextLabel::Run attributes = lineAttributes(pressed);
    VXSetTextColor(attributes, VXFColor_ControlLabel(false, pressed, dark, inactive));
    // The run has to span the whole line for its font and colour to apply to all of it.
    attributes.length = int(line.size());
    const bool rtl = pf::ui::Appearance::interfaceIsRTL();
    pf::TextLabel::Layout layout;
    layout.rtl = rtl;
    const pf::TextLabel label(line, {attributes}, layout);
    const pf::Rect rect = rectForPart(part);
    // The baseline stands 3 points above the line's bottom; a right-to-left
    // interface runs the text leftwards from the line's right end. A text
    // too wide even bare is cut by the well's clip.
    const double baseline = rect.origin.y + 3;
    const double x = rtl ? pf::maxX(rect) - label.size().width : rect.origin.x;
    label.draw(&context, {x, baseline + label.firstBaseline()});
}

void VXStyleWell::mouseDown(const pf::ui::MouseEvent& event)
{
    if (!enabled_)
        return;
    int32_t part = PartNone;
    for (int32_t candidate : {PartCharacter, PartParagraph})
        if (pf::rectContainsPoint(rectForPart(candidate), event.location))
            part = candidate;
    if (part == PartNone)
        return;
    setHilight(true, part);
    // Both callbacks keep the part that was first hit, so dragging onto the other line counts as
    // leaving and does not select that line.
    const bool inside = VXTrackPress(
        *this, [this, part](pf::Point p) { return pf::rectContainsPoint(rectForPart(part), p); },
        [this, part](bool pressed) { setHilight(pressed, part); });
    // The highlight is cleared before the delegate is called, so the well is not left looking
    // pressed while the delegate works.
    setHilight(false, part);
    if (!inside || !delegate_)
        return;
    if (part == PartCharacter)
        delegate_->styleWellEditCharacterStyle(*this);
    else
        delegate_->styleWellEditParagraphStyle(*this);
}

// Always uses the long labels, whatever the width, as in "Character: A", a newline, then
// "Paragraph: B". The range methods below rely on that newline being present.
QString VXStyleWell::accessibleString() const
{
    return pf::stringWithFormat(longFormatOf(PartCharacter), characterStyleText_) + QLatin1Char('\n') +
           pf::stringWithFormat(longFormatOf(PartParagraph), paragraphStyleText_);
}

uint64_t VXStyleWell::characterCount() { return uint64_t(accessibleString().size()); }

QString VXStyleWell::stringForRange(pf::Range range)
{
    const QString text = accessibleString();
    // Clamping the start first keeps the subtraction from wrapping below zero. In a text of 25
    // characters, location 20 with length 10 yields 5 characters, and location 30 yields an empty
    // string.
    const uint64_t start = std::min<uint64_t>(range.location, uint64_t(text.size()));
    return text.mid(qsizetype(start), qsizetype(std::min<uint64_t>(range.length, uint64_t(text.size()) - start)));
}

// The newline belongs to the first line. For the 25-character example above, indexes 0 to 12 give
// {0, 13} and later ones give {13, 12}.
pf::Range VXStyleWell::lineRangeForIndex(uint64_t index)
{
    const QString text = accessibleString();
    const uint64_t firstEnd = uint64_t(text.indexOf(QLatin1Char('\n'))) + 1;
    if (index < firstEnd)
        return {0, firstEnd};
    return {firstEnd, uint64_t(text.size()) - firstEnd};
}

// Only the start of the range decides, so a range across both lines reports the character line's
// frame.
pf::Rect VXStyleWell::frameForRange(pf::Range range)
{
    const uint64_t firstEnd = lineRangeForIndex(0).length;
    return rectForPart(range.location < firstEnd ? PartCharacter : PartParagraph);
}

// Resolves a point to a line, not to a letter: the answer is that line's first character, or an
// empty range outside both lines.
pf::Range VXStyleWell::rangeForPoint(pf::Point point)
{
    if (pf::rectContainsPoint(rectForPart(PartCharacter), point))
        return {0, 1};
    if (pf::rectContainsPoint(rectForPart(PartParagraph), point))
        return {lineRangeForIndex(0).length, 1};
    return {0, 0};
}
