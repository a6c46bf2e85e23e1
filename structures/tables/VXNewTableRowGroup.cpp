/*
 * Keeps a block of a table's rows as cells on a grid, and turns those cells between the stored
 * form and the shown form, in which the table style is worked into them. Cell rects count rows
 * from the top of their own group; the row offset is added when the style is asked what stands
 * there. Rendering works on copies, whereas unrendering, flag updates, grid filling and padding
 * hints change the held cells in place, some of them from const methods. The static functions at
 * the end take the groups of one table in order and place each by the row counts of those before
 * it.
 */
#include "structures/tables/VXNewTableRowGroup.h"

#include "foundation/containers/VXExceptionNames.h"
#include "foundation/logging/VXLog.h"
#include "text/ranges/VXQuantizing.h"
#include "structures/tables/VXTableValues.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "text/vocabulary/VXTextKeyLists.h"

#include "pf/Exception.h"
#include "pf/Format.h"

#include <map>
#include <unordered_map>

namespace {

// Null becomes an empty array, so the constructor leaves neither rowHeights_ nor cells_ null for a
// null argument, and the methods here count and walk both without a check.
pf::Ref<pf::Array> rowGroupArrayCopy(const pf::Array* array)
{
    return array ? pf::dynamicCast<pf::Array>(array->copy()) : pf::Array::create();
}

// The hint field of each side, and what a neighbour across it records.
struct PaddingHintSide {
    const char* key;           // the listed cell's override
    // Bit position of a two-bit field in the neighbour's hint byte: 0 for its top, 2 for its
    // bottom, 4 for its leading and 6 for its trailing side.
    int neighbourShift;        // the field of the neighbour that faces it
};

} // namespace

VXNewTableRowGroup::VXNewTableRowGroup(const pf::Ref<VXNewTableDefinition>& definition,
                                       const pf::Ref<VXNewTableHorizontalMetrics>& metrics, const pf::Array* rowHeights,
                                       const pf::Array* cells, uint64_t rowOffset, uint64_t tableRowCount)
    : definition_(definition), metrics_(metrics), rowHeights_(rowGroupArrayCopy(rowHeights)),
      cells_(rowGroupArrayCopy(cells)), rowOffset_(rowOffset), tableRowCount_(tableRowCount)
{
}

// Each cell is copied, so that changing a cell of the new group leaves this one alone; the metrics
// object is shared by both groups.
pf::Ref<VXNewTableRowGroup> VXNewTableRowGroup::copyWithTableDefinition(const pf::Ref<VXNewTableDefinition>& definition) const
{
    auto cells = pf::MutableArray::withCapacity(cells_->count());
    for (const auto& cell : *cells_)
        cells->addObject(static_cast<VXNewTableCell*>(cell.get())->copyCell());
    return pf::make<VXNewTableRowGroup>(definition, metrics_, rowHeights_.get(), cells.get(), rowOffset_, tableRowCount_);
}

VXGridSize VXNewTableRowGroup::gridSize() const
{
    // The width comes from the metrics, and is 0 without them. The height is the number of row
    // heights, whatever rows the cells themselves cover.
    return {int64_t(metrics_ ? metrics_->columnCount() : 0), int64_t(rowHeights_->count())};
}

VXNewTableCell* VXNewTableRowGroup::cellAt(uint64_t index) const
{
    // An index past the end gives null instead of failing, and callers rely on that as their
    // bounds check.
    return index < cells_->count() ? VXTableCellOf(cells_->objectAtIndex(index)) : nullptr;
}

VXNewTableCell* VXNewTableRowGroup::cellAtIndex(uint64_t index) const
{
    return cellAt(index);
}

VXNewTableCell* VXNewTableRowGroup::cellAtGridPoint(VXGridPoint point) const
{
    // A linear search in array order, so the first cell that covers the point wins. The point
    // counts rows from this group's top, and a cell spanning several points answers for each of
    // them.
    for (const auto& member : *cells_)
        if (auto* cell = VXTableCellOf(member); cell && VXGridPointInRect(point, cell->gridRect()))
            return cell;
    return nullptr;
}

VXTableCellTypeRecord VXNewTableRowGroup::cellTypeRecordForCellGridRect(VXGridRect rect) const
{
    // Header and footer places depend on the whole table, so the rect is moved to table rows and
    // measured against the table's row count, not the group's. With a row offset of 10, a cell at
    // row 2 here is looked up at row 12.
    const VXGridSize table{gridSize().width, int64_t(tableRowCount_)};
    return definition_->cellTypeRecordForCellGridRectInGridSize(VXGridRectOffset(rect, 0, int64_t(rowOffset_)), table);
}

