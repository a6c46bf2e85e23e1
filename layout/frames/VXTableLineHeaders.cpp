#include "layout/frames/VXTableLineHeaders.h"

#include "strikes/tables/VXTableRepeatingHeader.h"

#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/tables/VXNewTableRowGroup.h"
#include "model/text/ranges/VXQuantizing.h"

#include <unordered_set>

namespace {

bool repeatsHeader(const VXNewTableDefinition* definition)
{
    return definition && definition->headerRowCount() > 0 && definition->repeatingHeaderMode()
           && !definition->repeatingHeaderMode()->isNone();
}

void gatherHeaderRowsFromText(VXNewTableDefinition* definition, const pf::AttributedString* text, uint64_t offset)
{
    definition->clearRepeatingHeaderRowData();
    const pf::Range table = getTableRangeAtOffset(text, offset);
    if (table.length == 0)
        return;
    for (const pf::Ref<VXNewTableRowGroup>& group : VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text, table.location))
        if (group->rowOffset() < definition->headerRowCount())
            definition->storeRowGroupForRepeatingHeaderIfNeeded(group.get());
}

} // namespace

void VXTableLineHeaders::clearHeadersOfTablesInText(const pf::AttributedString* text)
{
    if (!text || text->length() == 0)
        return;
    std::unordered_set<VXNewTableDefinition*> cleared;
    text->enumerateAttributeInRangeOptionsUsingBlock(
        kInlineTableRowGroupKey, pf::makeRange(0, text->length()), 0, [&](pf::Object* value, pf::Range, bool*) {
            auto* group = dynamic_cast<VXNewTableRowGroup*>(value);
            VXNewTableDefinition* definition = group ? group->tableDefinition() : nullptr;
            if (repeatsHeader(definition) && cleared.insert(definition).second)
                definition->clearRepeatingHeaderRowData();
        });
}

pf::Ref<VXNewTableRowGroupRendering> VXTableLineHeaders::headerForRowGroupFrameWidth(const VXNewTableRowGroup* group,
                                                                                    double frameWidth,
                                                                                    const pf::AttributedString* text,
                                                                                    uint64_t offset)
{
    VXNewTableDefinition* definition = group ? group->tableDefinition() : nullptr;
    if (!repeatsHeader(definition))
        return nullptr;
    if (group->rowOffset() >= definition->headerRowCount() && text
        && !definition->cacheValueForKey(kRepeatingHeaderRenderingKey))
        gatherHeaderRowsFromText(definition, text, offset);
    return pf::Ref<VXNewTableRowGroupRendering>(dynamic_cast<VXNewTableRowGroupRendering*>(
        repeatingHeaderRenderingForRowGroupFrameWidth(group, frameWidth).get()));
}
