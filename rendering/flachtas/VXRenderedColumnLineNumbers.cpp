// Line numbers beside a column's main text: which side each number stands
// on, how it is aligned there, and the separator lines between numbers and
// text.

#include "rendering/flachtas/VXRenderedColumn.h"

#include "strikes/lines/VXLineNumberRendering.h"
#include "strikes/strokes/VXStrokeDashes.h"

#include "attributes/styles/section/VXLineNumberingAttributes.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"

#include <algorithm>

namespace {

// The values arrive as plain integers from the attributes, so one outside this list can turn up;
// firstNumberBeforeText then answers false and the separator switch draws no line.
enum LineNumberPosition : int32_t {
    NumbersBefore = 0,
    NumbersAfter = 1,
    NumbersBeforeAndAfter = 2,
    NumbersAlternate = 3,
    NumbersBeforeAfterLastColumn = 4,
};

enum LineNumberAlignment : int32_t {
    NumbersNatural = 0,
    NumbersCentered = 1,
    NumbersNextToText = 2,
};

// Missing attributes and a missing position both count as NumbersBefore, so callers need no null
// check of their own.
int32_t numberingPositionOf(const VXLineNumberingAttributes* attributes)
{
    return attributes && attributes->numberingPosition() ? attributes->numberingPosition()->value() : NumbersBefore;
}

double floatValueOf(const VXFloat* value) { return value ? value->number() : 0; }

// Whether the first number stands before the text (at the start of the
// lines in reading order) and whether the side flips after each number.
bool firstNumberBeforeText(int32_t position, bool isLastColumn, bool isEvenColumn)
{
    switch (position) {
    case NumbersBefore:
    case NumbersBeforeAndAfter:
        return true;
    case NumbersAlternate:
        return isEvenColumn;
    case NumbersBeforeAfterLastColumn:
        return !isLastColumn;
    // NumbersAfter ends up here, together with values outside the enum.
    default:
        return false;
    }
}

} // namespace

// Builds and places the numbers on the first call and then returns the same list, without looking
// at the arguments again while lineNumberRenderings_ is set. The column keeps ownership of the
// returned array.
pf::Array* VXRenderedColumn::lineNumberRenderingsIsLastColumnIsEvenColumn(const VXLineNumberingAttributes* attributes,
                                                                         bool isLastColumn, bool isEvenColumn)
{
    if (lineNumberRenderings_)
        return lineNumberRenderings_.get();
    // Stored before the frame is asked, so a column without a main frame yields an empty array and
    // not null; the drawing loop reads its count unchecked.
    lineNumberRenderings_ = pf::MutableArray::create();
    if (mainFrame_)
        mainFrame_->renderLineNumbersWithAttributesIntoArray(attributes, lineNumberRenderings_.get());
    if (lineNumberRenderings_->count() > 0)
        placeLineNumbers(lineNumberRenderings_.get(), attributes, isLastColumn, isEvenColumn);
    return lineNumberRenderings_.get();
}

void VXRenderedColumn::placeLineNumbers(pf::MutableArray* renderings, const VXLineNumberingAttributes* attributes,
                                        bool isLastColumn, bool isEvenColumn) const
{
    // The widest number gives the width of the strip in which numbers are centred or
    // right-aligned, so the whole list is measured before the first one is placed.
    double widest = 0;
    for (uint64_t i = 0; i < renderings->count(); ++i)
        widest = std::max(widest, static_cast<VXLineNumberRendering*>(renderings->objectAtIndex(i))->size().width);
    const int32_t position = numberingPositionOf(attributes);
    // Going from the back keeps each insertion from shifting entries still to be visited: [a, b]
    // becomes [a, b, b'] and then [a, a', b, b']. The flip at the end of the placing loop relies
    // on a copy directly following its original.
    if (position == NumbersBeforeAndAfter) {
        // Every number shows on both sides: a copy follows each.
        for (uint64_t i = renderings->count(); i-- > 0;)
            renderings->insertObjectAtIndex(renderings->objectAtIndex(i)->copy(), i + 1);
    }
    bool before = firstNumberBeforeText(position, isLastColumn, isEvenColumn);
    const bool rtl = flags_ & VXRenderedColumnRightToLeft;
    const pf::Rect box = mainFrame_ ? mainFrame_->box() : pf::Rect{};
    const double distance = attributes ? floatValueOf(attributes->numberingDistanceFromLine()) : 0;
    // With a box from x 100 to 400, distance 10 and widest 20, the left strip runs from 70 to 90
    // and the right one from 410 to 430. A number 12 wide goes to 78 on the left, or 74 when
    // centred; on the right it goes to 418, to 414 when centred, or to 410 next to the text.
    const double leftEdge = box.origin.x - distance;
    const double rightStart = box.origin.x + box.size.width + distance;
    const double rightEnd = rightStart + widest;
    const int32_t alignment =
        attributes && attributes->numberingAlignment() ? attributes->numberingAlignment()->value() : NumbersNatural;
    for (uint64_t i = 0; i < renderings->count(); ++i) {
        auto* number = static_cast<VXLineNumberRendering*>(renderings->objectAtIndex(i));
        const double width = number->size().width;
        // Before the text is the right side in right-to-left columns.
        const bool right = rtl == before;
        // Natural alignment is flush right on both sides, so on the left it coincides with
        // next-to-text. An alignment outside the enum matches no branch and leaves the number's
        // position as it was.
        if (!right && (alignment == NumbersNatural || alignment == NumbersNextToText))
            number->setHorizontalPosition(leftEdge - width);
        else if (!right && alignment == NumbersCentered)
            number->setHorizontalPosition(leftEdge - (width + widest) / 2);
        else if (right && alignment == NumbersNatural)
            number->setHorizontalPosition(rightEnd - width);
        else if (right && alignment == NumbersCentered)
            number->setHorizontalPosition(rightStart + (widest - width) / 2);
        else if (right && alignment == NumbersNextToText)
            number->setHorizontalPosition(rightStart);
        if (position == NumbersBeforeAndAfter)
            before = !before;
    }
}

