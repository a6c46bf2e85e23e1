#include "window/styles/VXTableStyleRegions.h"

#include "attributes/interface/VXLocalization.h"
#include "attributes/styles/table/VXTableTemplate.h"

#include <algorithm>

const std::array<VXTableCellType, 10>& VXTableStyleEditableCellTypes()
{
    static const std::array<VXTableCellType, 10> types = {
        VXTableCellTypeTable,         VXTableCellTypeBody,           VXTableCellTypeHeaderRow,
        VXTableCellTypeFooterRow,     VXTableCellTypeLeadingColumn,  VXTableCellTypeTrailingColumn,
        VXTableCellTypeLeadingColumnHeader, VXTableCellTypeTrailingColumnHeader,
        VXTableCellTypeLeadingColumnFooter, VXTableCellTypeTrailingColumnFooter};
    return types;
}

VXTableCellTypeInfo VXTableCellTypeInfoForType(VXTableCellType type, bool isRTL)
{
    // The leading side is on the left of a left-to-right table.
    const QString leading = isRTL ? QStringLiteral("right") : QStringLiteral("left");
    const QString trailing = isRTL ? QStringLiteral("left") : QStringLiteral("right");
    const char* title = nullptr;
    const char* description = nullptr;
    QString base;
    switch (type) {
    case VXTableCellTypeNone:
    case VXTableCellTypeTable:
        title = "All cells";
        description = "Attributes common to all cells";
        base = QStringLiteral("table_cell_type_common");
        break;
    case VXTableCellTypeBody:
        title = "Normal cells";
        description = "Attributes for cells not in the header/footer rows or leading/trailing columns";
        base = QStringLiteral("table_cell_type_normal");
        break;
    case VXTableCellTypeHeaderRow:
        title = "Header cells";
        description = "Attributes for cells in header rows";
        base = QStringLiteral("table_cell_type_header_row");
        break;
    case VXTableCellTypeFooterRow:
        title = "Footer cells";
        description = "Attributes for cells in footer rows";
        base = QStringLiteral("table_cell_type_footer_row");
        break;
    case VXTableCellTypeLeadingColumn:
        title = "Leading column cells";
        description = "Attributes for cells in leading columns";
        base = QStringLiteral("table_cell_type_%1_column").arg(leading);
        break;
    case VXTableCellTypeTrailingColumn:
        title = "Trailing column cells";
        description = "Attributes for cells in trailing columns";
        base = QStringLiteral("table_cell_type_%1_column").arg(trailing);
        break;
    case VXTableCellTypeLeadingColumnHeader:
        title = "Leading column header cells";
        description = "Attributes for cells in the intersection of leading columns and header rows";
        base = QStringLiteral("table_cell_type_%1_column_header").arg(leading);
        break;
    case VXTableCellTypeTrailingColumnHeader:
        title = "Trailing column header cells";
        description = "Attributes for cells in the intersection of trailing columns and header rows";
        base = QStringLiteral("table_cell_type_%1_column_header").arg(trailing);
        break;
    case VXTableCellTypeLeadingColumnFooter:
        title = "Leading column footer cells";
        description = "Attributes for cells in the intersection of leading columns and footer rows";
        base = QStringLiteral("table_cell_type_%1_column_footer").arg(leading);
        break;
    case VXTableCellTypeTrailingColumnFooter:
        title = "Trailing column footer cells";
        description = "Attributes for cells in the intersection of trailing columns and footer rows";
        base = QStringLiteral("table_cell_type_%1_column_footer").arg(trailing);
        break;
    default: break;
    }
    VXTableCellTypeInfo info;
    if (title) {
        info.menuTitle = VXLocalizedString(title);
        info.description = VXLocalizedString(description);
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
    if (region.size.width <= 0 || region.size.height <= 0)
        return VXGridRectMake(0, 0, 0, 0);
    return region;
}

VXTableCellType VXTableTemplateShownCellType(const VXTableTemplate* tableTemplate, VXTableCellType type)
{
    const VXGridRect region = VXTableTemplateRegionOfCellType(tableTemplate, type);
    return region.size.width > 0 && region.size.height > 0 ? type : VXTableCellTypeTable;
}

VXTableCellType VXTableTemplateCellTypeAtGridPoint(const VXTableTemplate* tableTemplate, VXGridPoint point)
{
    if (!tableTemplate)
        return 0;
    const VXGridSize size = tableTemplate->gridSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return 0;
    return VXTableCellTypeForGridRectInGridSize(size.width, size.height, tableTemplate->headerRowCount(),
                                                tableTemplate->footerRowCount(), tableTemplate->leadingColumnCount(),
                                                tableTemplate->trailingColumnCount(), VXGridRectMake(point.x, point.y, 1, 1));
}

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
    return templateCount == 0 ? 0 : std::min(remembered, templateCount - 1);
}