VXTableCellType VXNewTableRowGroup::cellTypeForCellGridRect(VXGridRect rect) const
{
    // Works from the counts of header and footer rows and of leading and trailing columns alone,
    // with the same shift to table rows as cellTypeRecordForCellGridRect.
    const VXTableCellTypeCounts counts = definition_->cellTypeCounts();
    return VXTableCellTypeForGridRectInGridSize(gridSize().width, int64_t(tableRowCount_), counts.headerRows, counts.footerRows,
                                                counts.leadingColumns, counts.trailingColumns,
                                                VXGridRectOffset(rect, 0, int64_t(rowOffset_)));
}

pf::Ref<VXResolvedTableCellAttributes> VXNewTableRowGroup::resolvedAttributesForCellAtIndex(uint64_t index) const
{
    VXNewTableCell* cell = cellAt(index);
    if (!cell)
        return nullptr;
    // The inverse outer padding carries what neighbouring cells recorded through
    // processInversePaddingHintsWithRowGroupArray, so hints have to be brought up to date before a
    // cell is resolved for them to count.
    return VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        cellTypeRecordForCellGridRect(cell->gridRect()), cell->overrides(), cell->inverseOuterPadding(),
        definition_.get());
}

pf::Ref<VXNewTableCell> VXNewTableRowGroup::renderedCellCopyAtIndex(uint64_t index, VXTableCellResolutionCache* cache) const
{
    // Unlike resolvedAttributesForCellAtIndex, which answers null, this throws when there is no
    // cell at the index.
    VXNewTableCell* cell = cellAt(index);
    if (!cell)
        throw pf::Exception(VXInternalInconsistencyExceptionName,
                            pf::stringWithFormat("%s index out of bounds", "-[VXNewTableRowGroup renderedCellAtIndex:]"));
    // The copy is what gets rendered, so the held cell keeps its stored form and can be rendered
    // again.
    pf::Ref<VXNewTableCell> rendered = cell->copyCell();
    if (const VXTableCellResolutionCache::Entry* entry = cachedResolution(cell, cache)) {
        rendered->renderWithResolvedAttributesSharedOverrides(entry->resolved.get(), entry->renderedOverrides);
        return rendered;
    }
    rendered->renderWithResolvedAttributes(resolvedAttributesForCellAtIndex(index).get());
    return rendered;
}

const VXTableCellResolutionCache::Entry* VXNewTableRowGroup::cachedResolution(const VXNewTableCell* cell,
                                                                             VXTableCellResolutionCache* cache) const
{
    // Callers take null to mean that they must resolve the cell themselves. An entry that is
    // returned belongs to the cache, not to the caller.
    if (!cache || cache->definition() != definition_.get())
        return nullptr;   // another table's answers
    const VXTableCellTypeRecord record = cellTypeRecordForCellGridRect(cell->gridRect());
    // Without overrides the answer depends on the cell's place and its hints alone, so cells
    // standing alike can share one entry.
    if (!cell->overrides())
        return &cache->styleOnlyResolution(record, cell->inverseOuterPadding());
    return cache->resolutionWithOverrides(record, cell->overrides(), cell->inverseOuterPadding());
}

VXNewTableCell* VXNewTableRowGroup::renderedCellAtIndex(uint64_t index) const
{
    // The member keeps the copy alive for the raw pointer returned, and the next call replaces it.
    // A caller that needs two rendered cells at once should take renderedCellCopyAtIndex, which
    // hands over a reference.
    lastRenderedCell_ = renderedCellCopyAtIndex(index);
    return lastRenderedCell_.get();
}

void VXNewTableRowGroup::forEachShownCellText(const std::function<void(const pf::AttributedString*)>& block) const
{
    // Calls the block in cell order and passes over cells without text.
    for (uint64_t i = 0; i < cells_->count(); ++i) {
        VXNewTableCell* cell = cellAt(i);
        const pf::AttributedString* contents = cell ? cell->contents() : nullptr;
        if (!contents)
            continue;
        const pf::Ref<VXResolvedTableCellAttributes> resolved = resolvedAttributesForCellAtIndex(i);
        // Text that rendering would leave as it is goes to the block directly, which saves a copy.
        // The block may therefore be given the cell's own stored text.
        if (!resolved || !resolved->renderingChangesString(contents)) {
            block(contents);
            continue;
        }
        const pf::Ref<pf::MutableAttributedString> shown = resolved->renderCellContents(contents);
        // The rendered text is held here just for this call, so a block that wants it for longer
        // has to take a reference.
        block(shown.get());
    }
}

pf::Ref<pf::Array> VXNewTableRowGroup::renderedCells(VXTableCellResolutionCache* cache) const
{
    // The result has one member for each cell, in the same order, so indexes into it match indexes
    // into cells_.
    auto rendered = pf::MutableArray::withCapacity(cells_->count());
    for (uint64_t i = 0; i < cells_->count(); ++i)
        rendered->addObject(renderedCellCopyAtIndex(i, cache));
    return rendered;
}

