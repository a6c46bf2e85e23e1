#include "model/structures/tables/VXTableCellResolutionCache.h"

#include "model/structures/tables/VXNewTableDefinition.h"
#include "model/structures/tables/VXTableValues.h"

VXTableCellResolutionCache::VXTableCellResolutionCache(const VXNewTableDefinition* definition) : definition_(definition)
{
}

bool VXTableCellResolutionCache::takesAlternateRowColor(const VXTableCellTypeRecord& record)
{
    if (!definition_ || record.type != VXTableCellTypeBody)
        return false;
    // Read when a body cell first asks, as the resolution itself reads it
    // (the styling attributes log a key they lack).
    if (!alternateRowCount_)
        alternateRowCount_ = VXTableNumberValue(definition_->stylingAttributes()->objectForKey("alternate-row-count"));
    return VXResolvedTableCellAttributes::takesAlternateRowColor(record, definition_->headerRowCount(), *alternateRowCount_);
}

const VXTableCellResolutionCache::Entry& VXTableCellResolutionCache::styleOnlyResolution(const VXTableCellTypeRecord& record,
                                                                                        uint8_t inverseOuterPadding)
{
    // The row counts only through the alternate colour, so that all rows of
    // one kind share an entry.
    const bool alternate = takesAlternateRowColor(record);
    const Key key{record.type,    record.leadingType, record.trailingType, record.topType,
                  record.bottomType, inverseOuterPadding, alternate};
    auto found = entries_.find(key);
    if (found != entries_.end())
        return found->second;
    Entry entry;
    entry.resolved = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        record, nullptr, inverseOuterPadding, definition_);
    entry.attributes = entry.resolved->attributes();
    entry.renderedOverrides = pf::dynamicCast<pf::Dictionary>(entry.attributes->copy());
    entry.unrendering = std::make_shared<VXUnrenderingMemo>(entry.attributes);
    return entries_.emplace(key, std::move(entry)).first->second;
}

void VXTableCellResolutionCache::shareRunAttributes(pf::MutableAttributedString* text)
{
    runAttributes_.share(text);
}
