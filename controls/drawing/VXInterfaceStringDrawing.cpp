/*
 * Measures and draws the label text of self-drawn controls through pf::TextLabel. The single-line
 * functions lay text out as one run with oneLine() and work out its place from the measured size;
 * the paragraph functions wrap at the rectangle's width and leave the placing to
 * drawLabelInRect(). Positions are in a space growing upwards, so a label's top is its larger y.
 * VXAttributedTextWithSimpleMarkdown() draws nothing: it builds text and runs that
 * VXDrawAttributedTextInRect() can lay out.
 */
#include "controls/drawing/VXInterfaceStringDrawing.h"

#include "controls/additions/VXControlAdditions.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "pf/ui/Appearance.h"

namespace {

// The run is stretched over the whole text, whatever start and length came in. Width 0 leaves the
// line uncut, as measuring and kerning need; above 0 a longer line gets an ellipsis.
std::unique_ptr<pf::TextLabel> oneLine(const QString& text, pf::TextLabel::Run attributes, double width = 0)
{
    attributes.start = 0;
    attributes.length = int(text.size());
    pf::TextLabel::Layout layout;
    layout.rtl = pf::ui::Appearance::interfaceIsRTL();
    layout.width = width;
    layout.ellipsize = width > 0;
    return std::make_unique<pf::TextLabel>(text, std::vector<pf::TextLabel::Run>{attributes}, layout);
}

// The label aligns its lines among themselves; the block of lines is placed
// in the rectangle by the label's alignment, from the rectangle's top.
void drawLabelInRect(pf::GraphicsContext& context, const pf::TextLabel& label, const pf::Rect& rect,
                     pf::TextLabel::Alignment alignment, bool rtl)
{
    using Alignment = pf::TextLabel::Alignment;
    const double room = rect.size.width - label.size().width;
    double x = rect.origin.x;
    // With a rectangle at x 10, 100 wide, and a label 40 wide, room is 60: centred text starts at
    // 40, left-to-right End at 70 and Start at 10. In right-to-left text End and Start change
    // places.
    if (alignment == Alignment::Center)
        x += room / 2;
    else if ((alignment == Alignment::End) != rtl)
        x += room;
    label.draw(&context, {x, pf::maxY(rect)});
}

} // namespace

QString VXInterfaceFontFamily() { return QStringLiteral("DejaVu Sans"); }

pf::TextLabel::Run VXInterfaceTextAttributes(double size, bool bold)
{
    pf::TextLabel::Run run;
    run.family = VXInterfaceFontFamily();
    run.size = size;
    run.bold = bold;
    return run;
}

void VXSetTextColor(pf::TextLabel::Run& attributes, VXFColor color)
{
    double rgba[4];
    // A colour that cannot be turned into RGBA leaves the run's colour as it was.
    if (VXFColorGetRGBA(color, rgba))
        std::copy(rgba, rgba + 4, attributes.rgba);
}

pf::Size VXSizeOfString(const QString& text, const pf::TextLabel::Run& attributes)
{
    return text.isEmpty() ? pf::ZeroSize : oneLine(text, attributes)->size();
}

void VXDrawStringInRectTruncatingIfNeeded(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect,
                                          const pf::TextLabel::Run& attributes, bool inFlippedContext)
{
    if (text.isEmpty() || rect.size.width <= 0)
        return;
    if (inFlippedContext) {
        // Labels draw in a space growing upwards: turn the flipped space
        // over around the rectangle's middle, which maps the rectangle onto
        // itself.
        context.saveGState();
        // The translation has to come before the flip, so that y becomes 2 * midY - y: for a
        // rectangle from 10 to 30, y 10 lands on 30 and 20 stays.
        context.translate(0, 2 * pf::midY(rect));
        context.scale(1, -1);
        VXDrawStringInRectTruncatingIfNeeded(context, text, rect, attributes, false);
        context.restoreGState();
        return;
    }
    const auto label = oneLine(text, attributes, rect.size.width);
    const pf::Size size = label->size();
    // A label is drawn from its own lines' left edge: a right-to-left
    // interface puts the line at the rectangle's right end.
    const double x = pf::ui::Appearance::interfaceIsRTL() ? pf::maxX(rect) - size.width : rect.origin.x;
    // The ellipsis limits the width only; the clip also cuts off a line taller than the rectangle.
    context.saveGState();
    context.clipToRect(rect);
    label->draw(&context, {x, pf::midY(rect) + size.height / 2});
    context.restoreGState();
}

