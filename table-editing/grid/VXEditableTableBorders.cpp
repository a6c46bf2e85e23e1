// Borders of a selection, the two sides of shared lines kept in step when
// lines move, the table's outer-edge overrides and how far thick override
// borders reach beyond the table's sides.
#include "table-editing/grid/VXEditableTable.h"

#include "pf/Dictionary.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Reads and changes cell borders, where a line between two cells is held as two overrides, one on
// each cell that touches it. Reading goes through resolvedAttributesForCell, which combines a
// cell's overrides with the table definition, while changes are written to the cells as overrides.
// Applying a border therefore also reaches the neighbours just outside the selection, and the fit
// and stitch methods copy one side of a line onto the other after lines have moved. Edge overrides
// are collected into a list and put back later by position along the edge. The bleed methods take
// the larger of the override and definition values.
const QString kBorderTop = QStringLiteral("cell-border-top");
const QString kBorderBottom = QStringLiteral("cell-border-bottom");
const QString kBorderLeading = QStringLiteral("cell-border-leading");
const QString kBorderTrailing = QStringLiteral("cell-border-trailing");
const QString kAscending = QStringLiteral("ascending-diagonal");
const QString kDescending = QStringLiteral("descending-diagonal");
const QString kPaddingTop = QStringLiteral("outer-padding-top");
const QString kPaddingBottom = QStringLiteral("outer-padding-bottom");
const QString kPaddingLeading = QStringLiteral("outer-padding-leading");
const QString kPaddingTrailing = QStringLiteral("outer-padding-trailing");

// (end-side key, start-side key) of each pair facing across a line between
// rows (horizontal) or columns.
std::vector<std::pair<QString, QString>> borderPairs(bool horizontal)
{
    // The outer padding goes in pairs like the border, so whoever copies one side of a line to the
    // other carries both values together.
    if (horizontal)
        return {{kBorderBottom, kBorderTop}, {kPaddingBottom, kPaddingTop}};
    return {{kBorderTrailing, kBorderLeading}, {kPaddingTrailing, kPaddingLeading}};
}

pf::Object* overrideOf(const VXNewTableCell* cell, const QString& key)
{
    // Null stands alike for no cell, no overrides and no entry under the key. The copying methods
    // hand that null on to setOverrideForKey, so an absent override is passed across a line just
    // as a present one is.
    return cell && cell->overrides() ? cell->overrides()->objectForKey(key) : nullptr;
}

// In a right-to-left table the visual left and right are the cells'
// trailing and leading sides, and the diagonals are seen mirrored.
VXTableBorderSet borderSetForDirection(VXTableBorderSet set, bool isRTL)
{
    if (!isRTL)
        return set;
    // Both flags are read before either is cleared, so the exchange works for one, both or none:
    // left alone becomes right alone, and left with right stays as it was. Top, bottom and the
    // inner flags pass through unchanged.
    auto swap = [&](VXTableBorderSet a, VXTableBorderSet b) {
        const bool hasA = set & a, hasB = set & b;
        set &= ~(a | b);
        set |= (hasA ? b : 0) | (hasB ? a : 0);
    };
    swap(VXTableBorderLeft, VXTableBorderRight);
    swap(VXTableBorderAscendingDiagonal, VXTableBorderDescendingDiagonal);
    return set;
}

struct EdgeKeys {
    QString padding, border;
};

EdgeKeys edgeKeys(bool start, bool horizontal)
{
    if (horizontal)
        return start ? EdgeKeys{kPaddingTop, kBorderTop} : EdgeKeys{kPaddingBottom, kBorderBottom};
    return start ? EdgeKeys{kPaddingLeading, kBorderLeading} : EdgeKeys{kPaddingTrailing, kBorderTrailing};
}

} // namespace

pf::Ref<VXResolvedTableCellAttributes> VXEditableTable::resolvedAttributesForCell(const VXNewTableCell* cell) const
{
    // A table without a definition resolves its cells against an empty one made for this call,
    // with the grid's direction and no header, footer, leading or trailing lines. The callers can
    // thus resolve a cell without testing tableDefinition_ first.
    pf::Ref<VXNewTableDefinition> definition = tableDefinition_;
    if (!definition)
        definition = VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            pf::Dictionary::create().get(), VXParagraphDirection::paragraphDirectionWithIsRTL(grid_->isRTL()), 0, 0, 0, 0,
            VXNewTableRepeatingHeaderMode::none());
    return VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        definition->cellTypeRecordForCellGridRectInGridSize(cell->gridRect(), gridSize()), cell->overrides(),
        cell->inverseOuterPadding(), definition.get());
}

