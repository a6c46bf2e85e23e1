#include "document/format/VXTarsinXMLTableBuilder.h"

#include "attributes/values/VXFloat.h"
#include "foundation/logging/VXLog.h"
#include "attributes/styles/table/VXTableStyle.h"
#include "document/format/VXTarsinXMLArchiver.h"
#include "document/format/VXTarsinXMLUnarchiver.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "attributes/xml/VXValueBuilders.h"
#include "foundation/xml/VXXMLNSArrayBuilder.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/Number.h"
#include "pf/String.h"

#include <atomic>
#include <map>
#include <vector>

namespace {

const QString kTableIdentification = QStringLiteral("identification");
const QString kTableAttributes = QStringLiteral("attributes");
const QString kTableRows = QStringLiteral("rows");
const QString kTableRowHeights = QStringLiteral("row-heights");
const QString kTableCells = QStringLiteral("cells");
const QString kTableColumnWidths = QStringLiteral("column-widths");

VXXMLBuilderMap tableElementBuilders()
{
    VXXMLBuilderMap rowGroup{
        {kTableRowHeights, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXFloat::xmlBuilder(),
                                                                                  QStringLiteral("row-height"))},
        {kTableCells, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXNewTableCell::xmlBuilder(),
                                                                             QStringLiteral("cell"))},
    };
    return {
        {kTableIdentification, VXXMLTagAttributesRetainer::builder()},
        {kTableAttributes, VXXMLDictionaryBuilder::builderWithElementBuilders(VXNewTableDefinition::attributeXMLBuilders())},
        {QStringLiteral("header-row-count"), VXXMLNumberBuilder()},
        {QStringLiteral("footer-row-count"), VXXMLNumberBuilder()},
        {QStringLiteral("leading-column-count"), VXXMLNumberBuilder()},
        {QStringLiteral("trailing-column-count"), VXXMLNumberBuilder()},
        {QStringLiteral("repeating-header-mode"), VXNewTableRepeatingHeaderMode::xmlBuilder()},
        {QStringLiteral("direction"), VXXMLBuilderFor<VXParagraphDirection>()},
        {QStringLiteral("leading-space"), VXXMLNumberBuilder()},
        {QStringLiteral("leading-bleed"), VXXMLNumberBuilder()},
        {QStringLiteral("trailing-bleed"), VXXMLNumberBuilder()},
        {kTableColumnWidths, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(VXFloat::xmlBuilder(),
                                                                                    QStringLiteral("column-width"))},
        {kTableRows, VXXMLNSArrayBuilder::builderWithElementBuilderElementTag(
                         VXXMLDictionaryBuilder::builderWithElementBuilders(rowGroup), QStringLiteral("row-group"))},
    };
}

// The cells of one stored row group that can stand in a grid: a rectangle
// with a negative origin or without positions is dropped, and one reaching
// past the column limit is cut to it. Every coordinate stays far from the
// 64-bit limits, so no sum of them can overflow.
pf::Ref<pf::Array> readableTableCells(const pf::Array* cells)
{
    if (!cells)
        return pf::Array::create();
    // Immutable, so that the row group takes it as it is.
    std::vector<pf::Ref<pf::Object>> kept;
    kept.reserve(cells->count());
    for (const auto& member : *cells) {
        auto* cell = VXTableCellOf(member);
        if (!cell)
            continue;
        VXGridRect r = cell->gridRect();
        const bool placeable = r.origin.x >= 0 && r.origin.y >= 0 && r.size.width > 0 && r.size.height > 0
                               && r.origin.x < VXTableReaderColumnLimit && r.origin.y < VXCellGridMaximumPositions
                               && r.size.height <= VXCellGridMaximumPositions;
        if (!placeable) {
            VXLog_imp(1, "%s dropping a table cell at %@", "-[VXTarsinXMLTableBuilder makeObject:]",
                      NSStringFromVXGridRect(r));
            continue;
        }
        if (r.size.width > VXTableReaderColumnLimit - r.origin.x) {
            r.size.width = VXTableReaderColumnLimit - r.origin.x;
            cell->applyGridRect(r);
        }
        kept.push_back(member);
    }
    return pf::Array::withVector(std::move(kept));
}

