#include "VXTextCompatibility.h"

#include "VXTextAttributeKeys.h"

#include "pf/MutableAttributedString.h"

pf::Ref<pf::AttributedString> compatibilityProcessTextForTypeVersion(pf::AttributedString* text, int32_t type,
                                                                     int64_t version)
{
    pf::Ref<pf::AttributedString> kept(text);
    if (!text || type != VXTextTypeSpreadPartXML || version != 0)
        return kept;
    auto converted = text->mutableCopy();
    converted->removeAttributeRange(kCharacterLanguageKey_deprecated, pf::makeRange(0, converted->length()));
    return converted;
}