// Collects the distinct borders that the chosen sides of the selection show, in the order they are
// first met. Only cells of the selection are asked, not the neighbours on the far side of its
// outline, unlike in applyBordersInGridRectBorderSet.
std::vector<pf::Ref<VXCellBorder>> VXEditableTable::bordersInGridRectBorderSet(VXGridRect s, VXTableBorderSet set) const
{
    set = borderSetForDirection(set, grid_->isRTL());
    std::vector<pf::Ref<VXCellBorder>> answer;
    for (VXNewTableCell* cell : cellsInGridRect(s)) {
        const VXGridRect c = cell->gridRect();
        uint32_t bits = 0;
        // A side is an inner one when it lies strictly within the selection. In a selection of
        // rows 2 and 3, the cell in row 2 gives only its bottom and the cell in row 3 only its
        // top.
        if (set & VXTableBorderInnerHorizontal) {
            bits |= c.origin.y > s.origin.y ? uint32_t(VXCellSideTop) : 0u;
            bits |= VXGridRectMaxY(c) < VXGridRectMaxY(s) ? uint32_t(VXCellSideBottom) : 0u;
        }
        if (set & VXTableBorderInnerVertical) {
            bits |= c.origin.x > s.origin.x ? uint32_t(VXCellSideLeading) : 0u;
            bits |= VXGridRectMaxX(c) < VXGridRectMaxX(s) ? uint32_t(VXCellSideTrailing) : 0u;
        }
        // An outline side counts only where the cell's edge falls exactly on the selection's edge.
        // A merged cell that reaches past the selection gives no side there, because its border is
        // drawn elsewhere.
        bits |= (set & VXTableBorderTop) && c.origin.y == s.origin.y ? uint32_t(VXCellSideTop) : 0u;
        bits |= (set & VXTableBorderBottom) && VXGridRectMaxY(c) == VXGridRectMaxY(s) ? uint32_t(VXCellSideBottom) : 0u;
        bits |= (set & VXTableBorderLeft) && c.origin.x == s.origin.x ? uint32_t(VXCellSideLeading) : 0u;
        bits |= (set & VXTableBorderRight) && VXGridRectMaxX(c) == VXGridRectMaxX(s) ? uint32_t(VXCellSideTrailing) : 0u;
        // The diagonal flags enter the cell-side mask unconverted, so the two sets of flags must
        // use the same bits for them. A cell that sticks out of the selection gives no diagonal.
        if (VXGridRectInRect(c, s))
            bits |= uint32_t(set & (VXTableBorderAscendingDiagonal | VXTableBorderDescendingDiagonal));
        if (!bits)
            continue;
        // Borders are compared by value with isEqual, so equal borders held in separate objects
        // appear once in the answer.
        for (const auto& border : resolvedAttributesForCell(cell)->bordersInSet(bits))
            if (border && std::none_of(answer.begin(), answer.end(), [&](const auto& known) { return known->isEqual(border.get()); }))
                answer.push_back(border);
    }
    return answer;
}

