#pragma once
// One strike tree placed in a rectangle: the text of a page column, a note
// frame, a header or footer, a cell, a text box, an interface field. The box
// answers the questions of views and editors about its text (hit tests,
// selection rectangles, caret positions) and draws what belongs to the text
// as a whole: revision bars in the margin, comment markup, and the hooks
// through which the editor draws selections and marks behind and over it.
//
// The tree hangs from the top of the box: its origin is box-local, and it
// keeps its distance from the top when the box grows.

#include "strikes/base/VXStrike.h"
#include "strikes/box/VXStrikeRevisionMarkRange.h"
#include "strikes/base/VXStrikeContainer.h"

#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXGlypher;
class VXInlineStrikeContainer;
struct VXTableHitTestResult;

// Flag: the box's text may hold comments (annotation markup is asked for).
inline constexpr uint8_t VXStrikeBoxMayContainAnnotations = 0x1;

// The margin where a box's revision bars stand: 7 points left of it, 2 wide.
pf::Rect RevisionMarksRect(const pf::Rect& rect);

class VXStrikeBox : public pf::Object, public VXStrikeContainer {
public:
    // The strike tree (none for an empty box) hangs from the box's top.
    static pf::Ref<VXStrikeBox> initWithBoxStrikesFlags(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags);
    VXStrikeBox(const pf::Rect& box, pf::Ref<VXStrike> strikes, uint8_t flags);

    uint8_t flags() const { return flags_; }
    const pf::Rect& box() const { return box_; }
    VXStrike* strikes() const { return strikes_.get(); }
    void setBoxOrigin(pf::Point origin) { box_.origin = origin; }
    // The text keeps its distance from the top, and so do the placed objects.
    void setBoxHeight(double height);
    // The objects lifted out of the text's lines and placed in the box
    // (pictures and text boxes that text wraps around): renderings at their
    // frames in the box's space, drawn over the text.
    void setWrappableInlines(pf::Ref<pf::Array> inlines) { wrappableInlines_ = std::move(inlines); }
    pf::Array* wrappableInlines() const { return wrappableInlines_.get(); }
    // Lowers the height when the given one is smaller; nothing moves.
    void limitBoxHeight(double height);
    pf::Point pixelToLocalPixel(pf::Point point) const;
    pf::Rect refreshingBounds() const;
    // Characters of the text that the owner hides before the box's first one.
    virtual int64_t containerOffsetCorrection() const { return 0; }

    VXAffineTransform contentTransform() const override;
    pf::Point getOrigin() const override { return box_.origin; }
    pf::Size getBounds() const override { return box_.size; }
    uint64_t logicalOffset() const override;
    uint64_t logicalLength() const override;
    pf::Range logicalRange() const override;
    uint64_t logicalEnd() const { return logicalOffset() + logicalLength(); }
    VXStrike* strikeAtOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeAtOffsetOffsetCorrectionLengthCorrection(uint64_t offset, int64_t* offsetCorrection,
                                                                     int64_t* lengthCorrection) const override;
    uint64_t lineIndexForOffset(uint64_t offset) const override;
    VXLineStrike* lineStrikeForLineIndex(uint64_t index) const override;
    // The end of the autotitle's, citation's or hyperlink's text that starts at the offset,
    // over every strike line breaking cut it into; other offsets come back
    // unchanged.
    uint64_t findInlineEndOffset(uint64_t offset) const;

