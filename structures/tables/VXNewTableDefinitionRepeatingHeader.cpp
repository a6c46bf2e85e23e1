// What the table definition answers about the table as layout and rendering
// place it: how far its style's borders reach past its outer columns, and
// the header cells gathered for the header rows repeated on later pages.

#include "structures/tables/VXNewTableDefinition.h"

#include "structures/tables/VXCellGrid.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/tables/VXResolvedTableCellAttributes.h"

#include "foundation/strings/VXStringAdditions.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/table/VXTableStyle.h"

#include "pf/Number.h"

#include <algorithm>

namespace {

const QString kHeaderEntryCells = QStringLiteral("cells");
const QString kHeaderEntryRowOffset = QStringLiteral("row-offset");
const QString kHeaderEntryRowHeights = QStringLiteral("row-heights");

// The nine kinds of cell a table's outer column can hold, in value order.
constexpr VXTableCellType kOuterColumnCellTypes[] = {
    VXTableCellTypeBody,
    VXTableCellTypeHeaderRow,
    VXTableCellTypeFooterRow,
    VXTableCellTypeLeadingColumn,
    VXTableCellTypeTrailingColumn,
    VXTableCellTypeLeadingColumnHeader,
    VXTableCellTypeTrailingColumnHeader,
    VXTableCellTypeLeadingColumnFooter,
    VXTableCellTypeTrailingColumnFooter,
};

// A cell of the type standing alone against the table's edge on the given
// side, with neighbours of its own type everywhere else but above.
VXTableCellTypeRecord outerEdgeRecord(VXTableCellType type, bool leading)
{
    VXTableCellTypeRecord record;
    record.row = 0;
    record.type = type;
    record.leadingType = leading ? VXTableCellTypeNone : type;
    record.trailingType = leading ? type : VXTableCellTypeNone;
    record.topType = VXTableCellTypeNone;
    record.bottomType = type;
    return record;
}

// The text of a header position no gathered cell covers: an empty paragraph
// in the table style's common character and paragraph styles.
pf::Ref<pf::AttributedString> emptyHeaderCellText(const VXTableStyle* style)
{
    auto attributes = pf::MutableDictionary::create();
    auto* common = style ? pf::as<pf::Dictionary>(style->attributes()->objectForKey(VXTableCellTypeKey(VXTableCellTypeTable)))
                         : nullptr;
    if (common) {
        if (pf::Object* characterStyle = common->objectForKey(kCharacterStyleKey))
            attributes->setObjectForKey(pf::Ref<pf::Object>(characterStyle), kCharacterStyleKey);
        if (pf::Object* paragraphStyle = common->objectForKey(xml_paragraph_style))
            attributes->setObjectForKey(pf::Ref<pf::Object>(paragraphStyle), xml_paragraph_style);
    }
    attributes->setObjectForKey(pf::Ref<pf::Object>(VXParagraphDirection::leftToRight()), xml_direction);
    return pf::AttributedString::create(eotString(), attributes);
}

} // namespace

double VXNewTableDefinition::calcBleedForGridSizeLeading(VXGridSize size, bool leading) const
{
    // A table without columns has no outer column to bleed from.
    if (size.width <= 0)
        return 0;
    const int64_t column = leading ? 0 : size.width - 1;
    // Rows fall into header, body and footer bands, one after another, so
    // the first and last row of each band meet every type the column has:
    // looking at every row made a table of N row groups cost N² (each group
    // asks for the whole table's bleed).
    const int64_t rows = std::max<int64_t>(size.height, 0);
    const int64_t header = int64_t(std::min<uint64_t>(headerRowCount_, uint64_t(rows)));
    const int64_t footer = int64_t(std::min<uint64_t>(footerRowCount_, uint64_t(rows - header)));
    VXTableCellType typesMet = 0;
    for (int64_t row : {int64_t(0), header - 1, header, rows - footer - 1, rows - footer, rows - 1})
        if (row >= 0 && row < rows)
            typesMet |= cellTypeForCellGridRectInGridSize(VXGridRectMake(column, row, 1, 1), size);

    double bleed = 0;
    for (VXTableCellType type : kOuterColumnCellTypes) {
        if (!(typesMet & type))
            continue;
        auto resolved = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
            outerEdgeRecord(type, leading), nullptr, 0, this);
        bleed = std::max(bleed, leading ? resolved->leadingBleed() : resolved->trailingBleed());
    }
    return bleed;
}

