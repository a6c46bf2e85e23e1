// Tables: each grid row of a row group becomes one RTF row, its definition
// (borders and right edges) before the cells and again before \row. A cell
// spanning rows is written in its first row and as an empty cell below; a
// cell spanning columns is one cell with the right edge of its last column.

#include "rtf/rtfexport/VXRTFExporter.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/values/VXCellBorder.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"
#include "structures/tables/VXTableGrid.h"
#include "text/ranges/VXQuantizing.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include <set>
#include <vector>

namespace {

// A null array gives no numbers, and a grid built from that has no columns or no rows.
std::vector<double> numbersOf(const pf::Array* array)
{
    std::vector<double> numbers;
    if (!array)
        return numbers;
    for (const pf::Ref<pf::Object>& value : *array)
        numbers.push_back(VXAttributeFloatValue(value.get()));
    return numbers;
}

} // namespace

// Returns how many row groups were found at the offset, and at least 1, so that a caller stepping
// by the result moves on even when none were found. Objects that are no row group are skipped but
// still counted.
uint64_t VXRTFExporter::writeTables(const pf::AttributedString* text, uint64_t offset, const VXRTFBodyCall& call)
{
    const std::vector<pf::Ref<pf::Object>> groups = tableRowsAtOffset(text, offset);
    // The group around all the rows keeps table formatting from reaching the text after them.
    call.buffer->openGroup();
    for (const pf::Ref<pf::Object>& group : groups)
        if (auto* rows = pf::as<VXNewTableRowGroup>(group.get()))
            writeTableRowGroup(rows, call);
    call.buffer->closeGroup();
    return std::max<uint64_t>(groups.size(), 1);
}

