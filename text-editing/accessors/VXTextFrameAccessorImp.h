#pragma once
// The text frame accessor over a strike container shown in a view (see
// VXTextFrameAccessor.h). It keeps its container alive through the page
// that holds it, or through the container itself when that is an object.

#include "text-editing/accessors/VXTextFrameAccessor.h"

#include "rendering/page/VXTextShowingPage.h"

#include <optional>
#include <vector>

class VXTextFrameAccessorImp : public VXTextFrameAccessor {
public:
    static pf::Ref<VXTextFrameAccessorImp> initWithStrikeContainerTransformViewEnclosingRenderedPagePageRenderingTransform(
        VXStrikeContainer* container, VXAffineTransform transform, VXEditorView* view, VXTextShowingPage* page,
        VXAffineTransform pageRenderingTransform);
    VXTextFrameAccessorImp(VXStrikeContainer* container, VXAffineTransform transform, VXEditorView* view,
                           VXTextShowingPage* page, VXAffineTransform pageRenderingTransform);

    VXStrikeContainer* strikeContainer() const override { return container_; }
    VXAffineTransform transform() const override { return transform_; }
    void setTransform(VXAffineTransform transform) { transform_ = transform; }
    VXEditorView* view() const override { return view_.get(); }
    VXTextShowingPage* enclosingRenderedPage() const override { return page_; }
    VXAffineTransform pageRenderingTransform() const { return pageRenderingTransform_; }

    pf::Range logicalRange() const override;
    pf::Size textFrameSize() const override;
    // The caret's or range's rectangles united in the container's space; a
    // caret widened to 2 points.
    pf::Rect unionRectForEdgedRange(VXEdgedRange range) const;
    void refreshRenderingOfEdgedRange(VXEdgedRange range) override;
    // 1 unforced and centred, 2 forced and centred, 4 forced, 3 the whole
    // page with a 10-point margin; anything else does nothing.
    void scrollToShowEdgedRangeBehavior(VXEdgedRange range, int32_t behavior) override;
    pf::Point transPointFromView(pf::Point point, const VXEditorView* view) const override;
    pf::Point transPointToView(pf::Point point, const VXEditorView* view) const override;
    pf::Rect transRectFromView(pf::Rect rect, const VXEditorView* view) const override;
    pf::Rect transRectToView(pf::Rect rect, const VXEditorView* view) const override;
    pf::Rect transRectToFloaterSpace(pf::Rect rect) const override;
    bool containsWrappableInlineForOffset(uint64_t offset) const override;
    pf::Rect inlineFrameAtOffsetWrappable(uint64_t offset, bool wrappable) const override;
    pf::Object* inlineObjectAtOffsetWrappable(uint64_t offset, bool wrappable) const override;
    VXTableHitTestResult hitTestTableAtPointRowGroupOffsetConstrain(pf::Point point, uint64_t rowGroupOffset,
                                                                    bool constrain) const override;

    // Nested frames, each a new accessor with this one's view and page, or
    // none when the offset inside does not lie in the inner container.
    pf::Ref<VXTextFrameAccessorImp> textFrameForTableCellAtLocationOffsetInsideCell(uint64_t rowGroupOffset,
                                                                                    uint64_t cellIndex,
                                                                                    uint64_t offsetInsideCell) const;
    pf::Ref<VXTextFrameAccessorImp> textFrameForInlineTextBoxAtOffsetWrappableOffsetInsideInline(
        uint64_t offset, bool wrappable, uint64_t offsetInsideInline) const;
    // The text of a box the text wraps around, anchored at the offset and
    // placed by this frame; none when another frame places it.
    pf::Ref<VXTextFrameAccessorImp> textFrameForWrappedTextBoxAtOffsetOffsetInsideInline(
        uint64_t offset, uint64_t offsetInsideInline) const;
    // The piece of a text inline (autotitle, citation, hyperlink) standing at
    // the offset; its length in this text through the out-argument, even
    // when the offset inside lies in another piece.
    pf::Ref<VXTextFrameAccessorImp> textFrameForTextInlineTextAtOffsetOffsetInsideInlineInlineRangeEnclosingLength(
        uint64_t offset, uint64_t offsetInsideInline, pf::Range inlineRange, uint64_t* enclosingLength) const;

    const char* className() const override { return "VXTextFrameAccessorImp"; }

private:
    std::vector<pf::Rect> selectionRects(pf::Range range, bool leadingEdge, bool unifyHeight) const;
    pf::Ref<VXTextFrameAccessorImp> nested(VXStrikeContainer* inner, VXAffineTransform innerToThis) const;

    VXStrikeContainer* container_;            // kept alive by page_ or holder_
    pf::Ref<pf::Object> holder_;
    VXAffineTransform transform_;
    pf::Ref<VXEditorView> view_;
    VXTextShowingPage* page_;                  // kept alive by pageHolder_
    pf::Ref<pf::Object> pageHolder_;
    VXAffineTransform pageRenderingTransform_;
};

// Whether the offset lies in the range, its end excluded.
bool VXOffsetInRangeEndExcluded(uint64_t offset, pf::Range range);
