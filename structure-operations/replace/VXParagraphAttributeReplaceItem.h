#pragma once
// A combination of paragraph attributes: a paragraph style, the direction
// and the overrides a paragraph holds.

#include "structure-operations/replace/VXAttributeReplaceItem.h"

class VXParagraphDirection;
class VXParagraphStyle;

class VXParagraphAttributeReplaceItem : public VXAttributeReplaceItem {
public:
    VXParagraphAttributeReplaceItem(pf::Ref<pf::Dictionary> normalizedSourceAttributes, int32_t area, VXStyleSet* styleSet);
    static pf::Ref<VXParagraphAttributeReplaceItem> initWithSourceAttributesAreaStyleSet(const pf::Dictionary* attributes,
                                                                                         int32_t area, VXStyleSet* styleSet);

    // Held by the source attributes; none when they name no style or direction.
    VXParagraphStyle* paragraphStyle() const { return paragraphStyle_; }
    VXParagraphDirection* paragraphDirection() const { return paragraphDirection_; }
    bool isGlobalStyle() const override { return isGlobalStyle_; }

    // "Style", then " (Direction)" when it has one, then "+n" for n overrides.
    QString title() override;
    QString stringDescription() override;
    // By area, then the style set's own styles before the document's, then
    // by style name; one style left to right first, then by number of
    // overrides.
    int compare(const VXAttributeReplaceItem* other) const override;

    const char* className() const override { return "VXParagraphAttributeReplaceItem"; }

private:
    VXReplaceItemOrder order() const;

    VXParagraphStyle* paragraphStyle_ = nullptr;
    VXParagraphDirection* paragraphDirection_ = nullptr;
};
