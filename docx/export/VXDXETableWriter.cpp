/*
 * Builds one w:tbl from the consecutive row groups found at a text offset. elementsForTables reads
 * the definition and column metrics from the first group and applies them to the whole table, then
 * passes each group to rowsOfGroup, which walks the grid and makes a w:tc from a cell's resolved
 * attributes and its text. Cell text goes back through
 * VXDXETextContentGenerator::elementsForNestedText, so a table within a cell arrives here again,
 * that time without a sink. With a sink, the open w:tbl, its properties, its rows and its closing
 * must follow in that order; without one, the same elements are gathered and returned.
 */
#include "docx/export/VXDXETableWriter.h"

#include "docx/conversions/VXDXValueConversions.h"
#include "docx/export/VXDXEAttributesGenerator.h"
#include "docx/export/VXDXEPartStream.h"
#include "docx/export/VXDXESchemaOrder.h"
#include "docx/export/VXDXETextContext.h"

#include "attributes/colors/VXBackgroundColor.h"
#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/values/VXCellBorder.h"
#include "structures/changes/VXHiddenChangePacking.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "attributes/styles/table/VXNewTableRepeatingHeaderMode.h"
#include "text/ranges/VXQuantizing.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include <algorithm>
#include <vector>

namespace {

// A missing array gives no numbers and a negative entry counts as 0, so widths can be summed
// without further tests. Order is kept: index i is column or row i of the grid.
std::vector<double> numbersOf(const pf::Array* array)
{
    std::vector<double> numbers;
    if (array)
        for (const pf::Ref<pf::Object>& value : *array)
            numbers.push_back(std::max(0.0, VXAttributeFloatValue(value.get())));
    return numbers;
}

// A type without a case of its own, such as 2 or 3, falls back to a dashed line instead of
// failing.
QString borderStyle(int32_t type)
{
    switch (type) {
    case 0: return QStringLiteral("none");
    case 1: return QStringLiteral("single");
    case 4: return QStringLiteral("dotted");
    case 6: return QStringLiteral("dotDash");
    case 7: return QStringLiteral("dotDotDash");
    default: return QStringLiteral("dashed");
    }
}

pf::Ref<VXXMLWriterElement> widthElement(const QString& name, double points)
{
    return VXDXEElements::element(name, {{QStringLiteral("w:w"), twipsValueWithPointValue(points)}, {QStringLiteral("w:type"), QStringLiteral("dxa")}});
}

// The one paragraph a cell without text, or a merged cell's continuation,
// must still hold.
pf::Ref<VXXMLWriterElement> emptyParagraph() { return VXDXEElements::element(QStringLiteral("w:p")); }

// Where one w:tc stands while its row is written. rect is the cell's whole area in the group's
// grid and row the grid row now being written, so row lies below rect's origin in the lower rows
// of a vertical merge. width is in points and covers all spanned columns.
struct CellPlace {
    VXGridRect rect;
    int64_t row = 0;
    double width = 0;
    bool rtl = false;
};

// A null resolved means that no cell was found at the grid point; its place is then 1 by 1 and the
// width alone is written. The children are sorted into schema order at the end, so a new property
// may be pushed anywhere before the return.
pf::Ref<VXXMLWriterElement> cellProperties(const VXResolvedTableCellAttributes* resolved, const CellPlace& place)
{
    VXDXEElementList children = {widthElement(QStringLiteral("w:tcW"), place.width)};
    if (place.rect.size.width > 1)
        children.push_back(VXDXEElements::value(QStringLiteral("w:gridSpan"), QString::number(place.rect.size.width)));
    // A cell with origin.y 2 and height 3 writes "restart" in row 2 and a bare w:vMerge, which
    // means continue, in rows 3 and 4.
    if (place.rect.size.height > 1)
        children.push_back(place.row == place.rect.origin.y
                               ? VXDXEElements::value(QStringLiteral("w:vMerge"), QStringLiteral("restart"))
                               : VXDXEElements::element(QStringLiteral("w:vMerge")));
    if (resolved) {
        if (VXBackgroundColor* background = resolved->backgroundColor(); background && background->isDrawn())
            children.push_back(VXDXEAttributesGenerator::shadingElementForColor(background->color()));
        VXDXEElementList borders;
        // Leading goes out as left and trailing as right in a right-to-left table too; within this
        // function only the diagonals depend on the direction. Top, left, bottom, right is the
        // order the schema wants inside w:tcBorders.
        const std::pair<VXCellBorder*, const char*> edges[] = {
            {resolved->topBorder(), "w:top"},
            {resolved->leadingBorder(), "w:left"},
            {resolved->bottomBorder(), "w:bottom"},
            {resolved->trailingBorder(), "w:right"},
        };
        // An edge of type 0 is still written, with the value "none", whereas a diagonal of type 0
        // is left out below.
        for (const auto& [border, name] : edges)
            if (border)
                borders.push_back(VXDXETableWriter::borderElement(QString::fromLatin1(name), border));
        // A right-to-left table is mirrored, so the line that descends from the leading edge runs
        // from top right to bottom left there.
        const std::pair<VXCellBorder*, const char*> diagonals[] = {
            {resolved->descendingDiagonal(), place.rtl ? "w:tr2bl" : "w:tl2br"},
            {resolved->ascendingDiagonal(), place.rtl ? "w:tl2br" : "w:tr2bl"},
        };
        // The schema puts w:tl2br before w:tr2bl.
        for (size_t i = 0; i < 2; ++i) {
            // With rtl the array names tr2bl first; reading it backwards, index 1 and then 0,
            // gives tl2br first in both directions.
            const auto& [border, name] = diagonals[place.rtl ? 1 - i : i];
            if (border && border->type() != 0)
                borders.push_back(VXDXETableWriter::borderElement(QString::fromLatin1(name), border));
        }
        if (!borders.empty())
            children.push_back(VXDXEElements::element(QStringLiteral("w:tcBorders"), {}, std::move(borders)));
        // The padding inside the borders is the cell's margins, side by side.
        const VXInset padding = resolved->innerPaddingInset();
        // All four margins are written even when they are 0, as a reader would otherwise fall back
        // on the table's default cell margins. Negative padding is raised to 0.
        VXDXEElementList margins;
        for (const auto& [points, name] : {std::pair{padding.top, "w:top"}, std::pair{padding.leading, "w:left"},
                                           std::pair{padding.bottom, "w:bottom"}, std::pair{padding.trailing, "w:right"}})
            margins.push_back(widthElement(QString::fromLatin1(name), std::max(points, 0.0)));
        children.push_back(VXDXEElements::element(QStringLiteral("w:tcMar"), {}, std::move(margins)));
        // Any other value writes nothing, which DOCX takes as alignment at the top.
        if (resolved->verticalAlignment() == 1 || resolved->verticalAlignment() == 2)
            children.push_back(VXDXEElements::value(QStringLiteral("w:vAlign"),
                                                    resolved->verticalAlignment() == 1 ? QStringLiteral("center") : QStringLiteral("bottom")));
    }
    return VXDXESchemaOrder::sortedElementIfAny(QStringLiteral("w:tcPr"), std::move(children));
}

// Null contents, an empty text and a text that ends with a nested table all get an empty paragraph
// added. Blocks that already end with a w:p stay as they are, so ordinary text gains no blank
// line.
VXDXEElementList cellContent(const pf::AttributedString* contents, VXDXETextContext& context)
{
    VXDXEElementList blocks = contents ? VXDXETextContentGenerator::elementsForNestedText(contents, context) : VXDXEElementList{};
    // A cell must end with a paragraph.
    auto* last = blocks.empty() ? nullptr : dynamic_cast<VXXMLWriterElement*>(blocks.back().get());
    if (!last || last->name() != QLatin1String("w:p"))
        blocks.push_back(emptyParagraph());
    return blocks;
}

// The rows of the table, counted from its first, that repeat at the top of
// each page: DOCX repeats only rows from the first on, so a mode that
// repeats a later header row alone repeats none there.
uint64_t repeatingHeaderRows(const VXNewTableDefinition* definition)
{
    VXNewTableRepeatingHeaderMode* mode = definition ? definition->repeatingHeaderMode() : nullptr;
    if (!mode)
        return 0;
    // The rows are counted over the whole table, not within a group. A range at row 0 of length 2
    // gives 2; a range at row 1 of length 1 gives 0.
    const pf::Range rows = mode->repeatingHeaderRowRangeWithHeaderRowCount(definition->headerRowCount());
    return rows.location == 0 ? rows.length : 0;
}

// Writes one w:tr for each of the group's row heights, so a group without heights writes none.
// With a sink the answer is empty although rows were written. Rows and columns here count from the
// group's own origin; rowRange() places them in the whole table.
VXDXEElementList rowsOfGroup(VXNewTableRowGroup* group, const std::vector<double>& columns, bool rtl,
                             uint64_t headerRows, VXDXETextContext& context, VXDXEBlockSink* sink)
{
    VXDXEElementList rows;
    const std::vector<double> heights = numbersOf(group->rowHeights());
    const int64_t columnCount = int64_t(columns.size());
    for (int64_t row = 0; row < int64_t(heights.size()); ++row) {
        VXDXEElementList cells;
        // The loop has no step of its own: the body moves column on by the width of the cell it
        // wrote. A table without column widths still gets one cell of width 0 in each row.
        for (int64_t column = 0; column < std::max<int64_t>(columnCount, 1);) {
            VXNewTableCell* cell = group->cellAtGridPoint(VXGridPointMake(column, row));
            // This place of 1 by 1 stands when the grid has no cell here; the w:tc is written all
            // the same, so that the cells after it keep their columns.
            CellPlace place{VXGridRectMake(column, row, 1, 1), row, column < columnCount ? columns[size_t(column)] : 0, rtl};
            pf::Ref<VXResolvedTableCellAttributes> resolved;
            VXDXEElementList content;
            if (cell) {
                place.rect = cell->gridRect();
                // A span of 0 would leave column where it is at the end of the body, and the loop
                // would not end.
                place.rect.size.width = std::max<int64_t>(place.rect.size.width, 1);
                place.rect.size.height = std::max<int64_t>(place.rect.size.height, 1);
                // A cell is written in the column where it begins, and a point further along it
                // writes nothing. After a written cell, the step at the end of the body has
                // already passed over the columns it spans.
                if (place.rect.origin.x != column) {
                    ++column;
                    continue;
                }
                // Columns of 50, 60 and 70 points give a cell at column 1 with a span of 2 a width
                // of 130. The sum stops at the last known column, so a span that reaches past the
                // grid reads no width beyond it.
                place.width = 0;
                for (int64_t c = column; c < std::min(columnCount, column + place.rect.size.width); ++c)
                    place.width += columns[size_t(c)];
                // Resolved for the lower rows of a merged cell as well, so that its shading,
                // borders and margins are repeated in the continuation cells.
                resolved = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
                    group->cellTypeRecordForCellGridRect(place.rect), cell->overrides(), cell->inverseOuterPadding(),
                    group->tableDefinition());
                // Running the contents in the first row alone also keeps their notes, comments and
                // bookmarks from being written again for the rows below.
                if (place.rect.origin.y == row) {
                    pf::Ref<pf::AttributedString> shown = stringByCrudlyExpandingAllInsertionsDeletion(cell->contents());
                    pf::Ref<pf::MutableAttributedString> rendered = resolved->renderCellContents(shown.get());
                    content = cellContent(rendered.get(), context);
                }
            }
            if (content.empty())
                content.push_back(emptyParagraph());
            VXDXEElementList children;
            // w:tcPr has to be the first child of w:tc, ahead of the blocks.
            if (auto tcPr = cellProperties(resolved.get(), place))
                children.push_back(tcPr);
            children.insert(children.end(), content.begin(), content.end());
            cells.push_back(VXDXEElements::element(QStringLiteral("w:tc"), {}, std::move(children)));
            column += place.rect.size.width;
        }
        // The height is a minimum: where a reader sets the text taller than the height given here,
        // the row grows instead of cutting it off.
        VXDXEElementList rowProperties = {
            VXDXEElements::element(QStringLiteral("w:trHeight"), {{QStringLiteral("w:val"), twipsValueWithPointValue(heights[size_t(row)])},
                                                                 {QStringLiteral("w:hRule"), QStringLiteral("atLeast")}})};
        // In a group that starts at table row 3, row 0 is table row 3 and gets no w:tblHeader when
        // there are 2 header rows.
        if (group->rowRange().location + uint64_t(row) < headerRows)
            rowProperties.push_back(VXDXEElements::element(QStringLiteral("w:tblHeader")));
        VXDXEElementList children = {VXDXEElements::element(QStringLiteral("w:trPr"), {}, std::move(rowProperties))};
        children.insert(children.end(), cells.begin(), cells.end());
        pf::Ref<VXXMLWriterElement> tr = VXDXEElements::element(QStringLiteral("w:tr"), {}, std::move(children));
        if (sink)
            sink->addElement(tr.get());
        else
            rows.push_back(std::move(tr));
    }
    return rows;
}

} // namespace

