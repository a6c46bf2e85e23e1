/*
 * Ties one laid-out container of text to the view that shows it, through a transform from the
 * container's space into the view's. Ranges become rectangles in container space first, and only
 * then go through that transform to be redrawn or scrolled to. Points and rectangles from a view
 * take the way back through its inverse. The textFrameFor methods find a container inside this one
 * and build a new accessor for it by putting the inner transform before their own, so steps into
 * deeper frames can be chained. View and page are passed on unchanged.
 */
#include "text-editing/accessors/VXTextFrameAccessorImp.h"

#include "text-editing/accessors/VXEditorView.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "strikes/base/VXStrikeContainer.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"
#include "strikes/lines/VXInlineStrikeContainer.h"
#include "strikes/glyphruns/VXCGStrike.h"
#include "strikes/box/VXNewTableCellRendering.h"
#include "strikes/box/VXStrikeBox.h"
#include "strikes/placed/VXWrappableInlineElementRendering.h"
#include "strikes/textboxes/VXTextBoxRendering.h"

// The end is outside: for location 5 and length 3, offsets 5 to 7 pass and 8 does not; an empty
// range holds no offset.
bool VXOffsetInRangeEndExcluded(uint64_t offset, pf::Range range)
{
    return offset >= range.location && offset < range.location + range.length;
}

namespace {

// The glypher of the strike standing at the offset (a row group's
// rendering, an in-line text box), when that strike is a glyph run.
VXGlypher* glypherAtOffset(const VXStrikeContainer* container, uint64_t offset)
{
    auto* run = dynamic_cast<VXCGStrike*>(container->strikeAtOffset(offset));
    return run ? run->glypher() : nullptr;
}

} // namespace

pf::Ref<VXTextFrameAccessorImp>
VXTextFrameAccessorImp::initWithStrikeContainerTransformViewEnclosingRenderedPagePageRenderingTransform(
    VXStrikeContainer* container, VXAffineTransform transform, VXEditorView* view, VXTextShowingPage* page,
    VXAffineTransform pageRenderingTransform)
{
    // The methods use the container without a check, so no accessor is made here without one; view
    // and page may be null.
    if (!container)
        return nullptr;
    return pf::make<VXTextFrameAccessorImp>(container, transform, view, page, pageRenderingTransform);
}

// Container and page are cast across to pf::Object so that the holders can keep them while the
// plain pointers are used; for an object that is no pf::Object the cast gives null and the holder
// holds nothing.
VXTextFrameAccessorImp::VXTextFrameAccessorImp(VXStrikeContainer* container, VXAffineTransform transform,
                                               VXEditorView* view, VXTextShowingPage* page,
                                               VXAffineTransform pageRenderingTransform)
    : container_(container),
      holder_(pf::Ref<pf::Object>(dynamic_cast<pf::Object*>(container))),
      transform_(transform),
      view_(view),
      page_(page),
      pageHolder_(pf::Ref<pf::Object>(dynamic_cast<pf::Object*>(page))),
      pageRenderingTransform_(pageRenderingTransform)
{
}

pf::Range VXTextFrameAccessorImp::logicalRange() const { return container_->logicalRange(); }

pf::Size VXTextFrameAccessorImp::textFrameSize() const { return container_->getBounds(); }

std::vector<pf::Rect> VXTextFrameAccessorImp::selectionRects(pf::Range range, bool leadingEdge,
                                                             bool unifyHeight) const
{
    std::optional<std::vector<pf::Rect>> rects =
        container_->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, leadingEdge, unifyHeight);
    return rects ? *rects : std::vector<pf::Rect>{};
}

pf::Rect VXTextFrameAccessorImp::unionRectForEdgedRange(VXEdgedRange range) const
{
    pf::Rect result = pf::ZeroRect;
    for (pf::Rect rect : selectionRects(VXEdgedRangeGetRange(range), range.leadingEdge != 0, true)) {
        // A caret has no width, so it is widened by 1 on each side: x 40 becomes 39 to 41. Without
        // this the width test below would take it for no result yet and drop it at the next
        // rectangle.
        if (rect.size.width == 0)
            rect = pf::insetRect(rect, -1, 0);
        result = result.size.width > 0 ? pf::rectUnion(result, rect) : rect;
    }
    return result;
}

void VXTextFrameAccessorImp::refreshRenderingOfEdgedRange(VXEdgedRange range)
{
    if (!view_)
        return;
    const pf::Rect inView = VXAffineTransformApplyToRect(transform_, unionRectForEdgedRange(range));
    // Taken to whole units and then grown by 1 on each side, so a span from 10 to 21 marks 9 to 22
    // and drawing that reaches just over the edge is renewed too.
    view_->setNeedsDisplayInRect(pf::insetRect(pf::integralRect(inView), -1, -1));
}

