#pragma once
// Shared pieces of the style replacement tests: a style set with two styles
// of its own beside two of the document's, and combinations built from a
// style and overrides.

#include "structures/testing/StructuresTestSupport.h"

#include "attributes/styles/set/VXStyleSet.h"

#include <initializer_list>
#include <utility>

namespace replacetest {

using ReplaceEntries = std::initializer_list<std::pair<QString, pf::Ref<pf::Object>>>;

// A style set holding "Body" and "Normal"; "Aside" and "Quote" are the
// document's own.
struct ReplaceItemStyles {
    pf::Ref<VXStyleSet> set = VXStyleSet::initWithName(QStringLiteral("Set"));
    pf::Ref<VXCharacterStyle> body = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Body"));
    pf::Ref<VXCharacterStyle> aside = VXCharacterStyle::initWithCharacterStyleName(QStringLiteral("Aside"));
    pf::Ref<VXParagraphStyle> normal = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Normal"));
    pf::Ref<VXParagraphStyle> quote = VXParagraphStyle::initWithParagraphStyleName(QStringLiteral("Quote"));
    ReplaceItemStyles()
    {
        set->characterStylesArray()->addStyle(body.get());
        set->paragraphStylesArray()->addStyle(normal.get());
    }
};

inline pf::Ref<pf::Dictionary> replaceItemCharacters(VXCharacterStyle* style, int variation = -1, ReplaceEntries overrides = {})
{
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::Ref<pf::Object>(style), kCharacterStyleKey);
    if (variation >= 0)
        d->setObjectForKey(pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(variation)),
                           kCharacterStyleVariationKey);
    for (const auto& [key, value] : overrides)
        d->setObjectForKey(value, key);
    return d;
}

inline pf::Ref<pf::Dictionary> replaceItemParagraph(VXParagraphStyle* style, VXParagraphDirection* direction = nullptr,
                                                    ReplaceEntries overrides = {})
{
    auto d = pf::MutableDictionary::create();
    d->setObjectForKey(pf::Ref<pf::Object>(style), xml_paragraph_style);
    if (direction)
        d->setObjectForKey(pf::Ref<pf::Object>(direction), xml_direction);
    for (const auto& [key, value] : overrides)
        d->setObjectForKey(value, key);
    return d;
}

// The entries of both, the second's over the first's.
inline pf::Ref<pf::Dictionary> replaceMerged(const pf::Dictionary* a, const pf::Dictionary* b, ReplaceEntries more = {})
{
    auto d = a ? a->mutableCopy() : pf::MutableDictionary::create();
    if (b)
        for (const auto& entry : *b)
            d->setObjectForKey(entry.value, entry.key);
    for (const auto& [key, value] : more)
        d->setObjectForKey(value, key);
    return d;
}

} // namespace replacetest
