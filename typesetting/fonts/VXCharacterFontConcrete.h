#pragma once
// The character font of the style model resolved to an installed font: the
// concrete class behind VXCharacterFont, registered at program start with
// VXRegisterCharacterFontConcrete. A full font keeps its effective font (a
// substitute when the document named a font this machine lacks); a generic
// font resolves nothing.

#include "attributes/fonts/VXCharacterFont.h"
#include "typesetting/fonts/VXFont.h"

class VXCharacterFontConcrete : public VXCharacterFont {
public:
    static pf::Ref<VXCharacterFont> initWithFamilyFaceCreateFMSubstitute(const pf::Ref<pf::Object>& family,
                                                                         const pf::Ref<pf::Object>& face,
                                                                         bool createFMSubstitute);
    static pf::Ref<VXCharacterFont> convertCharacterFontToFamily(const VXCharacterFont* font, const QString& family);
    static pf::Ref<VXCharacterFont> convertCharacterFontToFace(const VXCharacterFont* font, const QString& face);
    static pf::Ref<VXCharacterFont> characterFontWithDefaultFaceOfFamily(const QString& family);
    static pf::Ref<VXCharacterFont> systemFont();

    pf::Ref<pf::Object> effectiveFont() const override;
    VXFont* effectiveVXFont() const { return effectiveFont_.get(); }
    bool isSubstituted() const override { return fontSubstitutionGeneration_ != 0; }
    uint32_t fontTraits() const override;
    pf::Ref<VXCharacterFont> convertMakeBold(bool bold) const override;
    pf::Ref<VXCharacterFont> convertMakeItalic(bool italic) const override;
    pf::Ref<VXCharacterFont> convertByApplyingCharacterFont(const VXCharacterFont* font) const override;
    pf::Ref<VXCharacterFont> convertToHaveTrait(bool add, bool italic) const;

private:
    VXCharacterFontConcrete(pf::Ref<pf::Object> family, pf::Ref<pf::Object> face)
        : VXCharacterFont(std::move(family), std::move(face)) {}

    pf::Ref<VXFont> effectiveFont_;
    uint64_t fontSubstitutionGeneration_ = 0;
};

// Makes VXCharacterFontConcrete the class every character font is made of.
void VXRegisterCharacterFontConcrete();
