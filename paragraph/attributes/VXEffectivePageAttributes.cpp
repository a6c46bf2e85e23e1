/*
 * Flattens one page range's attribute dictionary and its page style into plain fields and three
 * spread parts. Most settings take the range's own value first and the style's second, while the
 * numbering restart and start-on settings come from the range alone. The odd part is built first
 * because the even and first parts reuse it when their "different" flags are off, so both flags
 * must be resolved before the parts. Afterwards a caller picks a part by page type.
 */
#include "paragraph/attributes/VXEffectivePageAttributes.h"

#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/page/VXPageStyle.h"
#include "paragraph/attributes/VXAttributeValues.h"

#include "foundation/logging/VXLog.h"

namespace {

// No part gives none. Without a dictionary there is nothing to override, so the result is the
// style's own part, shared and not copied; a change made through it would show in the style.
pf::Ref<VXSpreadPartAttributes> spreadPartWithOverrides(const VXSpreadPartAttributes* part, const QStringList& keys,
                                                        const pf::Dictionary* attributes)
{
    if (!part)
        return nullptr;
    if (!attributes)
        return pf::Ref<VXSpreadPartAttributes>(const_cast<VXSpreadPartAttributes*>(part));
    return part->spreadPartAttributesBySettingAttributesFromDictionary(keys, attributes);
}

} // namespace

pf::Ref<VXEffectivePageAttributes> VXEffectivePageAttributes::initWithPageAttributes(const pf::Dictionary* attributes)
{
    auto result = pf::make<VXEffectivePageAttributes>();
    const auto text = [&](const QString& key) { return attributes ? attributes->objectForKey(key) : nullptr; };
    const VXPageStyle* style = pf::as<VXPageStyle>(text(kPageStyleKey));
    if (!style) {
        VXLog_imp(1, "VXEffectivePageAttributes: no page style, the default used");
        style = VXPageStyle::defaultPageStyle();
    }
    // An override counts by being present, not by its value: a stored false still beats a true in
    // the style.
    const auto value = [&](const QString& key, pf::Object* fromStyle) -> pf::Object* {
        pf::Object* own = text(key);
        return own ? own : fromStyle;
    };

    result->differentFirstPage_ = VXAttributeBoolValue(value(kDifferentFirstPageOverride, style->differentFirstPage()));
    result->differentOddAndEven_ = VXAttributeBoolValue(value(kDifferentOddAndEvenPagesOverride, style->differentOddAndEven()));
    result->pageNumberType_ = VXAttributeEnumValue(value(kPageNumberTypeOverride, style->numberType()));
    result->marginsAndOrientation_ =
        pf::as<VXPageMarginsAndOrientation>(value(kMarginsAndOrientationOverride, style->marginsAndOrientation()));

    result->oddAttributes_ = spreadPartWithOverrides(style->oddAttributes(), allOddAttributesOverrides(), attributes);
    // With the flag off the even part is the very same object as the odd part, and the style's
    // even part and the even overrides are not consulted.
    result->evenAttributes_ = result->differentOddAndEven_
        ? spreadPartWithOverrides(style->evenAttributes(), allEvenAttributesOverrides(), attributes)
        : result->oddAttributes_;
    result->firstAttributes_ = result->differentFirstPage_
        ? spreadPartWithOverrides(style->firstAttributes(), allFirstPageAttributesOverrides(), attributes)
        : result->oddAttributes_;

    // These three have no style fallback. A range without a restart origin numbers from 1.
    result->pageNumberingRestartOn_ = VXAttributeBoolValue(text(kPageNumberingRestartOn));
    result->pageNumberingRestartOrigin_ = VXAttributeIntegerValue(text(kPageNumberingRestartOrigin), 1);
    result->pageRangeStartOn_ = VXAttributeEnumValue(text(kPageSectionStartOn));
    return result;
}

// The returned part stays owned by this object. Asking for the first or even type on a range
// without that distinction answers the odd part.
VXSpreadPartAttributes* VXEffectivePageAttributes::spreadPartAttributesForPageType(int32_t pageType) const
{
    switch (pageType) {
    case VXPageTypeFirst: return firstAttributes_.get();
    case VXPageTypeOdd: return oddAttributes_.get();
    case VXPageTypeEven: return evenAttributes_.get();
    default: return nullptr;
    }
}
