/*
 * Finds one rendering of a table's header rows for the row groups below them, through two entries
 * in the definition's cache. The first is answered unchecked; the second also keeps what its
 * rendering was made of and is compared with the header as gathered now. Layout enters by
 * repeatingHeaderRenderingForRowGroupFrameWidth and must pass the groups in text order: those
 * starting within the header rows feed the definition, and a later one asks for the result.
 */
#include "strikes/tables/VXTableRepeatingHeader.h"

#include "strikes/tables/VXTableRowGroupRenderer.h"

#include "attributes/values/VXDeepEquality.h"
#include "structures/tables/VXNewTableCell.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableHorizontalMetrics.h"
#include "structures/tables/VXNewTableRowGroup.h"

namespace {

// Kept by the definition past the flow that made it (each flow forgets the
// gathered header and its rendering when it meets the table): the header
// rendering with what it was made of. It holds no row group, which would
// hold the definition in turn.
const QString kKeptRepeatingHeaderKey = QStringLiteral("kept-repeating-header");

class VXKeptRepeatingHeader final : public pf::Object {
public:
    // The definition's cache holds this object, so a reference to the live definition would make a
    // cycle, and would also compare equal to itself whatever had changed.
    pf::Ref<VXNewTableDefinition> definition;   // a copy, as the header was made
    pf::Ref<VXNewTableHorizontalMetrics> metrics;
    pf::Ref<pf::Array> heights;
    pf::Ref<pf::Array> cells;
    double frameWidth = 0;
    pf::Ref<pf::Object> rendering;
    const char* className() const override { return "VXKeptRepeatingHeader"; }
};

// Cells that render alike: the same places, overrides, hints and texts
// (the texts compared by content).
bool keptHeaderCellsSame(const pf::Array* kept, const pf::Array* now)
{
    // A missing array matches nothing, not even another missing one, so the header is rendered
    // again.
    if (!kept || !now || kept->count() != now->count())
        return false;
    for (uint64_t i = 0; i < now->count(); ++i) {
        const VXNewTableCell* a = VXTableCellOf(kept->objectAtIndex(i));
        const VXNewTableCell* b = VXTableCellOf(now->objectAtIndex(i));
        if (!a || !b || !VXGridRectsEqual(a->gridRect(), b->gridRect()) || !pf::isEqual(a->overrides(), b->overrides()) ||
            a->inverseOuterPadding() != b->inverseOuterPadding() || a->containsFormulas() != b->containsFormulas() ||
            !a->contents()->isEqualToAttributedString(b->contents()))
            return false;
    }
    return true;
}

// Whether the kept rendering is the one the header would get now: the same
// cells and row heights, table definition, metrics and width.
bool keptHeaderRendersAs(const VXKeptRepeatingHeader* kept, const VXNewTableRowGroup* header,
                         const VXNewTableDefinition* definition, double frameWidth)
{
    // The width must match exactly: a rendering kept at 480 is not used at 480.5. No kept object,
    // as in a first flow, ends the test before anything is read from it.
    return kept && kept->rendering && kept->frameWidth == frameWidth &&
           kept->definition->containsFormulas() == definition->containsFormulas() &&
           kept->definition->isDeeplyEqualIgnoreStyleIDs(definition, false) &&
           VXObjectsOrNilsDeeplyEqual(kept->metrics.get(), header->horizontalMetrics(), false) &&
           VXObjectsOrNilsDeeplyEqual(kept->heights.get(), header->rowHeights(), false) &&
           keptHeaderCellsSame(kept->cells.get(), header->cells());
}

} // namespace

