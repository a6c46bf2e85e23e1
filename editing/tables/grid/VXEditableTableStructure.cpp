// The structural operations of the editable table: rows and columns in and
// out, resizing, merging, splitting and the removal of unused grid lines.
#include "editing/tables/grid/VXEditableTable.h"

#include "model/text/attributes/VXAttributeDictionaries.h"

#include "foundation/strings/VXStringAdditions.h"
#include "pf/MutableAttributedString.h"

#include <algorithm>

namespace {

// The sign checks come first so that the division cannot meet a zero height. Dividing the limit
// instead of multiplying the sides keeps a huge request from overflowing: for height 3 the widest
// grid allowed is a third of the limit, rounded down.
bool editableGridSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= VXEditableTableMaximumPositions / height;
}

// The sides on which a merged cell ends. They lie at the bottom-right cell's corner, so
// mergeCellsInGridRectWithContents takes these four overrides from that cell, while the copy it
// starts from is the top-left one.
const QStringList& mergedEndSideOverrideKeys()
{
    static const QStringList keys{QStringLiteral("cell-border-trailing"), QStringLiteral("outer-padding-trailing"),
                                  QStringLiteral("cell-border-bottom"), QStringLiteral("outer-padding-bottom")};
    return keys;
}

} // namespace

// A one-position cell with empty contents in the style of the model cell's
// first character and the model's overrides (none without a model).
pf::Ref<VXNewTableCell> VXEditableTable::newCellLike(const VXNewTableCell* model, VXGridRect rect) const
{
    pf::Ref<pf::Dictionary> attributes;
    // Attributes are read at character 0, so a model without any text is passed over and the
    // attributes stay null. The terminator set below is the whole text of an empty cell, which is
    // why the merge treats a length under 2 as nothing to join.
    if (model && model->contents() && model->contents()->length() > 0)
        attributes = dictionaryByRemovingInlineAttributes(model->contents()->attributesAtIndex(0, nullptr), true);
    auto contents = pf::AttributedString::create(eotString(), attributes);
    return VXNewTableCell::initWithGridRectContentsOverrides(rect, contents.get(), model ? model->overrides() : nullptr);
}

// ---- rows and columns ----

uint64_t VXEditableTable::contiguousEdgeForEdgeIndexHorizontalLeanForward(uint64_t edge, bool horizontal,
                                                                         bool leanForward) const
{
    const VXGridSize size = gridSize();
    const int64_t count = horizontal ? size.height : size.width;
    const int64_t across = horizontal ? size.width : size.height;
    int64_t e = std::min<int64_t>(int64_t(edge), count);
    // An edge cuts a cell when the cell found on line e starts before e. The edge then jumps to
    // that cell's end or start and the line is scanned again, since the new place may cut another
    // cell. Jumps go one way and the outer edges stop the loop, so it ends. With a cell over rows
    // 1 and 2, edge 2 becomes 3 leaning forward and 1 leaning back.
    while (e > 0 && e < count && across > 0) {
        int64_t moved = e;
        for (int64_t p = 0; p < across && moved == e; ++p) {
            VXNewTableCell* cell = cellOrNull(horizontal ? VXGridPoint{p, e} : VXGridPoint{e, p});
            if (!cell)
                continue;
            const VXGridRect r = cell->gridRect();
            const int64_t start = horizontal ? r.origin.y : r.origin.x;
            if (start < e)
                moved = leanForward ? (horizontal ? VXGridRectMaxY(r) : VXGridRectMaxX(r)) : start;
        }
        if (moved == e)
            break;
        e = moved;
    }
    return uint64_t(e);
}

