#pragma once
// A snapshot of the character attributes that apply at one place of the
// text: the character style and variation, and for each attribute the
// value the text overrides or else the style's value in that variation.
// Palettes and editors compare one snapshot with the previous one to decide
// whether to refresh. Immutable.

#include "attributes/styles/character/VXCharacterStyle.h"

class VXAppliedCharacterAttributes : public pf::Object {
public:
    // With allowNilAttributes, nothing is filled in from the style.
    VXAppliedCharacterAttributes(const pf::Dictionary* attributes, bool allowNilAttributes);
    static pf::Ref<VXAppliedCharacterAttributes> appliedAttributesWithAttributes(const pf::Dictionary* attributes)
    {
        return pf::make<VXAppliedCharacterAttributes>(attributes, false);
    }

    VXCharacterStyle* characterStyle() const { return characterStyle_.get(); }
    VXCharacterStyleVariation* styleVariation() const { return styleVariation_.get(); }
    VXCharacterFont* mainFont() const;
    pf::Number* mainFontSize() const;
    VXCharacterFont* secondaryFont() const;
    VXScript* secondaryFontScript() const;
    pf::Number* secondaryFontScale() const;
    VXCharacterDirection* direction() const;
    VXFillType* fillType() const;
    VXColor* fillColor() const;
    VXStrokeType* strokeType() const;
    VXColor* strokeColor() const;
    VXAbsorelativeFloat* strokeWeight() const;
    VXLineType* lineType() const;
    VXStrokeType* lineStrokeType() const;
    VXColor* lineStrokeColor() const;
    VXAbsorelativeFloat* lineStrokeWeight() const;
    VXFillType* backgroundType() const;
    VXColor* backgroundColor() const;
    VXSupersubType* supersubType() const;
    VXFloat* baselineShift() const;
    pf::Number* tracking() const;
    bool ligatures() const { return ligatures_; }
    bool kashida() const { return kashida_; }
    uint32_t opentypeFeatures() const { return opentypeFeatures_; }
    VXCaseType* caseType() const { return caseType_.get(); }

    bool isEqualToAppliedCharacterAttributes(const VXAppliedCharacterAttributes* other) const;
    const char* className() const override { return "VXAppliedCharacterAttributes"; }

private:
    pf::Object* value(int index) const { return values_[size_t(index)].get(); }

    pf::Ref<VXCharacterStyle> characterStyle_;
    pf::Ref<VXCharacterStyleVariation> styleVariation_;
    // The 21 object attributes from the main font to the tracking, by their
    // index in the character style's key table.
    std::array<pf::Ref<pf::Object>, 20> values_;
    pf::Ref<VXCaseType> caseType_;
    bool ligatures_ = false;
    bool kashida_ = false;
    uint32_t opentypeFeatures_ = 0;
};