void VXRTFExporter::writeTableRowGroup(VXNewTableRowGroup* group, const VXRTFBodyCall& call)
{
    VXNewTableHorizontalMetrics* metrics = group->horizontalMetrics();
    VXNewTableDefinition* definition = group->tableDefinition();
    const bool rtl = definition && definition->direction() && definition->direction()->isRTL();
    const double leading = metrics ? metrics->leadingSpace() : 0;
    pf::Ref<VXTableGrid> grid = VXTableGrid::initWithColumnsRowsLeadingSpaceIsRTL(
        numbersOf(metrics ? metrics->columnWidths() : nullptr), numbersOf(group->rowHeights()), leading, rtl);
    const VXGridSize size = grid->gridSize();
    // Shared by all rows of the group: a cell found here was begun in an earlier row.
    std::set<const VXNewTableCell*> written;

    for (int64_t row = 0; row < size.height; ++row) {
        // The definition must stand before the cells and is needed twice, yet both come out of one
        // walk along the columns. So each is gathered in its own buffer and put together after the
        // walk.
        pf::Ref<VXRTFBuffer> definitionWords = VXRTFBuffer::initWithEncoding(outputEncoding_);
        pf::Ref<VXRTFBuffer> cells = VXRTFBuffer::initWithEncoding(outputEncoding_);
        VXRTFBuffer* d = definitionWords.get();
        d->writeTag("trowd");
        d->writeTag(rtl ? "rtlrow" : "ltrrow");
        d->writeTagParameter("trleft", VXRTFTwips(leading));
        // The running edge stays a fractional number of twips and is made whole only when written,
        // so losses do not add up across columns. With no leading space, columns of 72 and 36 give
        // edges at 1440 and 2160.
        double edge = leading * 20;
        for (int64_t column = 0; column < size.width;) {
            VXNewTableCell* cell = group->cellAtGridPoint(VXGridPointMake(column, row));
            if (!cell) {
                // Not expected of a row group: an uncovered point is written
                // as an empty cell one column wide.
                const pf::Rect rect = grid->rectFromGridRect(VXGridRectMake(column, row, 1, 1));
                edge += rect.size.width * 20;
                d->writeTagParameter("cellx", VXRTFTruncated(edge));
                cells->writeTag("cell");
                ++column;
                continue;
            }
            // This is the cell's whole rectangle, so for a spanning cell it may begin in a row
            // above this one.
            const VXGridRect rect = cell->gridRect();
            pf::Ref<VXResolvedTableCellAttributes> resolved =
                VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
                    group->cellTypeRecordForCellGridRect(rect), cell->overrides(), cell->inverseOuterPadding(), definition);
            // The words name left and right, while our borders go by reading direction. In a
            // right-to-left table the leading side is the right one, and the two diagonals change
            // places for the same reason.
            const std::pair<VXCellBorder*, const char*> borders[] = {
                {resolved->topBorder(), "clbrdrt"},
                {resolved->bottomBorder(), "clbrdrb"},
                {resolved->leadingBorder(), rtl ? "clbrdrr" : "clbrdrl"},
                {resolved->trailingBorder(), rtl ? "clbrdrl" : "clbrdrr"},
                {resolved->ascendingDiagonal(), rtl ? "cldglu" : "cldgll"},
                {resolved->descendingDiagonal(), rtl ? "cldgll" : "cldglu"},
            };
            // The colour and width words belong to the border named just before them, so this
            // order must stay. A border without a colour writes no colour word.
            for (const auto& [border, word] : borders) {
                if (!border || border->type() == 0)
                    continue;
                d->writeTag(word);
                d->writeTag("brdrhair");
                if (border->color())
                    d->writeTagParameter("brdrcf", getColorNumber(border->color()));
                d->writeTagParameter("brdrw", VXRTFTwips(border->width()));
            }
            // One row high but as wide as the whole cell, so the edge lands at the right of its
            // last column.
            const pf::Rect area = grid->rectFromGridRect(VXGridRectMake(rect.origin.x, row, rect.size.width, 1));
            edge += area.size.width * 20;
            d->writeTagParameter("cellx", VXRTFTruncated(edge));
            // Each cellx needs a cell to match it, so a cell already written above still has its
            // place marked here.
            if (written.count(cell)) {
                cells->writeTag("cell");
            } else {
                written.insert(cell);
                cells->openGroup();
                // Tracked changes are expanded before the cell's attributes are applied. Null
                // contents leave the cell empty, and the cell word after this is written all the
                // same.
                pf::Ref<pf::MutableAttributedString> contents = resolved->renderCellContents(expandedText(cell->contents()).get());
                if (contents) {
                    // The cell starts without the body's state, as it goes to a separate buffer.
                    // The note flags are passed through, so notes inside a table reach the caller.
                    VXRTFBodyCall nested;
                    nested.buffer = cells.get();
                    nested.variableProvider = call.variableProvider;
                    nested.didAddFootnotes = call.didAddFootnotes;
                    nested.didAddEndnotes = call.didAddEndnotes;
                    nested.insideTable = true;
                    nested.ignoreSectionAttributes = nested.ignorePageAttributes = true;
                    nested.ignoreAnnotations = call.ignoreAnnotations;
                    processString(contents.get(), pf::makeRange(0, contents->length()), nested);
                }
                cells->writeTag("cell");
                cells->closeGroup();
            }
            // Steps past all the columns the cell covers: from column 1 a cell two wide leads to
            // column 3. The minimum of 1 keeps a cell of no width from holding the loop in place.
            column += std::max<int64_t>(rect.size.width, 1);
        }
        VXRTFBuffer* out = call.buffer;
        out->writeRTFBuffer(d);
        out->writeTag("intbl");
        out->openGroup();
        out->writeRTFBuffer(cells.get());
        out->closeGroup();
        // The repeated definition stands in its own group together with the word that ends the
        // row.
        out->openGroup();
        out->writeRTFBuffer(d);
        out->writeTag("row");
        out->closeGroup();
        // This resets the paragraph settings, intbl among them, so that what follows is not taken
        // for table text.
        out->writeTag("pard");
    }
}
