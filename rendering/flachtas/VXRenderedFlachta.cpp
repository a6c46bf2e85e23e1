/*
 * Lays columns out side by side in one rectangle, paints them and passes queries down to them. The
 * constructor works out how much width is left over, and positionSubContainers gives the columns
 * their origins; gutter lines and hit tests read those origins, so positioning comes first.
 * Drawing goes from line numbers to gutter lines to column contents. Points on their way down have
 * the origin of bounds_ subtracted, while translations handed down have it added. Searches stop at
 * the first column that answers, whereas collecting and clearing visit every column.
 */
#include "rendering/flachtas/VXRenderedFlachta.h"

#include "foundation/logging/VXLog.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "strikes/strokes/VXStrokeDashes.h"

#include "document/flow/VXRenderedPage.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/GraphicsContext.h"

#include <algorithm>
#include <cmath>

pf::Ref<VXRenderedFlachta> VXRenderedFlachta::initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
    pf::Ref<pf::Array> columns, pf::Rect bounds, int32_t columnOrder, double gutterWidth, VXGutterLine gutterLine)
{
    return pf::make<VXRenderedFlachta>(std::move(columns), bounds, columnOrder, gutterWidth, std::move(gutterLine));
}

// A null column array is replaced by an empty one, so the other methods can use columns_ without a
// null check.
VXRenderedFlachta::VXRenderedFlachta(pf::Ref<pf::Array> columns, pf::Rect bounds, int32_t columnOrder,
                                     double gutterWidth, VXGutterLine gutterLine)
    : columns_(columns ? std::move(columns) : pf::Array::create()), bounds_(bounds), columnOrder_(columnOrder),
      gutterWidth_(gutterWidth), gutterLine_(std::move(gutterLine))
{
    // Having no columns is only logged. The object stays usable: loops do nothing and lookups
    // return null, zero or false.
    if (columns_->count() == 0)
        VXLog_imp(1, "VXRenderedFlachta: a flachta with no columns shows nothing");
    const uint64_t n = columns_->count();
    // The leftover is what remains after n columns and n - 1 gutters, rounded to whole points: a
    // width of 302 with three columns of 90 and gutters of 15 leaves 302 - (270 + 30) = 2. A
    // single column has no gutter to widen, so its leftover stays 0.
    if (n > 1)
        leftoverWidth_ = std::llround(bounds_.size.width - (n * firstColumnWidth() + (n - 1) * gutterWidth_));
}

// Column i has i gutters before it and so is pushed along by one extra point for each of them that
// was widened. For width 302, three columns of 90, gutter 15 and leftover 2, the positions are 0,
// 105 + 1 = 106 and 210 + 2 = 212, and the last column ends exactly at 302.
double VXRenderedFlachta::columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
    uint64_t index, uint64_t count, double flachtaWidth, int32_t columnOrder, double columnWidth, double gutterWidth)
{
    const double i = static_cast<double>(index);
    const double n = static_cast<double>(count);
    const double leftover = count < 2 ? 0 : flachtaWidth - (n * columnWidth + (n - 1) * gutterWidth);
    const double extra = std::min(i, leftover);
    // Measured from the far edge to the column's left side, hence i + 1 column widths: the same
    // figures give 212, 106 and 0 for columns 0, 1 and 2.
    if (columnOrder == VXRenderedFlachtaRightToLeft)
        return flachtaWidth - (columnWidth * (i + 1) + gutterWidth * i + extra);
    return (columnWidth + gutterWidth) * i + extra;
}

// An index past the end gives null. The loops in this file stay below columnCount(), which is why
// most of them use the result unchecked.
VXRenderedColumn* VXRenderedFlachta::columnAtIndex(uint64_t index) const
{
    return index < columns_->count() ? static_cast<VXRenderedColumn*>(columns_->objectAtIndex(index)) : nullptr;
}

