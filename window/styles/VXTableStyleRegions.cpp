/*
 * Maps table cell types to their names and pictures, to the blocks of a template's grid they
 * cover, and back from a grid point to a type. The functions keep no state of their own: each
 * answer follows from the arguments and the constant tables here. The grid questions share one set
 * of four counts read from the template, and the fallback to all cells rests on the region being
 * empty. A null template is accepted throughout and gives zero counts, an empty region or type 0.
 */
#include "window/styles/VXTableStyleRegions.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/table/VXTableTemplate.h"

#include <algorithm>
#include <iterator>

const std::array<VXTableCellType, 10>& VXTableStyleEditableCellTypes()
{
    static const std::array<VXTableCellType, 10> types = {
        VXTableCellTypeTable,         VXTableCellTypeBody,           VXTableCellTypeHeaderRow,
        VXTableCellTypeFooterRow,     VXTableCellTypeLeadingColumn,  VXTableCellTypeTrailingColumn,
        VXTableCellTypeLeadingColumnHeader, VXTableCellTypeTrailingColumnHeader,
        VXTableCellTypeLeadingColumnFooter, VXTableCellTypeTrailingColumnFooter};
    return types;
}

namespace {

// Where a cell type's pictures stand: their names take the physical side of
// the table's leading or trailing edge.
enum class PictureSide { none, leading, trailing };

// One row of the lookup table below. The picture holds a "%1" exactly when side is not none, and
// the two must be changed together.
struct CellTypeText {
    VXTableCellType type;
    const char* title;
    const char* description;
    const char* picture;   // "%1" is the side's name
    PictureSide side;
};

// Found by type, not by position, so the order of rows carries no meaning. The English words are
// what VXLocalizedString is given, so rewording one also changes the text that is looked up.
constexpr CellTypeText cellTypeTexts[] = {
    {VXTableCellTypeTable, "All cells", "Attributes common to all cells", "table_cell_type_common", PictureSide::none},
    {VXTableCellTypeBody, "Normal cells",
     "Attributes for cells not in the header/footer rows or leading/trailing columns", "table_cell_type_normal",
     PictureSide::none},
    {VXTableCellTypeHeaderRow, "Header cells", "Attributes for cells in header rows", "table_cell_type_header_row",
     PictureSide::none},
    {VXTableCellTypeFooterRow, "Footer cells", "Attributes for cells in footer rows", "table_cell_type_footer_row",
     PictureSide::none},
    {VXTableCellTypeLeadingColumn, "Leading column cells", "Attributes for cells in leading columns",
     "table_cell_type_%1_column", PictureSide::leading},
    {VXTableCellTypeTrailingColumn, "Trailing column cells", "Attributes for cells in trailing columns",
     "table_cell_type_%1_column", PictureSide::trailing},
    {VXTableCellTypeLeadingColumnHeader, "Leading column header cells",
     "Attributes for cells in the intersection of leading columns and header rows",
     "table_cell_type_%1_column_header", PictureSide::leading},
    {VXTableCellTypeTrailingColumnHeader, "Trailing column header cells",
     "Attributes for cells in the intersection of trailing columns and header rows",
     "table_cell_type_%1_column_header", PictureSide::trailing},
    {VXTableCellTypeLeadingColumnFooter, "Leading column footer cells",
     "Attributes for cells in the intersection of leading columns and footer rows",
     "table_cell_type_%1_column_footer", PictureSide::leading},
    {VXTableCellTypeTrailingColumnFooter, "Trailing column footer cells",
     "Attributes for cells in the intersection of trailing columns and footer rows",
     "table_cell_type_%1_column_footer", PictureSide::trailing},
};

} // namespace

// Looks the type up in cellTypeTexts and fills in the side for the table's direction. A leading
// column gives "table_cell_type_left_column__small" from left to right and
// "table_cell_type_right_column__small" when isRTL is set; a trailing column gives the reverse. A
// type without a row keeps an empty title and description.
VXTableCellTypeInfo VXTableCellTypeInfoForType(VXTableCellType type, bool isRTL)
{
    // No type shows as all cells.
    const VXTableCellType shown = type == VXTableCellTypeNone ? VXTableCellTypeTable : type;
    const auto text = std::find_if(std::begin(cellTypeTexts), std::end(cellTypeTexts),
                                   [shown](const CellTypeText& t) { return t.type == shown; });
    VXTableCellTypeInfo info;
    QString base;
    if (text != std::end(cellTypeTexts)) {
        info.menuTitle = VXLocalizedString(text->title);
        info.description = VXLocalizedString(text->description);
        // The leading side is on the left of a left-to-right table.
        const bool left = text->side == PictureSide::leading ? !isRTL : isRTL;
        base = QString::fromLatin1(text->picture);
        // Names without a side have no "%1", and QString::arg would warn about the missing place
        // marker.
        if (text->side != PictureSide::none)
            base = base.arg(left ? QStringLiteral("left") : QStringLiteral("right"));
    }
    info.smallImage = base + QStringLiteral("__small");
    info.bigImage = base + QStringLiteral("__big");
    return info;
}

