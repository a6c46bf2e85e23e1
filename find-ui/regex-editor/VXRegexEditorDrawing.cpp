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

constexpr char16_t kRegexDrawingTokenUnit = 0xF701;
constexpr char16_t kRegexDrawingEndOfText = 0x0003;

} // namespace

void VXRegexEditor::drawRect(pf::GraphicsContext& context, const pf::Rect&)
{
    context.setFillColor(1, 1, 1, 1);
    context.fillRect(bounds());

    const VXRegexEditorLayout& lines = layout();
    const pf::AttributedString& display = attributedStringRepresentation();
    if (selection_.length > 0) {
        context.setFillColor(0.71, 0.84, 1.0, enabled_ ? 1 : 0.5);
        for (const pf::Rect& rect : lines.selectionRectsForRange(selection_))
            context.fillRect(viewRectForLayoutRect(rect));
    }

    const QString text = display.string();
    for (uint64_t i = 0; i < uint64_t(text.size()); ++i) {
        const char16_t unit = text.at(qsizetype(i)).unicode();
        if (unit == kRegexDrawingEndOfText)
            continue;
        const pf::Rect box = viewRectForLayoutRect(lines.boxAtOffset(i));
        if (unit == kRegexDrawingTokenUnit) {
            if (auto* token = dynamic_cast<VXRegexInlineGlypher*>(
                    display.attributeAtIndex(QStringLiteral("custom-inline"), i, nullptr)))
                regexTokenDraw(context, *token, box, rightToLeft_, fontSize_);
            continue;
        }
        pf::TextLabel::Run run;
        run.family = QStringLiteral("DejaVu Sans,sans-serif");
        run.size = fontSize_;
        run.length = 1;
        const pf::TextLabel label(QString(QChar(unit)), {run}, pf::TextLabel::Layout{});
        label.draw(&context, {box.origin.x, pf::maxY(box) - (box.size.height - label.size().height) / 2});
        // A group's name (1) and a set's members (2) stand over a line; the
        // members' line is dashed.
        if (auto* mark = dynamic_cast<pf::Number*>(display.attributeAtIndex(kRegexBackgroundDrawingKey, i, nullptr))) {
            context.setFillColor(0.29, 0.29, 0.29, 1);
            if (mark->integerValue() == 2) {
                for (double x = box.origin.x; x < pf::maxX(box); x += 3)
                    context.fillRect(pf::makeRect(x, box.origin.y + 2, std::min(2.0, pf::maxX(box) - x), 1));
            } else {
                context.fillRect(pf::makeRect(box.origin.x, box.origin.y + 2, box.size.width, 1));
            }
        }
    }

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
    if (selection_.length == 0 && isFirstResponder() && enabled_) {
        context.setFillColor(0, 0, 0, 1);
        context.fillRect(viewRectForLayoutRect(lines.caretRectForEdge(end_)));
    }
}
