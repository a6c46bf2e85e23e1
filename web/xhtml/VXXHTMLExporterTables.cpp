// Tables: one "table" whose width and leading margin are shares of the text
// width, one "tr" per grid row in which a cell begins, one "td" per cell
// with its spans, its share of the width and its height.

#include "web/xhtml/VXXHTMLExporter.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "foundation/xml/VXXMLBuffer.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "structures/tables/VXTableGrid.h"
#include "paragraph/attributes/VXAttributeValues.h"

namespace {

// Element n of the result is column or row n of the grid, so order is kept and nothing is skipped.
// A null array gives an empty vector.
std::vector<double> cellNumbersOf(const pf::Array* array)
{
    std::vector<double> numbers;
    if (array)
        for (const pf::Ref<pf::Object>& value : *array)
            numbers.push_back(VXAttributeFloatValue(value.get()));
    return numbers;
}

// Each call builds a fresh grid from the group's own column widths and row heights. It is fitted
// only when the wanted width and the grid's own are both above zero. A group without metrics has
// no columns, so it skips the fit.
pf::Ref<VXTableGrid> fittedGrid(const VXNewTableRowGroup* group, bool rtl, double width)
{
    VXNewTableHorizontalMetrics* metrics = group->horizontalMetrics();
    pf::Ref<VXTableGrid> grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL(
        cellNumbersOf(metrics ? metrics->columnWidths() : nullptr), cellNumbersOf(group->rowHeights()),
        metrics ? metrics->leadingSpace() : 0, rtl);
    if (width > 0 && grid->gridSize().width > 0)
        grid->fitToPointWidth(width);
    return grid;
}

// A part of 120 in a whole of 480 gives "25.0%". A whole of zero or less gives "0.0%" instead of a
// division by zero.
QString percentOf(double part, double whole)
{
    return QString::asprintf("%.1f%%", whole > 0 ? part / whole * 100 : 0.0);
}

pf::Ref<VXXMLWriterElement> tableElement(const QString& name, const VXCSSTagAttributes& tag, pf::MutableArray* content)
{
    return VXXMLWriterElement::elementWithNameAttributesContent(name, VXCSSTagAttributesDictionary(tag).get(),
                                                                content && content->count() ? content : nullptr);
}

// Cells must come in the order of their rows, since a row is closed as soon as a cell with a
// greater row number turns up. Cells beginning in rows 0, 0 and 1 give one "tr" with two cells,
// closed when the third arrives, and one closed after the loop.
void addRowGroup(const VXNewTableRowGroup* group, bool rtl, double width, const VXXHTMLExportContext& context,
                 pf::MutableArray* rows)
{
    VXNewTableDefinition* definition = group->tableDefinition();
    pf::Ref<VXTableGrid> grid = fittedGrid(group, rtl, width);
    pf::Ref<pf::Array> cells = group->renderedCells();
    int64_t row = 0;
    auto collected = pf::MutableArray::create();
    // A row is written out as soon as it is whole: the elements of every
    // cell of a large table, held until the page was written, took some
    // eight times the bytes they come to.
    const auto closeRow = [&] {
        pf::Ref<VXXMLBuffer> written = tableElement(QStringLiteral("tr"), {}, collected.get())->xmlBuffer(false);
        written->releaseUnusedRoom();
        rows->addObject(written);
        // A new array, so that cells of the next row do not join those already written.
        collected = pf::MutableArray::create();
    };
    for (const pf::Ref<pf::Object>& object : *cells) {
        auto* cell = pf::as<VXNewTableCell>(object.get());
        if (!cell)
            continue;
        const VXGridRect area = cell->gridRect();
        if (area.origin.y > row) {
            closeRow();
            row = area.origin.y;
        }
        // The type record is looked up by the cell's place in the grid, while the overrides and
        // the inverse padding belong to the cell itself.
        pf::Ref<VXResolvedTableCellAttributes> resolved =
            VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
                group->cellTypeRecordForCellGridRect(area), cell->overrides(), cell->inverseOuterPadding(), definition);
        VXCSSTagAttributes tag = context.cssExporter->tagAttributesForTableCell(resolved.get(), rtl);
        // A span of one is what HTML assumes without the attribute, so only two or more is
        // written.
        if (area.size.width >= 2)
            tag.emplace_back(QStringLiteral("colspan"), QString::number(area.size.width));
        if (area.size.height >= 2)
            tag.emplace_back(QStringLiteral("rowspan"), QString::number(area.size.height));
        const pf::Rect rect = grid->rectFromGridRect(area);
        // XHTML has no size attributes of cells: the size is their style.
        VXCSSDeclarations size;
        // With a width of 600, a cell 150 wide and 39.6 high gets "25.0%" and "40px".
        size.set(QStringLiteral("width"), percentOf(rect.size.width, width));
        size.set(QStringLiteral("height"), QString::asprintf("%.0fpx", rect.size.height));
        tag.emplace_back(QStringLiteral("style"), size.styleString(false));
        pf::Ref<pf::MutableArray> content;
        if (pf::AttributedString* text = cell->contents()) {
            // The context is copied, so the caller's stays as it was for the text after the table.
            // The cell's own width becomes the reference, and a table inside the cell is then
            // measured against the cell and not the page.
            VXXHTMLExportContext inner = context;
            inner.autotitleMap = nullptr;
            inner.autotitleLookupItems = nullptr;
            inner.referenceFrameWidth = rect.size.width;
            content = VXXHTMLExporter::elementsForSectionRange(pf::makeRange(0, text->length()), text, inner);
        }
        collected->addObject(tableElement(QStringLiteral("td"), tag, content.get()));
    }
    // No later cell closes the last row, so it is closed here. A group without cells thus still
    // adds one empty "tr".
    closeRow();
}

} // namespace

