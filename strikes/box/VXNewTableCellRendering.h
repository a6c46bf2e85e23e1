#pragma once
// One laid-out table cell: its lines in a box of the cell's frame (grid
// coordinates, y up), with the padding, borders, corner radii and
// background resolved to physical sides (left and right, not leading and
// trailing). The row group rendering gives the cell its frame once the
// grid has grown its rows; the cell then stacks its lines inside the
// padding as its vertical alignment asks.

#include "strikes/box/VXStrikeBox.h"

#include "foundation/records/VXGridRecords.h"
#include "foundation/records/VXInsetRecords.h"
#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/values/VXCellBorder.h"

#include "pf/Array.h"

#include <cstdint>

class VXCitationMap;
class VXStoryPointMap;
class VXXRefMap;

// Vertical alignments of a cell's text.
enum : int32_t {
    VXCellVerticalAlignmentTop = 0,
    VXCellVerticalAlignmentMiddle = 1,
    VXCellVerticalAlignmentBottom = 2,
    VXCellVerticalAlignmentJustify = 3,
};

struct VXTableCellRenderingSetup {
    VXGridRect gridRect{};
    pf::Ref<pf::Array> lineChunks;   // objects answering VXLineChunk, top to bottom
    pf::Ref<VXBackgroundColor> backgroundColor;
    pf::Ref<VXCellBorder> topBorder, bottomBorder, leftBorder, rightBorder;
    pf::Ref<VXCellBorder> rtlDiagonal, ltrDiagonal;   // top-left to bottom-right; bottom-left to top-right
    pf::Rect box{};                                 // the natural frame, at (0, 0)
    double strikeHeight = 0;                          // the natural height of the lines
    double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
    VXInset borderInset{};                            // leading on the left
    VXCornerRadius cornerRadius{};                    // leading on the left
    int32_t verticalAlignment = VXCellVerticalAlignmentTop;
    pf::Ref<pf::Array> cellNotes;
    uint32_t cellLineFeatureFlags = 0;
};

class VXNewTableCellRendering : public VXStrikeBox {
public:
    static pf::Ref<VXNewTableCellRendering> initWithSetup(VXTableCellRenderingSetup setup);
    explicit VXNewTableCellRendering(VXTableCellRenderingSetup setup);

    VXGridRect gridRect() const { return s_.gridRect; }
    pf::Array* lineChunks() const { return s_.lineChunks.get(); }
    VXBackgroundColor* backgroundColor() const { return s_.backgroundColor.get(); }
    VXCellBorder* topBorder() const { return s_.topBorder.get(); }
    VXCellBorder* bottomBorder() const { return s_.bottomBorder.get(); }
    VXCellBorder* leftBorder() const { return s_.leftBorder.get(); }
    VXCellBorder* rightBorder() const { return s_.rightBorder.get(); }
    VXCellBorder* rtlDiagonal() const { return s_.rtlDiagonal.get(); }
    VXCellBorder* ltrDiagonal() const { return s_.ltrDiagonal.get(); }
    double topPadding() const { return s_.topPadding; }
    double bottomPadding() const { return s_.bottomPadding; }
    double leftPadding() const { return s_.leftPadding; }
    double rightPadding() const { return s_.rightPadding; }
    VXInset borderInset() const { return s_.borderInset; }
    VXCornerRadius cornerRadius() const { return s_.cornerRadius; }
    int32_t verticalAlignment() const { return s_.verticalAlignment; }
    pf::Array* cellNotes() const { return s_.cellNotes.get(); }
    uint32_t cellLineFeatureFlags() const { return s_.cellLineFeatureFlags; }
    // The natural height, what the grid grows its rows to.
    double minimalHeight() const { return cellContentHeight_; }
    double nominalStrikeHeight() const { return s_.strikeHeight; }
    bool didLayout() const { return didLayout_; }
    // The placed objects of the cell's text, laid out with it.
    pf::Array* wrappableInlines() const { return wrappableInlines_.get(); }

    // How far the borders reach above and below the frame.
    double topBleed() const;
    double bottomBleed() const;

    // Stacks the lines in the box as the alignment asks.
    void layout();
    // A new frame lays the lines out again when its height changed.
    void setCellFrame(const pf::Rect& frame);
    void setCellHeightOrigin(double height, pf::Point origin);
    // The placed objects' frames are measured down from the top of the
    // text; this puts them in the box's space for text of the height.
    void positionWrappableInlinesInHeight(double height);

    // The background and the text, the rectangle in grid coordinates.
    void renderInRectContextRenderOptionsRenderingDelegate(const pf::Rect& rect, pf::GraphicsContext* context,
                                                           uint32_t renderOptions,
                                                           VXRenderingDelegate* delegate) override;
    // The borders and diagonals, drawn after every cell's text.
    void drawFrameInRectContextRenderOptionsDocumentViewOptions(const pf::Rect& rect, pf::GraphicsContext* context,
                                                                uint32_t renderOptions, uint32_t documentViewOptions);
    // Resizing zones at the trailing edge and along the bottom, the
    // translation from grid to view.
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, bool rtl,
                             VXRenderingDelegate* delegate) const;
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, pf::Point translation, VXRenderingDelegate* delegate);
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMap(VXXRefMap* xrefMap, VXCitationMap* citationMap,
                                                                     VXStoryPointMap* storyPointMap);

    const char* className() const override { return "VXNewTableCellRendering"; }

private:
    // Inside the border inset, with the corners rounded.
    void drawBackgroundInContext(pf::GraphicsContext* context, const pf::Rect& local, uint32_t renderOptions) const;
    double justifiedPitch(double available, double freeHeight) const;

    VXTableCellRenderingSetup s_;
    double cellContentHeight_;
    bool didLayout_ = false;
    pf::Ref<pf::MutableArray> wrappableInlines_;
};