void VXEditableTable::applyBordersInGridRectBorderSet(
    VXGridRect s, VXTableBorderSet set, const std::function<pf::Ref<VXCellBorder>(const VXCellBorder*)>& modification)
{
    // The callback gets the resolved border of a side, and what it returns is stored as that
    // side's override. A line shared by two cells usually means two calls, one from each side, so
    // the callback should give matching results for matching input.
    set = borderSetForDirection(set, grid_->isRTL());
    const VXGridSize size = gridSize();
    const int64_t sx = s.origin.x, sy = s.origin.y, smaxX = VXGridRectMaxX(s), smaxY = VXGridRectMaxY(s);
    // Only the origin of this rectangle is used. The visited area is the selection plus one line
    // on each side, clipped to the grid: columns 2 and 3 of a grid four wide give columns 1 to 3,
    // since there is no column 4 to visit.
    const VXGridRect grown = VXGridRectMake(std::max<int64_t>(0, sx - 1), std::max<int64_t>(0, sy - 1), 0, 0);
    const VXGridRect visited = VXGridRectMake(grown.origin.x, grown.origin.y,
                                              std::min(size.width, smaxX + 1) - grown.origin.x,
                                              std::min(size.height, smaxY + 1) - grown.origin.y);
    // Each cell once: the sides it gets depend on its rectangle only.
    for (VXNewTableCell* cell : cellsInGridRect(visited)) {
        const VXGridRect c = cell->gridRect();
        // The cell's columns must lie wholly within the selection's before its top or bottom may
        // change, and its rows likewise for leading and trailing. This keeps out the diagonal
        // neighbours at the corners and wide cells that the selection covers only in part.
        const bool colsIn = c.origin.x >= sx && VXGridRectMaxX(c) <= smaxX;
        const bool rowsIn = c.origin.y >= sy && VXGridRectMaxY(c) <= smaxY;
        bool top = false, bottom = false, leading = false, trailing = false;
        if (colsIn) {
            // The second case is the neighbour below the selection: with rows 2 and 3 selected,
            // smaxY is 4, and a cell starting at row 4 has its top changed along with the bottom
            // of row 3.
            top = ((set & VXTableBorderTop) && c.origin.y == sy) || ((set & VXTableBorderBottom) && c.origin.y == smaxY)
                  || ((set & VXTableBorderInnerHorizontal) && rowsIn && c.origin.y > sy);
            // Here the second case is the neighbour above, whose bottom lies on the selection's
            // top line. The leading and trailing tests below follow the same scheme across
            // columns.
            bottom = ((set & VXTableBorderBottom) && VXGridRectMaxY(c) == smaxY)
                     || ((set & VXTableBorderTop) && VXGridRectMaxY(c) == sy)
                     || ((set & VXTableBorderInnerHorizontal) && rowsIn && VXGridRectMaxY(c) < smaxY);
        }
        if (rowsIn) {
            leading = ((set & VXTableBorderLeft) && c.origin.x == sx) || ((set & VXTableBorderRight) && c.origin.x == smaxX)
                      || ((set & VXTableBorderInnerVertical) && colsIn && c.origin.x > sx);
            trailing = ((set & VXTableBorderRight) && VXGridRectMaxX(c) == smaxX)
                       || ((set & VXTableBorderLeft) && VXGridRectMaxX(c) == sx)
                       || ((set & VXTableBorderInnerVertical) && colsIn && VXGridRectMaxX(c) < smaxX);
        }
        const bool ascending = colsIn && rowsIn && (set & VXTableBorderAscendingDiagonal);
        const bool descending = colsIn && rowsIn && (set & VXTableBorderDescendingDiagonal);
        if (!(top || bottom || leading || trailing || ascending || descending))
            continue;
        // The cell is resolved once, before its first override is written, and that one result
        // serves its four sides and both diagonals.
        auto resolved = resolvedAttributesForCell(cell);
        auto change = [&](bool applies, VXCellBorder* current, const QString& key) {
            if (applies)
                cell->setOverrideForKey(modification(current), key);
        };
        change(leading, resolved->leadingBorder(), kBorderLeading);
        change(trailing, resolved->trailingBorder(), kBorderTrailing);
        change(top, resolved->topBorder(), kBorderTop);
        change(bottom, resolved->bottomBorder(), kBorderBottom);
        change(ascending, resolved->ascendingDiagonal(), kAscending);
        change(descending, resolved->descendingDiagonal(), kDescending);
    }
}

void VXEditableTable::hasInnerBordersInGridRect(VXGridRect s, bool* vertical, bool* horizontal) const
{
    // One cell that covers the whole selection leaves both answers false, even when it reaches
    // beyond it. Either output pointer may be null when the caller needs only one answer.
    bool v = false, h = false;
    for (VXNewTableCell* cell : cellsInGridRect(s)) {
        const VXGridRect c = cell->gridRect();
        // A cell that starts after the selection's start or ends before its end shows that a
        // column line runs inside the selection. The next line asks the same of rows.
        v = v || c.origin.x > s.origin.x || VXGridRectMaxX(c) < VXGridRectMaxX(s);
        h = h || c.origin.y > s.origin.y || VXGridRectMaxY(c) < VXGridRectMaxY(s);
    }
    if (vertical)
        *vertical = v;
    if (horizontal)
        *horizontal = h;
}