void VXNewTableRowGroup::encodeRenderedCellsWithTag(VXXMLEncoder* encoder, const QString& tag,
                                                    VXTableCellResolutionCache* cache, VXCellAttributeSetPool* pool) const
{
    for (uint64_t i = 0; i < cells_->count(); ++i) {
        VXNewTableCell* cell = cellAt(i);
        encoder->startChildWithTag(tag);
        // With a cache entry the cell is encoded straight from the shared resolution and its
        // rendering memo, and no rendered copy of the cell is made. Without one, a copy is
        // rendered first and then encoded.
        if (const VXTableCellResolutionCache::Entry* entry = cell ? cachedResolution(cell, cache) : nullptr) {
            cell->encodeRenderedWithVXXMLCoderSetPool(encoder, pool, entry->resolved.get(), entry->renderedOverrides,
                                                      entry->rendering.get());
        } else {
            renderedCellCopyAtIndex(i, cache)->encodeWithVXXMLCoderSetPool(encoder, pool);
        }
        encoder->endChild();
    }
}

pf::Ref<pf::Object> VXNewTableRowGroup::rowArrayOfStrings() const
{
    // Keyed by the row in which a cell begins. The map is sorted, so rows come out from top to
    // bottom whatever the order of the cells, while the cells within a row keep their array order.
    // A row in which no cell begins gets no array: cells starting at rows 0 and 2 alone give two
    // arrays, not three.
    std::map<int64_t, pf::Ref<pf::MutableArray>> rowsByTop;
    for (uint64_t i = 0; i < cells_->count(); ++i) {
        pf::Ref<pf::MutableArray>& row = rowsByTop[cellAt(i)->gridRect().origin.y];
        if (!row)
            row = pf::MutableArray::create();
        row->addObject(renderedCellCopyAtIndex(i)->contents());
    }
    auto rows = pf::MutableArray::withCapacity(rowsByTop.size());
    for (const auto& [top, row] : rowsByTop)
        rows->addObject(row);
    return rows;
}

// The outer paddings a cell's overrides hold, worked out again only when a
// cell brings another set than the last: the cells of a table read share
// their override sets. The set is held, so that its address names no other.
// With the cache's list, the sets met in earlier row groups of the table are
// answered from it.
struct VXNewTableRowGroup::OuterPaddingsOfOverrides {
    // The set that the paddings below were taken from.
    pf::Ref<pf::Dictionary> overrides;
    bool reusable = false;   // an immutable set, which cannot change behind it
    // Null when the set holds none of the outer padding keys, which callers read as nothing to
    // add.
    pf::Ref<pf::MutableDictionary> paddings;
    // The list kept by the cache, or null when there is no cache for this table; then just the
    // last set is remembered.
    std::vector<VXTableCellResolutionCache::OuterPaddingsOfSet>* known = nullptr;
    // A table's cells share a few sets; cells with sets of their own are
    // worked out each time rather than kept.
    static constexpr size_t kKnownSets = 16;

    // The reference returned is to the member, so the next call may change what it shows; use it
    // up before asking about another set.
    const pf::Ref<pf::MutableDictionary>& of(pf::Dictionary* set)
    {
        // Sets are told apart by address, not by value. The flag is needed as well, because a
        // mutable set may hold other values at the same address by the next call.
        if (set == overrides.get() && reusable)
            return paddings;
        if (known && set)
            for (const auto& met : *known)
                if (met.overrides.get() == set) {
                    // Taken over as the current set too, so that a following cell with the same
                    // set is answered by the first test without a search.
                    overrides = met.overrides;
                    reusable = true;
                    paddings = met.paddings;
                    return paddings;
                }
        overrides = set;
        // A null set is not reusable either, but working it out again costs nothing, as the key
        // loop is skipped.
        reusable = set && !pf::as<pf::MutableDictionary>(set);
        paddings = nullptr;
        if (set)
            for (const QString& key : allCellOuterPaddingAttributeKeys())
                if (pf::Object* value = set->objectForKey(key)) {
                    if (!paddings)
                        paddings = pf::MutableDictionary::create();
                    paddings->setObjectForKey(pf::Ref<pf::Object>(value), key);
                }
        // A set without outer paddings is listed too, with null paddings, so that it need not be
        // searched again. Once 16 sets are listed, a further one is worked out but not added, and
        // is remembered just while it stays the last one met.
        if (known && reusable && known->size() < kKnownSets)
            known->push_back({overrides, paddings});
        return paddings;
    }
};

void VXNewTableRowGroup::unrenderCellAtIndexWithCache(uint64_t index, VXTableCellResolutionCache* cache) const
{
    // A single cell has no neighbours to share with, so its paddings are worked out for this call
    // and dropped.
    OuterPaddingsOfOverrides paddings;
    unrenderCellAtIndexWithCachePaddings(index, cache, paddings);
}