VXTableCellTypeCounts VXTableTemplateCellTypeCounts(const VXTableTemplate* tableTemplate)
{
    if (!tableTemplate)
        return {};
    return {tableTemplate->headerRowCount(), tableTemplate->footerRowCount(), tableTemplate->leadingColumnCount(),
            tableTemplate->trailingColumnCount()};
}

VXGridRect VXTableTemplateRegionOfCellType(const VXTableTemplate* tableTemplate, VXTableCellType type)
{
    if (!tableTemplate)
        return VXGridRectMake(0, 0, 0, 0);
    const VXGridRect region =
        VXGridRectForTableCellTypeInGridSize(VXTableTemplateCellTypeCounts(tableTemplate), type, tableTemplate->gridSize());
    // A region can be empty in one dimension only, such as a header strip as wide as the grid but
    // 0 rows high. Such results all become the same zero rectangle, so callers get no stray origin
    // or width.
    if (region.size.width <= 0 || region.size.height <= 0)
        return VXGridRectMake(0, 0, 0, 0);
    return region;
}

VXTableCellType VXTableTemplateShownCellType(const VXTableTemplate* tableTemplate, VXTableCellType type)
{
    // With no header rows, for example, the header row type has an empty region and the answer is
    // all cells. The leading column header corner likewise needs both a leading column and a
    // header row.
    const VXGridRect region = VXTableTemplateRegionOfCellType(tableTemplate, type);
    return region.size.width > 0 && region.size.height > 0 ? type : VXTableCellTypeTable;
}

VXTableCellType VXTableTemplateCellTypeAtGridPoint(const VXTableTemplate* tableTemplate, VXGridPoint point)
{
    if (!tableTemplate)
        return 0;
    const VXGridSize size = tableTemplate->gridSize();
    // Valid points run from 0 to one less than the size: in a grid 4 wide, x = 3 is the last
    // column and x = 4 gives 0.
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return 0;
    return VXTableCellTypeForGridRectInGridSize(size.width, size.height, tableTemplate->headerRowCount(),
                                                tableTemplate->footerRowCount(), tableTemplate->leadingColumnCount(),
                                                tableTemplate->trailingColumnCount(), VXGridRectMake(point.x, point.y, 1, 1));
}

// A corner type belongs to two groups at once, so it can raise two counts. With no header rows and
// 2 leading columns, the leading column header type gives 1 header row and still 2 leading
// columns. Types for all cells and normal cells are in no group and leave the counts unchanged.
VXTableCellTypeCounts VXTableCellTypeCountsRaisedForType(VXTableCellTypeCounts counts, VXTableCellType type)
{
    const bool header = type == VXTableCellTypeHeaderRow || type == VXTableCellTypeLeadingColumnHeader ||
                        type == VXTableCellTypeTrailingColumnHeader;
    const bool footer = type == VXTableCellTypeFooterRow || type == VXTableCellTypeLeadingColumnFooter ||
                        type == VXTableCellTypeTrailingColumnFooter;
    const bool leading = type == VXTableCellTypeLeadingColumn || type == VXTableCellTypeLeadingColumnHeader ||
                         type == VXTableCellTypeLeadingColumnFooter;
    const bool trailing = type == VXTableCellTypeTrailingColumn || type == VXTableCellTypeTrailingColumnHeader ||
                          type == VXTableCellTypeTrailingColumnFooter;
    if (header)
        counts.headerRows = std::max<uint64_t>(counts.headerRows, 1);
    if (footer)
        counts.footerRows = std::max<uint64_t>(counts.footerRows, 1);
    if (leading)
        counts.leadingColumns = std::max<uint64_t>(counts.leadingColumns, 1);
    if (trailing)
        counts.trailingColumns = std::max<uint64_t>(counts.trailingColumns, 1);
    return counts;
}

uint64_t VXTableStyleClampedTemplateIndex(uint64_t remembered, uint64_t templateCount)
{
    // Zero is tested first because the count is unsigned, and 0 - 1 would wrap to the largest
    // value and let any index through. With 3 templates, a remembered 5 becomes 2.
    return templateCount == 0 ? 0 : std::min(remembered, templateCount - 1);
}