double VXRenderedFlachta::firstColumnWidth() const
{
    VXRenderedColumn* first = columnAtIndex(0);
    return first ? first->bounds().size.width : 0;
}

uint64_t VXRenderedFlachta::logicalOffset() const
{
    VXRenderedColumn* first = columnAtIndex(0);
    return first ? first->logicalOffset() : 0;
}

uint64_t VXRenderedFlachta::logicalLength() const
{
    uint64_t length = 0;
    for (uint64_t i = 0; i < columnCount(); ++i)
        length += columnAtIndex(i)->logicalLength();
    return length;
}

// The first column's width is used for the position of all columns, so columns of unequal width
// would overlap or leave uneven gaps. With y at 0 they stand on the flachta's bottom edge.
void VXRenderedFlachta::positionSubContainers()
{
    const double width = firstColumnWidth();
    for (uint64_t i = 0; i < columnCount(); ++i) {
        VXRenderedColumn* column = columnAtIndex(i);
        double x = columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
            i, columnCount(), bounds_.size.width, columnOrder_, width, gutterWidth_);
        // The column gets its own origin before it positions its contents, so nested code that
        // reads the column's bounds sees the new place.
        column->setBoundsOrigin({x, 0});
        column->positionSubContainers();
    }
}

void VXRenderedFlachta::renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                                          uint32_t renderOptions,
                                                                          VXRenderingDelegate* delegate)
{
    context->translate(bounds_.origin.x, bounds_.origin.y);
    // The rectangle has to follow the translation just made; otherwise the columns would compare
    // it with their own bounds in a different coordinate space.
    rect.origin = {rect.origin.x - bounds_.origin.x, rect.origin.y - bounds_.origin.y};
    // Line numbers and gutter lines lie under the columns' contents.
    if ((renderOptions & VXRenderOptionStrikeMarkup) && lineNumberAttributes_)
        drawLineNumbersInRectContextRenderOptions(rect, context, renderOptions);
    // Gutter lines belong to the page background pass, while line numbers belong to the strike
    // markup pass, so a caller can draw either without the other. One column has no gutter.
    if ((renderOptions & VXRenderOptionPageBackground) && gutterLine_.type != 0 && columnCount() > 1) {
        context->saveGState();
        drawGutterLinesInContext(context, renderOptions);
        context->restoreGState();
    }
    // Each column draws inside its own saved state, so a translation or clip set by one does not
    // carry over to the next.
    for (uint64_t i = 0; i < columnCount(); ++i) {
        context->saveGState();
        columnAtIndex(i)->renderInRectContextRenderOptionsRenderingDelegate(rect, context, renderOptions, delegate);
        context->restoreGState();
    }
}

// Set the attributes before the first draw: a column keeps the numbers it built then for as long
// as its lineNumberRenderings_ is set. Null attributes turn line numbers off.
void VXRenderedFlachta::setLineNumberAttributesContainsNumberingChanges(pf::Ref<VXLineNumberingAttributes> attributes,
                                                                       bool containsNumberingChanges)
{
    lineNumberAttributes_ = std::move(attributes);
    containsNumberingChanges_ = containsNumberingChanges;
}

void VXRenderedFlachta::drawLineNumbersInRectContextRenderOptions(pf::Rect rect, pf::GraphicsContext* context,
                                                                  uint32_t renderOptions)
{
    bool even = true;
    for (uint64_t i = 0; i < columnCount(); ++i) {
        context->saveGState();
        // Last means last in reading order, which is the leftmost column when the columns run
        // right to left.
        columnAtIndex(i)->drawLineNumbersInRectContextLineNumberAttributesIsLastColumnIsEvenColumnRenderOptions(
            rect, context, lineNumberAttributes_.get(), i + 1 == columnCount(), even, renderOptions);
        context->restoreGState();
        even = !even;
    }
}

