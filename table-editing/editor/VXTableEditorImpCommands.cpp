// The sixteen table commands, grid size, the selected columns' width and
// the table's horizontal position, as the table editor performs them.
#include "table-editing/editor/VXTableEditorImp.h"
#include "table-editing/grid/VXEditableTable.h"

#include "foundation/logging/VXLog.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableCell.h"

#include <cmath>

namespace {

// Both extents must be positive: a rect of 0 by 3 has no area. Commands that act on cells use this
// to turn away an empty selection.
bool hasArea(VXGridRect rect)
{
    return rect.size.width > 0 && rect.size.height > 0;
}

} // namespace

bool VXTableEditorImp::canPerformTableCommand(int32_t command)
{
    VXEditableTable* table = tableRepresentation(false);
    // The range test relies on SelectRow having the lowest command number and RemoveTextFormatting
    // the highest. A command numbered outside these bounds is refused.
    if (!table || command < VXTableCommandSelectRow || command > VXTableCommandRemoveTextFormatting)
        return false;
    const VXGridRect s = selectionGridRect();
    switch (command) {
    case VXTableCommandSelectRow:
    case VXTableCommandSelectColumn:
    case VXTableCommandSelectAllCells:
        // In object mode the table is selected as a whole, so commands that select cells do not
        // apply.
        return !objectMode_;
    case VXTableCommandMergeCells:
        return table->canMergeCellsInGridRect(s);
    case VXTableCommandDeleteCells:
        return table->canDeleteCellsInGridRect(s);
    case VXTableCommandEqualizeColumnWidths:
        // Two columns alone are not enough: one merged cell spanning both has width 2 but leaves
        // nothing to equalize, hence the second test. Rows follow the same rule.
        return s.size.width >= 2 && table->hasMultipleCellsInGridRect(s);
    case VXTableCommandEqualizeRowHeights:
        return s.size.height >= 2 && table->hasMultipleCellsInGridRect(s);
    default:
        return true;
    }
}

// The selection is set after the flush, when the model already holds the changed grid that the
// rect refers to. No rect, or object mode, leaves the selection alone.
void VXTableEditorImp::flushAndSelect(const std::optional<VXGridRect>& rect)
{
    disableEditorTriggers();
    model_->flushChangesInEditableTable();
    if (rect && !objectMode_)
        selectGridRect(*rect);
    enableEditorTriggers();
}

