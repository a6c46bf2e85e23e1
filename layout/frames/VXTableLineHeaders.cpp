/*
 * Supplies the repeating header that a table's row group carries, keeping the gathered rows on the
 * table definition that its groups share. A flow first calls forgetHeadersOfTableOnFirstMeeting,
 * then headerForRowGroupFrameWidth, which refills the definition from the text when no header
 * rendering is cached. Tables without header rows or without a repeating mode pass through both
 * untouched.
 */
#include "layout/frames/VXTableLineHeaders.h"

#include "strikes/tables/VXTableRepeatingHeader.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/ranges/VXQuantizing.h"


namespace {

bool repeatsHeader(const VXNewTableDefinition* definition)
{
    return definition && definition->headerRowCount() > 0 && definition->repeatingHeaderMode()
           && !definition->repeatingHeaderMode()->isNone();
}

// Clears before it walks, so rows of an earlier gathering do not mix with the new ones. An offset
// outside a table leaves the definition cleared.
void gatherHeaderRowsFromText(VXNewTableDefinition* definition, const pf::AttributedString* text, uint64_t offset)
{
    definition->clearRepeatingHeaderRowData();
    const pf::Range table = getTableRangeAtOffset(text, offset);
    if (table.length == 0)
        return;
    // The header rows open the table: the walk ends at the first group past
    // them, not at the table's end.
    for (uint64_t at = table.location; at < pf::maxRange(table); ++at) {
        auto* group = pf::as<VXNewTableRowGroup>(text->attributeAtIndex(kInlineTableRowGroupKey, at, nullptr));
        if (!group)
            continue;
        // With two header rows, groups at row offsets 0 and 1 are stored and the group at offset 2
        // ends the walk.
        if (group->rowOffset() >= definition->headerRowCount())
            break;
        definition->storeRowGroupForRepeatingHeaderIfNeeded(group);
    }
}

} // namespace

void VXTableLineHeaders::forgetHeadersOfTableOnFirstMeeting(const VXNewTableRowGroup* group, MetTables* met)
{
    VXNewTableDefinition* definition = group ? group->tableDefinition() : nullptr;
    // insert reports true only for a definition not yet in the set, so later groups of the table
    // keep what was gathered.
    if (repeatsHeader(definition) && met->insert(definition).second)
        definition->clearRepeatingHeaderRowData();
}

pf::Ref<VXNewTableRowGroupRendering> VXTableLineHeaders::headerForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                                                    double frameWidth,
                                                                                    const pf::AttributedString* text,
                                                                                    uint64_t offset)
{
    VXNewTableDefinition* definition = group ? group->tableDefinition() : nullptr;
    if (!repeatsHeader(definition))
        return nullptr;
    // Groups inside the header rows never start a gathering, and a cached rendering spares later
    // groups the walk through the text.
    if (group->rowOffset() >= definition->headerRowCount() && text
        && !definition->cacheValueForKey(kRepeatingHeaderRenderingKey))
        gatherHeaderRowsFromText(definition, text, offset);
    return pf::Ref<VXNewTableRowGroupRendering>(dynamic_cast<VXNewTableRowGroupRendering*>(
        repeatingHeaderRenderingForRowGroupFrameWidth(group, frameWidth).get()));
}