// The border is read without a test, so a caller must not pass null. A width of 0.5 points gives a
// w:sz of 4, and a border without a color gets "auto", which leaves the choice to the reader.
pf::Ref<VXXMLWriterElement> VXDXETableWriter::borderElement(const QString& name, const VXCellBorder* border)
{
    return VXDXEElements::element(name, {{QStringLiteral("w:val"), borderStyle(border->type())},
                                         {QStringLiteral("w:sz"), eighthPointValueWithPointValue(border->width())},
                                         {QStringLiteral("w:space"), QStringLiteral("0")},
                                         {QStringLiteral("w:color"), border->color() ? hexColorStringWithColor(border->color()) : QStringLiteral("auto")}});
}

VXDXEElementList VXDXETableWriter::elementsForTables(const VXDXETextContentGenerator::Input& input, pf::Range range,
                                                     VXDXETextContext& context, VXDXEBlockSink* sink)
{
    // Of the range just the location is used; how far the table reaches follows from the row
    // groups found there. Without any group the sink is not touched, so no w:tbl is left open.
    std::vector<VXNewTableRowGroup*> groups;
    for (const pf::Ref<pf::Object>& object : tableRowsAtOffset(input.text, range.location))
        if (auto* group = pf::as<VXNewTableRowGroup>(object.get()))
            groups.push_back(group);
    if (groups.empty())
        return {};
    // The first group speaks for the table. Without a definition the table is left-to-right and
    // repeats no header rows; without metrics it has no grid columns and an indent of 0.
    VXNewTableDefinition* definition = groups.front()->tableDefinition();
    VXNewTableHorizontalMetrics* metrics = groups.front()->horizontalMetrics();
    const bool rtl = definition && definition->direction() && definition->direction()->isRTL();
    const std::vector<double> columns = numbersOf(metrics ? metrics->columnWidths() : nullptr);

    // The table's width stays on auto while its layout is fixed, so the grid and cell widths
    // decide and readers do not refit the columns to their text.
    VXDXEElementList tableProperties = {
        VXDXEElements::element(QStringLiteral("w:tblW"), {{QStringLiteral("w:w"), QStringLiteral("0")}, {QStringLiteral("w:type"), QStringLiteral("auto")}}),
        widthElement(QStringLiteral("w:tblInd"), metrics ? metrics->leadingSpace() : 0),
        VXDXEElements::value(QStringLiteral("w:tblLayout"), QStringLiteral("fixed")),
    };
    if (rtl)
        tableProperties.push_back(VXDXEElements::element(QStringLiteral("w:bidiVisual")));
    VXDXEElementList grid;
    for (double width : columns)
        grid.push_back(VXDXEElements::element(QStringLiteral("w:gridCol"), {{QStringLiteral("w:w"), twipsValueWithPointValue(width)}}));
    VXDXEElementList children = {
        VXDXEElements::element(QStringLiteral("w:tblPr"), {}, VXDXESchemaOrder::sorted(QStringLiteral("w:tblPr"), std::move(tableProperties))),
        VXDXEElements::element(QStringLiteral("w:tblGrid"), {}, std::move(grid))};
    if (sink) {
        const pf::Ref<VXXMLWriterElement> table = VXDXEElements::element(QStringLiteral("w:tbl"));
        // The element opened here has no children yet: w:tblPr and w:tblGrid go to the sink next,
        // since the schema wants both before the first row.
        sink->openElement(table.get());
        for (const pf::Ref<pf::Object>& child : children)
            sink->addElement(static_cast<const VXXMLWriterElement*>(child.get()));
        children.clear();
        for (VXNewTableRowGroup* group : groups)
            rowsOfGroup(group, columns, rtl, repeatingHeaderRows(definition), context, sink);
        sink->closeElement(table.get());
        return {};
    }
    for (VXNewTableRowGroup* group : groups) {
        VXDXEElementList rows = rowsOfGroup(group, columns, rtl, repeatingHeaderRows(definition), context, nullptr);
        children.insert(children.end(), rows.begin(), rows.end());
    }
    return {VXDXEElements::element(QStringLiteral("w:tbl"), {}, std::move(children))};
}
