#pragma once
// A cell rectangle of a table named by the text offset of its row group's
// U+F401 placeholder and a rectangle in that row group's grid; and the two
// questions text asks with cell specs and cell locations.

#include "foundation/records/VXGridRecords.h"
#include "text/locations/VXTextLocation.h"

#include "pf/AttributedString.h"

class VXCellSpec : public pf::Object {
public:
    VXCellSpec(uint64_t tableOffset, VXGridRect gridRect) : tableOffset_(tableOffset), gridRect_(gridRect) {}
    static pf::Ref<VXCellSpec> initWithTableOffsetGridRect(uint64_t tableOffset, VXGridRect gridRect)
    {
        return pf::make<VXCellSpec>(tableOffset, gridRect);
    }
    static pf::Ref<VXCellSpec> cellSpecWithTableOffsetGridRect(uint64_t tableOffset, VXGridRect gridRect)
    {
        return initWithTableOffsetGridRect(tableOffset, gridRect);
    }

    uint64_t tableOffset() const { return tableOffset_; }
    VXGridRect gridRect() const { return gridRect_; }
    pf::Ref<VXCellSpec> cellSpecByAdditingTableOffset(uint64_t delta) const;
    pf::Ref<VXCellSpec> cellSpecBySubtractingTableOffset(uint64_t delta) const;
    pf::Ref<VXCellSpec> cellSpecWithOffset(uint64_t offset) const;

    bool isEqualToCellSpec(const VXCellSpec* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXCellSpec"; }
    QString description() const override;

private:
    uint64_t tableOffset_;
    VXGridRect gridRect_;
};

// (the row group's offset, the index of its cell at the origin of the cell's grid rectangle, not
// found when no cell covers it or no row group stands there).
VXTableCellLocation tableCellLocationForCellSpec(const pf::AttributedString* text, const VXCellSpec* spec);
// The index of a location's cell counted over the whole table: the cells of
// the row groups before its own plus its index in its own.
uint64_t cellIndexOfCellAtLocation(const pf::AttributedString* text, VXTextLocation location);