// Adds the lines one by one and fills each with one-position cells styled after a neighbouring
// line. A refused request returns false before anything has changed.
bool VXEditableTable::insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t edge, uint64_t count, bool horizontal,
                                                                        bool leanForward)
{
    const VXGridSize size = gridSize();
    const int64_t along = horizontal ? size.height : size.width;
    const int64_t across = horizontal ? size.width : size.height;
    if (count == 0 || int64_t(edge) > along || int64_t(count) > VXEditableTableMaximumPositions
        || !editableGridSizeAllowed(std::max<int64_t>(1, across), along + int64_t(count)))
        return false;
    // The edge is moved off merged cells first, so the new line falls between cells and stretches
    // or cuts none.
    int64_t e = int64_t(contiguousEdgeForEdgeIndexHorizontalLeanForward(edge, horizontal, leanForward));
    for (uint64_t i = 0; i < count; ++i, ++e) {
        const int64_t n = horizontal ? gridSize().height : gridSize().width;
        // The lean now picks the line to copy the style from. The last edge has no line after it
        // and the first has none before it, so those two override the caller's wish. Because the
        // insertion pushes the old line e to e + 1, leaning forward reads e + 1 and leaning back
        // reads e - 1.
        const bool lean = e == n ? false : (e == 0 ? true : leanForward);
        const int64_t templateLine = lean ? e + 1 : e - 1;
        if (horizontal) {
            grid_->insertRowAtIndex(uint64_t(e));
            cellGrid_->insertEmptyRowsAtRow(1, e);
        } else {
            grid_->insertColumnAtIndex(uint64_t(e));
            cellGrid_->insertEmptyColumnsAtColumn(1, e);
        }
        for (int64_t p = 0; p < across; ++p) {
            const VXGridPoint at = horizontal ? VXGridPoint{p, e} : VXGridPoint{e, p};
            const VXGridPoint from = horizontal ? VXGridPoint{p, templateLine} : VXGridPoint{templateLine, p};
            adoptCell(newCellLike(cellOrNull(from), VXGridRect{at, {1, 1}}));
        }
        // The lean chosen at the first edge must hold for the rest of the run. Two rows put in at
        // edge 0 both copy the old row 0: it stands at row 1 after the first insertion and at row
        // 2 after the second.
        leanForward = lean;
    }
    rebuildLineHeights();
    return true;
}

bool VXEditableTable::deleteRowsInRange(pf::Range rows)
{
    const VXGridSize size = gridSize();
    // The range must be non-empty, end inside the grid and leave at least one row, so a table
    // cannot be emptied this way.
    if (rows.length == 0 || pf::maxRange(rows) > uint64_t(size.height) || int64_t(rows.length) >= size.height)
        return false;
    // The grid and the cell grid have to lose the same rows before the cell list and the line
    // heights are rebuilt from them.
    grid_->removeRowsInRange(rows);
    cellGrid_->removeRowsAndColumnsInGridRect(VXGridRectMake(0, int64_t(rows.location), size.width, int64_t(rows.length)));
    rebuildCellList();
    rebuildLineHeights();
    return true;
}

bool VXEditableTable::deleteColumnsInRange(pf::Range columns)
{
    const VXGridSize size = gridSize();
    // The same conditions as for rows: at least one column has to remain.
    if (columns.length == 0 || pf::maxRange(columns) > uint64_t(size.width) || int64_t(columns.length) >= size.width)
        return false;
    grid_->removeColumnsInRange(columns);
    cellGrid_->removeRowsAndColumnsInGridRect(
        VXGridRectMake(int64_t(columns.location), 0, int64_t(columns.length), size.height));
    rebuildCellList();
    rebuildLineHeights();
    return true;
}

bool VXEditableTable::removeRowOrColumnInRangeHorizontal(pf::Range range, bool horizontal)
{
    return horizontal ? deleteRowsInRange(range) : deleteColumnsInRange(range);
}