// Outer paddings that only repeat what the style gives come out before the
// padding hints are computed: a rendered cell holds every padding, and the
// hints must see only the paddings the cells really override, or the
// borders they choose would not match those the cells were written with.
// Cells read from a file share their sets: each set is cut once per cell
// type, and the cells of that type share the cut set in turn, also across
// the tables whose resolutions the cache shares.
void dropStylePaddingsOfRenderedCells(const VXTableRowGroupArray& rowGroups, VXTableCellResolutionCache& resolutions)
{
    const QStringList paddingKeys = allCellOuterPaddingAttributeKeys();
    // The style's dictionaries depend only on the cell type.
    std::map<VXTableCellType, VXAttributeResolutionArray> styleOnlyByType;
    VXTableCellResolutionCache::StylePaddingCuts& cutSets = resolutions.stylePaddingCuts();
    // Cells side by side mostly bring the set and type of the one before
    // (entries of a map stay where they are).
    std::pair<const pf::Dictionary*, VXTableCellType> lastKey{};
    const VXTableCellResolutionCache::StylePaddingCut* lastCut = nullptr;
    for (const auto& group : rowGroups) {
        const VXTableStyle* style = group->tableDefinition()->tableStyle();
        for (const auto& member : *group->cells()) {
            auto* cell = VXTableCellOf(member);
            if (!cell || !cell->overrides())
                continue;
            const VXTableCellType type = group->cellTypeForCellGridRect(cell->gridRect());
            pf::Dictionary* read = cell->overrides();
            if (!lastCut || lastKey != std::pair{static_cast<const pf::Dictionary*>(read), type}) {
                auto known = cutSets.find({read, type});
                lastCut = known != cutSets.end() ? &known->second : nullptr;
                lastKey = {read, type};
            }
            if (lastCut) {
                if (lastCut->cut.get() != read)
                    cell->setOverrides(lastCut->cut.get());
                continue;
            }
            auto found = styleOnlyByType.find(type);
            if (found == styleOnlyByType.end())
                found = styleOnlyByType
                            .emplace(type, VXResolvedTableCellAttributes::attributesResolutionArrayCellTypeOverridesTableStyle(
                                               type, nullptr, style))
                            .first;
            const VXAttributeResolutionArray& styleOnly = found->second;
            QStringList dropped;
            for (const QString& key : paddingKeys) {
                pf::Object* own = read->objectForKey(key);
                if (!own)
                    continue;
                pf::Object* given = VXResolvedTableCellAttributes::resolveAttributeWithKeyInAttributesResolutionArray(key, styleOnly);
                if (given && own->isEqual(given))
                    dropped.append(key);
            }
            pf::Ref<pf::Dictionary> held(read);
            // The rest made into one new set, no larger than it needs.
            if (!dropped.isEmpty()) {
                auto cut = pf::MutableDictionary::create();
                for (const auto& entry : *read) {
                    const QString* name = entry.key ? entry.key->textIfString() : nullptr;
                    if (!name || !dropped.contains(*name))
                        cut->setObjectForKey(entry.value, entry.key);
                }
                cell->setOverrides(cut->moveToDictionary().get());
            }
            lastCut = &cutSets
                           .emplace(std::pair{read, type},
                                    VXTableCellResolutionCache::StylePaddingCut{held, pf::Ref<pf::Dictionary>(cell->overrides())})
                           .first->second;
            lastKey = {read, type};
        }
    }
}

std::atomic<uint64_t> tableIdentificationCounter{0};

// The stored number in full 64 bits (0 when missing or unreadable).
uint64_t storedTableIdentification(const pf::Dictionary* table)
{
    auto* element = pf::as<pf::Dictionary>(table->objectForKey(kTableIdentification));
    bool ok = false;
    const uint64_t value = element ? pf::stringValue(element->objectForKey(QStringLiteral("value"))).toULongLong(&ok) : 0;
    return ok ? value : 0;
}

// The number to write for a table: the one it was read with while no other
// table of this archive has taken it, else a new one from the process-wide
// counter that this archive has not used either.
uint64_t tableIdentificationToWrite(const VXNewTableDefinition* definition, VXXMLEncoder* encoder)
{
    auto* archiver = dynamic_cast<VXTarsinXMLArchiver*>(encoder);
    const uint64_t stored = definition->storedIdentification();
    if (stored != 0 && (!archiver || archiver->claimTableIdentification(stored)))
        return stored;
    for (;;) {
        const uint64_t fresh = ++tableIdentificationCounter;
        if (fresh != 0 && (!archiver || archiver->claimTableIdentification(fresh))) {
            // A table never numbered keeps its first number, so that saving
            // the same document twice writes the same bytes. The number is
            // not part of the table's value (copies and comparisons ignore
            // it), so taking it down while writing changes nothing else.
            if (stored == 0)
                const_cast<VXNewTableDefinition*>(definition)->setStoredIdentification(fresh);
            return fresh;
        }
    }
}

} // namespace

