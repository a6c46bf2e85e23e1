#include "document/format/VXTarsinXMLEncodingMemo.h"

#include "model/attributes/keys/VXTextAttributeKeys.h"
#include "model/structures/changes/VXCharacterInsertionDeletion.h"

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
    Entry& found = entry(attributes, Use::Span, uintptr_t(uint32_t(flags)));
    if (!found.hasSpan) {
        found.span = make();
        // Entries stay where they are made as the map grows.
        found.span.tag = &found.tag;
        found.hasSpan = true;
    }
    return found.span;
}

bool VXTarsinXMLEncodingMemo::holdsHiddenChangeCharacters(const pf::Dictionary* attributes)
{
    Entry& found = entry(attributes, Use::HiddenChange, 0);
    if (found.hiddenChange < 0) {
        found.hiddenChange = 0;
        for (const QString& key : {kCharacterInsertionKey, kCharacterDeletionKey}) {
            auto* record = pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(key));
            if (record && record->isHidden() && record->contents())
                found.hiddenChange = 1;
        }
    }
    return found.hiddenChange > 0;
}

VXTarsinXMLStartTag& VXTarsinXMLEncodingMemo::paragraphTagOf(const pf::Dictionary* attributes, int32_t flags, bool listed)
{
    return entry(attributes, listed ? Use::ListParagraph : Use::Paragraph, uintptr_t(uint32_t(flags))).tag;
}

VXTarsinXMLEncodingMemo::Entry& VXTarsinXMLEncodingMemo::entry(const pf::Dictionary* attributes, Use use, uintptr_t kind)
{
    Entry& found = entries_[Key{attributes, use, kind}];
    if (!found.attributes)
        found.attributes = pf::Ref<pf::Dictionary>(const_cast<pf::Dictionary*>(attributes));
    return found;
}
