/*
 * Makes shifted copies of a cell spec, compares and hashes specs, and turns specs and locations
 * into cell indexes. The index found for a spec counts within one row group, while
 * cellIndexOfCellAtLocation counts from the start of the table. The offset methods leave their
 * spec as it is and make a new one with the same rectangle.
 */
#include "structures/tables/VXCellSpec.h"

#include "structures/tables/VXNewTableRowGroup.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/locations/VXTextLocationAccess.h"

#include "pf/Format.h"

pf::Ref<VXCellSpec> VXCellSpec::cellSpecByAdditingTableOffset(uint64_t delta) const
{
    return initWithTableOffsetGridRect(tableOffset_ + delta, gridRect_);
}

pf::Ref<VXCellSpec> VXCellSpec::cellSpecBySubtractingTableOffset(uint64_t delta) const
{
    // Offsets are unsigned, so delta must not exceed the table offset.
    return initWithTableOffsetGridRect(tableOffset_ - delta, gridRect_);
}

pf::Ref<VXCellSpec> VXCellSpec::cellSpecWithOffset(uint64_t offset) const
{
    return initWithTableOffsetGridRect(offset, gridRect_);
}

bool VXCellSpec::isEqualToCellSpec(const VXCellSpec* other) const
{
    return other && other->tableOffset_ == tableOffset_ && VXGridRectsEqual(other->gridRect_, gridRect_);
}

bool VXCellSpec::isEqual(const pf::Object* other) const
{
    return isEqualToCellSpec(dynamic_cast<const VXCellSpec*>(other));
}

size_t VXCellSpec::hash() const
{
    // The rectangle's size is left out: specs that differ only in size share a hash, and isEqual
    // tells them apart.
    return pf::hashCombine(pf::hashCombine(size_t(tableOffset_), size_t(gridRect_.origin.x)), size_t(gridRect_.origin.y));
}

QString VXCellSpec::description() const
{
    return pf::stringWithFormat("%@: tableOffset:%lu gridRect:%@", pf::Object::description(), tableOffset_,
                                NSStringFromVXGridRect(gridRect_));
}

VXTableCellLocation tableCellLocationForCellSpec(const pf::AttributedString* text, const VXCellSpec* spec)
{
    if (!text || !spec)
        return VXTableCellLocationMake(pf::NotFound, 0);
    auto* group = pf::as<VXNewTableRowGroup>(
        tableAtTextLocation(text, VXTextLocationMakeTableCell(spec->tableOffset(), 0, 0)));
    VXNewTableCell* cell = group ? group->cellAtGridPoint(spec->gridRect().origin) : nullptr;
    // With no cell there, the table offset is still given and only the index is not found.
    return VXTableCellLocationMake(spec->tableOffset(),
                                   cell ? group->cells()->indexOfObjectIdenticalTo(cell) : pf::NotFound);
}

uint64_t cellIndexOfCellAtLocation(const pf::AttributedString* text, VXTextLocation location)
{
    if (!text)
        return pf::NotFound;
    const uint64_t tableOffset = VXTextLocationGetTableOffset(location);
    const pf::Range table = getTableRangeAtOffset(text, tableOffset);
    uint64_t index = VXTextLocationGetCellIndex(location);
    // With row groups of 4 and 6 cells at offsets 10 and 11, index 2 in the group at 12 becomes 2
    // + 4 + 6 = 12.
    for (uint64_t offset = table.location; offset < tableOffset && offset < pf::maxRange(table); ++offset)
        if (auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr)))
            index += group->cellCount();
    return index;
}