void VXNewTableDefinition::storeRowGroupForRepeatingHeaderIfNeeded(const VXNewTableRowGroup* group)
{
    if (!group || !repeatingHeaderMode_ || repeatingHeaderMode_->isNone())
        return;
    const pf::Range headerRows = repeatingHeaderMode_->repeatingHeaderRowRangeWithHeaderRowCount(headerRowCount_);
    const pf::Range groupRows = group->rowRange();
    const pf::Range shared = pf::intersectionRange(groupRows, headerRows);
    if (shared.length == 0)
        return;

    auto headerCells = pf::MutableArray::create();
    for (const auto& member : *group->cells()) {
        auto* cell = pf::as<VXNewTableCell>(member);
        if (cell && pf::locationInRange(uint64_t(cell->gridRect().origin.y) + groupRows.location, headerRows))
            headerCells->addObject(pf::Ref<pf::Object>(cell));
    }
    // The group that holds the first repeating row is met first in every
    // flow: what an earlier flow gathered goes, and the rendering with it.
    if (headerRows.location == shared.location)
        clearRepeatingHeaderRowData();
    appendRepeatingHeaderRowCellsRowHeightsRowOffset(headerCells.get(), group->rowHeights(), groupRows.location);
}

void VXNewTableDefinition::appendRepeatingHeaderRowCellsRowHeightsRowOffset(const pf::Array* cells,
                                                                          const pf::Array* rowHeights,
                                                                          uint64_t rowOffset)
{
    auto* data = pf::as<pf::MutableArray>(cacheValueForKey(kRepeatingHeaderDataKey));
    if (!data) {
        auto made = pf::MutableArray::create();
        setCacheValueForKey(made, kRepeatingHeaderDataKey);
        data = made.get();
    }
    data->addObject(pf::Dictionary::withStringKeys({
        {kHeaderEntryCells, cells ? pf::Ref<pf::Object>(cells->copy()) : pf::Array::create()},
        {kHeaderEntryRowOffset, pf::numUnsigned(rowOffset)},
        {kHeaderEntryRowHeights, rowHeights ? pf::Ref<pf::Object>(rowHeights->copy()) : pf::Array::create()},
    }));
}

void VXNewTableDefinition::clearRepeatingHeaderRowData()
{
    setCacheValueForKey(nullptr, kRepeatingHeaderDataKey);
    setCacheValueForKey(nullptr, kRepeatingHeaderRenderingKey);
}

pf::Ref<VXNewTableRowGroup> VXNewTableDefinition::makeRepeatingHeaderRowGroupWithHorizontalMetrics(
    const pf::Ref<VXNewTableHorizontalMetrics>& metrics)
{
    auto* data = pf::as<pf::Array>(cacheValueForKey(kRepeatingHeaderDataKey));
    if (!data || !repeatingHeaderMode_)
        return nullptr;
    const pf::Range headerRows = repeatingHeaderMode_->repeatingHeaderRowRangeWithHeaderRowCount(headerRowCount_);
    const int64_t firstHeaderRow = int64_t(headerRows.location);
    int64_t rows = int64_t(headerRows.length);
    const int64_t columns = metrics ? int64_t(metrics->columnCount()) : 0;

    auto cells = pf::MutableArray::create();
    auto heights = pf::MutableArray::create();
    for (const auto& member : *data) {
        auto* entry = pf::as<pf::Dictionary>(member);
        if (!entry)
            continue;
        const uint64_t rowOffset = pf::integerValue(entry->objectForKey(kHeaderEntryRowOffset));
        if (auto* entryCells = pf::as<pf::Array>(entry->objectForKey(kHeaderEntryCells))) {
            for (const auto& cellMember : *entryCells) {
                auto* cell = pf::as<VXNewTableCell>(cellMember);
                if (!cell)
                    continue;
                const VXGridRect moved = VXGridRectOffset(cell->gridRect(), 0, int64_t(rowOffset) - firstHeaderRow);
                cells->addObject(cell->copyWithGridRect(moved));
                // A header cell reaching below the header rows takes them along.
                rows = std::max(rows, VXGridRectMaxY(moved));
            }
        }
        // The heights of the header rows this entry's group holds.
        auto* entryHeights = pf::as<pf::Array>(entry->objectForKey(kHeaderEntryRowHeights));
        const uint64_t heightCount = entryHeights ? entryHeights->count() : 0;
        const pf::Range held = pf::intersectionRange(pf::makeRange(uint64_t(firstHeaderRow), uint64_t(rows)),
                                                     pf::makeRange(rowOffset, heightCount));
        for (uint64_t row = held.location; row < pf::maxRange(held); ++row)
            heights->addObject(pf::Ref<pf::Object>(entryHeights->objectAtIndex(row - rowOffset)));
    }

    auto grid = VXCellGrid::initWithGridSize(VXGridSizeMake(columns, rows));
    for (const auto& member : *cells) {
        auto* cell = pf::as<VXNewTableCell>(member);
        grid->setValueForGridRect(cell, cell->gridRect());
    }
    const std::vector<VXGridRect> holes = grid->allNilRects();
    if (!holes.empty()) {
        const pf::Ref<pf::AttributedString> emptyText = emptyHeaderCellText(tableStyle());
        for (const VXGridRect& hole : holes)
            cells->addObject(VXNewTableCell::initWithGridRectContentsOverrides(hole, emptyText.get(), nullptr));
    }

    pf::Ref<VXNewTableDefinition> self(this);
    return VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
        self, metrics, heights.get(), cells.get(), 0, heights->count() + 1);
}