VXTarsinXMLTableBuilder::VXTarsinXMLTableBuilder() : VXXMLDictionaryBuilder(tableElementBuilders(), nullptr, nullptr)
{
}

pf::Ref<pf::Object> VXTarsinXMLTableBuilder::makeObject(pf::Object* context)
{
    auto table = pf::dynamicCast<pf::Dictionary>(VXXMLDictionaryBuilder::makeObject(context));
    auto* reader = dynamic_cast<VXTarsinXMLUnarchiver*>(context);
    auto groups = pf::MutableArray::create();
    for (const auto& group : rowGroupsWithTableDictionary(table.get(), reader ? &reader->tableResolutions() : nullptr))
        groups->addObject(group);
    return groups;
}

VXTableRowGroupArray VXTarsinXMLTableBuilder::rowGroupsWithTableDictionary(const pf::Dictionary* stored,
                                                                          VXTableStyleResolutions* shared)
{
    VXTableRowGroupArray rowGroups;
    pf::Ref<pf::Dictionary> table = stored ? pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(stored))
                                           : pf::Dictionary::create();
    if (!table->objectForKey(kTableAttributes))
        if (pf::Ref<VXTableStyle> style = VXTableStyle::defaultTableStyleInContext()) {
            auto withStyle = table->mutableCopy();
            withStyle->setObjectForKey(pf::Dictionary::withStringKeys({{QStringLiteral("table-style"), style}}),
                                       kTableAttributes);
            table = withStyle;
        }

    auto* rows = pf::as<pf::Array>(table->objectForKey(kTableRows));
    uint64_t tableRowCount = 0;
    if (rows)
        for (const auto& entry : *rows)
            if (auto* heights = pf::as<pf::Array>(pf::as<pf::Dictionary>(entry) ? pf::as<pf::Dictionary>(entry)->objectForKey(kTableRowHeights) : nullptr))
                tableRowCount += heights->count();

    pf::Ref<VXNewTableDefinition> definition = VXNewTableDefinition::initWithTableDictionary(table.get());
    definition->setStoredIdentification(storedTableIdentification(table.get()));
    pf::Ref<VXNewTableHorizontalMetrics> metrics = VXNewTableHorizontalMetrics::initWithTableDictionary(table.get());
    const int64_t columnCount = int64_t(metrics->columnCount());
    int64_t widestExtent = columnCount;
    bool malformed = false;
    uint64_t rowOffset = 0;
    if (rows) {
        rowGroups.reserve(rows->count());
        for (const auto& entry : *rows) {
            auto* group = pf::as<pf::Dictionary>(entry);
            auto* heights = group ? pf::as<pf::Array>(group->objectForKey(kTableRowHeights)) : nullptr;
            pf::Ref<pf::Array> cells = readableTableCells(group ? pf::as<pf::Array>(group->objectForKey(kTableCells)) : nullptr);
            int64_t widestEnd = 0;
            for (const auto& member : *cells)
                widestEnd = std::max(widestEnd, VXGridRectMaxX(static_cast<VXNewTableCell*>(member.get())->gridRect()));
            widestExtent = std::max(widestExtent, widestEnd);
            if (widestEnd != columnCount)
                malformed = true;
            auto rowGroup = VXNewTableRowGroup::initWithTableDefinitionHorizontalMetricsRowHeightsCellsRowOffsetTableRowCount(
                definition, metrics, heights, cells.get(), rowOffset, tableRowCount);
            rowOffset += rowGroup->rowRange().length;
            rowGroups.push_back(rowGroup);
        }
    }

    if (malformed && VXDiagnosticLoggingOn)
        VXLog_imp(3, "fixing a malformed table on read");
    if (widestExtent > columnCount) {
        if (VXDiagnosticLoggingOn)
            VXLog_imp(3, "adding %lu columns to horizontal metrics", uint64_t(widestExtent - columnCount));
        auto widths = metrics->columnWidths()->mutableCopy();
        while (int64_t(widths->count()) < widestExtent)
            widths->addObject(VXFloat::floatWithNumber(2.0));
        metrics->setColumnWidths(widths.get());
    }
    // Holes are filled whether or not the widths needed repair: a group
    // whose cells reach the last column may still leave positions empty.
    for (const auto& group : rowGroups)
        group->fixupGrid();

    // Nothing changes the definition or its style while the table is read,
    // so cells that stand alike share one resolution of the style.
    VXTableCellResolutionCache resolutions(definition.get(), shared);
    dropStylePaddingsOfRenderedCells(rowGroups, resolutions);
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(rowGroups);
    for (const auto& group : rowGroups)
        group->unrenderCells(&resolutions);
    VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(rowGroups);
    definition->setContainsFormulas(VXNewTableRowGroup::scanForFormulas(rowGroups));
    if (definition->containsFormulas())
        VXNewTableRowGroup::evaluateFormulasWithRowGroupArrayModifyACopy(rowGroups, false);
    return rowGroups;
}

