/*
 * Hands out live table cells for editing, working on one row group and one table at a time. Asking
 * for a cell at another placeholder closes the current row group, and asking for one outside the
 * current table also closes that table, which is when its formulas are resolved. The last table
 * stays open until a flush. Offsets are kept between calls, so rows must not be inserted or
 * removed before that flush.
 */
#include "table-editing/access/VXCachingTableCellAccessor.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "text/ranges/VXQuantizing.h"

#include "pf/Array.h"

VXCachingTableCellAccessor::VXCachingTableCellAccessor(pf::MutableAttributedString* containerString)
    : containerString_(containerString)
{
}

VXNewTableCell* VXCachingTableCellAccessor::editableTableCellForTextLocation(VXTextLocation location)
{
    if (!VXTextLocationInTableCell(location))
        return nullptr;
    const uint64_t t = VXTextLocationGetTableOffset(location);
    if (t >= containerString_->length())
        return nullptr;
    // Further edits in the same row group reuse its copy. With a current table at 10 of length 3
    // and offset 10 open, a request at 12 closes only the row group, while one at 20 closes the
    // table too.
    if (!currentTableRowGroup_ || currentTableRowGroupOffset_ != t) {
        flushRowGroup();
        const bool inCurrentTable = currentTableRange_.location != pf::NotFound && pf::locationInRange(t, currentTableRange_);
        if (currentTableRange_.location != pf::NotFound && !inCurrentTable)
            flushTable();
        if (currentTableRange_.location == pf::NotFound || !pf::locationInRange(t, currentTableRange_)) {
            currentTableRange_ = getTableRangeAtOffset(containerString_.get(), t);
            cellFormulasChanged_ = false;
        }
        auto* held = dynamic_cast<VXNewTableRowGroup*>(
            containerString_->attributeAtIndex(kInlineTableRowGroupKey, t, nullptr));
        if (!held)
            return nullptr;
        const pf::Ref<VXNewTableRowGroup> copy = held->copyGroup();
        ++rowGroupCopies_;
        containsFormulas_ = copy->tableDefinition() && copy->tableDefinition()->containsFormulas();
        containerString_->addAttributeValueRange(kInlineTableRowGroupKey, pf::Ref<pf::Object>(copy), pf::makeRange(t, 1));
        // The plain pointer outlives the local reference only because the copy was stored in the
        // string just before.
        currentTableRowGroup_ = copy.get();
        currentTableRowGroupOffset_ = t;
    }
    const uint64_t index = VXTextLocationGetCellIndex(location);
    pf::Array* cells = currentTableRowGroup_->cells();
    if (!cells || index >= cells->count())
        return nullptr;
    return dynamic_cast<VXNewTableCell*>(cells->objectAtIndex(index));
}

void VXCachingTableCellAccessor::modifyRenderedCellContentsForTextLocationModificationBlock(
    VXTextLocation location, const std::function<void(pf::MutableAttributedString*)>& block)
{
    VXNewTableCell* cell = editableTableCellForTextLocation(location);
    if (!cell || !cell->contents())
        return;
    // One resolved object serves both steps, so what is taken off after the block is worked out
    // from the same attributes that were put on before it.
    const pf::Ref<VXResolvedTableCellAttributes> resolved =
        VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
            currentTableRowGroup_->cellTypeRecordForCellGridRect(cell->gridRect()), cell->overrides(),
            cell->inverseOuterPadding(), currentTableRowGroup_->tableDefinition());
    resolved->applyRenderingOnString(cell->contents());
    block(cell->contents());
    resolved->applyUnrenderingOnString(cell->contents());
}

void VXCachingTableCellAccessor::flushRowGroup()
{
    // The call stands left of the `||` so that the flags are updated even when an earlier row
    // group has already set the result to true.
    if (currentTableRowGroup_)
        cellFormulasChanged_ = currentTableRowGroup_->updateCellFlags() || cellFormulasChanged_;
    currentTableRowGroup_ = nullptr;
    currentTableRowGroupOffset_ = 0;
}

void VXCachingTableCellAccessor::flushTable()
{
    // Must come first: closing the last row group can still set cellFormulasChanged_, which the
    // next test reads.
    flushRowGroup();
    if (currentTableRange_.location != pf::NotFound && (cellFormulasChanged_ || containsFormulas_)) {
        VXTableRowGroupArray rows;
        for (const pf::Ref<pf::Object>& row : tableRowsAtOffset(containerString_.get(), currentTableRange_.location))
            if (auto* group = dynamic_cast<VXNewTableRowGroup*>(row.get()))
                rows.push_back(pf::Ref<VXNewTableRowGroup>(group));
        const VXTableRowGroupArray resolved = VXNewTableRowGroup::tableRowGroupsByCheckingAndResolvingFormulas(rows);
        // Results go back by position: for a table at 40 with three rows, they are stored at 40,
        // 41 and 42.
        for (size_t i = 0; i < resolved.size(); ++i)
            containerString_->addAttributeValueRange(kInlineTableRowGroupKey, pf::Ref<pf::Object>(resolved[i]),
                                                     pf::makeRange(currentTableRange_.location + i, 1));
    }
    // With no current table left, a second flush does nothing.
    currentTableRange_ = pf::makeRange(pf::NotFound, 0);
    cellFormulasChanged_ = false;
    containsFormulas_ = false;
}