void VXRenderedFlachta::addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones,
                                                                            pf::Point viewTranslation,
                                                                            VXRenderingDelegate* delegate)
{
    // The columns' origins are relative to this flachta, so its own origin is added to the
    // translation before they see it.
    const pf::Point moved{viewTranslation.x + bounds_.origin.x, viewTranslation.y + bounds_.origin.y};
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->addViewFeatureZonesViewTranslationRenderingDelegate(zones, moved, delegate);
}

void VXRenderedFlachta::renderGhostInlineIndicatorsWithTranslation(pf::Point translation,
                                                                   pf::Ref<pf::MutableArray>& indicators)
{
    const pf::Point moved{translation.x + bounds_.origin.x, translation.y + bounds_.origin.y};
    // The reference itself is handed on, so an array that one column puts into it is also seen by
    // the columns after it.
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->renderGhostInlineIndicatorsWithTranslation(moved, indicators);
}

void VXRenderedFlachta::drawGutterLinesInContext(pf::GraphicsContext* context, uint32_t renderOptions)
{
    const bool dark = renderOptions & VXRenderOptionDarkAppearance;
    VXFColor color = gutterLine_.color ? gutterLine_.color->fColorForDarkModeForForeground(dark, true)
                                       : VXFColorMakeGray(dark ? 1 : 0, 1);
    // Gutter i lies between columns i - 1 and i, so the loop starts at 1 and takes its measures
    // from column i.
    for (uint64_t i = 1; i < columnCount(); ++i) {
        const pf::Rect column = columnAtIndex(i)->bounds();
        // The gutters before the leftover is used up are a point wider.
        const double gutter = std::trunc(gutterWidth_) + (static_cast<int64_t>(i) <= leftoverWidth_ ? 1 : 0);
        // The gutter is on the side facing the previous column. With column 1 at 106, width 90 and
        // a gutter of 16, it starts at 90 and has its middle at 98; right to left it starts at 196
        // and has its middle at 204.
        const double x = isRightToLeft() ? column.origin.x + column.size.width : column.origin.x - gutter;
        const double middle = x + gutter / 2;
        // As y points up, the bottom distance is added to the lower end and the top distance taken
        // off the upper one.
        VXDrawStroke(context, gutterLine_.type, color, gutterLine_.width, middle,
                     column.origin.y + gutterLine_.bottomDistance, middle,
                     column.origin.y + column.size.height - gutterLine_.topDistance);
    }
}