void VXEditableTable::fitCellBordersAfterInsertionHorizontal(VXNewTableCell* cell, bool horizontal)
{
    const VXGridSize size = gridSize();
    const VXGridRect r = cell->gridRect();
    // The neighbour is looked up at the middle of the cell, so a wide cell that faces several
    // neighbours takes its values from one of them. A cell at column 2 that is three wide looks at
    // column 3.
    const int64_t middleColumn = r.origin.x + r.size.width / 2;
    const int64_t middleRow = r.origin.y + r.size.height / 2;
    const bool hasBefore = horizontal ? r.origin.y > 0 : r.origin.x > 0;
    const bool hasAfter = horizontal ? VXGridRectMaxY(r) < size.height : VXGridRectMaxX(r) < size.width;
    VXNewTableCell* before = hasBefore ? cellOrNull(horizontal ? VXGridPoint{middleColumn, r.origin.y - 1}
                                                               : VXGridPoint{r.origin.x - 1, middleRow})
                                       : nullptr;
    VXNewTableCell* after = hasAfter ? cellOrNull(horizontal ? VXGridPoint{middleColumn, VXGridRectMaxY(r)}
                                                             : VXGridPoint{VXGridRectMaxX(r), middleRow})
                                     : nullptr;
    // The cell's start side takes what the neighbour before it has on its end side, and the other
    // way round. On the table's outer edge there is no neighbour, and that side keeps its own
    // overrides.
    for (const auto& [endKey, startKey] : borderPairs(horizontal)) {
        if (hasBefore)
            cell->setOverrideForKey(pf::Ref<pf::Object>(overrideOf(before, endKey)), startKey);
        if (hasAfter)
            cell->setOverrideForKey(pf::Ref<pf::Object>(overrideOf(after, startKey)), endKey);
    }
}

void VXEditableTable::stitchBordersAtRowOrColumnIndexHorizontalLeanForward(int64_t k, bool horizontal, bool leanForward)
{
    const VXGridSize size = gridSize();
    const int64_t count = horizontal ? size.height : size.width;
    const int64_t along = horizontal ? size.width : size.height;
    if (k <= 0 || k >= count)
        return;
    for (int64_t p = 0; p < along;) {
        VXNewTableCell* before = cellOrNull(horizontal ? VXGridPoint{p, k - 1} : VXGridPoint{k - 1, p});
        VXNewTableCell* after = cellOrNull(horizontal ? VXGridPoint{p, k} : VXGridPoint{k, p});
        // A position without a cell ends the walk, and the cells already passed keep their new
        // overrides.
        if (!before || !after)
            return;
        VXNewTableCell* changed = leanForward ? before : after;
        for (const auto& [endKey, startKey] : borderPairs(horizontal)) {
            if (leanForward)
                before->setOverrideForKey(pf::Ref<pf::Object>(overrideOf(after, startKey)), endKey);
            else
                after->setOverrideForKey(pf::Ref<pf::Object>(overrideOf(before, endKey)), startKey);
        }
        const VXGridRect r = changed->gridRect();
        // The walk steps over the whole cell just changed, so it is written once, from the
        // neighbour at its first position. The p + 1 makes sure that the loop moves on.
        p = std::max(p + 1, horizontal ? VXGridRectMaxX(r) : VXGridRectMaxY(r));
    }
}

// Gives the end side of the last line the overrides found on the start side of the first.
// Rearranging uses it on the part that held the table's last line, before that part's end side may
// be copied across a seam.
void VXEditableTable::setEndBorderFromStartHorizontal(bool horizontal)
{
    const VXGridSize size = gridSize();
    const int64_t last = (horizontal ? size.height : size.width) - 1;
    const int64_t along = horizontal ? size.width : size.height;
    if (last < 0)
        return;
    for (int64_t p = 0; p < along;) {
        VXNewTableCell* first = cellOrNull(horizontal ? VXGridPoint{p, 0} : VXGridPoint{0, p});
        VXNewTableCell* end = cellOrNull(horizontal ? VXGridPoint{p, last} : VXGridPoint{last, p});
        if (!first || !end)
            return;
        for (const auto& [endKey, startKey] : borderPairs(horizontal))
            end->setOverrideForKey(pf::Ref<pf::Object>(overrideOf(first, startKey)), endKey);
        const VXGridRect r = end->gridRect();
        p = std::max(p + 1, horizontal ? VXGridRectMaxX(r) : VXGridRectMaxY(r));
    }
}

