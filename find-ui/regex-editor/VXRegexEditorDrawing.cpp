// How the expression editor draws: its background, the selection behind the
// text, literal characters, token pictures, the marks under a group's name
// and a set's members, the composition's underline and the caret.

#include "find-ui/regex-editor/VXRegexEditor.h"
#include "find-ui/regex-editor/VXRegexTokenPicture.h"

#include "find/editing/VXRegexDisplayString.h"

#include "pf/Number.h"
#include "pf/TextLabel.h"

#include <algorithm>

namespace {

// In the display string this unit stands for an element drawn as a picture; the element itself
// hangs on the unit as an attribute. The end-of-text unit below takes a place in the line but is
// not drawn.
constexpr char16_t kRegexDrawingTokenUnit = 0xF701;
constexpr char16_t kRegexDrawingEndOfText = 0x0003;

} // namespace

// The order is the layering: background, selection, text, then the marks of composition, drop spot
// and caret. Filling the selection after the lines would cover the text. The whole view is painted
// whatever rectangle is asked for.
void VXRegexEditor::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    context.setFillColor(1, 1, 1, 1);
    context.fillRect(bounds());

    const VXRegexEditorLayout& lines = layout();
    if (selection_.length > 0) {
        // A disabled editor shows its selection at half strength.
        context.setFillColor(0.71, 0.84, 1.0, enabled_ ? 1 : 0.5);
        for (const pf::Rect& rect : lines.selectionRectsForRange(selection_))
            context.fillRect(viewRectForLayoutRect(rect));
    }

    for (uint64_t line = 0; line < lines.lineCount(); ++line)
        drawLine(context, line);

    if (hasMarkedText()) {
        context.setFillColor(0, 0, 0, 1);
        for (const pf::Rect& rect : lines.selectionRectsForRange(markedRange_)) {
            const pf::Rect r = viewRectForLayoutRect(rect);
            context.fillRect(pf::makeRect(r.origin.x, r.origin.y + 1, r.size.width, 1));
        }
    }
    if (dropSpotIndicatorOn_) {
        context.setFillColor(0, 0, 0, 1);
        context.fillRect(viewRectForLayoutRect(lines.caretRectForEdge(dropSpotIndicatorEdge_)));
    }
    // The caret shows only for an empty selection in an enabled editor that has the focus. The
    // drop indicator above has no such conditions, so both can be visible at once.
    if (selection_.length == 0 && isFirstResponder() && enabled_) {
        context.setFillColor(0, 0, 0, 1);
        context.fillRect(viewRectForLayoutRect(lines.caretRectForEdge(end_)));
    }
}

void VXRegexEditor::drawLine(pf::GraphicsContext& context, uint64_t line) const
{
    const VXRegexEditorLayout& lines = layout();
    const pf::AttributedString& display = attributedStringRepresentation();
    const QString text = display.string();
    // The entries are display offsets listed in visual order: k walks along the line on screen,
    // while offset points into the text. In right-to-left text the offsets fall as k rises.
    const std::vector<uint64_t>& order = lines.visualOrderOfLine(line);
    for (size_t k = 0; k < order.size();) {
        const uint64_t offset = order[k];
        const char16_t unit = text.at(qsizetype(offset)).unicode();
        if (unit == kRegexDrawingEndOfText) {
            ++k;
            continue;
        }
        // A token unit without a fitting attribute draws nothing, but k still has to advance or
        // the loop would not end.
        if (unit == kRegexDrawingTokenUnit) {
            if (auto* token = dynamic_cast<VXRegexInlineGlypher*>(
                    display.attributeAtIndex(QStringLiteral("custom-inline"), offset, nullptr)))
                regexTokenDraw(context, *token, viewRectForLayoutRect(lines.boxAtOffset(offset)),
                               lines.unitIsRightToLeft(offset), fontSize_);
            ++k;
            continue;
        }
        // The literal units that follow each other in reading order on one
        // level are drawn as one piece, so that their letters join.
        const bool rightToLeft = lines.unitIsRightToLeft(offset);
        // A run grows while the next offset is the direct neighbour on the same level, one higher
        // from left to right or one lower from right to left. Tokens and the end of the text stop
        // it.
        size_t end = k + 1;
        while (end < order.size() && lines.levelAtOffset(order[end]) == lines.levelAtOffset(offset) &&
               order[end] == (rightToLeft ? order[end - 1] - 1 : order[end - 1] + 1) &&
               text.at(qsizetype(order[end])).unicode() != kRegexDrawingTokenUnit &&
               text.at(qsizetype(order[end])).unicode() != kRegexDrawingEndOfText)
            ++end;
        // The substring has to start at the lowest offset, which in a right-to-left run is the
        // last one visited. Offsets 7, 6, 5 give first = 5 and a length of 3; offsets 3, 4, 5 give
        // first = 3.
        const uint64_t first = rightToLeft ? order[end - 1] : offset;
        const pf::TextLabel label = runLabel(text.mid(qsizetype(first), qsizetype(end - k)), rightToLeft, fontSize_);
        // The box of the run's first unit in visual order places the whole label. The label is
        // centred in the box's height: a box 20 high and a label 14 high leave 3 on either side.
        const pf::Rect box = viewRectForLayoutRect(lines.boxAtOffset(offset));
        label.draw(&context, {box.origin.x, pf::maxY(box) - (box.size.height - label.size().height) / 2});
        // Marks are looked up unit by unit, since a run is cut by level and neighbourhood and not
        // by mark. Tokens have left the loop body earlier and get none.
        for (size_t m = k; m < end; ++m)
            drawMark(context, order[m]);
        k = end;
    }
}

void VXRegexEditor::drawMark(pf::GraphicsContext& context, uint64_t offset) const
{
    // A group's name (1) and a set's members (2) stand over a line; the
    // members' line is dashed.
    auto* mark = dynamic_cast<pf::Number*>(
        attributedStringRepresentation().attributeAtIndex(kRegexBackgroundDrawingKey, offset, nullptr));
    if (!mark)
        return;
    const pf::Rect box = viewRectForLayoutRect(layout().boxAtOffset(offset));
    context.setFillColor(0.29, 0.29, 0.29, 1);
    if (mark->integerValue() == 2) {
        // Dashes are 2 wide with a gap of 1, and the last is cut at the box's edge: a box 7 wide
        // gets dashes of 2, 2 and 1. The pattern starts afresh in each unit's box.
        for (double x = box.origin.x; x < pf::maxX(box); x += 3)
            context.fillRect(pf::makeRect(x, box.origin.y + 2, std::min(2.0, pf::maxX(box) - x), 1));
    } else {
        // Any number other than 2 gets the solid line.
        context.fillRect(pf::makeRect(box.origin.x, box.origin.y + 2, box.size.width, 1));
    }
}
