#pragma once
// A combination of character attributes: a character style, its variation
// and the overrides a run holds. A combination that names no variation is
// the one with the base variation, so both make one item.

#include "structure-operations/replace/VXAttributeReplaceItem.h"

class VXCharacterStyle;
class VXCharacterStyleVariation;

class VXCharacterAttributeReplaceItem : public VXAttributeReplaceItem {
public:
    VXCharacterAttributeReplaceItem(pf::Ref<pf::Dictionary> normalizedSourceAttributes, int32_t area, VXStyleSet* styleSet);
    static pf::Ref<VXCharacterAttributeReplaceItem> initWithSourceAttributesAreaStyleSet(const pf::Dictionary* attributes,
                                                                                         int32_t area, VXStyleSet* styleSet);
    // Adds the base variation where the dictionary names none.
    static pf::Ref<pf::Dictionary> normalizedCharacterAttributes(const pf::Dictionary* attributes, bool optional);
    pf::Ref<pf::Dictionary> copyAndNormalizeAttributesOptional(const pf::Dictionary* attributes, bool optional) const override
    {
        return normalizedCharacterAttributes(attributes, optional);
    }

    // Held by the source attributes; none when they name no style.
    VXCharacterStyle* characterStyle() const { return characterStyle_; }
    VXCharacterStyleVariation* characterStyleVariation() const { return characterStyleVariation_; }
    bool isGlobalStyle() const override { return isGlobalStyle_; }

    // "Style (Variation)", with "+n" for n overrides.
    QString title() override;
    // One line per attribute the combination sets, in a fixed order.
    QString stringDescription() override;
    // By area, then the style set's own styles before the document's, then
    // by style name; one style by variation, then by number of overrides.
    int compare(const VXAttributeReplaceItem* other) const override;

    const char* className() const override { return "VXCharacterAttributeReplaceItem"; }

private:
    VXReplaceItemOrder order() const;

    VXCharacterStyle* characterStyle_ = nullptr;
    VXCharacterStyleVariation* characterStyleVariation_ = nullptr;
};