pf::Ref<pf::Object> repeatingHeaderRenderingForFrameWidthHorizontalMetrics(
    VXNewTableDefinition* definition, double frameWidth, const pf::Ref<VXNewTableHorizontalMetrics>& metrics)
{
    if (!definition)
        return nullptr;
    // Width and metrics are not compared here: while the entry stands, a group asking at 300 after
    // one asked at 480 gets the rendering made at 480.
    if (pf::Object* cached = definition->cacheValueForKey(kRepeatingHeaderRenderingKey))
        return pf::Ref<pf::Object>(cached);
    const VXTableRowGroupRenderer* renderer = VXTableRowGroupRenderer::shared();
    // Without a renderer or a gathered header nothing is cached, so the next call tries again.
    pf::Ref<VXNewTableRowGroup> header = renderer ? definition->makeRepeatingHeaderRowGroupWithHorizontalMetrics(metrics) : nullptr;
    if (!header)
        return nullptr;
    // A missing entry gives null here, which the comparison below takes as a mismatch.
    auto* kept = dynamic_cast<VXKeptRepeatingHeader*>(definition->cacheValueForKey(kKeptRepeatingHeaderKey));
    pf::Ref<pf::Object> rendering;
    if (keptHeaderRendersAs(kept, header.get(), definition, frameWidth)) {
        rendering = kept->rendering;
    } else {
        rendering = renderer->renderingForRowGroupFrameWidth(header.get(), frameWidth);
        auto made = pf::make<VXKeptRepeatingHeader>();
        made->definition = definition->copyDefinition();
        // Set explicitly because keptHeaderRendersAs compares this flag apart from the deep
        // comparison.
        made->definition->setContainsFormulas(definition->containsFormulas());
        made->metrics = pf::Ref<VXNewTableHorizontalMetrics>(header->horizontalMetrics());
        // The casts serve the reference type; the arrays are shared, not copied, and nothing here
        // writes to them.
        made->heights = pf::Ref<pf::Array>(const_cast<pf::Array*>(header->rowHeights()));
        made->cells = pf::Ref<pf::Array>(const_cast<pf::Array*>(header->cells()));
        made->frameWidth = frameWidth;
        made->rendering = rendering;
        // A failed rendering is not kept with its ingredients, so a later flow tries to make it
        // again.
        definition->setCacheValueForKey(rendering ? pf::Ref<pf::Object>(made) : nullptr, kKeptRepeatingHeaderKey);
    }
    definition->setCacheValueForKey(rendering, kRepeatingHeaderRenderingKey);
    return rendering;
}

pf::Ref<pf::Object> makeRepeatingHeaderRenderingForFrameWidthHorizontalMetrics(
    VXNewTableDefinition* definition, double frameWidth, const pf::Ref<VXNewTableHorizontalMetrics>& metrics)
{
    const VXTableRowGroupRenderer* renderer = VXTableRowGroupRenderer::shared();
    if (!definition || !renderer)
        return nullptr;
    pf::Ref<VXNewTableRowGroup> header = definition->makeRepeatingHeaderRowGroupWithHorizontalMetrics(metrics);
    return header ? renderer->renderingForRowGroupFrameWidth(header.get(), frameWidth) : nullptr;
}

pf::Ref<pf::Object> repeatingHeaderRenderingForRowGroupFrameWidth(const VXNewTableRowGroup* group, double frameWidth)
{
    VXNewTableDefinition* definition = group ? group->tableDefinition() : nullptr;
    if (!definition || definition->headerRowCount() == 0 || !definition->repeatingHeaderMode()
        || definition->repeatingHeaderMode()->isNone())
        return nullptr;
    // With two header rows, groups at offsets 0 and 1 are gathered and one at offset 2 gets the
    // rendering. The group's first row decides: one that starts at row 1 and runs on into the body
    // still counts as a header group.
    if (group->rowOffset() >= definition->headerRowCount())
        return repeatingHeaderRenderingForFrameWidthHorizontalMetrics(
            definition, frameWidth, pf::Ref<VXNewTableHorizontalMetrics>(group->horizontalMetrics()));
    definition->storeRowGroupForRepeatingHeaderIfNeeded(group);
    return nullptr;
}