void VXTarsinXMLEncodeTable(const VXTableRowGroupArray& rowGroups, VXXMLEncoder* encoder)
{
    if (rowGroups.empty() || !encoder)
        return;
    const VXNewTableRowGroup* first = rowGroups.front().get();
    const VXNewTableDefinition* definition = first->tableDefinition();
    const VXNewTableHorizontalMetrics* metrics = first->horizontalMetrics();

    // A number unique among the tables of the archive; readers only keep it
    // to write it again.
    const uint64_t identification = tableIdentificationToWrite(definition, encoder);
    encoder->standAloneTagAttributeStringValue(kTableIdentification, QStringLiteral("value"),
                                               QString::number(identification));
    encoder->encodeDictionaryWithTagKeyMappings(definition->rawAttributes(), kTableAttributes, nullptr);
    if (definition->direction())
        encoder->encodeObjectWithTag(definition->direction(), QStringLiteral("direction"));
    encoder->encodeIntegerWithTag(int64_t(definition->headerRowCount()), QStringLiteral("header-row-count"));
    encoder->encodeIntegerWithTag(int64_t(definition->footerRowCount()), QStringLiteral("footer-row-count"));
    encoder->encodeIntegerWithTag(int64_t(definition->leadingColumnCount()), QStringLiteral("leading-column-count"));
    encoder->encodeIntegerWithTag(int64_t(definition->trailingColumnCount()), QStringLiteral("trailing-column-count"));
    if (definition->repeatingHeaderMode())
        encoder->encodeObjectWithTag(definition->repeatingHeaderMode(), QStringLiteral("repeating-header-mode"));
    encoder->encodeArrayWithTagElementTags(metrics->columnWidths(), kTableColumnWidths, QStringLiteral("column-width"));
    encoder->encodeFloatWithTag(metrics->leadingSpace(), QStringLiteral("leading-space"));
    encoder->encodeFloatWithTag(metrics->leadingOverrideBleed(), QStringLiteral("leading-bleed"));
    encoder->encodeFloatWithTag(metrics->trailingOverrideBleed(), QStringLiteral("trailing-bleed"));
    encoder->startChildWithTag(kTableRows);
    // Nothing changes the definition or its style while the table is
    // written, so cells that stand alike share one resolution of the style.
    auto* archiver = dynamic_cast<VXTarsinXMLArchiver*>(encoder);
    VXTableCellResolutionCache resolutions(definition, archiver ? &archiver->tableResolutions() : nullptr);
    VXCellAttributeSetPool ownAttributeSets;
    VXCellAttributeSetPool& attributeSets = archiver ? archiver->cellAttributeSets() : ownAttributeSets;
    const QString cellTag = QStringLiteral("cell");
    for (const auto& group : rowGroups) {
        encoder->startChildWithTag(QStringLiteral("row-group"));
        encoder->encodeArrayWithTagElementTags(group->rowHeights(), kTableRowHeights, QStringLiteral("row-height"));
        encoder->startChildWithTag(kTableCells);
        group->encodeRenderedCellsWithTag(encoder, cellTag, &resolutions, &attributeSets);
        encoder->endChild();   // cells
        encoder->endChild();   // row-group
    }
    encoder->endChild();
}