void VXNewTableRowGroup::unrenderCellAtIndexWithCachePaddings(uint64_t index, VXTableCellResolutionCache* cache,
                                                             OuterPaddingsOfOverrides& outerPaddings) const
{
    // Works in three steps: resolve what the style gives the cell without overrides, put in the
    // borders that its own paddings bring about, then let the cell take the result out of its
    // attributes. The held cell itself is changed, and an index without a cell does nothing.
    VXNewTableCell* cell = cellAt(index);
    if (!cell)
        return;
    // Clearing the local pointer sends the cell down the uncached path below, where it is resolved
    // with this group's own definition.
    if (cache && cache->definition() != definition_.get())
        cache = nullptr;   // another table's answers
    // What the style alone gives the cell where it stands.
    const VXTableCellTypeRecord record = cellTypeRecordForCellGridRect(cell->gridRect());
    pf::Ref<VXResolvedTableCellAttributes> styleOnly;
    pf::Ref<pf::Dictionary> styleOnlyAttributes;
    // Owned by the cache entry; it stays null without a cache, and the cell is then unrendered
    // without a memo.
    VXUnrenderingMemo* memo = nullptr;
    if (cache) {
        const VXTableCellResolutionCache::Entry& entry = cache->styleOnlyResolution(record, cell->inverseOuterPadding());
        styleOnly = entry.resolved;
        styleOnlyAttributes = entry.attributes;
        // Cells standing alike bring the same sets, which the memo shares
        // and answers without working them out again.
        memo = entry.unrendering.get();
    } else {
        styleOnly = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
            record, nullptr, cell->inverseOuterPadding(), definition_.get());
        styleOnlyAttributes = styleOnly->attributes();
    }
    // A cell's own outer padding chooses the outer border for that side, so
    // the borders it shows without overriding them are those resolved with
    // its paddings; compared with the style's alone, they would stay behind
    // as overrides the cell never had.
    const pf::Ref<pf::MutableDictionary>& paddings = outerPaddings.of(cell->overrides());
    pf::Ref<pf::Dictionary> given = styleOnlyAttributes;
    if (paddings) {
        // The style-only attributes may belong to a cache entry that other cells use, so the
        // borders are changed in a copy. Writing into the shared set would give this cell's
        // borders to the others.
        auto borders = styleOnlyAttributes->mutableCopy();
        // Just the paddings are passed as overrides, not the cell's whole set. Border overrides of
        // its own would otherwise be part of the comparison, and could not be told from what the
        // style gives.
        auto withPaddings = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
            record, paddings.get(), cell->inverseOuterPadding(), definition_.get());
        pf::Ref<pf::Dictionary> shown = withPaddings->attributes();
        // The four borders alone are replaced. The paddings are left as the style gives them, so
        // that the cell's own values still differ from the set compared with and can be kept as
        // overrides.
        for (const char* key : {"cell-border-top", "cell-border-bottom", "cell-border-leading", "cell-border-trailing"})
            borders->setObjectForKey(pf::Ref<pf::Object>(shown->objectForKey(key)), key);
        given = borders;
    }
    // The memo gives the runs it changes sets already shared.
    cell->unrenderWithResolvedAttributesCellAttributes(styleOnly.get(), given.get(), memo);
}

void VXNewTableRowGroup::unrenderCells(VXTableCellResolutionCache* cache) const
{
    // One memory for the whole walk, so that a run of cells sharing an override set has its
    // paddings worked out once.
    OuterPaddingsOfOverrides paddings;
    if (cache && cache->definition() == definition_.get())
        paddings.known = &cache->outerPaddingsOfSets();
    for (uint64_t i = 0; i < cells_->count(); ++i)
        unrenderCellAtIndexWithCachePaddings(i, cache, paddings);
}

bool VXNewTableRowGroup::updateCellFlags() const
{
    bool changed = false;
    // updateFlags() stands first in the expression on purpose: with the operands the other way
    // round, the first change would stop the remaining cells from being updated.
    for (const auto& member : *cells_)
        if (auto* cell = VXTableCellOf(member))
            changed = cell->updateFlags() || changed;
    return changed;
}

// True when the cells, in their order, stand side by side across the whole
// grid, each as tall as it: a row group read from a file, with no hole.
bool VXNewTableRowGroup::cellsTileGridInOrder() const
{
    const VXGridSize size = gridSize();
    // The column at which the next cell has to begin. On a grid of three columns, a cell two wide
    // at 0 moves it to 2, and a cell one wide at 2 moves it to 3, which equals the width, so the
    // row is full. A gap, an overlap or cells out of order fail the test at the cell where they
    // show.
    int64_t end = 0;
    for (const auto& member : *cells_) {
        auto* cell = VXTableCellOf(member);
        if (!cell)
            return false;
        const VXGridRect r = cell->gridRect();
        if (r.origin.x != end || r.origin.y != 0 || r.size.height != size.height || r.size.width <= 0)
            return false;
        end += r.size.width;
    }
    // A grid without rows does not count as tiled, and neither does one whose cells stop short of
    // the last column.
    return end == size.width && size.height > 0;
}

