// Selected cells removed, sizes equalised, the header, footer, leading and
// trailing blocks resized, and cells described by their zone.
#include "table-editing/grid/VXEditableTable.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"

#include <algorithm>

// Applies selection and configuration changes by way of the structural operations for rows and
// columns, and translates between grid positions and descriptions by zone. Deleting cells answers
// with the rectangle to select next. Changing the configuration first adds or removes grid lines
// for the requested counts and only then updates the table definition, whose old counts tell where
// the blocks lie. A cell description names a zone (0 before the body, 1 the body, 2 after it) and
// an index in it, so the same description can be looked up in a table of another size.
VXGridRect VXEditableTable::deleteCellsInGridRect(VXGridRect rect)
{
    bool fullTable = false;
    if (!canDeleteCellsInGridRect(rect, &fullTable) || fullTable)
        return VXGridRect{};
    const VXGridSize size = gridSize();
    VXGridRect selection;
    if (rect.origin.x == 0 && rect.size.width == size.width) {
        if (!removeRowOrColumnInRangeHorizontal(pf::makeRange(uint64_t(rect.origin.y), uint64_t(rect.size.height)), true))
            return VXGridRect{};
        // The line that moved up into the gap is selected, or the last one if the end was removed.
        // Deleting rows 3 and 4 of five leaves three, and min(3, 2) selects row 2.
        const int64_t row = std::min(rect.origin.y, gridSize().height - 1);
        selection = VXGridRectMake(rect.origin.x, row, rect.size.width, 1);
    } else {
        if (!removeRowOrColumnInRangeHorizontal(pf::makeRange(uint64_t(rect.origin.x), uint64_t(rect.size.width)), false))
            return VXGridRect{};
        const int64_t column = std::min(rect.origin.x, gridSize().width - 1);
        selection = VXGridRectMake(column, rect.origin.y, 1, rect.size.height);
    }
    // The cells are held by pointer across optimizeGrid, because it may drop lines and renumber
    // the rest. Their rectangles are read again only afterwards.
    VXNewTableCell* first = cellOrNull(selection.origin);
    VXNewTableCell* last = cellOrNull({VXGridRectMaxX(selection) - 1, VXGridRectMaxY(selection) - 1});
    optimizeGrid();
    rebuildCellList();
    rebuildLineHeights();
    if (!first || !last)
        return VXGridRect{};
    return VXGridRectUnion(first->gridRect(), last->gridRect());
}

void VXEditableTable::equalizeCellsInGridRectRowHeight(VXGridRect rect, double rowHeight)
{
    if (rect.size.width > 1)
        grid_->equalizeColumnsInGridRect(rect);
    if (rect.size.height > 1)
        grid_->equalizeRowsFromToRowHeight(uint64_t(rect.origin.y), uint64_t(VXGridRectMaxY(rect)), rowHeight);
}

void VXEditableTable::addTableConfigurationAttributes(const pf::Dictionary* attributes)
{
    if (!attributes || !tableDefinition_)
        return;
    // The old counts are read once, and the definition is not updated until the loop is done, so
    // each pass measures its change against the same starting counts.
    const uint64_t counts[4] = {tableDefinition_->headerRowCount(), tableDefinition_->footerRowCount(),
                                tableDefinition_->leadingColumnCount(), tableDefinition_->trailingColumnCount()};
    struct Key {
        const char* name;
        bool horizontal, start;
    };
    const Key keys[4] = {{"header-row-count", true, true},
                         {"footer-row-count", true, false},
                         {"leading-column-count", false, true},
                         {"trailing-column-count", false, false}};
    for (const Key& key : keys) {
        auto* number = dynamic_cast<const pf::Number*>(attributes->objectForKey(key.name));
        if (!number)
            continue;
        const int64_t s = int64_t(counts[key.horizontal ? 0 : 2]), e = int64_t(counts[key.horizontal ? 1 : 3]);
        // Counts come from files and palettes: more lines than the grid may
        // hold are not made.
        const int64_t n = int64_t(std::min<uint64_t>(number->unsignedLongLongValue(), uint64_t(VXEditableTableMaximumPositions)));
        const int64_t t = key.horizontal ? gridSize().height : gridSize().width;
        const int64_t d = n - (key.start ? s : e);
        auto insert = [&](int64_t at, int64_t lines) {
            // Lines go in one by one at the same index, and the first refusal ends the work.
            for (int64_t i = 0; i < lines; ++i)
                if (!insertRowOrColumnAtIndexCountHorizontalLeanForward(uint64_t(at), 1, key.horizontal, !key.start))
                    return;
        };
        auto remove = [&](int64_t at, int64_t lines) {
            const int64_t total = key.horizontal ? gridSize().height : gridSize().width;
            // The delete methods refuse to take every line, so one new line is put in at the start
            // and the old ones are removed behind it. A table of two header rows set to none ends
            // with one row.
            if (lines >= total) {
                insertRowOrColumnAtIndexCountHorizontalLeanForward(0, 1, key.horizontal, true);
                at = 1;
            }
            removeRowOrColumnInRangeHorizontal(pf::makeRange(uint64_t(at), uint64_t(lines)), key.horizontal);
        };
        // The grid has fewer lines than its blocks claim, so growth also makes up the shortfall.
        // With two rows, two header rows and one footer row, asking for three headers adds 1 + 2 +
        // 1 - 2 = 2 rows, giving four. A smaller count removes nothing here.
        if (t < s + e) {
            if (d > 0)
                insert(std::min(s, t), d + s + e - t);
        } else if (key.start) {
            d >= 0 ? insert(s, d) : remove(s + d, -d);
        } else {
            d >= 0 ? insert(t - e, d) : remove(t - e, -d);
        }
    }
    tableDefinition_->addConfigurationAttributes(attributes);
}