// Nothing is clipped or shortened here: a line still too wide with its kern runs over both ends
// equally. Empty text draws nothing and answers 0.
double VXDrawStringInRectKerningIfNeeded(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect,
                                         const pf::TextLabel::Run& attributes, bool allowPositiveKern)
{
    if (text.isEmpty())
        return 0;
    pf::TextLabel::Run kerned = attributes;
    const double kern =
        VXKernToFit(VXSizeOfString(text, attributes).width, rect.size.width, int(text.size()), allowPositiveKern);
    kerned.letterSpacing = kern;
    // Measured again because the kern changes the width. If this gives 90 at a kern of -2, the
    // visible line is 92 wide and starts 46 before the middle.
    const pf::Size measured = VXSizeOfString(text, kerned);
    // The space after the last character does not count when centring.
    const double x = pf::midX(rect) - (measured.width - kern) / 2;
    oneLine(text, kerned)->draw(&context, {x, pf::midY(rect) + measured.height / 2});
    return kern;
}

void VXDrawStringInRect(pf::GraphicsContext& context, const QString& text, const pf::Rect& rect, bool bold,
                        double size, VXFColor color, pf::TextLabel::Alignment alignment, bool rtl)
{
    if (text.isEmpty())
        return;
    pf::TextLabel::Run run = VXInterfaceTextAttributes(size, bold);
    VXSetTextColor(run, color);
    run.length = int(text.size());
    pf::TextLabel::Layout layout;
    layout.rtl = rtl;
    layout.alignment = alignment;
    layout.width = rect.size.width;
    drawLabelInRect(context, pf::TextLabel(text, {run}, layout), rect, alignment, rtl);
}

void VXDrawAttributedTextInRect(pf::GraphicsContext& context, const VXAttributedText& text, const pf::Rect& rect)
{
    if (text.text.isEmpty())
        return;
    pf::TextLabel::Layout layout;
    layout.rtl = pf::ui::Appearance::interfaceIsRTL();
    layout.alignment = text.hasParagraphStyle ? text.alignment : pf::TextLabel::Alignment::Start;
    layout.width = rect.size.width;
    drawLabelInRect(context, pf::TextLabel(text.text, text.runs, layout), rect, layout.alignment, layout.rtl);
}

// One pass over the text, writing out a run at each marker. "a **b** c" becomes "a b c" with runs
// at 0, 2 and 3, of lengths 2, 1 and 2, the middle one bold.
VXAttributedText VXAttributedTextWithSimpleMarkdown(const QString& text, double size, bool doParagraph,
                                                    pf::TextLabel::Alignment alignment, double lineSpacing,
                                                    double paragraphSpacing,
                                                    const std::function<void(pf::TextLabel::Run&)>& additional)
{
    // A single value holds the style, so one marker replaces the other: in "**a*b" the a is bold
    // and the b italic.
    enum class Style { Plain, Bold, Italic };
    VXAttributedText result;
    Style style = Style::Plain;
    const auto append = [&](qsizetype from, qsizetype to) {
        if (to <= from)
            return;
        pf::TextLabel::Run run = VXInterfaceTextAttributes(size, style == Style::Bold);
        run.italic = style == Style::Italic;
        // The start counts in the text without markers, so it must be taken before the piece is
        // appended.
        run.start = int(result.text.size());
        run.length = int(to - from);
        // Called with start and length already set; a callback that changes them detaches the run
        // from its characters.
        if (additional)
            additional(run);
        result.text += text.mid(from, to - from);
        result.runs.push_back(run);
    };
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] != QLatin1Char('*')) {
            ++i;
            continue;
        }
        // The piece before the marker is written first, while the old style still holds.
        append(runStart, i);
        // Two asterisks are taken before one, so "***" reads as "**" and then "*", which ends in
        // italic.
        const bool isDouble = i + 1 < text.size() && text[i + 1] == QLatin1Char('*');
        if (isDouble)
            style = style == Style::Bold ? Style::Plain : Style::Bold;
        else
            style = style == Style::Italic ? Style::Plain : Style::Italic;
        i += isDouble ? 2 : 1;
        runStart = i;
    }
    // The rest after the last marker; a style never closed lasts to the end of the text.
    append(runStart, text.size());
    if (doParagraph) {
        result.hasParagraphStyle = true;
        result.alignment = alignment;
        result.lineHeight = lineSpacing > 0 ? lineSpacing : 0;
        result.paragraphSpacing = paragraphSpacing > 0 ? paragraphSpacing : 0;
    }
    return result;
}
