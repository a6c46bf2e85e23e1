#pragma once
// One section's run of columns on a page as drawn: the columns side by side
// with their gutters and gutter lines. Drawing and hit tests go to the right
// column. Coordinates are y-up; the bounds lie in the page's content space.

#include "rendering/flachtas/VXRenderedColumn.h"

#include "attributes/colors/VXColor.h"
#include "attributes/styles/section/VXLineNumberingAttributes.h"

#include "pf/Array.h"
#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>

// The columns run right to left.
inline constexpr int32_t VXRenderedFlachtaRightToLeft = 1;

struct VXGutterLine {
    int32_t type = 0;   // a stroke type; 0 draws none
    pf::Ref<VXColor> color;
    double width = 0;
    double topDistance = 0;
    double bottomDistance = 0;
};

class VXRenderedFlachta : public pf::Object, public VXSuperContainer {
public:
    // Columns (VXRenderedColumn) in reading order; all as wide as the first.
    static pf::Ref<VXRenderedFlachta> initWithColumnsBoundsColumnOrderGutterWidthGutterLine(
        pf::Ref<pf::Array> columns, pf::Rect bounds, int32_t columnOrder, double gutterWidth, VXGutterLine gutterLine);

    // x of a column in its flachta. The width left over by the columns and
    // gutters widens the first gutters by a point each.
    static double columnPositionForColumnIndexColumnCountFlachtaWidthColumnOrderColumnWidthGutterWidth(
        uint64_t index, uint64_t count, double flachtaWidth, int32_t columnOrder, double columnWidth,
        double gutterWidth);

    const pf::Array* columns() const { return columns_.get(); }
    uint64_t columnCount() const { return columns_->count(); }
    VXRenderedColumn* columnAtIndex(uint64_t index) const;
    pf::Rect bounds() const { return bounds_; }
    void setBoundsOrigin(pf::Point origin) { bounds_.origin = origin; }
    int64_t leftoverWidth() const { return leftoverWidth_; }
    bool isRightToLeft() const { return columnOrder_ == VXRenderedFlachtaRightToLeft; }

    // The first column's offset (0 without columns); the columns' lengths summed.
    uint64_t logicalOffset() const override;
    uint64_t logicalLength() const override;
    VXAffineTransform contentTransform() const { return VXAffineTransformMakeTranslation(bounds_.origin); }

    void positionSubContainers() override;
    // The caller saves and restores the state around it.
    void renderInRectContextRenderOptionsRenderingDelegate(pf::Rect rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions, VXRenderingDelegate* delegate);
    void drawGutterLinesInContext(pf::GraphicsContext* context, uint32_t renderOptions);
    // The point is in the page's content space; none without columns.
    VXRenderedColumn* pixelToColumn(pf::Point point) const;
    pf::Ref<VXDocumentTextRange> documentLocationAtPoint(pf::Point point) const override;
    void collectDocumentTextRanges(pf::MutableArray* ranges) const;
    // The first column that holds the location answers; the point is in the
    // page's content space.
    bool pointDescentAscentForDocumentLocation(pf::Point* point, double* descent, double* ascent,
                                               const VXDocumentTextRange* location) const;
    void setupPDFAnchorsAndLinksWithContextTranslationRenderingDelegate(pf::GraphicsContext* context,
                                                                        pf::Point translation,
                                                                        VXRenderingDelegate* delegate) override;
    void clearSpellingMarksRendering() override;
    void addViewFeatureZonesViewTranslationRenderingDelegate(pf::MutableArray* zones, pf::Point viewTranslation,
                                                             VXRenderingDelegate* delegate) override;
    void renderGhostInlineIndicatorsWithTranslation(pf::Point translation, pf::Ref<pf::MutableArray>& indicators);
    // The columns' main frames in reading order; none when no column has one.
    pf::Ref<pf::Array> mainFlowContainers() const override;
    void renderRevisionMarks(VXRevisionMarksInfoProvider* provider);
    void clearRevisionMarks();
    // The first column's box showing the location, with the flachta's
    // translation put in front of the transform (which may be none).
    VXStrikeContainer* strikeContainerForDocumentTextLocationTransform(const VXDocumentTextRange* location,
                                                                       VXAffineTransform* transform) const;
    // The columns asked from last to first (see VXRenderedColumn).
    VXStrikeContainer* strikeContainerPreceedingStrikeContainerTransformShouldContainStrikeContainer(
        const VXStrikeContainer* container, VXAffineTransform* transform, bool* shouldContainContainer) const;

    // The section's line numbering; none draws no numbers. Whether the
    // numbers changed in the last flow is kept for the owner.
    VXLineNumberingAttributes* lineNumberAttributes() const { return lineNumberAttributes_.get(); }
    void setLineNumberAttributesContainsNumberingChanges(pf::Ref<VXLineNumberingAttributes> attributes,
                                                         bool containsNumberingChanges);
    bool containsNumberingChanges() const { return containsNumberingChanges_; }
    // Each column's numbers, the first column counting as even.
    void drawLineNumbersInRectContextRenderOptions(pf::Rect rect, pf::GraphicsContext* context,
                                                   uint32_t renderOptions);

    const char* className() const override { return "VXRenderedFlachta"; }

    VXRenderedFlachta(pf::Ref<pf::Array> columns, pf::Rect bounds, int32_t columnOrder, double gutterWidth,
                      VXGutterLine gutterLine);

private:
    double firstColumnWidth() const;

    pf::Ref<pf::Array> columns_;
    pf::Rect bounds_;
    int32_t columnOrder_;
    double gutterWidth_;
    int64_t leftoverWidth_ = 0;
    VXGutterLine gutterLine_;
    pf::Ref<VXLineNumberingAttributes> lineNumberAttributes_;
    bool containsNumberingChanges_ = false;
};