void VXTextFrameAccessorImp::scrollToShowEdgedRangeBehavior(VXEdgedRange range, int32_t behavior)
{
    if (!view_)
        return;
    // 1 centers the range only when it is not shown already, 2 centers it in any case, 4 brings
    // its top to the top of the view, and 3 ignores the range and shows the page with 10 units
    // around it. Other values do nothing.
    switch (behavior) {
    case 1:
    case 2: {
        const pf::Rect rect = VXAffineTransformApplyToRect(transform_, unionRectForEdgedRange(range));
        view_->scrollToShowRectForceCenter(rect, behavior != 1, true);
        break;
    }
    case 4:
        view_->scrollToShowRectAtTop(VXAffineTransformApplyToRect(transform_, unionRectForEdgedRange(range)));
        break;
    case 3:
        if (page_)
            view_->scrollToShowRectForceCenter(
                VXAffineTransformApplyToRect(pageRenderingTransform_, pf::insetRect(page_->textPageBounds(), -10, -10)),
                true, false);
        break;
    default: break;
    }
}

pf::Point VXTextFrameAccessorImp::transPointFromView(pf::Point point, const VXEditorView* view) const
{
    // Another view's point is first brought into the accessor's own view, since transform_ leads
    // only into that one; a null view skips this step.
    if (view && view_ && view != view_.get())
        point = view_->convertPointFromView(point, view);
    return VXAffineTransformApplyToPoint(VXAffineTransformInvert(transform_), point);
}

pf::Point VXTextFrameAccessorImp::transPointToView(pf::Point point, const VXEditorView* view) const
{
    point = VXAffineTransformApplyToPoint(transform_, point);
    if (view && view_ && view != view_.get())
        point = view_->convertPointToView(point, view);
    return point;
}

pf::Rect VXTextFrameAccessorImp::transRectFromView(pf::Rect rect, const VXEditorView* view) const
{
    if (view && view_ && view != view_.get())
        rect = view_->convertRectFromView(rect, view);
    return VXAffineTransformApplyToRect(VXAffineTransformInvert(transform_), rect);
}

pf::Rect VXTextFrameAccessorImp::transRectToView(pf::Rect rect, const VXEditorView* view) const
{
    rect = VXAffineTransformApplyToRect(transform_, rect);
    if (view && view_ && view != view_.get())
        rect = view_->convertRectToView(rect, view);
    return rect;
}

pf::Rect VXTextFrameAccessorImp::transRectToFloaterSpace(pf::Rect rect) const
{
    const pf::Rect inView = transRectToView(rect, view_.get());
    // Floating content goes through the page's floating transform and then into the view, so the
    // inverse of both leads back; without a page only the page rendering transform is undone.
    const VXAffineTransform floaterToView = VXAffineTransformConcat(
        page_ ? page_->floatingContentTransform() : VXAffineTransform{}, pageRenderingTransform_);
    return VXAffineTransformApplyToRect(VXAffineTransformInvert(floaterToView), inView);
}

// Wrapped inlines stay with the owner of a box (the page places them), so no
// container answers one at an offset.
bool VXTextFrameAccessorImp::containsWrappableInlineForOffset(uint64_t) const { return false; }

pf::Rect VXTextFrameAccessorImp::inlineFrameAtOffsetWrappable(uint64_t offset, bool wrappable) const
{
    if (wrappable)
        return pf::ZeroRect;
    const std::vector<pf::Rect> rects = selectionRects(pf::makeRange(offset, 1), true, false);
    return rects.empty() ? pf::ZeroRect : rects.front();
}

pf::Object* VXTextFrameAccessorImp::inlineObjectAtOffsetWrappable(uint64_t offset, bool wrappable) const
{
    return wrappable ? nullptr : glypherAtOffset(container_, offset);
}

