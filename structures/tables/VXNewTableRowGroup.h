#pragma once
// A band of consecutive rows of a table with the cells that start in it: the
// value behind one U+F401 placeholder ("table-row-group"). A table is a run of
// such placeholders whose row groups hold the very same definition and
// horizontal metrics; each group knows where its rows sit in the table and
// how many rows the whole table has, so cell types and neighbours are those
// of the whole table.
//
// The cells of a group tile its grid (number of column widths × number of
// row heights); a cell's index in `cells` is its cell index in text
// locations. Row groups are values: an edit makes changed copies.

#include "structures/tables/VXCellGrid.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "structures/tables/VXTableCellResolutionCache.h"
#include "structures/tables/VXTableRowGroupArray.h"

#include "attributes/values/VXRelatedStyles.h"
#include "text/locations/VXTextLocation.h"

#include <vector>

class VXNewTableRowGroup : public pf::Object,
                           public VXTableRowGroupInterface,
                           public VXDeepEquality,
                           public VXRelatedStylesCollecting {
public:
    // Keeps the definition and metrics, copies the arrays (row heights are
    // boxed floats, cells VXNewTableCell).
    VXNewTableRowGroup(const pf::Ref<VXNewTableDefinition>& definition,
                       const pf::Ref<VXNewTableHorizontalMetrics>& metrics, const pf::Array* rowHeights,
                       const pf::Array* cells, uint64_t rowOffset, uint64_t tableRowCount);
    static pf::Ref<VXNewTableRowGroup> initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
        const pf::Ref<VXNewTableDefinition>& definition, const pf::Ref<VXNewTableHorizontalMetrics>& metrics,
        const pf::Array* rowHeights, const pf::Array* cells, uint64_t rowOffset, uint64_t tableRowCount)
    {
        return pf::make<VXNewTableRowGroup>(definition, metrics, rowHeights, cells, rowOffset, tableRowCount);
    }
    // The same definition, metrics and heights, every cell copied.
    pf::Ref<VXNewTableRowGroup> copyWithTableDefinition(const pf::Ref<VXNewTableDefinition>& definition) const;
    pf::Ref<VXNewTableRowGroup> copyGroup() const { return copyWithTableDefinition(definition_); }
    pf::Ref<pf::Object> copy() const override { return copyGroup(); }

    VXNewTableDefinition* tableDefinition() const override { return definition_.get(); }
    VXNewTableHorizontalMetrics* horizontalMetrics() const { return metrics_.get(); }
    pf::Array* rowHeights() const { return rowHeights_.get(); }
    pf::Array* cells() const { return cells_.get(); }
    uint64_t rowOffset() const { return rowOffset_; }
    uint64_t tableRowCount() const { return tableRowCount_; }
    // (row offset, number of row heights).
    pf::Range rowRange() const { return pf::makeRange(rowOffset_, rowHeights_->count()); }
    // (number of column widths, number of row heights).
    VXGridSize gridSize() const;

    // The first cell in order whose rectangle holds the point; none.
    VXNewTableCell* cellAtGridPoint(VXGridPoint point) const;
    // The type record of a rectangle of this group, in the whole table.
    VXTableCellTypeRecord cellTypeRecordForCellGridRect(VXGridRect rect) const;
    // The type alone of a cell there, without those of its neighbours.
    VXTableCellType cellTypeForCellGridRect(VXGridRect rect) const;
    // None past the cells.
    pf::Ref<VXResolvedTableCellAttributes> resolvedAttributesForCellAtIndex(uint64_t index) const;
    // A rendered copy of the cell: its text with what the style gives and
    // the full resolved attribute set as overrides. Past the cells raises
    // the internal-inconsistency exception.
    // With a cache of the table's definition, a cell without overrides (or
    // with an immutable set the cache keeps) takes the resolution of its
    // place from it and shares its override set with the cells that stand
    // alike: such copies are for writing and must not be changed.
    pf::Ref<VXNewTableCell> renderedCellCopyAtIndex(uint64_t index, VXTableCellResolutionCache* cache = nullptr) const;
    // The rendered copies of every cell: what files hold.
    pf::Ref<pf::Array> renderedCells(VXTableCellResolutionCache* cache = nullptr) const;
    // Writes each cell under `tag` as its rendered copy would be written;
    // the cells the cache resolves are written without a copy, their runs
    // with the sets its rendering memo makes once for alike cells.
    void encodeRenderedCellsWithTag(VXXMLEncoder* encoder, const QString& tag, VXTableCellResolutionCache* cache,
                                    VXCellAttributeSetPool* pool) const;
    // Drops from cell i, in place, what the style alone gives it. With a
    // cache of the table's definition, the style-only resolutions come from
    // it (the answers are the same).
    void unrenderCellAtIndex(uint64_t index) const override { unrenderCellAtIndexWithCache(index, nullptr); }
    void unrenderCellAtIndexWithCache(uint64_t index, VXTableCellResolutionCache* cache) const;
    void unrenderCells(VXTableCellResolutionCache* cache = nullptr) const;
    // True when some cell's formula flag changed.
    bool updateCellFlags() const;
    // Fills the holes of the grid with empty cells; when it adds any, the
    // cells come in column order afterwards.
    void fixupGrid();

    // ---- what the text model asks of a row group ----
    uint64_t cellCount() const override { return cells_->count(); }
    VXNewTableCell* cellAtIndex(uint64_t index) const override;
    pf::Ref<pf::Object> copyRowGroup() const override { return copyGroup(); }
    // The rendered copy, kept by the group until the next call.
    VXNewTableCell* renderedCellAtIndex(uint64_t index) const override;
    // The texts as the rendered copies would hold them, without copying a
    // cell: a cell whose text the rendering leaves alone is handed as it is.
    void forEachShownCellText(const std::function<void(const pf::AttributedString*)>& block) const override;
    // The rendered texts of the cells, an array for each row that cells
    // start in (top to bottom), each in cell order.
    pf::Ref<pf::Object> rowArrayOfStrings() const override;
    pf::Ref<pf::Object> tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::Range cells, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block) const override;
    // The same, the cells' resolutions taken from a cache of the table's
    // definition where it has them (the answers are the same): a pass over
    // every row group of a long table resolves each kind of cell once.
    pf::Ref<VXNewTableRowGroup> tableRowGroupByModifyingCellContentsInRangeWithBlockCache(
        pf::Range cells, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block,
        VXTableCellResolutionCache* cache) const;

    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    // The same cells, deeply, with the same padding hints and formula flags
    // (which deep equality leaves out): cells that draw and save alike.
    bool hasCellsAlike(const VXNewTableRowGroup* other) const;
    const char* className() const override { return "VXNewTableRowGroup"; }
    QString description() const override;

    // ---- the row groups of one table ----
    // The table's run: one U+F401 per group carrying it, with the attributes.
    static pf::Ref<pf::AttributedString> modelStringWithRowGroupArraySurroundingAttributes(
        const VXTableRowGroupArray& rowGroups, const pf::Dictionary* attributes);
    // Appends that run to a text, each placeholder's set taking `enclosing`
    // over it as adding the enclosing attributes over the appended range
    // would: how a reader puts a table read into the text around it.
    static void appendRunOfRowGroupArraySurroundingAttributesEnclosing(pf::MutableAttributedString* text,
                                                                       const VXTableRowGroupArray& rowGroups,
                                                                       const pf::Dictionary* attributes,
                                                                       const pf::Dictionary* enclosing);
    // The row groups of the table at a text offset, in order.
    static VXTableRowGroupArray rowGroupArrayOfTableAtOffset(const pf::AttributedString* text, uint64_t offset);
    // Every cell at its rectangle in table rows.
    static pf::Ref<VXCellGrid> cellGridWithRowGroupArray(const VXTableRowGroupArray& rowGroups);
    // Recomputes every cell's padding hints from its neighbours' overrides.
    static void processInversePaddingHintsWithRowGroupArray(const VXTableRowGroupArray& rowGroups);
    // A cell's rectangle in table rows.
    static VXGridRect cellGridRectWithRowGroupArrayRowOffsetCellIndex(const VXTableRowGroupArray& rowGroups,
                                                                      uint64_t groupIndex, uint64_t cellIndex);
    // (group index, cell index) of the cell at the rectangle's origin (table
    // rows); (not found, 0) beyond the table.
    static VXTableCellLocation tableCellLocationWithCellGridRectRowGroupArray(VXGridRect rect,
                                                                              const VXTableRowGroupArray& rowGroups);
    // Whether any cell holds a formula.
    static bool scanForFormulas(const VXTableRowGroupArray& rowGroups);
    // Solves every formula of the table, cell by cell in the order of their
    // top-left positions; with modifyACopy each cell's formulas are first
    // replaced by copies, which are solved.
    static void evaluateFormulasWithRowGroupArrayModifyACopy(const VXTableRowGroupArray& rowGroups, bool modifyACopy);
    // New row groups sharing one copy of the definition, with the formula
    // flag set and their (copied) formulas solved; the given ones stay as
    // they are.
    static VXTableRowGroupArray tableRowGroupsByCheckingAndResolvingFormulas(const VXTableRowGroupArray& rowGroups);

private:
    struct OuterPaddingsOfOverrides;
    VXNewTableCell* cellAt(uint64_t index) const;
    bool cellsTileGridInOrder() const;
    void unrenderCellAtIndexWithCachePaddings(uint64_t index, VXTableCellResolutionCache* cache,
                                              OuterPaddingsOfOverrides& paddings) const;
    // The cache's resolution of the cell where it stands; none without a
    // cache of this table's definition or for a set the cache does not keep.
    const VXTableCellResolutionCache::Entry* cachedResolution(const VXNewTableCell* cell,
                                                              VXTableCellResolutionCache* cache) const;

    pf::Ref<VXNewTableDefinition> definition_;
    pf::Ref<VXNewTableHorizontalMetrics> metrics_;
    pf::Ref<pf::Array> rowHeights_;
    pf::Ref<pf::Array> cells_;
    uint64_t rowOffset_ = 0;
    uint64_t tableRowCount_ = 0;
    mutable pf::Ref<VXNewTableCell> lastRenderedCell_;
};
