#pragma once
// A table inside the text XML: the "table" element that stands for a run of
// U+F401 placeholders, one per row group. The builder reads the element into
// the table's row groups (in order); the text decoder appends their model
// string when the element ends. On the way it repairs tables whose cells
// reach beyond the stored column widths or leave holes, gives a table stored
// without attributes the default table style, takes back what the table
// style gives each cell (files hold cells rendered), and evaluates formulas.
//
// VXTarsinXMLEncodeTable writes the element's children; the text encoder
// opens and closes the element around it.

#include "structures/tables/VXNewTableRowGroup.h"

#include "foundation/xml/VXXMLDictionaryBuilder.h"

// Cells never widen a table by repair beyond this many columns (a stored
// list of widths may hold more): a span read from a file must not make the
// reader add columns without end.
inline constexpr int64_t VXTableReaderColumnLimit = 1024;

class VXTableStyleResolutions;

class VXTarsinXMLTableBuilder : public VXXMLDictionaryBuilder {
public:
    VXTarsinXMLTableBuilder();
    static pf::Ref<VXTarsinXMLTableBuilder> create() { return pf::make<VXTarsinXMLTableBuilder>(); }

    // The row groups, as an array; empty for a table without rows.
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    const char* className() const override { return "VXTarsinXMLTableBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return pf::make<VXTarsinXMLTableBuilder>(); }

    // What makeObject does with the dictionary the element's children give;
    // `shared`, when given, holds the resolutions of the archive's tables.
    static VXTableRowGroupArray rowGroupsWithTableDictionary(const pf::Dictionary* table,
                                                             VXTableStyleResolutions* shared = nullptr);
};

// The children of a "table" element for the row groups of one table: the
// definition and metrics of the first group, and each group's heights and
// rendered cells.
void VXTarsinXMLEncodeTable(const VXTableRowGroupArray& rowGroups, VXXMLEncoder* encoder);
