#pragma once
// Lays one table cell out for its width: the cell's attributes resolved
// from its overrides, its place in the table and the table style; its text
// rendered with them and set in a single frame inside the padding; the
// borders, insets and corner radii turned from leading and trailing sides
// into left and right ones.

#include "layout/frames/VXTableRenderingContext.h"
#include "strikes/box/VXNewTableCellRendering.h"

#include "structures/tables/VXTableCellType.h"

#include <cstdint>

class VXNewTableCell;
class VXNewTableDefinition;
class VXResolvedTableCellAttributes;

class VXTableCellRenderingBuilder {
public:
    // `resolved`, when given, is what resolving the cell's attributes at its
    // place would give (cells that stand alike share one resolution).
    static pf::Ref<VXNewTableCellRendering> renderingForCellWidth(const VXNewTableCell* cell, double width,
                                                                  uint64_t cellIndex, VXTableCellTypeRecord record,
                                                                  const VXNewTableDefinition* definition, bool isRTL,
                                                                  const VXTableRenderingContext& context,
                                                                  const VXResolvedTableCellAttributes* resolved = nullptr);
};