// The first group settles direction, border reach, width and margin for the whole table; the
// others only add their rows. The result is null when the list is empty or its first entry is no
// row group.
pf::Ref<VXXMLWriterElement> VXXHTMLExporter::elementForTableRows(const std::vector<pf::Ref<pf::Object>>& rowGroups,
                                                                 const VXXHTMLExportContext& context)
{
    auto* first = rowGroups.empty() ? nullptr : pf::as<VXNewTableRowGroup>(rowGroups.front().get());
    if (!first)
        return nullptr;
    VXNewTableDefinition* definition = first->tableDefinition();
    VXNewTableHorizontalMetrics* metrics = first->horizontalMetrics();
    const bool rtl = definition && definition->direction() && definition->direction()->isRTL();
    // What the borders reach beyond the columns is not text width.
    double width = context.referenceFrameWidth;
    if (definition && metrics) {
        const VXGridSize size =
            VXGridSizeMake(int64_t(metrics->columnCount()), int64_t(first->tableRowCount()));
        // On each side the larger of the style's reach and the overrides' counts. With 2 and 3
        // leading, 2 and 0 trailing, a width of 600 becomes 600 - (3 + 2) = 595.
        width -= std::max(definition->leadingStyleBleed(size), metrics->leadingOverrideBleed()) +
                 std::max(definition->trailingStyleBleed(size), metrics->trailingOverrideBleed());
    }
    auto rows = pf::MutableArray::create();
    for (const pf::Ref<pf::Object>& object : rowGroups)
        if (auto* group = pf::as<VXNewTableRowGroup>(object.get()))
            addRowGroup(group, rtl, width, context, rows.get());
    // addRowGroup keeps its grids to itself, so the first group's is built again for the table's
    // own width and leading space.
    pf::Ref<VXTableGrid> grid = fittedGrid(first, rtl, width);
    VXCSSDeclarations style;
    style.set(QStringLiteral("width"), percentOf(grid->totalColumnsWidth(), width));
    style.set(QStringLiteral("border-collapse"), QStringLiteral("collapse"));
    // The leading side is the right one in a right-to-left table. A leading space of 60 in a width
    // of 600 gives a margin of "10.0%", and the automatic margin opposite takes what is left.
    style.set(rtl ? QStringLiteral("margin-right") : QStringLiteral("margin-left"), percentOf(grid->leadingSpace(), width));
    style.set(rtl ? QStringLiteral("margin-left") : QStringLiteral("margin-right"), QStringLiteral("auto"));
    const VXCSSTagAttributes tag{{QStringLiteral("style"), style.styleString(false)},
                                 {QStringLiteral("dir"), rtl ? QStringLiteral("rtl") : QStringLiteral("ltr")}};
    return tableElement(QStringLiteral("table"), tag, rows.get());
}