    // Box-local rectangles.
    std::optional<std::vector<pf::Rect>> getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::Range range, bool leadingEdge, bool unifyHeight) const override;
    pf::Rect refreshRectForRange(pf::Range range) const override;
    pf::Point getGlyphOriginAtOffset(uint64_t offset) const override;
    bool pointDescentAscentForTextLocation(pf::Point* point, double* descent, double* ascent,
                                           VXTextLocation location) const override;

    VXCharacterEdge hitTestContainerAdjustForClick(pf::Point point, bool adjustForClick) const override;
    VXCharacterEdge hitTestContainerPoint(pf::Point point) const override;
    // The location a point of the owner's space names, looking into the
    // inline objects it falls on; the deepest container hit (this box, a
    // table cell, a text box in the line, or the inline container of an
    // autotitle's, a citation's or a hyperlink's text) is stored through
    // the out-pointer when one is given. With a table result to fill, a
    // point on a cell's edge names the table rather than entering the cell.
    virtual VXTextLocationEdge deepHitTestContainerTableHitTestResultMostDeepContainer(
        pf::Point point, VXTableHitTestResult* tableResult, pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestContainerMostDeepContainer(pf::Point point, pf::Object** mostDeepContainer)
    {
        return deepHitTestContainerTableHitTestResultMostDeepContainer(point, nullptr, mostDeepContainer);
    }
    // Table edges are reported as table locations.
    VXTextLocationEdge textLocationEdgeAtPoint(pf::Point point);

    // The steps of the deep hit test for the inline object whose strike is
    // at the offset, the point box-local. A location that is not found
    // means the object does not take the point.
    VXTextLocationEdge deepHitTestAutotitleAtOffsetLocalPointMostDeepContainer(uint64_t offset, pf::Point localPoint,
                                                                               pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestCitationAtOffsetLocalPointMostDeepContainer(uint64_t offset, pf::Point localPoint,
                                                                              pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestHyperlinkAtOffsetLocalPointMostDeepContainer(uint64_t offset, pf::Point localPoint,
                                                                               pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestReferenceAtOffsetLocalPointMostDeepContainer(uint64_t offset, pf::Point localPoint,
                                                                               pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestInlineTextBoxAtOffsetLocalPointMostDeepContainer(uint64_t offset,
                                                                                   pf::Point localPoint,
                                                                                   pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestTableFormulaAtOffsetLocalPointMostDeepContainer(uint64_t offset,
                                                                                  pf::Point localPoint,
                                                                                  pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestStoryPointAtOffsetLocalPointMostDeepContainer(uint64_t offset, pf::Point localPoint,
                                                                                pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestTableAtOffsetLocalPointMostDeepContainerTableHitTestResult(
        uint64_t offset, pf::Point localPoint, pf::Object** mostDeepContainer, VXTableHitTestResult* tableResult);

    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions,
                                                           VXRenderingDelegate* delegate) override;
    // Keeps the ranges when there are any.
    void setRevisionMarkRanges(const std::vector<VXStrikeRevisionMarkRange>& ranges);
    const std::vector<VXStrikeRevisionMarkRange>& revisionMarkRanges() const { return revisionMarkRanges_; }
    // Draws the bars of one strength in box-local space; true when a range
    // of the other strength was passed over.
    bool drawRevisionMarksContextStrongRenderOptions(pf::GraphicsContext* context, bool strong,
                                                     uint32_t renderOptions);
    void drawAnnotationMarkupBackgroundRanges(const std::vector<VXStrikeAnnotationMarkupRange>& ranges,
                                              pf::GraphicsContext* context, uint32_t renderOptions);
    void drawAnnotationMarkupForegroundRanges(const std::vector<VXStrikeAnnotationMarkupRange>& ranges,
                                              pf::GraphicsContext* context, uint32_t renderOptions);
    void setDrawingAttchment(VXStrikeContainerDrawingAttachment* attachment) override { attachment_ = attachment; }

    // The translation moves from the box's owner to the page.
    void setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                        pf::Point translation,
                                                                        VXRenderingDelegate* delegate);
    void clearSpellingMarksRendering();
    // The root strike's zones, then the owner's own for the box; the
    // translation moves from the box's owner to the view.
    void addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones, pf::Point viewTranslation,
                                                             VXRenderingDelegate* delegate);
    // Renderings with their baselines in the owner's space.
    void renderLineNumbersWithAttributesIntoArray(const VXLineNumberingAttributes* attributes,
                                                  pf::MutableArray* renderings);
    // The dots stand 10 points left of the box's text.
    void renderGhostInlineIndicatorsWithTranslationBaseDocumentPart(pf::Point translation,
                                                                    const pf::Ref<VXDocumentPart>& basePart,
                                                                    pf::Ref<pf::MutableArray>& indicators);

    const char* className() const override { return "VXStrikeBox"; }

protected:
    // For boxes that lay their text out again themselves.
    void replaceStrikes(pf::Ref<VXStrike> strikes) { strikes_ = std::move(strikes); }

private:
    VXTextLocationEdge deepHitTestGlypherAtOffset(VXGlypher* glypher, uint64_t d, VXCharacterEdge hit,
                                                  bool insideBox, uint64_t strikeLength, pf::Point local,
                                                  VXTableHitTestResult* tableResult, pf::Object** mostDeepContainer);
    VXTextLocationEdge deepHitTestTextSegmentAtOffset(VXGlypher* segment, uint64_t d, pf::Point local,
                                                      pf::Object** mostDeepContainer);
    // The hit inside an inline container's text, the point relative to
    // where its segment stands in the line.
    VXCharacterEdge hitInsideInlineContainer(VXInlineStrikeContainer* container, uint64_t d, pf::Point local);
    std::vector<pf::Rect> selectionRects(pf::Range range, bool leadingEdge, bool unifyHeight) const;
    bool caretInInlineContainer(pf::Point* point, double* descent, double* ascent, VXTextLocation location) const;
    bool caretInTableCell(pf::Point* point, double* descent, double* ascent, VXTextLocation location) const;
    bool caretInInlineTextBox(pf::Point* point, double* descent, double* ascent, VXTextLocation location) const;

    uint8_t flags_;
    pf::Rect box_;
    pf::Ref<VXStrike> strikes_;
    pf::Ref<pf::Array> wrappableInlines_;
    std::vector<VXStrikeRevisionMarkRange> revisionMarkRanges_;
    VXStrikeContainerDrawingAttachment* attachment_ = nullptr;
};

// The text of a page column.
class VXMainColumnStrikeBox : public VXStrikeBox {
public:
    using VXStrikeBox::VXStrikeBox;
    static pf::Ref<VXMainColumnStrikeBox> initWithBoxStrikesFlags(const pf::Rect& box, pf::Ref<VXStrike> strikes,
                                                                  uint8_t flags)
    {
        return pf::make<VXMainColumnStrikeBox>(box, std::move(strikes), flags);
    }
    // The column's own part of the text. Its lines keep their offsets in
    // the whole text, so their stack starts at 0; once told, the box answers
    // the range it shows, as the other boxes of a text do.
    void setShownTextRange(pf::Range range) { shownTextRange_ = range; }
    // The range told moves with the column's text, as an edit before it
    // moves it.
    void moveShownTextRangeBy(int64_t delta)
    {
        if (shownTextRange_)
            shownTextRange_->location = uint64_t(int64_t(shownTextRange_->location) + delta);
    }
    uint64_t logicalOffset() const override
    {
        return shownTextRange_ ? shownTextRange_->location : VXStrikeBox::logicalOffset();
    }
    uint64_t logicalLength() const override
    {
        return shownTextRange_ ? shownTextRange_->length : VXStrikeBox::logicalLength();
    }
    pf::Range logicalRange() const override { return shownTextRange_ ? *shownTextRange_ : VXStrikeBox::logicalRange(); }
    const char* className() const override { return "VXMainColumnStrikeBox"; }

private:
    std::optional<pf::Range> shownTextRange_;
};
