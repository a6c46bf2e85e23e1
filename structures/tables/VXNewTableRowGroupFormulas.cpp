// Evaluating the formulas of a table: every formula computes from the cells
// above it in its column or before it in its row. Cells are solved in the
// order of their top-left positions, so a formula reads the fresh results of
// the formulas above and before it; no formula can read one that is not yet
// solved, and none can read itself, so there are no cycles to guard against.

#include "structures/tables/VXNewTableRowGroup.h"

#include "structures/tables/VXTableFormula.h"

#include "pf/Number.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

int64_t formulaTableCount(uint64_t count)
{
    return count > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(count);
}

// The numbers cells give formulas during one evaluation of a table. A cell
// is read by every formula after it in its row and column, so what it gives
// is worked out once, after the cell has been solved (its formulas no longer
// change in this pass); a cell not yet solved is read afresh each time.
class FormulaCellNumbers {
public:
    void markSolved(const VXNewTableCell* cell) { entries_[cell].solved = true; }

    std::optional<double> numberOf(const VXNewTableCell* cell, int32_t valueType)
    {
        if (valueType < 0 || valueType > 2)
            return std::nullopt;
        auto found = entries_.find(cell);
        if (found == entries_.end() || !found->second.solved)
            return evaluateForTableFormulaWithValueType(cell->contents(), valueType);
        Entry& entry = found->second;
        if (!entry.known[size_t(valueType)]) {
            entry.numbers[size_t(valueType)] = evaluateForTableFormulaWithValueType(cell->contents(), valueType);
            entry.known[size_t(valueType)] = true;
        }
        return entry.numbers[size_t(valueType)];
    }

private:
    struct Entry {
        bool solved = false;
        std::array<bool, 3> known{};
        std::array<std::optional<double>, 3> numbers{};
    };
    std::unordered_map<const VXNewTableCell*, Entry> entries_;
};

} // namespace

bool VXNewTableRowGroup::scanForFormulas(const VXTableRowGroupArray& rowGroups)
{
    for (const auto& group : rowGroups)
        for (const auto& member : *group->cells_)
            if (auto* cell = VXTableCellOf(member); cell && cell->containsFormulas())
                return true;
    return false;
}

void VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(const VXTableRowGroupArray& rowGroups,
                                                                    bool modifyACopy)
{
    if (rowGroups.empty())
        return;
    pf::Ref<VXCellGrid> grid = cellGridWithRowGroupArray(rowGroups);
    const VXNewTableDefinition* definition = rowGroups.front()->tableDefinition();
    const int64_t headerRows = formulaTableCount(definition ? definition->headerRowCount() : 0);
    const int64_t leadingColumns = formulaTableCount(definition ? definition->leadingColumnCount() : 0);
    const VXGridSize size = grid->gridSize();
    FormulaCellNumbers cellNumbers;

    grid->scanGridRectBlock(VXGridRectMake(0, 0, size.width, size.height), [&](VXGridRect rect) {
        VXNewTableCell* cell = grid->valueAtGridPoint(rect.origin);
        pf::Ref<pf::Array> formulas = cell ? cell->allFormulas(modifyACopy) : nullptr;
        if (!formulas) {
            if (cell)
                cellNumbers.markSolved(cell);
            return;
        }
        const int64_t x = rect.origin.x, y = rect.origin.y;
        // Header rows and leading columns stay apart from the body: a body
        // cell's range starts after them, a header cell's within them.
        auto numbers = [&](bool isRow, int32_t valueType, bool segment) {
            std::vector<double> found;
            VXGridRect range;
            if (isRow) {
                const int64_t start = x < leadingColumns ? 0 : leadingColumns;
                if (start >= x)
                    return found;
                range = VXGridRectMake(start, y, x - start, 1);
            } else {
                const int64_t start = y < headerRows ? 0 : headerRows;
                if (start >= y)
                    return found;
                range = VXGridRectMake(x, start, 1, y - start);
            }
            grid->scanGridRectBlock(range, [&](VXGridRect member) {
                VXNewTableCell* other = grid->valueAtGridPoint(member.origin);
                if (!other)
                    return;
                if (segment && other->containsFormulas()) {
                    found.clear();   // a subtotal: start again below it
                    return;
                }
                if (std::optional<double> value = cellNumbers.numberOf(other, valueType))
                    found.push_back(*value);
            });
            return found;
        };
        for (const auto& member : *formulas)
            if (auto* formula = pf::as<VXTableFormula>(member))
                formula->solveWithValueGetterBlock(numbers);
        cellNumbers.markSolved(cell);
    });
}

VXTableRowGroupArray VXNewTableRowGroup::tableRowGroupsByCheckingAndResolvingFormulas(const VXTableRowGroupArray& rowGroups)
{
    VXTableRowGroupArray resolved;
    if (rowGroups.empty())
        return resolved;
    pf::Ref<VXNewTableDefinition> definition = rowGroups.front()->definition_->copyDefinition();
    for (const auto& group : rowGroups)
        resolved.push_back(group->copyWithTableDefinition(definition));
    definition->setContainsFormulas(scanForFormulas(resolved));
    if (definition->containsFormulas())
        evaluateFormulasWithRowGroupArrayModifyACopy(resolved, true);
    return resolved;
}