void VXEditableTable::scanEdgeForStartHorizontal(bool start, bool horizontal,
                                                const std::function<void(VXNewTableCell*)>& block) const
{
    const VXGridSize size = gridSize();
    // Without this return an empty grid would give line -1 for the end edge.
    if (size.width == 0 || size.height == 0)
        return;
    const int64_t line = start ? 0 : (horizontal ? size.height : size.width) - 1;
    scanCellsInGridRect(horizontal ? VXGridRectMake(0, line, size.width, 1) : VXGridRectMake(line, 0, 1, size.height), block);
}

VXEdgeOverrideList VXEditableTable::collectEdgeOverridesForStartHorizontal(bool start, bool horizontal) const
{
    const EdgeKeys keys = edgeKeys(start, horizontal);
    VXEdgeOverrideList list;
    // Each entry keeps the cell's extent along the edge, so the list can be laid over different
    // cells later. That works only if the scan gives each edge cell once and in order along the
    // edge. Absent overrides are recorded too and written back as null.
    scanEdgeForStartHorizontal(start, horizontal, [&](VXNewTableCell* cell) {
        const VXGridRect r = cell->gridRect();
        list.push_back({horizontal ? r.size.width : r.size.height, pf::Ref<pf::Object>(overrideOf(cell, keys.padding)),
                        pf::Ref<pf::Object>(overrideOf(cell, keys.border))});
    });
    return list;
}

void VXEditableTable::applyEdgeOverridesForStartHorizontal(const VXEdgeOverrideList& list, bool start, bool horizontal)
{
    const EdgeKeys keys = edgeKeys(start, horizontal);
    scanEdgeForStartHorizontal(start, horizontal, [&](VXNewTableCell* cell) {
        const VXGridRect r = cell->gridRect();
        // The entry that covers the cell's middle supplies its overrides. With entries of sizes 2,
        // 1 and 3, a cell at column 3 that is two wide has its middle at 4; the running totals are
        // 2, 3 and 6, so the third entry is taken.
        const int64_t middle = horizontal ? r.origin.x + r.size.width / 2 : r.origin.y + r.size.height / 2;
        int64_t total = 0;
        for (const VXEdgeOverride& entry : list) {
            total += entry.size;
            // The total is the first position after the entry, hence the strict comparison: after
            // a first entry of size 2, position 2 belongs to the second. A cell beyond the end of
            // the list is left as it is.
            if (total > middle) {
                cell->setOverrideForKey(entry.outerPadding, keys.padding);
                cell->setOverrideForKey(entry.border, keys.border);
                return;
            }
        }
    });
}

namespace {

double overrideBleedOfColumn(const VXEditableTable& table, int64_t column, const QString& sideKey)
{
    double bleed = 0;
    const VXGridSize size = table.gridSize();
    // The trailing side of a table without columns asks for column -1 and gets 0 here.
    if (column < 0 || column >= size.width)
        return 0;
    for (int64_t row = 0; row < size.height; ++row) {
        const VXNewTableCell* cell = table.cellAtGridPoint({column, row});
        if (!cell || !cell->overrides() || cell->overrides()->count() == 0)
            continue;
        // The top and bottom borders of the column's cells count as well as the side border. A
        // cell that spans several rows is met once for each of them, which does not alter a
        // maximum.
        for (const QString& key : {sideKey, kBorderTop, kBorderBottom})
            if (auto* border = dynamic_cast<const VXCellBorder*>(overrideOf(cell, key)))
                bleed = std::max(bleed, border->calculateBleed());
    }
    return bleed;
}

} // namespace

double VXEditableTable::calculateLeadingOverrideBleed() const
{
    return overrideBleedOfColumn(*this, 0, kBorderLeading);
}

double VXEditableTable::calculateTrailingOverrideBleed() const
{
    return overrideBleedOfColumn(*this, gridSize().width - 1, kBorderTrailing);
}

double VXEditableTable::effectiveLeadingBleed() const
{
    const double style = tableDefinition_ ? tableDefinition_->leadingStyleBleed(gridSize()) : 0;
    // The two reaches overlap rather than add up: an override bleed of 1.5 and a definition bleed
    // of 0.5 give 1.5.
    return std::max(calculateLeadingOverrideBleed(), style);
}

double VXEditableTable::effectiveTrailingBleed() const
{
    const double style = tableDefinition_ ? tableDefinition_->trailingStyleBleed(gridSize()) : 0;
    return std::max(calculateTrailingOverrideBleed(), style);
}