// Only x decides between columns when the point lies outside the width or within a column, so
// points above or below the text still find one.
VXRenderedColumn* VXRenderedFlachta::pixelToColumn(pf::Point point) const
{
    const uint64_t n = columnCount();
    if (n == 0)
        return nullptr;
    const pf::Point p = {point.x - bounds_.origin.x, point.y - bounds_.origin.y};
    // Columns are stored in reading order, so the leftmost one is the last when they run right to
    // left.
    VXRenderedColumn* leftmost = isRightToLeft() ? columnAtIndex(n - 1) : columnAtIndex(0);
    VXRenderedColumn* rightmost = isRightToLeft() ? columnAtIndex(0) : columnAtIndex(n - 1);
    if (p.x < 0)
        return leftmost;
    if (p.x >= bounds_.size.width)
        return rightmost;
    for (uint64_t i = 0; i < n; ++i) {
        const pf::Rect column = columnAtIndex(i)->bounds();
        // The right edge is excluded, so where two columns touch, the shared edge belongs to just
        // one of them.
        if (column.origin.x <= p.x && p.x < column.origin.x + column.size.width)
            return columnAtIndex(i);
    }
    // In a gutter: the column whose centre is nearest, the earlier on a tie.
    VXRenderedColumn* nearest = nullptr;
    double nearestDistance = 0;
    for (uint64_t i = 0; i < n; ++i) {
        double distance = NSDeltaPoints(p, CGRectGetMidPoint(columnAtIndex(i)->bounds()));
        if (!nearest || distance < nearestDistance) {
            nearest = columnAtIndex(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

pf::Ref<VXDocumentTextRange> VXRenderedFlachta::documentLocationAtPoint(pf::Point point) const
{
    VXRenderedColumn* column = pixelToColumn(point);
    if (!column)
        return nullptr;
    // pixelToColumn takes the unshifted point because it subtracts the origin itself; the column
    // receives the point relative to the flachta.
    return column->documentLocationAtPoint({point.x - bounds_.origin.x, point.y - bounds_.origin.y});
}

void VXRenderedFlachta::collectDocumentTextRanges(pf::MutableArray* ranges) const
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->collectDocumentTextRanges(ranges);
}

void VXRenderedFlachta::clearSpellingMarksRendering()
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->clearSpellingMarksRendering();
}

void VXRenderedFlachta::setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                                       pf::Point translation,
                                                                                       VXRenderingDelegate* delegate)
{
    // The context is not moved here; the offset travels only in the translation argument.
    const pf::Point here = {translation.x + bounds_.origin.x, translation.y + bounds_.origin.y};
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(context, here, delegate);
}

bool VXRenderedFlachta::pointDescentAscentForDocumentLocation(pf::Point* point, double* descent, double* ascent,
                                                             const VXDocumentTextRange* location) const
{
    for (uint64_t i = 0; i < columnCount(); ++i) {
        VXRenderedColumn* column = columnAtIndex(i);
        // Callers may pass a null point to ask only for descent and ascent. The column fills a
        // local point, so *point is written only on a hit.
        pf::Point inColumn;
        if (!column || !column->pointDescentAscentForDocumentLocation(point ? &inColumn : nullptr, descent, ascent,
                                                                      location))
            continue;
        if (point)
            *point = {inColumn.x + column->bounds().origin.x, inColumn.y + column->bounds().origin.y};
        return true;
    }
    return false;
}

pf::Ref<pf::Array> VXRenderedFlachta::mainFlowContainers() const
{
    pf::Ref<pf::MutableArray> containers;
    for (uint64_t i = 0; i < columnCount(); ++i) {
        pf::Ref<pf::Array> own = columnAtIndex(i)->mainFlowContainers();
        if (!own || own->count() == 0)
            continue;
        // The array is created on the first real entry, so callers get null, never an empty array,
        // and must check for it.
        if (!containers)
            containers = pf::MutableArray::create();
        containers->addObjectsFromArray(own.get());
    }
    return containers;
}

void VXRenderedFlachta::renderRevisionMarks(VXRevisionMarksInfoProvider* provider)
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->renderRevisionMarks(provider);
}

void VXRenderedFlachta::clearRevisionMarks()
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        columnAtIndex(i)->clearRevisionMarks();
}

VXStrikeContainer* VXRenderedFlachta::strikeContainerForDocumentTextLocationTransform(
    const VXDocumentTextRange* location, VXAffineTransform* transform) const
{
    for (uint64_t i = 0; i < columnCount(); ++i)
        if (VXStrikeContainer* found = columnAtIndex(i)->strikeContainerForDocumentTextLocationTransform(location,
                                                                                                          transform)) {
            // The flachta's translation is joined in only after a hit, once the column has had its
            // turn with the transform.
            if (transform)
                *transform = VXAffineTransformConcat(contentTransform(), *transform);
            return found;
        }
    return nullptr;
}

VXStrikeContainer* VXRenderedFlachta::strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
    const VXStrikeContainer* container, VXAffineTransform* transform, bool* shouldContainContainer) const
{
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping and no
    // columns means no pass. Each column gets the same shouldContainContainer pointer, so what a
    // later column writes there is visible to the earlier ones.
    for (uint64_t i = columnCount(); i-- > 0;)
        if (VXStrikeContainer* found =
                columnAtIndex(i)->strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
                    container, transform, shouldContainContainer)) {
            if (transform)
                *transform = VXAffineTransformConcat(contentTransform(), *transform);
            return found;
        }
    return nullptr;
}