void VXRenderedColumn::drawLineNumbersInRectContextLineNumberAttributesIsLastColumnIsEvenColumnRenderOptions(
    pf::Rect, pf::GraphicsContext* context, const VXLineNumberingAttributes* attributes, bool isLastColumn,
    bool isEvenColumn, uint32_t renderOptions)
{
    if (!context)
        return;
    // This shift is not undone here: the caller has to save and restore the graphics state, as
    // VXRenderedFlachta does around each column.
    context->translate(bounds_.origin.x, bounds_.origin.y);
    pf::Array* numbers = lineNumberRenderingsIsLastColumnIsEvenColumn(attributes, isLastColumn, isEvenColumn);
    for (uint64_t i = 0; i < numbers->count(); ++i)
        static_cast<VXLineNumberRendering*>(numbers->objectAtIndex(i))->drawInContextRenderOptions(context, renderOptions);
    // Numbers are drawn even without attributes, but a separator needs a line type.
    // drawLineNumberSeparator dereferences both without a check and depends on this test.
    if (!attributes || !attributes->seperatorLineType())
        return;
    // The sides chosen here must agree with firstNumberBeforeText, or the line would stand on the
    // opposite side from the numbers.
    switch (numberingPositionOf(attributes)) {
    case NumbersBefore:
        drawLineNumberSeparator(context, attributes, true, renderOptions);
        break;
    case NumbersAfter:
        drawLineNumberSeparator(context, attributes, false, renderOptions);
        break;
    case NumbersBeforeAndAfter:
        drawLineNumberSeparator(context, attributes, true, renderOptions);
        drawLineNumberSeparator(context, attributes, false, renderOptions);
        break;
    case NumbersAlternate:
        drawLineNumberSeparator(context, attributes, isEvenColumn, renderOptions);
        break;
    case NumbersBeforeAfterLastColumn:
        drawLineNumberSeparator(context, attributes, !isLastColumn, renderOptions);
        break;
    default:
        break;
    }
}

void VXRenderedColumn::drawLineNumberSeparator(pf::GraphicsContext* context,
                                               const VXLineNumberingAttributes* attributes, bool beforeSide,
                                               uint32_t renderOptions) const
{
    if (!mainFrame_)
        return;
    const pf::Rect box = mainFrame_->box();
    const double distance = floatValueOf(attributes->seperatorDistanceFromLine());
    // The conversion to bool matters: beforeSide compares as 0 or 1, while the masked flag may be
    // some other nonzero value. Before the text in a left-to-right column gives true == false,
    // hence the left side.
    const bool right = beforeSide == bool(flags_ & VXRenderedColumnRightToLeft);
    const double x = right ? box.origin.x + box.size.width + distance : box.origin.x - distance;
    const bool dark = renderOptions & VXRenderOptionDarkAppearance;
    const VXFColor color = attributes->seperatorColor()
                               ? attributes->seperatorColor()->fColorForDarkModeForForeground(dark, true)
                               : VXFColorMakeGray(dark ? 1 : 0, 1);
    // Both ends share x, so the line is vertical and spans the full height of the main frame's
    // box, however few numbers there are.
    VXDrawStroke(context, attributes->seperatorLineType()->value(), color,
                 floatValueOf(attributes->seperatorWeight()), x, box.origin.y, x, box.origin.y + box.size.height);
}