// Works in two stages. The first switch takes the commands that only select or position and
// returns from them; what gets past it needs a selection with area and may change the table.
void VXTableEditorImp::performTableCommand(int32_t command)
{
    // Reading first: a command on a table no longer in the document, or on
    // an empty selection, changes nothing and tells the owner of no edit.
    VXEditableTable* table = tableRepresentation(false);
    if (!table)
        return;
    const VXGridRect s = selectionGridRect();
    const VXGridSize size = table->gridSize();
    switch (command) {
    case VXTableCommandSelectRow:
        // Keeps the selected rows and widens to all columns: a selection at column 2, row 3, sized
        // 1 by 2 in a five-column table becomes column 0, row 3, 5 by 2.
        if (!objectMode_ && hasArea(s))
            selectGridRect(VXGridRectMake(0, s.origin.y, size.width, s.size.height));
        return;
    case VXTableCommandSelectColumn:
        if (!objectMode_ && hasArea(s))
            selectGridRect(VXGridRectMake(s.origin.x, 0, s.size.width, size.height));
        return;
    case VXTableCommandSelectAllCells:
        if (!objectMode_)
            selectGridRect(VXGridRectMake(0, 0, size.width, size.height));
        return;
    case VXTableCommandCenterHorizontally:
        // Positions run from 0 to 100, so 50 is the middle. This needs no cell selection and
        // therefore comes before the area check.
        setRelativeTablePosition(50.0);
        return;
    default:
        break;
    }
    if (!hasArea(s))
        return;
    switch (command) {
    case VXTableCommandMergeCells:
    case VXTableCommandSplitHorizontally:
    case VXTableCommandSplitVertically: {
        // The pointer is replaced by the editing representation; changes must go through that one,
        // not the one fetched for reading.
        table = tableRepresentation(true);
        const VXGridRect r = command == VXTableCommandMergeCells
                                 ? table->mergeCellsInGridRectWithContents(s, true)
                                 : table->splitCellsInGridRectHorizontally(s, command == VXTableCommandSplitHorizontally);
        // A result without height means no merge or split took place, so there is nothing to flush
        // or select.
        if (r.size.height > 0)
            flushAndSelect(r);
        return;
    }
    case VXTableCommandDeleteCells: {
        if (objectMode_) {
            if (owner_)
                owner_->deleteTableForTableEditor(this);
            return;
        }
        bool fullTable = false;
        if (!table->canDeleteCellsInGridRect(s, &fullTable))
            return;
        // When the deletion covers the full table, the owner removes the table itself instead of
        // the grid being emptied. The method returns at once, as the table must not be used after
        // that.
        if (fullTable) {
            if (owner_)
                owner_->deleteTableForTableEditor(this);
            return;
        }
        table = tableRepresentation(true);
        const VXGridRect r = table->deleteCellsInGridRect(selectionGridRect());
        if (hasArea(r))
            flushAndSelect(r);
        return;
    }
    case VXTableCommandEqualizeColumnWidths:
        // Only the first selected row is passed, since column widths hold for the whole column: a
        // selection at column 1, row 2, sized 3 by 4 is passed as 1, 2, 3 by 1. The row height of
        // 0.0 goes with this width-only call.
        tableRepresentation(true)->equalizeCellsInGridRectRowHeight(VXGridRectMake(s.origin.x, s.origin.y, s.size.width, 1), 0.0);
        model_->flushChangesInEditableTable();
        triggerStatusAdjust();
        return;
    case VXTableCommandEqualizeRowHeights:
        equalizeRowHeights(table, s);
        return;
    case VXTableCommandAddRowAbove:
    case VXTableCommandAddRowBelow:
    case VXTableCommandAddColumnBefore:
    case VXTableCommandAddColumnAfter: {
        const bool rows = command == VXTableCommandAddRowAbove || command == VXTableCommandAddRowBelow;
        const bool before = command == VXTableCommandAddRowAbove || command == VXTableCommandAddColumnBefore;
        // The three values are count, rows or columns, and place, where 0 is before the selection
        // and 1 after it. AddColumnBefore thus gives 1, false, 0.
        insertRowsColumnsWithDetails({1, rows, before ? 0 : 1});
        return;
    }
    case VXTableCommandAddRowsOrColumns: {
        const VXTableRowColumnAdditionDetails details =
            owner_ ? owner_->promptForRowColumnAdditionDetailsForTableEditor(this) : VXTableRowColumnAdditionDetails{};
        // A count of 0 from the prompt means that nothing is to be added.
        if (details.count != 0)
            insertRowsColumnsWithDetails(details);
        return;
    }
    case VXTableCommandRemoveTextFormatting:
        removeTextFormatting();
        return;
    default:
        return;
    }
}

