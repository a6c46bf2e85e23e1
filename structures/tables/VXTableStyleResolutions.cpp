/*
 * Finds the set of cell resolutions a table may share, in two steps. The first looks up the
 * addresses of style and direction plus the header row count; a miss falls through to a search by
 * what the style holds, and its outcome is stored under the addresses. Two equal styles in
 * separate objects thus get two entries in kinds_ that point to one set from looks_.
 */
#include "structures/tables/VXTableStyleResolutions.h"

#include "attributes/styles/table/VXTableStyle.h"
#include "structures/tables/VXNewTableDefinition.h"

#include "pf/Array.h"

std::shared_ptr<VXTableCellResolutionCache::Resolutions> VXTableStyleResolutions::resolutionsFor(
    const VXNewTableDefinition* definition)
{
    // A null definition gives a null style, so the test below returns before it reads the
    // attributes.
    VXTableStyle* style = definition ? definition->tableStyle() : nullptr;
    // Styling keys of the definition's own would be read before the style's.
    if (!style || definition->rawAttributes()->count() != 1)
        return nullptr;
    const Signature signature{style, definition->direction(), definition->headerRowCount()};
    auto found = kinds_.find(signature);
    if (found == kinds_.end()) {
        Kind kind{pf::Ref<pf::Object>(style), pf::Ref<pf::Object>(definition->direction()), resolutionsOfLook(definition)};
        found = kinds_.emplace(signature, std::move(kind)).first;
    }
    return found->second.resolutions;
}

std::shared_ptr<VXTableCellResolutionCache::Resolutions> VXTableStyleResolutions::resolutionsOfLook(
    const VXNewTableDefinition* definition)
{
    VXTableStyle* style = definition->tableStyle();
    const pf::Object* direction = definition->direction();
    const uint64_t headerRows = definition->headerRowCount();
    // The direction goes in by address, as it is compared below; style contents go in by value, so
    // equal copies land in one bucket.
    const size_t hash = pf::hashCombine(pf::hashCombine(pf::hashOf(style->attributes()), pf::hashOf(style->templates())),
                                        pf::hashCombine(std::hash<const void*>()(direction), std::hash<uint64_t>()(headerRows)));
    // Different looks can collide on one hash, hence the full comparison of each candidate.
    auto [from, to] = looks_.equal_range(hash);
    for (auto it = from; it != to; ++it) {
        const Look& look = it->second;
        auto* known = static_cast<VXTableStyle*>(look.style.get());
        if (look.direction.get() == direction && look.headerRows == headerRows
            && pf::isEqual(known->attributes(), style->attributes()) && pf::isEqual(known->templates(), style->templates()))
            return look.resolutions;
    }
    auto resolutions = std::make_shared<VXTableCellResolutionCache::Resolutions>();
    looks_.emplace(hash, Look{pf::Ref<pf::Object>(style), pf::Ref<pf::Object>(const_cast<pf::Object*>(direction)), headerRows,
                              resolutions});
    return resolutions;
}
