/*
 * Builds the row groups of a new table from a template. It settles the grid first, then the
 * definition, whose bleeds limit the width, then the column widths and row height, and last the
 * cells. Each row becomes a group of its own, and all groups share one definition, one set of
 * metrics and one height array. Formulas are looked for only when every group exists.
 */
#include "structures/tables/VXTableTemplateRowGroups.h"

#include "structures/tables/VXTableValues.h"

#include "attributes/styles/table/VXTableStyle.h"
#include "attributes/values/VXAbsorelativeFloat.h"
#include "foundation/strings/VXStringAdditions.h"

#include <algorithm>
#include <cmath>

namespace {

// Rows are never lower than 2. When inflating, a width of 400 over 4 rows gives 0.5 * 400 / 4 =
// 50; a width of 10 over 4 rows gives 1.25, rounded to 1 and raised to 2.
double rowHeightFor(double tableWidth, int64_t rows, bool inflate)
{
    constexpr double kMinimum = 2;
    if (!inflate || rows <= 0 || tableWidth <= 2.0 * double(rows))
        return kMinimum;
    return std::max(kMinimum, std::round(0.5 * tableWidth / double(rows)));
}

// The text of the content rows at (row, column), or none.
const pf::AttributedString* contentAt(const pf::Array* rows, int64_t row, int64_t column)
{
    // Only the upper bounds are checked: row and column must not be negative, which the caller's
    // loops ensure.
    if (!rows || row >= int64_t(rows->count()))
        return nullptr;
    auto* cells = pf::as<pf::Array>(rows->objectAtIndex(uint64_t(row)));
    if (!cells || column >= int64_t(cells->count()))
        return nullptr;
    return pf::as<pf::AttributedString>(cells->objectAtIndex(uint64_t(column)));
}

} // namespace

VXTableRowGroupArray VXTableTemplateRowGroupsWithStyle(const VXTableTemplate* tableTemplate, VXTableStyle* style,
                                                      double frameWidth, VXParagraphDirection* direction,
                                                      const pf::Array* contentRows, VXGridSize gridSizeOverride,
                                                      bool inflateHeight)
{
    VXTableRowGroupArray groups;
    if (!tableTemplate)
        return groups;
    // The override's height alone decides, and its width then comes with it: an override with rows
    // but no columns yields no groups.
    const VXGridSize grid = gridSizeOverride.height != 0 ? gridSizeOverride : tableTemplate->gridSize();
    if (grid.width <= 0 || grid.height <= 0)
        return groups;
    auto attributes = pf::MutableDictionary::create();
    if (style)
        attributes->setObjectForKey(pf::Ref<pf::Object>(style), QStringLiteral("table-style"));
    auto definition =
        VXNewTableDefinition::initWithAttributesDirectionHeaderRowCountFooterRowCountLeadingColumnCountTrailingColumnCountRepeatingHeaderMode(
            attributes.get(), direction, tableTemplate->headerRowCount(), tableTemplate->footerRowCount(),
            tableTemplate->leadingColumnCount(), tableTemplate->trailingColumnCount(),
            pf::Ref<VXNewTableRepeatingHeaderMode>(tableTemplate->repeatingHeaderMode()));

    const VXAbsorelativeFloat* wanted = tableTemplate->tablePointWidth();
    double width = frameWidth;
    if (wanted)
        width = wanted->isAbsolute() ? wanted->value() : wanted->value() * frameWidth / 100.0;
    // The bleeds come from the definition, so it must be built before the width is known. With a
    // frame of 500 and bleeds of 5 on each side, 490 is available; a wanted 50 percent is taken of
    // the frame, giving 250. The 240 left over is split by the relative position: at 50, the
    // leading space is 120.
    const double available =
        frameWidth - (definition->leadingStyleBleed(grid) + definition->trailingStyleBleed(grid));
    const double tableWidth = std::min(available, width);
    const double leadingSpace = (available - tableWidth) * tableTemplate->relativeTablePosition() / 100.0;
    const double rowHeight = rowHeightFor(tableWidth, grid.height, inflateHeight);

    std::vector<double> columnWidths(size_t(grid.width), tableWidth / double(grid.width));
    auto metrics = VXNewTableHorizontalMetrics::initWithColumnWidthsLeadingSpaceLeadingOverrideBleedTrailingOverrideBleed(
        VXTableFloatArray(columnWidths).get(), leadingSpace, 0, 0);
    auto heights = VXTableFloatArray({rowHeight});
    for (int64_t row = 0; row < grid.height; ++row) {
        auto cells = pf::MutableArray::create();
        for (int64_t column = 0; column < grid.width; ++column) {
            const pf::AttributedString* contents = contentAt(contentRows, row, column);
            if (!contents)
                contents = tableTemplate->cellContentForCellAtGridPoint(VXGridPointMake(column, row));
            // Declared outside the branch so that it keeps the new text alive while contents
            // points to it, until the cell has been made.
            pf::Ref<pf::AttributedString> empty;
            if (!contents) {
                empty = pf::AttributedString::create(eotString());
                contents = empty.get();
            }
            // The rect's y is 0 because it counts within the group, which has a single row; the
            // row's place in the table is passed to the group as its offset.
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(VXGridRectMake(column, 0, 1, 1),
                                                                              contents, nullptr));
        }
        groups.push_back(VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
            definition, metrics, heights.get(), cells.get(), uint64_t(row), uint64_t(grid.height)));
    }
    // The flag goes on the definition that all groups hold, and is set before evaluation starts.
    const bool formulas = VXNewTableRowGroup::scanForFormulas(groups);
    definition->setContainsFormulas(formulas);
    if (formulas)
        VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(groups, false);
    return groups;
}
