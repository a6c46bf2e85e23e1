#include "document/format/VXTarsinXMLEncodingMemo.h"

bool VXTarsinXMLSpan::continues(const VXTarsinXMLSpan& open) const
{
    return style == open.style && variation == open.variation && language == open.language && marker == open.marker
           && pf::isEqual(attributesChange, open.attributesChange) && pf::isEqual(insertion, open.insertion)
           && pf::isEqual(deletion, open.deletion)
           && (overrides == open.overrides || overrides->isEqual(open.overrides.get()));
}

const VXTarsinXMLSpan& VXTarsinXMLEncodingMemo::spanOf(const pf::Dictionary* attributes, int32_t flags,
                                                       const std::function<VXTarsinXMLSpan()>& make)
{
    // Flags are small numbers and collection classes are addresses of
    // statics: the two never meet.
    Entry& found = entry(attributes, uintptr_t(uint32_t(flags)));
    if (!found.hasSpan) {
        found.span = make();
        found.hasSpan = true;
    }
    return found.span;
}

VXTarsinXMLEncodingMemo::Entry& VXTarsinXMLEncodingMemo::entry(const pf::Dictionary* attributes, uintptr_t kind)
{
    Entry& found = entries_[Key{attributes, kind}];
    if (!found.attributes)
        found.attributes = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    return found;
}