void VXNewTableRowGroup::fixupGrid()
{
    // A quick way out for the plain case, which needs no grid to be built.
    if (cellsTileGridInOrder())
        return;
    const VXGridSize size = gridSize();
    // The held cells are laid on a grid first, so that the points left without a value are the
    // holes to fill.
    auto grid = VXCellGrid::initWithGridSize(size);
    for (const auto& member : *cells_)
        if (auto* cell = VXTableCellOf(member))
            grid->setValueForGridRect(cell, cell->gridRect());

    std::vector<pf::Ref<VXNewTableCell>> added;
    auto empty = [&](int64_t x, int64_t y) { return !grid->valueAtGridPoint({x, y}); };
    for (int64_t y = 0; y < size.height; ++y) {
        for (int64_t x = 0; x < size.width; ++x) {
            if (!empty(x, y))
                continue;
            // A hole grows to the right first and then downwards for as long as the whole width
            // stays empty. On a grid three wide and two high with one cell at (0, 0), the scan
            // finds (1, 0) and makes a cell two by two there, then finds (0, 1) and makes a cell
            // one by one.
            int64_t width = 1;
            while (x + width < size.width && empty(x + width, y))
                ++width;
            int64_t height = 1;
            auto rowEmpty = [&](int64_t row) {
                for (int64_t k = x; k < x + width; ++k)
                    if (!empty(k, row))
                        return false;
                return true;
            };
            while (y + height < size.height && rowEmpty(y + height))
                ++height;
            // The filler holds the text of eotString() and has no overrides.
            auto cell = VXNewTableCell::initWithGridRectContentsOverrides(
                VXGridRectMake(x, y, width, height), pf::AttributedString::create(eotString()).get(), nullptr);
            // Entered at once, so that the scan finds these points taken and does not fill them a
            // second time.
            grid->setValueForGridRect(cell.get(), cell->gridRect());
            added.push_back(cell);
        }
    }
    // Without a hole the array is left alone, and so is the order of its cells.
    if (added.empty())
        return;
    if (VXDiagnosticLoggingOn)
        VXLog_imp(3, "adding %lu cells to row", uint64_t(added.size()));
    auto cells = pf::MutableArray::create();
    // The array is rebuilt from the grid and takes the order in which the grid hands out its
    // cells. An index taken before this call may name another cell afterwards.
    grid->addAllCellsToArray(cells.get());
    cells_ = cells;
}

pf::Ref<pf::Object> VXNewTableRowGroup::tableRowGroupByModifyingCellContentsInRangeWithBlock(
    pf::Range range, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block) const
{
    return tableRowGroupByModifyingCellContentsInRangeWithBlockCache(range, block, nullptr);
}

namespace {

// A copy of a cell's text with each run given the set the memo renders it
// with.
pf::Ref<pf::MutableAttributedString> renderedContentsWithMemo(const pf::AttributedString* contents,
                                                              VXCellRenderingMemo* memo)
{
    // Null text becomes an empty string, which has no runs to walk and comes back as it is.
    pf::Ref<pf::MutableAttributedString> copy = contents ? contents->mutableCopy() : pf::MutableAttributedString::create();
    const uint64_t length = copy->length();
    // Collected first: setting attributes while walking would merge the
    // runs under the walk.
    std::vector<std::pair<pf::Range, pf::Ref<pf::Dictionary>>> changes;
    for (uint64_t at = 0; at < length;) {
        pf::Range run;
        pf::Dictionary* attributes = copy->attributesAtIndex(at, &run);
        // Cut to the length of the text, so that the last range collected cannot reach past its
        // end.
        const uint64_t runEnd = std::min(pf::maxRange(run), length);
        pf::Dictionary* rendered = memo->renderedSet(attributes);
        // Compared by address: when the memo hands back the very set it was given, the run needs
        // no change.
        if (rendered != attributes)
            changes.emplace_back(pf::makeRange(at, runEnd - at), pf::Ref<pf::Dictionary>(rendered));
        at = runEnd;
    }
    // Setting attributes leaves the length alone, so the ranges collected above still fit while
    // they are applied one after another.
    for (const auto& [range, attributes] : changes)
        copy->setAttributesRange(attributes, range);
    return copy;
}

} // namespace

