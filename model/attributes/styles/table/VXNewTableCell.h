#pragma once
// The class operations of the table model's cells that table styles use: the
// default cell attributes a style starts from, and the reader of a style's
// cell attribute dictionaries. The cells themselves come with the table
// model.

#include "VXXMLObjectBuilding.h"

#include "pf/Dictionary.h"

class VXNewTableCell {
public:
    // Borders on all four sides, no diagonals, a clear background, inner
    // padding 2, no outer padding, top alignment, square corners.
    static pf::Ref<pf::Dictionary> defaultTableCellAttributes();
    // Reads one cell attribute dictionary: the cell keys under their own
    // names, character attributes mapped back to internal keys.
    static pf::Ref<VXXMLObjectBuilding> cellAttributesXMLBuilder();
};