void VXTableEditorImp::equalizeRowHeights(VXEditableTable* table, VXGridRect s)
{
    // The start edge is sought backward and the end edge forward, so the range can reach beyond
    // the selected rows but does not cut into them.
    const uint64_t start = table->contiguousEdgeForEdgeIndexHorizontalLeanForward(uint64_t(s.origin.y), true, false);
    const uint64_t end = table->contiguousEdgeForEdgeIndexHorizontalLeanForward(uint64_t(VXGridRectMaxY(s)), true, true);
    // A single row has no other to share a height with: start 3 and end 4 return here.
    if (end <= start + 1)
        return;
    // The table's specs are counted from its own start, but the owner needs positions in the
    // document text. A cell at offset 12 in a table starting at 300 is asked for at 312.
    const uint64_t tableStart = tableRange()->fineRange().location;
    std::vector<pf::Ref<VXCellSpec>> specs;
    for (const auto& spec : table->cellSpecsForStartRowEndRowTableOffset(start, end, 0))
        specs.push_back(VXCellSpec::cellSpecWithTableOffsetGridRect(spec->tableOffset() + tableStart, spec->gridRect()));
    const auto rendered = owner_ ? owner_->renderedCellsForSpecsForTableEditor(specs, this) : std::nullopt;
    float height = 0;
    // Takes the largest height per row, rounded up. A cell 50 high over 3 rows needs 17 per row; a
    // one-row cell 20 high raises the shared height to 20. A row count of 0 is treated as 1 to
    // avoid dividing by zero.
    if (rendered)
        for (const VXRenderedCellHeight& cell : *rendered)
            height = std::max(height, std::ceil(float(cell.height / double(std::max<int64_t>(cell.rows, 1)))));
    // Without drawn cells there is no height to share: the rows keep theirs
    // rather than collapse to nothing.
    if (height <= 0) {
        VXLog_imp(1, "%s find table", "renderedCellsForSpecs:");
        return;
    }
    // Mirrors the width command: one column wide, all rows of the range, with the real height.
    tableRepresentation(true)->equalizeCellsInGridRectRowHeight(
        VXGridRectMake(0, int64_t(start), 1, int64_t(end - start)), double(height));
    model_->flushChangesInEditableTable();
    triggerStatusAdjust();
}

void VXTableEditorImp::removeTextFormatting()
{
    // Like every other change this goes through the edit: the owner hears
    // of it first, so tracking and undo see it.
    VXEditableTable* table = tableRepresentation(true);
    table->scanCellsInGridRect(selectionGridRect(), [](VXNewTableCell* cell) {
        // Covers the full length, last character included, where the attribute setters stop one
        // short.
        const pf::Range all = pf::makeRange(0, cell->contents()->length());
        removeCharacterAttributesInRange(cell->contents(), all);
        removeParagraphAttributesInRange(cell->contents(), all);
    });
    model_->flushChangesInEditableTable();
    triggerStatusAdjust();
}

// Place 2 appends at the end of the table by enlarging the grid and needs no selection; places 0
// and 1 insert beside the selection.
void VXTableEditorImp::insertRowsColumnsWithDetails(const VXTableRowColumnAdditionDetails& details)
{
    VXEditableTable* table = tableRepresentation(false);
    if (!table || details.count == 0)
        return;
    if (details.insertionPlace == 2) {
        VXGridSize size = table->gridSize();
        // The count is unsigned and is capped before the conversion, so a huge value cannot turn
        // negative or overflow the sum.
        const int64_t count = int64_t(std::min<uint64_t>(details.count, uint64_t(VXEditableTableMaximumPositions)));
        (details.addRows ? size.height : size.width) += count;
        setTableGridSize(size);
        return;
    }
    VXGridRect s = selectionGridRect();
    if (!hasArea(s))
        return;
    const bool before = details.insertionPlace == 0;
    disableEditorTriggers();
    table = tableRepresentation(true);
    // With rows 2 and 3 selected, inserting above uses edge 2 and below uses edge 4. The next line
    // then leans away from the selection to find an edge where an insertion fits.
    const int64_t edge = details.addRows ? (before ? s.origin.y : VXGridRectMaxY(s)) : (before ? s.origin.x : VXGridRectMaxX(s));
    const uint64_t index = table->contiguousEdgeForEdgeIndexHorizontalLeanForward(uint64_t(edge), details.addRows, !before);
    if (table->insertRowOrColumnAtIndexCountHorizontalLeanForward(index, details.count, details.addRows, before)) {
        model_->flushChangesInEditableTable();
        // Rows or columns inserted in front push the selected cells along, so the selection moves
        // by the count to stay on them: from row 2 to row 4 after two insertions. An insertion
        // behind leaves their position unchanged.
        if (before && !objectMode_) {
            (details.addRows ? s.origin.y : s.origin.x) += int64_t(details.count);
            selectGridRect(s);
        }
    }
    // Also runs when the insertion was refused, so the triggers are switched on again in either
    // case.
    triggerStatusAdjust();
    enableEditorTriggers();
}