namespace {

// (zone, index) of a line among `count` with `head` lines before the body
// and `tail` after it.
std::pair<uint32_t, uint64_t> describeLine(int64_t line, int64_t count, int64_t head, int64_t tail)
{
    // The head is served first and the tail gets what is left: three lines with a head of 2 and a
    // tail of 2 are split into 2 and 1, with no body.
    const int64_t hc = std::min(head, count);
    const int64_t fc = std::min(count - hc, tail);
    if (line < hc)
        return {0, uint64_t(line)};
    if (line < count - fc)
        return {1, uint64_t(line - hc)};
    // Tail lines are counted back from the end, starting at 1, so the last of ten lines has index
    // 1.
    return {2, uint64_t(count - line)};
}

// Reverses describeLine, with an index too large for its zone held to the zone's inner or last
// line. Body index 7 among five lines with one head and one tail line gives min(8, 3) = 3, the
// last body line.
int64_t findLine(uint32_t zone, uint64_t index, int64_t count, int64_t head, int64_t tail)
{
    const int64_t lc = std::min(head, count);
    const int64_t tc = std::min(count - lc, tail);
    const int64_t i = int64_t(std::min<uint64_t>(index, uint64_t(count)));
    switch (zone) {
    // Without a tail this gives count itself, which cellGridRectForCellDescription turns away as
    // out of range.
    case 2: return count - std::min(tc, i);
    // With no body the result falls back to the last head line, or to -1 if there is no head
    // either, which the caller also turns away.
    case 1: return std::min(i + lc, count - tc - 1);
    case 0: return lc == 0 ? 0 : std::min(lc - 1, i);
    default: return 0;
    }
}

} // namespace

VXCellDescription VXEditableTable::cellDescriptionForCellGridRect(VXGridRect rect) const
{
    const VXGridSize size = gridSize();
    const VXNewTableDefinition* d = tableDefinition_.get();
    const auto [vz, vi] = describeLine(rect.origin.y, size.height, d ? int64_t(d->headerRowCount()) : 0,
                                       d ? int64_t(d->footerRowCount()) : 0);
    const auto [hz, hi] = describeLine(rect.origin.x, size.width, d ? int64_t(d->leadingColumnCount()) : 0,
                                       d ? int64_t(d->trailingColumnCount()) : 0);
    return {vz, vi, hz, hi};
}

VXGridRect VXEditableTable::cellGridRectForCellDescription(const VXCellDescription& description) const
{
    const VXGridSize size = gridSize();
    const VXNewTableDefinition* d = tableDefinition_.get();
    const int64_t column = findLine(description.horizontalZone, description.horizontalIndex, size.width,
                                    d ? int64_t(d->leadingColumnCount()) : 0, d ? int64_t(d->trailingColumnCount()) : 0);
    const int64_t row = findLine(description.verticalZone, description.verticalIndex, size.height,
                                 d ? int64_t(d->headerRowCount()) : 0, d ? int64_t(d->footerRowCount()) : 0);
    if (column < 0 || row < 0 || column >= size.width || row >= size.height)
        return VXGridRect{};
    VXNewTableCell* cell = cellOrNull({column, row});
    return cell ? cell->gridRect() : VXGridRect{};
}