pf::Ref<VXNewTableRowGroup> VXNewTableRowGroup::tableRowGroupByModifyingCellContentsInRangeWithBlockCache(
    pf::Range range, const std::function<bool(uint64_t, pf::MutableAttributedString*)>& block,
    VXTableCellResolutionCache* cache) const
{
    // Stays null until the block returns true for a cell, so a null result means that nothing was
    // changed and the caller can keep using this group.
    pf::Ref<VXNewTableRowGroup> copy;
    // A range reaching past the last cell is cut to the cells there are, and one that starts past
    // it visits none.
    const uint64_t end = std::min<uint64_t>(pf::maxRange(range), cells_->count());
    for (uint64_t i = range.location; i < end; ++i) {
        const VXTableCellResolutionCache::Entry* entry = cachedResolution(cellAt(i), cache);
        pf::Ref<VXResolvedTableCellAttributes> resolved = entry ? entry->resolved : resolvedAttributesForCellAtIndex(i);
        // Through the resolution's memos, cells that stand alike and bring
        // the same sets are shown with one rendered set and given one set
        // back, so a pass over every cell of a long table neither makes a
        // set a cell twice nor leaves each cell a copy of its own.
        pf::Ref<pf::MutableAttributedString> shown =
            entry ? renderedContentsWithMemo(cellAt(i)->contents(), entry->rendering.get())
                  : resolved->renderCellContents(cellAt(i)->contents());
        // The block is given the text as shown and may change it freely, since it is a copy;
        // returning false throws those changes away.
        if (!block(i, shown.get()))
            continue;
        // Made at the first change and used for the later ones too, so however many cells change,
        // the group is copied once.
        if (!copy)
            copy = copyGroup();
        // The style's share has to come out again before the text is stored; left in, it would
        // stay in the cell as attributes of its own. The same resolution is used both ways, so
        // what was added is what is taken out.
        resolved->applyUnrenderingOnString(shown.get(), entry ? entry->unrendering.get() : nullptr);
        VXNewTableCell* changed = copy->cellAt(i);
        // The text goes into the cell of the copy, and this group keeps what it had.
        changed->contents()->setAttributedString(shown.get());
        changed->updateFlags();
    }
    return copy;
}

void VXNewTableRowGroup::addRelatedStylesToStyleSet(VXStyleSet* styleSet) const
{
    // The definition brings the styles of the table as a whole, and the cells add those of their
    // own.
    definition_->addRelatedStylesToStyleSet(styleSet);
    for (const auto& member : *cells_)
        if (auto* cell = VXTableCellOf(member))
            cell->addRelatedStylesToStyleSet(styleSet);
}