VXTableHitTestResult VXTextFrameAccessorImp::hitTestTableAtPointRowGroupOffsetConstrain(pf::Point point,
                                                                                        uint64_t rowGroupOffset,
                                                                                        bool constrain) const
{
    auto* rowGroup = dynamic_cast<VXNewTableRowGroupRendering*>(glypherAtOffset(container_, rowGroupOffset));
    if (!rowGroup)
        return VXTableHitTestResult{0, VXGridRect{}, 0, false};
    // The row group is asked relative to its glyph origin: with the origin at (100, 50), the point
    // (130, 70) is tested as (30, 20).
    const pf::Point origin = container_->getGlyphOriginAtOffset(rowGroupOffset);
    return rowGroup->hitTestTable(pf::Point{point.x - origin.x, point.y - origin.y}, constrain);
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorImp::nested(VXStrikeContainer* inner,
                                                               VXAffineTransform innerToThis) const
{
    // The inner transform comes first: a shift by (10, 5) inside a frame scaled by 2 takes (1, 1)
    // to (11, 6) and then to (22, 12). This goes past the null check of the init method, so
    // callers must pass a container they have found.
    return pf::make<VXTextFrameAccessorImp>(inner, VXAffineTransformConcat(innerToThis, transform_), view_.get(),
                                            page_, pageRenderingTransform_);
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorImp::textFrameForTableCellAtLocationOffsetInsideCell(
    uint64_t rowGroupOffset, uint64_t cellIndex, uint64_t offsetInsideCell) const
{
    auto* rowGroup = dynamic_cast<VXNewTableRowGroupRendering*>(glypherAtOffset(container_, rowGroupOffset));
    if (!rowGroup || cellIndex >= rowGroup->cells().size())
        return nullptr;
    VXNewTableCellRendering* cell = rowGroup->cells()[cellIndex].get();
    if (!cell || !VXOffsetInRangeEndExcluded(offsetInsideCell, cell->logicalRange()))
        return nullptr;
    // From the inside out: the cell's transform, the row group's, then the shift to the glyph
    // origin. Another order would misplace the cell once a transform scales.
    const VXAffineTransform cellToThis = VXAffineTransformConcat(
        VXAffineTransformConcat(cell->contentTransform(), rowGroup->contentTransform()),
        VXAffineTransformMakeTranslation(container_->getGlyphOriginAtOffset(rowGroupOffset)));
    return nested(cell, cellToThis);
}

pf::Ref<VXTextFrameAccessorImp>
VXTextFrameAccessorImp::textFrameForTextInlineTextAtOffsetOffsetInsideInlineInlineRangeEnclosingLength(
    uint64_t offset, uint64_t offsetInsideInline, pf::Range inlineRange, uint64_t* enclosingLength) const
{
    VXStrike* piece = container_->strikeAtOffset(offset);
    // Written before the checks, so the caller learns the strike's length even when no frame is
    // returned; it is 0 when no strike stands at the offset.
    if (enclosingLength)
        *enclosingLength = piece ? piece->logicalLength() : 0;
    auto* run = dynamic_cast<VXCGStrike*>(piece);
    auto* inner = run ? dynamic_cast<VXInlineStrikeContainer*>(run->glypher()) : nullptr;
    // The offsets belong to two texts: offset counts in this container and must lie in
    // inlineRange, while offsetInsideInline must fall in the part of the inline's text that this
    // piece shows.
    if (!inner || !VXOffsetInRangeEndExcluded(offset, inlineRange) ||
        !VXOffsetInRangeEndExcluded(offsetInsideInline, inner->logicalRange()))
        return nullptr;
    // The piece's text starts at the glyph origin of its run in this line.
    const VXAffineTransform pieceToThis = VXAffineTransformConcat(
        inner->contentTransform(), VXAffineTransformMakeTranslation(container_->getGlyphOriginAtOffset(offset)));
    return nested(inner, pieceToThis);
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorImp::textFrameForInlineTextBoxAtOffsetWrappableOffsetInsideInline(
    uint64_t offset, bool wrappable, uint64_t offsetInsideInline) const
{
    if (wrappable)
        return nullptr;   // see containsWrappableInlineForOffset
    auto* box = dynamic_cast<VXTextBoxRendering*>(glypherAtOffset(container_, offset));
    if (!box || !VXOffsetInRangeEndExcluded(offsetInsideInline, box->logicalRange()))
        return nullptr;
    const VXAffineTransform boxToThis = VXAffineTransformConcat(
        box->contentTransform(), VXAffineTransformMakeTranslation(container_->getGlyphOriginAtOffset(offset)));
    return nested(box, boxToThis);
}

pf::Ref<VXTextFrameAccessorImp> VXTextFrameAccessorImp::textFrameForWrappedTextBoxAtOffsetOffsetInsideInline(
    uint64_t offset, uint64_t offsetInsideInline) const
{
    // A cell keeps its wrapped objects apart from the box it is made as.
    const pf::Array* placed = nullptr;
    // The cell is tested before the box, so that a cell that is also a box answers with its own
    // list.
    if (auto* cell = dynamic_cast<const VXNewTableCellRendering*>(container_))
        placed = cell->wrappableInlines();
    else if (auto* box = dynamic_cast<const VXStrikeBox*>(container_))
        placed = box->wrappableInlines();
    for (uint64_t i = 0; placed && i < placed->count(); ++i) {
        auto* wrapped = dynamic_cast<VXWrappableInlineElementRendering*>(placed->objectAtIndex(i));
        auto* textBox = wrapped ? dynamic_cast<VXTextBoxRendering*>(wrapped->graphicObjectRendering()) : nullptr;
        if (!textBox || wrapped->offset() != offset)
            continue;
        // The first text box anchored at the offset settles the answer; if the inner offset is
        // outside its text, the search ends with none.
        if (!VXOffsetInRangeEndExcluded(offsetInsideInline, textBox->logicalRange()))
            return nullptr;
        // The box is drawn at its placed corner, its text inset by the outline.
        const pf::Point corner = wrapped->placedOrigin();
        return nested(textBox, VXAffineTransformConcat(textBox->contentTransform(),
                                                       VXAffineTransformMakeTranslation(corner)));
    }
    return nullptr;
}
