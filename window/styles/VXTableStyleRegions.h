#pragma once
// What the table style editor knows of the parts of a sample table: the
// cell types a person edits (all cells, body cells, header and footer rows,
// leading and trailing columns and their four corners), the words and
// pictures that name them, the part of a template each covers, which type a
// clicked cell has, which type the sample frames when the template lacks
// the chosen one, what to add to the template so that it has it, and the
// template remembered for a style.

#include "structures/tables/VXTableCellType.h"

#include "foundation/records/VXGridRecords.h"

#include <QString>

#include <array>
#include <cstdint>

class VXTableTemplate;

// The ten types offered, in the order of the cell-type menu (the outside of
// the table, 1, is never offered).
const std::array<VXTableCellType, 10>& VXTableStyleEditableCellTypes();

struct VXTableCellTypeInfo {
    QString menuTitle;      // empty for a value that is no offered type
    QString description;
    QString smallImage;     // the picture names: base "__small" / "__big"
    QString bigImage;
};
// Titles and descriptions localized; a column's picture names its side,
// which the sample's direction decides.
VXTableCellTypeInfo VXTableCellTypeInfoForType(VXTableCellType type, bool isRTL);

// The template's header, footer, leading and trailing counts.
VXTableCellTypeCounts VXTableTemplateCellTypeCounts(const VXTableTemplate* tableTemplate);
// The block of the template's grid the type covers; empty for a type the
// template has no cells of, and for no template.
VXGridRect VXTableTemplateRegionOfCellType(const VXTableTemplate* tableTemplate, VXTableCellType type);
// The type itself when the template has cells of it, else all cells (2).
VXTableCellType VXTableTemplateShownCellType(const VXTableTemplate* tableTemplate, VXTableCellType type);
// The type of the cell at the point; 0 outside the grid.
VXTableCellType VXTableTemplateCellTypeAtGridPoint(const VXTableTemplate* tableTemplate, VXGridPoint point);
// The counts raised to at least 1 where the type needs them (the others as
// they are): what the editor's warning button gives the template.
VXTableCellTypeCounts VXTableCellTypeCountsRaisedForType(VXTableCellTypeCounts counts, VXTableCellType type);

// The remembered template index limited to the style's templates (0 for
// none).
uint64_t VXTableStyleClampedTemplateIndex(uint64_t remembered, uint64_t templateCount);