VXGridSize VXTableEditorImp::tableGridSize()
{
    VXEditableTable* table = tableRepresentation(false);
    return table ? table->gridSize() : VXGridSize{};
}

void VXTableEditorImp::setTableGridSize(VXGridSize size)
{
    VXEditableTable* table = tableRepresentation(false);
    if (!table || size.width <= 0 || size.height <= 0)
        return;
    VXGridRect s = selectionGridRect();
    table = tableRepresentation(true);
    // A refused size returns before the triggers are disabled, which keeps the calls paired.
    if (!table->setGridSize(size))
        return;
    disableEditorTriggers();
    model_->flushChangesInEditableTable();
    if (!objectMode_ && hasArea(s)) {
        bool changed = false;
        // Slides the selection back first and shortens it only if it still does not fit. With
        // origin 3 and extent 2, a table cut to 4 gives origin 2, extent 2; cut to 1 it gives
        // origin 0, extent 1.
        auto pullInside = [&](int64_t& origin, int64_t& extent, int64_t count) {
            if (origin + extent <= count)
                return;
            origin = std::max<int64_t>(0, count - extent);
            extent = std::min(extent, count);
            changed = true;
        };
        pullInside(s.origin.x, s.size.width, size.width);
        pullInside(s.origin.y, s.size.height, size.height);
        if (changed)
            selectGridRect(s);
    }
    triggerStatusAdjust();
    enableEditorTriggers();
}

VXGridSize VXTableEditorImp::tableSelectionGridSize()
{
    // The negative size tells callers that the whole table is selected, not a block of cells.
    if (objectMode_)
        return VXGridSizeMake(-1, -1);
    return selectionGridRect().size;
}

double VXTableEditorImp::tableSelectionPointWidth()
{
    VXEditableTable* table = tableRepresentation(false);
    return table ? std::abs(table->grid()->rectFromGridRect(selectionGridRect()).size.width) : 0;
}

void VXTableEditorImp::setTableSelectionPointWidth(double value, bool relative)
{
    VXEditableTable* table = tableRepresentation(false);
    const VXGridRect s = selectionGridRect();
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // isfinite turns away infinity.
    if (!table || !hasArea(s) || !(value > 0) || !std::isfinite(value))
        return;
    // A relative value arrives as a percentage and is used as a fraction, 25 becoming 0.25;
    // otherwise it is an absolute width.
    double width = relative ? value / 100 : value;
    bool fraction = relative;
    if (relative && s.size.width == table->gridSize().width) {
        // A percentage of every column scales the table from the width it
        // is drawn at.
        const std::optional<double> drawn = owner_ ? owner_->renderedTableWidthForTableEditor(this) : std::nullopt;
        // With a drawn width of 400, a value of 150 gives 600, which is then passed as an absolute
        // width. The grid's own total serves when the owner has no drawn width.
        width = drawn.value_or(table->grid()->totalColumnsWidth()) * value / 100;
        fraction = false;
    }
    // Saved before the widths change and restored last, after the flush, so that resizing does not
    // move the table.
    const double position = relativeTablePosition();
    tableRepresentation(true)->grid()->setWidthAsFractionColumnIndexColumnCount(width, fraction, uint64_t(s.origin.x),
                                                                                 uint64_t(s.size.width));
    disableEditorTriggers();
    model_->flushChangesInEditableTable();
    triggerStatusAdjust();
    enableEditorTriggers();
    setRelativeTablePosition(position);
}

double VXTableEditorImp::relativeTablePosition()
{
    return owner_ ? owner_->relativeTablePositionForTableEditor(this) : 0;
}

// Values outside the scale are pulled to its ends: -5 becomes 0 and 130 becomes 100.
void VXTableEditorImp::setRelativeTablePosition(double position)
{
    if (owner_)
        owner_->setRelativeTablePositionForTableEditor(std::clamp(position, 0.0, 100.0), this);
}
