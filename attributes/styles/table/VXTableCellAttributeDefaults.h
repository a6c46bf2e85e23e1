#pragma once
// What table styles need of table cells: the default cell attributes a style
// starts from, and the reader of a style's cell attribute dictionaries. The
// cells themselves (VXNewTableCell) stand in the table model above the
// styles and answer the same two class operations from here.

#include "pf/Dictionary.h"

class VXXMLObjectBuilding;

class VXTableCellAttributeDefaults {
public:
    // Borders on all four sides, no diagonals, a clear background, inner
    // padding 2, no outer padding, top alignment, square corners.
    static pf::Ref<pf::Dictionary> defaultTableCellAttributes();
    // Reads one cell attribute dictionary: the cell keys under their own
    // names, character attributes mapped back to internal keys.
    static pf::Ref<VXXMLObjectBuilding> cellAttributesXMLBuilder();
};
