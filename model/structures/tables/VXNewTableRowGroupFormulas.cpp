// Evaluating the formulas of a table: every formula computes from the cells
// above it in its column or before it in its row. Cells are solved in the
// order of their top-left positions, so a formula reads the fresh results of
// the formulas above and before it; no formula can read one that is not yet
// solved, and none can read itself, so there are no cycles to guard against.

#include "VXNewTableRowGroup.h"

#include "VXTableFormula.h"

#include "pf/Number.h"

#include <algorithm>

namespace {

int64_t formulaTableCount(uint64_t count)
{
    return count > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(count);
}

} // namespace

bool VXNewTableRowGroup::scanForFormulas(const VXTableRowGroupArray& rowGroups)
{
    for (const auto& group : rowGroups)
        for (const auto& member : *group->cells_)
            if (auto* cell = pf::as<VXNewTableCell>(member); cell && cell->containsFormulas())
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

    grid->scanGridRectBlock(VXGridRectMake(0, 0, size.width, size.height), [&](VXGridRect rect) {
        VXNewTableCell* cell = grid->valueAtGridPoint(rect.origin);
        pf::Ref<pf::Array> formulas = cell ? cell->allFormulas(modifyACopy) : nullptr;
        if (!formulas)
            return;
        const int64_t x = rect.origin.x, y = rect.origin.y;
        // Header rows and leading columns stay apart from the body: a body
        // cell's range starts after them, a header cell's within them.
        auto numbers = [&](bool isRow, int32_t valueType, bool segment) -> pf::Ref<pf::Array> {
            VXGridRect range;
            if (isRow) {
                const int64_t start = x < leadingColumns ? 0 : leadingColumns;
                if (start >= x)
                    return nullptr;
                range = VXGridRectMake(start, y, x - start, 1);
            } else {
                const int64_t start = y < headerRows ? 0 : headerRows;
                if (start >= y)
                    return nullptr;
                range = VXGridRectMake(x, start, 1, y - start);
            }
            auto found = pf::MutableArray::create();
            grid->scanGridRectBlock(range, [&](VXGridRect member) {
                VXNewTableCell* other = grid->valueAtGridPoint(member.origin);
                if (!other)
                    return;
                if (segment && other->containsFormulas()) {
                    found->removeAllObjects();   // a subtotal: start again below it
                    return;
                }
                if (std::optional<double> value = evaluateForTableFormulaWithValueType(other->contents(), valueType))
                    found->addObject(pf::numDouble(*value));
            });
            return found;
        };
        for (const auto& member : *formulas)
            if (auto* formula = pf::as<VXTableFormula>(member))
                formula->solveWithValueGetterBlock(numbers);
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