bool VXEditableTable::setGridSize(VXGridSize size)
{
    if (!editableGridSizeAllowed(size.width, size.height))
        return false;
    const VXGridSize current = gridSize();
    if (current.width == 0 || current.height == 0)
        return false;
    const VXNewTableDefinition* definition = tableDefinition_.get();
    // Grows or shrinks one direction while keeping headers and footers where possible. It reads
    // gridSize() itself, so the second call sees what the first one did.
    auto resize = [&](bool horizontal, int64_t wanted) {
        const int64_t c = horizontal ? gridSize().height : gridSize().width;
        if (c == wanted)
            return;
        const int64_t l = std::min<int64_t>(
            c, definition ? int64_t(horizontal ? definition->headerRowCount() : definition->leadingColumnCount()) : 0);
        const int64_t t =
            definition ? int64_t(horizontal ? definition->footerRowCount() : definition->trailingColumnCount()) : 0;
        // The edge between body and footers, but not before the end of the headers. Lines are
        // added here, and removal counts back from here. The back lean makes new lines copy the
        // one before the edge.
        const int64_t e = std::max(t > c ? 0 : c - t, l);
        if (wanted > c) {
            insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t(e), uint64_t(wanted - c), horizontal, false);
            return;
        }
        const int64_t k = c - wanted;
        int64_t start = k > e ? 0 : e - k;
        // Of 6 rows with one header and one footer, shrinking to 4 gives e = 5 and k = 2, so rows
        // 3 and 4 go and the footer stays. Shrinking to 1 would start at 0, inside the header, so
        // the start moves to 1 and rows 1 to 5 go. Taking the smaller of wanted and l keeps start
        // + k within c.
        if (start < l)
            start = std::min(wanted, l);
        removeRowOrColumnInRangeHorizontal(pf::makeRange(uint64_t(start), uint64_t(k)), horizontal);
    };
    resize(false, size.width);
    resize(true, size.height);
    return true;
}

// ---- merge, split, optimise ----

VXGridRect VXEditableTable::mergeCellsInGridRectWithContents(VXGridRect rect, bool withContents)
{
    // An empty rectangle tells the caller that nothing was merged.
    if (!canMergeCellsInGridRect(rect))
        return VXGridRect{};
    const std::vector<VXNewTableCell*> merged = cellsInGridRect(rect);
    VXNewTableCell* topLeft = cellOrNull(rect.origin);
    VXNewTableCell* bottomRight = cellOrNull({VXGridRectMaxX(rect) - 1, VXGridRectMaxY(rect) - 1});
    auto cell = topLeft->copyWithGridRect(rect);
    for (const QString& key : mergedEndSideOverrideKeys()) {
        pf::Object* value = bottomRight->overrides() ? bottomRight->overrides()->objectForKey(key) : nullptr;
        cell->setOverrideForKey(pf::Ref<pf::Object>(value), key);
    }
    if (withContents) {
        auto joined = pf::MutableAttributedString::create();
        bool contributed = false;
        for (size_t i = 0; i < merged.size(); ++i) {
            const pf::MutableAttributedString* text = merged[i]->contents();
            // A cell holding just its terminator adds neither text nor a separator, so "a0", an
            // empty cell and "b1" join to "a0\rb1" without a blank paragraph.
            if (!text || text->length() < 2)
                continue;
            if (i > 0 && joined->length() > 0)
                joined->appendStringWithAttributes(QStringLiteral("\r"),
                                                   pf::Ref<pf::Dictionary>(joined->attributesAtIndex(joined->length() - 1, nullptr)));
            // Each text loses its own terminator here; a single one is appended after the loop. If
            // no cell contributed, the copy of the top-left cell keeps its own contents.
            joined->appendAttributedString(text->attributedSubstringFromRange(pf::makeRange(0, text->length() - 1)).get());
            contributed = true;
        }
        if (contributed) {
            joined->appendStringWithAttributes(eotString(),
                                               pf::Ref<pf::Dictionary>(joined->attributesAtIndex(joined->length() - 1, nullptr)));
            cell = VXNewTableCell::cellAdoptingContents(rect, joined, cell->overrides());
        }
    }
    adoptCell(cell);
    // Merging can leave rows or columns that count as unused, and these are dropped now. That may
    // shrink the new cell, so the answer is read from the cell at the end and not from rect.
    optimizeGrid();
    rebuildCellList();
    rebuildLineHeights();
    return cell->gridRect();
}

