/*
 * Answers what attributes a table cell gets from its style, working each distinct case out once
 * and keeping the result. A cell record is reduced to a key, which is looked up among the latest
 * answers, then in a map, and resolved only when both miss. Resolutions that include a cell's
 * overrides are kept apart, per override set, and belong to this cache alone, while style-only
 * ones may be shared between tables.
 */
#include "structures/tables/VXTableCellResolutionCache.h"

#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXTableStyleResolutions.h"
#include "structures/tables/VXTableValues.h"

#include <typeinfo>

// The definition is held as a plain pointer, so it must outlive the cache. Without `shared`, or
// when that has nothing for this definition, the cache makes its own empty resolutions, so
// resolutions_ is never null afterwards.
VXTableCellResolutionCache::VXTableCellResolutionCache(const VXNewTableDefinition* definition,
                                                       VXTableStyleResolutions* shared)
    : definition_(definition), resolutions_(shared ? shared->resolutionsFor(definition) : nullptr)
{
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
    const Resolutions::Key key = keyOf(record, inverseOuterPadding);
    // Cells side by side mostly stand alike: the last entry answers them.
    if (last_ && lastKey_ == key)
        return *last_;
    // With three kinds of cell taking turns, all three sit here after the first row and later rows
    // skip the map. The null test matters because an unused slot holds a default key that could
    // equal a real one.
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
    return answered(key, entries.emplace(key, resolve(record, nullptr, inverseOuterPadding)).first->second);
}

VXTableCellResolutionCache::Resolutions::Key VXTableCellResolutionCache::keyOf(const VXTableCellTypeRecord& record,
                                                                              uint8_t inverseOuterPadding)
{
    // The row counts only through the alternate colour, so that all rows of
    // one kind share an entry.
    const bool alternate = takesAlternateRowColor(record);
    return {record.type,       record.leadingType,  record.trailingType, record.topType,
            record.bottomType, inverseOuterPadding, alternate};
}

VXTableCellResolutionCache::Entry VXTableCellResolutionCache::resolve(const VXTableCellTypeRecord& record,
                                                                      const pf::Dictionary* overrides,
                                                                      uint8_t inverseOuterPadding)
{
    Entry entry;
    entry.resolved = VXResolvedTableCellAttributes::initWithCellTypeRecordOverridesInverseOuterPaddingTableDefinition(
        record, overrides, inverseOuterPadding, definition_);
    entry.attributes = entry.resolved->attributes();
    entry.renderedOverrides = pf::dynamicCast<pf::Dictionary>(entry.attributes->copy());
    // The memo is handed the address of the run attributes; resolutions_ is declared before
    // withOverrides_, so it is destroyed after the entries kept there.
    entry.unrendering = std::make_shared<VXUnrenderingMemo>(entry.attributes, &resolutions_->runAttributes);
    entry.rendering = std::make_shared<VXCellRenderingMemo>(entry.resolved.get());
    return entry;
}

// Sets are matched by address, not by content: two equal sets in separate objects take two slots.
// On nullptr the caller has to resolve the cell itself.
const VXTableCellResolutionCache::Entry* VXTableCellResolutionCache::resolutionWithOverrides(
    const VXTableCellTypeRecord& record, const pf::Dictionary* overrides, uint8_t inverseOuterPadding)
{
    // A mutable set could change behind its entry.
    if (!overrides || typeid(*overrides) != typeid(pf::Dictionary))
        return nullptr;
    WithOverrides* of = lastWithOverrides_ && lastWithOverrides_->overrides.get() == overrides ? lastWithOverrides_ : nullptr;
    for (size_t i = 0; !of && i < withOverrides_.size(); ++i)
        if (withOverrides_[i].overrides.get() == overrides)
            of = &withOverrides_[i];
    if (!of) {
        // A 65th set is refused, yet the 64 already held go on being answered. Growing past the
        // reserved room would move them and leave lastWithOverrides_ dangling.
        if (withOverrides_.size() >= kOverrideSets)
            return nullptr;
        withOverrides_.reserve(kOverrideSets);   // the entries answered stay where they are
        withOverrides_.push_back({pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(overrides)), {}});
        of = &withOverrides_.back();
    }
    lastWithOverrides_ = of;
    const Resolutions::Key key = keyOf(record, inverseOuterPadding);
    auto found = of->entries.find(key);
    if (found == of->entries.end())
        found = of->entries.emplace(key, resolve(record, overrides, inverseOuterPadding)).first;
    return &found->second;
}

// The entry must be the one inside the map, never a local, because its address is kept.
const VXTableCellResolutionCache::Entry& VXTableCellResolutionCache::answered(const Resolutions::Key& key, const Entry& entry)
{
    lastKey_ = key;
    last_ = &entry;
    // Slots fill 0, 1, 2, 3, then 0 again, so a fifth answer replaces the oldest.
    recent_[nextRecent_] = {key, &entry};
    nextRecent_ = (nextRecent_ + 1) % kRecent;
    return entry;
}

void VXTableCellResolutionCache::shareRunAttributes(pf::MutableAttributedString* text)
{
    resolutions_->runAttributes.share(text);
}