bool VXNewTableRowGroup::isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const
{
    if (other == this)
        return true;
    auto* o = dynamic_cast<const VXNewTableRowGroup*>(other);
    // The row offset and the table's row count take part, so two groups with equal cells at
    // different places in a table are not equal. hasCellsAlike is the test that leaves the place
    // out.
    return o && VXObjectsOrNilsDeeplyEqual(definition_.get(), o->definition_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(metrics_.get(), o->metrics_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(rowHeights_.get(), o->rowHeights_.get(), ignoreStyleIDs)
           && VXObjectsOrNilsDeeplyEqual(cells_.get(), o->cells_.get(), ignoreStyleIDs) && rowOffset_ == o->rowOffset_
           && tableRowCount_ == o->tableRowCount_;
}

bool VXNewTableRowGroup::hasCellsAlike(const VXNewTableRowGroup* other) const
{
    // Compares the cells and nothing else: definition, metrics, row heights and place in the table
    // may all differ between two groups found alike.
    if (!other || other->cells_->count() != cells_->count())
        return false;
    for (uint64_t i = 0; i < cells_->count(); ++i) {
        const VXNewTableCell* a = cellAt(i);
        const VXNewTableCell* b = other->cellAt(i);
        if (a == b)
            continue;
        // The hints and the formula flag are tested by themselves first, so a difference in either
        // settles the matter before any text is compared.
        if (!a || !b || a->inverseOuterPadding() != b->inverseOuterPadding() ||
            a->containsFormulas() != b->containsFormulas())
            return false;
        // Copies share their runs' attribute sets: equal values are the
        // quick answer, the deep comparison the thorough one.
        const bool equalValues = VXGridRectsEqual(a->gridRect(), b->gridRect()) &&
                                 pf::isEqual(a->overrides(), b->overrides()) &&
                                 a->contents()->isEqualToAttributedString(b->contents());
        // Values that are not equal may still be deeply equal, so the slower test has the last
        // word. It is run with style IDs counting.
        if (!equalValues && !a->isDeeplyEqualIgnoreStyleIDs(b, false))
            return false;
    }
    return true;
}

QString VXNewTableRowGroup::description() const
{
    QString text = QStringLiteral("table row group {\n");
    for (const auto& cell : *cells_)
        text += cell->description();
    return text + QStringLiteral("}");
}

// ---- the row groups of one table ----

pf::Ref<pf::AttributedString> VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
    const VXTableRowGroupArray& rowGroups, const pf::Dictionary* attributes)
{
    auto text = pf::MutableAttributedString::create();
    // Nothing encloses the run here, so each set holds the given attributes and its group. The
    // text is one character long for each group, and empty for no groups.
    appendRunOfRowGroupArraySurroundingAttributesEnclosing(text.get(), rowGroups, attributes, nullptr);
    return text;
}

void VXNewTableRowGroup::appendRunOfRowGroupArraySurroundingAttributesEnclosing(pf::MutableAttributedString* text,
                                                                                const VXTableRowGroupArray& rowGroups,
                                                                                const pf::Dictionary* attributes,
                                                                                const pf::Dictionary* enclosing)
{
    // Each set made once, with its group and what encloses it: adding the
    // enclosing attributes over a run appended first made every set twice.
    // The sets differ only in their group, so the first is made as adding
    // would make it and the others are copies of it holding their own
    // group in its place; unless the enclosing attributes name a group
    // themselves, which they would put over each set's.
    const QString placeholder{QChar(VXTableRowGroupCharacter)};
    // Worked out once, as it decides for all groups whether the first set can serve as the pattern
    // for the others.
    const bool enclosingNamesGroup = enclosing && enclosing->objectForKey(kInlineTableRowGroupKey);
    pf::Ref<pf::Dictionary> first;
    for (const auto& group : rowGroups) {
        if (first && !enclosingNamesGroup) {
            // The copy still holds the first group, so the key has to be set before the set is
            // used.
            auto carried = first->mutableCopy();
            carried->setObjectForKey(group, kInlineTableRowGroupKey);
            text->appendStringWithAttributes(placeholder, carried->moveToDictionary());
            continue;
        }
        // The set is built from a copy of the caller's attributes, or from nothing when they are
        // null; the caller's own dictionary is not touched.
        auto carried = attributes ? attributes->mutableCopy() : pf::MutableDictionary::create();
        carried->setObjectForKey(group, kInlineTableRowGroupKey);
        if (enclosing) {
            // A set already holding every enclosing value keeps its own.
            bool same = true;
            // One enclosing value that is missing or different is enough to have all the enclosing
            // entries added, and they then replace the set's own values under the same keys.
            for (const auto& entry : *enclosing)
                same = same && pf::isEqual(carried->objectForKey(entry.key), entry.value.get());
            if (!same)
                carried->addEntriesFromDictionary(enclosing);
        }
        first = carried->moveToDictionary();
        text->appendStringWithAttributes(placeholder, first);
    }
}

VXTableRowGroupArray VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(const pf::AttributedString* text, uint64_t offset)
{
    VXTableRowGroupArray groups;
    // Rows of another kind are left out, so an index into the result need not be the index of the
    // row in the text.
    for (const auto& row : tableRowsAtOffset(text, offset))
        if (auto* group = pf::as<VXNewTableRowGroup>(row))
            groups.emplace_back(group);
    return groups;
}

pf::Ref<VXCellGrid> VXNewTableRowGroup::cellGridWithRowGroupArray(const VXTableRowGroupArray& rowGroups)
{
    auto grid = VXCellGrid::create();
    int64_t rowsBefore = 0;
    for (const auto& group : rowGroups) {
        // Cells are entered at their row in the whole table. With groups of two and three rows, a
        // cell at row 1 of the second group goes in at row 3. The place comes from the order of
        // the array, and the groups' own row offsets are not read.
        for (const auto& member : *group->cells_)
            if (auto* cell = VXTableCellOf(member))
                grid->setValueForGridRect(cell, VXGridRectOffset(cell->gridRect(), 0, rowsBefore));
        rowsBefore += int64_t(group->rowHeights_->count());
    }
    return grid;
}

void VXNewTableRowGroup::processInversePaddingHintsWithRowGroupArray(const VXTableRowGroupArray& rowGroups)
{
    const QStringList paddingKeys = allCellOuterPaddingAttributeKeys();
    // Most tables hold no cell with an outer padding of its own: their
    // hints are all cleared, and no grid of neighbours is needed.
    bool anyPadded = false;
    // Cells next to each other often share one override set, and this saves looking through the
    // same set again.
    const pf::Dictionary* lastWithout = nullptr;   // held by a cell throughout
    for (const auto& group : rowGroups)
        for (const auto& member : *group->cells_) {
            auto* cell = VXTableCellOf(member);
            if (!cell)
                continue;
            // Comes before the test that may skip the rest, because the hints of every cell have
            // to be cleared, also after a padded one was found. Old hints would otherwise outlast
            // the padding that caused them.
            cell->setInverseOuterPadding(0);
            pf::Dictionary* overrides = cell->overrides();
            if (anyPadded || !overrides || overrides == lastWithout)
                continue;
            for (const QString& key : paddingKeys)
                anyPadded = anyPadded || overrides->objectForKey(key);
            lastWithout = overrides;
        }
    if (!anyPadded)
        return;
    auto grid = VXCellGrid::create();
    // Collected rather than handled on the spot, since a neighbour below or after the cell is not
    // on the grid until the walk is done.
    std::vector<std::pair<VXNewTableCell*, VXGridRect>> padded;
    int64_t rowsBefore = 0;
    for (const auto& group : rowGroups) {
        for (const auto& member : *group->cells_) {
            auto* cell = VXTableCellOf(member);
            if (!cell)
                continue;
            cell->setInverseOuterPadding(0);
            const VXGridRect rect = VXGridRectOffset(cell->gridRect(), 0, rowsBefore);
            grid->setValueForGridRect(cell, rect);
            if (pf::Dictionary* overrides = cell->overrides())
                for (const QString& key : paddingKeys)
                    if (overrides->objectForKey(key)) {
                        // Listed once however many sides are padded; the loop over the sides below
                        // asks for each key by itself.
                        padded.emplace_back(cell, rect);
                        break;
                    }
        }
        rowsBefore += int64_t(group->rowHeights_->count());
    }

    const VXGridSize size = grid->gridSize();
    for (const auto& [cell, rect] : padded) {
        const int64_t x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
        // Each strip is one row or column thick and lies just outside one edge of the cell. The
        // shift names the neighbour's side facing that edge: the cell above is touched at its
        // bottom, so it gets field 2.
        const std::pair<VXGridRect, PaddingHintSide> sides[] = {
            {VXGridRectMake(x, y - 1, w, 1), {"outer-padding-top", 2}},
            {VXGridRectMake(x, y + h, w, 1), {"outer-padding-bottom", 0}},
            {VXGridRectMake(x - 1, y, 1, h), {"outer-padding-leading", 6}},
            {VXGridRectMake(x + w, y, 1, h), {"outer-padding-trailing", 4}},
        };
        for (const auto& [strip, side] : sides) {
            // A cell at the edge of the table has no neighbour on that side, and its strip falls
            // outside the grid.
            const bool inside = strip.origin.x >= 0 && strip.origin.y >= 0 && VXGridRectMaxX(strip) <= size.width
                                && VXGridRectMaxY(strip) <= size.height;
            pf::Object* value = cell->overrides() ? cell->overrides()->objectForKey(side.key) : nullptr;
            if (!inside || !value)
                continue;
            // An override of zero is recorded as 1 and another value as 2, which leaves 0 for a
            // side where no neighbour has set a padding.
            const int hint = VXTableNumberValue(value) == 0 ? 1 : 2;
            // The strip is walked point by point because several smaller cells may lie along one
            // edge. A wide neighbour is met more than once, which changes nothing after the first
            // time.
            for (int64_t sy = strip.origin.y; sy < VXGridRectMaxY(strip); ++sy)
                for (int64_t sx = strip.origin.x; sx < VXGridRectMaxX(strip); ++sx) {
                    VXNewTableCell* neighbour = grid->valueAtGridPoint({sx, sy});
                    if (!neighbour)
                        continue;
                    const uint8_t hints = neighbour->inverseOuterPadding();
                    // The larger hint stays, so the result does not depend on the order in which
                    // padded cells are handled. The two bits are cleared before the new value goes
                    // in, and the other sides are kept: hints of 1 with hint 2 at shift 2 become 1
                    // | 8 = 9.
                    if (((hints >> side.neighbourShift) & 3) < hint)
                        neighbour->setInverseOuterPadding(
                            uint8_t((hints & ~(3 << side.neighbourShift)) | (hint << side.neighbourShift)));
                }
        }
    }
}

VXGridRect VXNewTableRowGroup::cellGridRectWithRowGroupArrayRowOffsetCellIndex(const VXTableRowGroupArray& rowGroups,
                                                                              uint64_t groupIndex, uint64_t cellIndex)
{
    // Gives the cell's rect in rows of the whole table, by adding the rows of the groups before it
    // to its own top.
    int64_t rowsBefore = 0;
    for (uint64_t i = 0; i < groupIndex && i < rowGroups.size(); ++i)
        rowsBefore += int64_t(rowGroups[i]->rowHeights_->count());
    VXNewTableCell* cell = groupIndex < rowGroups.size() ? rowGroups[groupIndex]->cellAt(cellIndex) : nullptr;
    // A group or cell index that is out of range gives a rect of no size at the origin, so callers
    // can tell a miss by its width of 0.
    return cell ? VXGridRectOffset(cell->gridRect(), 0, rowsBefore) : VXGridRectMake(0, 0, 0, 0);
}

VXTableCellLocation VXNewTableRowGroup::tableCellLocationWithCellGridRectRowGroupArray(VXGridRect rect,
                                                                                      const VXTableRowGroupArray& rowGroups)
{
    // The way back from cellGridRectWithRowGroupArrayRowOffsetCellIndex, going by the origin of
    // the rect alone. The rows of each group passed are taken off until the row falls inside one:
    // with groups of two and three rows, row 3 becomes row 1 of the second group.
    int64_t y = rect.origin.y;
    for (uint64_t i = 0; i < rowGroups.size(); ++i) {
        const int64_t rows = int64_t(rowGroups[i]->rowHeights_->count());
        if (y >= 0 && y < rows) {
            VXNewTableCell* cell = rowGroups[i]->cellAtGridPoint({rect.origin.x, y});
            // A point inside a group that no cell covers still gives the group's index, with
            // NotFound for the cell.
            return VXTableCellLocationMake(i, cell ? rowGroups[i]->cells_->indexOfObjectIdenticalTo(cell) : pf::NotFound);
        }
        y -= rows;
    }
    // Reached for a row below the last group, and for a negative one, which matches no group. Here
    // it is the group that is NotFound, so test that before using the cell index of 0.
    return VXTableCellLocationMake(pf::NotFound, 0);
}
