/*
 * Searches arrays of styles by identity, value, ID or name, and trims those that nothing else
 * holds. The searches are linear and return borrowed pointers, null when nothing fits or the array
 * is null.
 */
#include "attributes/styles/set/VXStyleList.h"

#include "attributes/values/VXRelatedStyles.h"

VXStyle* matchStyleIgnoringNameIgnoringID(const pf::Array* styles, const VXStyle* style, bool ignoreName, bool ignoreID)
{
    if (!styles || !style)
        return nullptr;
    // Identity goes first: with equal styles A and B listed in that order, a search for B gives B,
    // where the loop below would stop at A.
    if (styles->indexOfObjectIdenticalTo(style) != pf::NotFound)
        return const_cast<VXStyle*>(style);
    for (const auto& member : *styles) {
        auto* candidate = dynamic_cast<VXStyle*>(member.get());
        if (candidate && candidate->isEqualToStyleIgnoreNameIgnoreID(style, ignoreName, ignoreID))
            return candidate;
    }
    return nullptr;
}

VXStyle* matchStyleWithID(const pf::Array* styles, const QString& styleID)
{
    if (styles)
        for (const auto& member : *styles)
            if (auto* style = dynamic_cast<VXStyle*>(member.get()); style && style->styleID() == styleID)
                return style;
    return nullptr;
}

VXStyle* matchStyleWithName(const pf::Array* styles, const QString& name)
{
    if (styles)
        for (const auto& member : *styles)
            if (auto* style = dynamic_cast<VXStyle*>(member.get()); style && style->styleName() == name)
                return style;
    return nullptr;
}

void addRelatedStylesToStyleSet(const pf::Array* objects, VXStyleSet* styleSet)
{
    if (!objects)
        return;
    for (const auto& member : *objects)
        if (auto* collecting = dynamic_cast<const VXRelatedStylesCollecting*>(member.get()))
            collecting->addRelatedStylesToStyleSet(styleSet);
}

void unloadUnusedStyles(pf::MutableArray* styles)
{
    if (!styles)
        return;
    std::vector<pf::Ref<pf::Object>> kept;
    // The member is taken by reference on purpose: a copied reference would raise the count to two
    // and every style would be kept.
    for (const auto& member : *styles) {
        // The array's own reference is one; anything above is another owner.
        if (member->retainCount() > 1)
            kept.push_back(member);
    }
    if (kept.size() != styles->count())
        styles->mutableObjects() = std::move(kept);
}
