/*
 * Resolves what the table style gives a cell once for each kind of place and hands the stored
 * entry to later cells of that kind. A lookup builds a key from the cell's record, tries the last
 * answer, then a small ring of recent ones, then the map, and resolves only when all of them miss.
 * The map may be shared with other caches, while the last answer and the ring belong to one cache
 * alone.
 */
#include "model/structures/tables/VXTableCellResolutionCache.h"

#include "model/structures/tables/VXNewTableDefinition.h"
#include "model/structures/tables/VXTableStyleResolutions.h"
#include "model/structures/tables/VXTableValues.h"

VXTableCellResolutionCache::VXTableCellResolutionCache(const VXNewTableDefinition* definition,
                                                       VXTableStyleResolutions* shared)
    : definition_(definition), resolutions_(shared ? shared->resolutionsFor(definition) : nullptr)
{
    // Null comes back without shared resolutions or when they decline this definition; the cache
    // then fills a map of its own.
    if (!resolutions_)
        resolutions_ = std::make_shared<Resolutions>();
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
    const Resolutions::Key key{record.type,    record.leadingType, record.trailingType, record.topType,
                  record.bottomType, inverseOuterPadding, alternate};
    // Cells side by side mostly stand alike: the last entry answers them.
    if (last_ && lastKey_ == key)
        return *last_;
    // A hit in the ring becomes the last answer but leaves the ring as it stands.
    for (const auto& [recentKey, recent] : recent_)
        if (recent && recentKey == key) {
            lastKey_ = key;
            last_ = recent;
            return *recent;
        }
    std::map<Resolutions::Key, Entry>& entries = resolutions_->entries;
    auto found = entries.find(key);
    if (found != entries.end())
        return answered(key, found->second);
    Entry entry;
    // No overrides are passed, since the key does not tell them: one cell's overrides would
    // otherwise reach every cell with the same key.
    entry.resolved = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        record, nullptr, inverseOuterPadding, definition_);
    entry.attributes = entry.resolved->attributes();
    entry.renderedOverrides = pf::dynamicCast<pf::Dictionary>(entry.attributes->copy());
    entry.unrendering = std::make_shared<VXUnrenderingMemo>(entry.attributes, &resolutions_->runAttributes);
    // The memo takes a bare pointer to the object that entry.resolved holds; moving the entry into
    // the map leaves that object where it is.
    entry.rendering = std::make_shared<VXCellRenderingMemo>(entry.resolved.get());
    return answered(key, entries.emplace(key, std::move(entry)).first->second);
}

const VXTableCellResolutionCache::Entry& VXTableCellResolutionCache::answered(const Resolutions::Key& key, const Entry& entry)
{
    lastKey_ = key;
    // Keeping the address is sound because a std::map does not move its entries when others are
    // inserted.
    last_ = &entry;
    recent_[nextRecent_] = {key, &entry};
    nextRecent_ = (nextRecent_ + 1) % kRecent;
    return entry;
}

void VXTableCellResolutionCache::shareRunAttributes(pf::MutableAttributedString* text)
{
    resolutions_->runAttributes.share(text);
}
