#pragma once
// A table row group drawn as the single glyph of its table line: its cells
// laid out in the table's grid, fitted to the frame width. The glyph box is
// as wide as the frame and as high as the grid with the bleeds of the
// table's first and last borders; the grid stands at `gridOrigin` inside
// it. A row group below a table's header rows carries the rendering of those
// rows, which it draws right above itself when its line starts a page or
// column.

#include "strikes/box/VXNewTableCellRendering.h"
#include "strikes/box/VXTableHitTestResult.h"

#include "foundation/records/VXGeometryFunctions.h"
#include "structures/tables/VXTableGrid.h"
#include "text/locations/VXTextLocation.h"
#include "paragraph/shaping/VXMeasuredGlypher.h"

#include "pf/Array.h"

#include <cstdint>
#include <vector>

class VXCitationMap;
class VXNewTableRowGroup;
class VXStoryPointMap;
class VXXRefMap;

// Table line feature flags of a row group beside its cells' line flags.
enum : uint32_t {
    VXTableRowGroupStartsTable = 0x100,
    VXTableRowGroupEndsTable = 0x200,
};

class VXNewTableRowGroupRendering : public VXMeasuredGlypher {
public:
    static pf::Ref<VXNewTableRowGroupRendering> initWithCellsNoCopyGridSizeGridOriginBleedsFeatureFlags(
        std::vector<pf::Ref<VXNewTableCellRendering>> cells, pf::Ref<VXTableGrid> grid, pf::Size size,
        pf::Point gridOrigin, double leadingBleed, double trailingBleed, uint32_t tableLineFeatureFlags);
    VXNewTableRowGroupRendering(std::vector<pf::Ref<VXNewTableCellRendering>> cells, pf::Ref<VXTableGrid> grid,
                                pf::Size size, pf::Point gridOrigin, double leadingBleed, double trailingBleed,
                                uint32_t tableLineFeatureFlags);

    const std::vector<pf::Ref<VXNewTableCellRendering>>& cells() const { return cells_; }
    VXTableGrid* grid() const { return grid_.get(); }
    pf::Size size() const { return size_; }
    pf::Point gridOrigin() const { return gridOrigin_; }
    double leadingBleed() const { return leadingBleed_; }
    double trailingBleed() const { return trailingBleed_; }
    uint32_t tableLineFeatureFlags() const { return tableLineFeatureFlags_; }
    VXNewTableRowGroupRendering* repeatingHeaderRendering() const { return repeatingHeaderRendering_.get(); }
    void setRepeatingHeaderRendering(pf::Ref<VXNewTableRowGroupRendering> header)
    {
        repeatingHeaderRendering_ = std::move(header);
    }
    bool drawsRepeatingHeader() const { return drawsRepeatingHeader_; }
    void setDrawsRepeatingHeader(bool draws) { drawsRepeatingHeader_ = draws; }
    // The row group a table line's rendering was set from: the next flow
    // compares it with the group that stands at the line's place then.
    const VXNewTableRowGroup* sourceRowGroup() const { return sourceRowGroup_; }
    // `holder` is the same group, kept alive by this rendering.
    void setSourceRowGroup(const VXNewTableRowGroup* group, pf::Ref<pf::Object> holder)
    {
        sourceRowGroup_ = group;
        sourceRowGroupHolder_ = std::move(holder);
    }
    // What layout noted of the source group's cells when it set this
    // rendering from them (or last found it alike): a cell's text in the
    // document is edited in place, so the group alone does not tell.
    const std::vector<uint64_t>& sourceCellMarks() const { return sourceCellMarks_; }
    void setSourceCellMarks(std::vector<uint64_t> marks) { sourceCellMarks_ = std::move(marks); }
    // Whether the source group's cells held plain text only when the marks
    // were noted (known only when the line was found alike, which asks it).
    bool sourceCellsPlain() const { return sourceCellsPlain_; }
    void setSourceCellsPlain(bool plain) { sourceCellsPlain_ = plain; }

    // The translation by the grid origin.
    VXAffineTransform contentTransform() const;
    // Width of the frame not taken by the columns and bleeds.
    double calculateSlack() const;
    // The first cell whose rectangle holds the point; none.
    VXNewTableCellRendering* cellAtGridPoint(VXGridPoint point) const;
    // The cell of the location's cell index; none.
    VXNewTableCellRendering* cellAtTableTextLocation(VXTableCellLocation location) const;
    // The caret of a location in the cell, relative to the glyph origin.
    bool pointDescentAscentForTextLocationInCell(pf::Point* point, double* descent, double* ascent,
                                                 VXTextLocation location, uint64_t cellIndex) const;
    // The cell, column edge or row edge under a point relative to the glyph
    // origin; constrained, any point gives the cell nearest to it.
    VXTableHitTestResult hitTestTable(pf::Point point, bool constrain) const;
    // The cursor zones, translation from the glyph origin to the view: the
    // leading space's zone at the grid's leading edge, then each cell's.
    void addViewFeatureZones(pf::MutableArray* zones, pf::Point viewTranslation, double scale,
                             VXRenderingDelegate* delegate) override;
    // The notes of every cell, in cell order; none when no cell has any.
    pf::Array* tableRowGroupNotes() const;

    // ---- the glyph
    const VXFontMetrics& metrics() override { return metrics_; }
    uint16_t getGlyphID(uint32_t) override { return 0xFFFE; }
    uint32_t glypherFlags(uint32_t* defaultScript) override;
    bool isScaleable() override { return false; }
    double getGlyphWidth(uint16_t) override { return size_.width; }
    void positionGlyphs(VXGGGlyph* glyphs, uint64_t count, int64_t tracking) override;
    bool hitTestPoint(pf::Point, pf::Point, double, bool) override { return false; }
    QString firstPDFDestination() override { return {}; }
    void drawGlyphs(const VXGlyphDrawing& drawing) override;
    void setupPDFAnchorsAndLinks(pf::GraphicsContext* context, double scale, pf::Point translation,
                                 VXRenderingDelegate* delegate) override;
    void clearSpellingMarksRendering() override;
    void performPostRenderingPassWithXrefMapCitationMapStoryPointMapLogicalOffset(VXXRefMap* xrefMap,
                                                                                  VXCitationMap* citationMap,
                                                                                  VXStoryPointMap* storyPointMap,
                                                                                  uint64_t logicalOffset);

    const char* className() const override { return "VXNewTableRowGroupRendering"; }

private:
    std::vector<pf::Ref<VXNewTableCellRendering>> cells_;
    pf::Ref<VXTableGrid> grid_;
    pf::Size size_;
    pf::Point gridOrigin_;
    double leadingBleed_;
    double trailingBleed_;
    uint32_t tableLineFeatureFlags_;
    VXFontMetrics metrics_;
    mutable bool notesGathered_ = false;
    mutable pf::Ref<pf::MutableArray> notes_;
    pf::Ref<VXNewTableRowGroupRendering> repeatingHeaderRendering_;
    bool drawsRepeatingHeader_ = false;
    const VXNewTableRowGroup* sourceRowGroup_ = nullptr;
    pf::Ref<pf::Object> sourceRowGroupHolder_;
    std::vector<uint64_t> sourceCellMarks_;
    bool sourceCellsPlain_ = false;
};