VXGridRect VXEditableTable::splitCellsInGridRectHorizontally(VXGridRect rect, bool horizontally)
{
    const VXGridSize size = gridSize();
    if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 || rect.origin.y < 0
        || VXGridRectMaxX(rect) > size.width || VXGridRectMaxY(rect) > size.height
        || !editableGridSizeAllowed(size.width + (horizontally ? 0 : rect.size.width),
                                    size.height + (horizontally ? rect.size.height : 0)))
        return VXGridRect{};
    VXGridRect answer{};
    bool first = true;
    // The rectangle is read anew for each cell because splitting a line for one cell changes the
    // others on it. Two selected neighbours in one row therefore add one row: the first splits it,
    // and the second already spans two lines and is divided between them.
    for (VXNewTableCell* cell : cellsInGridRect(rect)) {
        VXGridRect r = cell->gridRect();
        const int64_t extent = horizontally ? r.size.height : r.size.width;
        int64_t line;
        if (extent == 1) {
            if (horizontally) {
                grid_->splitRowAtIndex(uint64_t(r.origin.y));
                cellGrid_->splitRowAtIndex(r.origin.y);
            } else {
                grid_->splitColumnAtIndex(uint64_t(r.origin.x));
                cellGrid_->splitColumnAtIndex(r.origin.x);
            }
            r = cell->gridRect();
            line = (horizontally ? r.origin.y : r.origin.x) + 1;
        } else {
            // A cell over several lines is divided along an existing line, so the grid does not
            // grow. Of an extent of 3 the first part gets one line and the second two.
            line = (horizontally ? r.origin.y : r.origin.x) + std::max<int64_t>(1, extent / 2);
        }
        const VXGridRect firstRect = horizontally ? VXGridRectMake(r.origin.x, r.origin.y, r.size.width, line - r.origin.y)
                                                  : VXGridRectMake(r.origin.x, r.origin.y, line - r.origin.x, r.size.height);
        const VXGridRect secondRect = horizontally
                                          ? VXGridRectMake(r.origin.x, line, r.size.width, VXGridRectMaxY(r) - line)
                                          : VXGridRectMake(line, r.origin.y, VXGridRectMaxX(r) - line, r.size.height);
        // The first part keeps the contents; the second starts empty in the same style.
        auto firstCell = cell->copyWithGridRect(firstRect);
        auto secondCell = newCellLike(cell, secondRect);
        adoptCell(firstCell);
        adoptCell(secondCell);
        const VXGridRect both = VXGridRectUnion(firstRect, secondRect);
        answer = first ? both : VXGridRectUnion(answer, both);
        first = false;
    }
    grid_->adjustGridMinimums();
    rebuildCellList();
    rebuildLineHeights();
    return answer;
}

void VXEditableTable::optimizeGrid()
{
    const VXGridSize size = gridSize();
    std::vector<int64_t> columns, rows;
    for (int64_t c = 1; c < size.width; ++c)
        if (!cellGrid_->columnIsUsed(c))
            columns.push_back(c);
    for (int64_t r = 1; r < size.height; ++r)
        if (!cellGrid_->rowIsUsed(r))
            rows.push_back(r);
    // Each removal moves the later columns down by one, and the count corrects for it: with
    // columns 2 and 4 unused, 2 goes first and 4 is then found at 3.
    int64_t removed = 0;
    for (int64_t c : columns) {
        cellGrid_->removeColumn(c - removed);
        grid_->mergeColumn(uint64_t(c - removed));
        ++removed;
    }
    removed = 0;
    for (int64_t r : rows) {
        cellGrid_->removeRow(r - removed);
        grid_->mergeRow(uint64_t(r - removed));
        ++removed;
    }
    // The cells' rectangles are brought in line with the smaller grid last, after both directions
    // are done.
    cellGrid_->adjustCellGridRectsToGrid();
}
