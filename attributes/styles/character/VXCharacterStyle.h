#pragma once
// A named description of how characters look: fonts for the main and a
// secondary script, fill, stroke, lines, background, position, tracking,
// ligatures, kashida, OpenType features, case and text language.
//
// Besides its base values a character style has seven variations (B to H),
// each holding only the values in which it differs from the base. A run
// chooses the variation under "characterStyleVariation"; the value of a key
// in variation v is the variation's own entry, else the base's. The base
// always holds every key but the old language, so every other key resolves.

#include "attributes/values/VXAbsorelativeFloat.h"
#include "attributes/styles/VXBracketedStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/fonts/VXCharacterFont.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXFloat.h"
#include "attributes/features/VXOpenTypeFeatures.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/language/VXTextLanguage.h"

#include "pf/Number.h"

#include <array>

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline constexpr int VXCharacterStyleVariationCount = 8;
inline constexpr int VXCharacterAttributeIndexCount = 26;
inline const QString VXCharacterStyleAnnotationCharacterStyleChanged =
    QStringLiteral("VXCharacterStyleAnnotationCharacterStyleChanged");

class VXCharacterStyle : public VXBracketedStyle {
public:
    using Variations = std::array<pf::Ref<pf::MutableDictionary>, VXCharacterStyleVariationCount>;

    VXCharacterStyle(const QString& name, const QString& shortcut, const QString& styleID, const pf::Array* variations);
    // The designated initialiser: the first eight dictionaries of the array
    // (missing ones empty), then every missing base key from the defaults.
    static pf::Ref<VXCharacterStyle> initWithNameShortcutStyleIDVariations(const QString& name, const QString& shortcut,
                                                                          const QString& styleID, const pf::Array* variations)
    {
        return pf::make<VXCharacterStyle>(name, shortcut, styleID, variations);
    }
    // The default family (VXDefaultFontFamily) Regular 12, black, with a new ID.
    static pf::Ref<VXCharacterStyle> create();
    static pf::Ref<VXCharacterStyle> initWithCharacterStyleName(const QString& name);
    static pf::Ref<VXCharacterStyle> initWithCharacterStyleUniqueID(const VXCharacterStyle* style, bool uniqueID);
    // Named "<family> <face> <size>", no ID, no shortcut; the font (asked for
    // with a substitute when missing) as main and secondary font.
    static pf::Ref<VXCharacterStyle> initWithMainFontFamilyFaceSizeColor(const QString& family, const QString& face,
                                                                        double size, VXColor* color);

    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Character); }
    static void setStyleContextOverride(VXStyleContext* context)
    {
        VXSetStyleContextOverride(VXStyleKind::Character, context);
    }
    static QString pooledObjectTag() { return VXCharacterStylePooledObjectType; }
    static QString pooledObjectPrefix() { return VXCharacterStylePooledObjectPrefix; }

    // The key of an index 0 to 25; empty otherwise (26 also logs).
    static QString characterAttributeKeyForIndex(int index);
    // The index of a key; 0 for a key that is not one of the 26.
    static int indexForCharacterAttributeKey(const QString& key);
    static pf::Ref<pf::Dictionary> defaultbaseVariationDict();
    // Bits 0-1 bold and italic from the font, 2-3 the line type, 4-5 the
    // superscript position.
    static uint64_t calculateMatchingValueWithFontLineTypeValueSuperseubTypeValue(const VXCharacterFont* font,
                                                                                  int32_t lineTypeValue,
                                                                                  int32_t supersubTypeValue);

    // The shared built-in styles, each made on first use.
    static VXCharacterStyle* systemCharacterStyle();
    static VXCharacterStyle* defaultCharacterStyle();
    static VXCharacterStyle* defaultLineNumberingCharactareStyle();
    static VXCharacterStyle* annotationDefaultCharacterStyle();
    static VXCharacterStyle* annotationCharacterStyle();
    static VXCharacterStyle* storyPointCharacterStyle();
    static VXCharacterStyle* errorStyle();
    // Applies the style onto the annotation style and announces it.
    static void setAnnotationCharacterStyle(const VXCharacterStyle* style);

    VXStyleKind styleKind() const override { return VXStyleKind::Character; }
    const QString& shortcut() const { return shortcut_; }
    void setShortcut(const QString& shortcut) { shortcut_ = shortcut; }
    void setName(const QString& name) { setStyleName(name); }

    // The variation's entry, else the base's.
    pf::Object* attributeForKeyVariation(const QString& key, int variation) const;
    pf::Dictionary* attributesForVariation(int variation) const { return variations_[size_t(variation)].get(); }
    pf::Ref<pf::Dictionary> allAttributesForVariaion(int variation) const;
    void setAttributeForKeyInVariation(pf::Object* value, const QString& key, int variation);

    VXCharacterFont* mainFontInVariation(int v) const;
    pf::Number* mainFontSizeInVariation(int v) const;
    VXScript* secondaryFontScriptInVariation(int v) const;
    VXCharacterFont* secondaryFontInVariation(int v) const;
    pf::Number* secondaryFontScaleInVariation(int v) const;
    VXCharacterDirection* directionInVariation(int v) const;
    VXFillType* fillTypeInVariation(int v) const;
    VXColor* fillColorInVariation(int v) const;
    VXStrokeType* strokeTypeInVariation(int v) const;
    VXColor* strokeColorInVariation(int v) const;
    VXAbsorelativeFloat* strokeWeightInVariation(int v) const;
    VXLineType* lineTypeInVariation(int v) const;
    VXStrokeType* lineStrokeTypeInVariation(int v) const;
    VXColor* lineStrokeColorInVariation(int v) const;
    VXAbsorelativeFloat* lineStrokeWeightInVariation(int v) const;
    VXFillType* backgroundTypeInVariation(int v) const;
    VXColor* backgroundColorInVariation(int v) const;
    VXSupersubType* supersubTypeInVariation(int v) const;
    VXFloat* baselineShiftInVariation(int v) const;
    pf::Number* trackingInVariation(int v) const;
    VXBool* ligaturesInVariation(int v) const;
    VXBool* kashidaInVariation(int v) const;
    VXOpenTypeFeatures* opentypeFeaturesInVariation(int v) const;
    VXLanguage* languageInVariation_deprecated(int v) const;
    VXCaseType* caseTypeInVariation(int v) const;
    VXTextLanguage* textLanguageInVariation(int v) const;

    void setMainFontInVariation(VXCharacterFont* font, int v) { setAttributeForKeyInVariation(font, key(0), v); }
    void setMainFontSizeInVariation(float size, int v);
    void setSecondaryFontScriptInVariation(VXScript* script, int v) { setAttributeForKeyInVariation(script, key(2), v); }
    void setSecondaryFontInVariation(VXCharacterFont* font, int v) { setAttributeForKeyInVariation(font, key(3), v); }
    void setSecondaryFontScaleInVariation(float scale, int v);
    void setDirectionInVariation(VXCharacterDirection* d, int v) { setAttributeForKeyInVariation(d, key(5), v); }
    void setFillTypeInVariation(VXFillType* t, int v) { setAttributeForKeyInVariation(t, key(6), v); }
    void setFillColorInVariation(VXColor* c, int v) { setAttributeForKeyInVariation(c, key(7), v); }
    void setStrokeTypeInVariation(VXStrokeType* t, int v) { setAttributeForKeyInVariation(t, key(8), v); }
    void setStrokeColorInVariation(VXColor* c, int v) { setAttributeForKeyInVariation(c, key(9), v); }
    void setStrokeWeightInVariation(VXAbsorelativeFloat* w, int v) { setAttributeForKeyInVariation(w, key(10), v); }
    void setLineTypeInVariation(VXLineType* t, int v) { setAttributeForKeyInVariation(t, key(11), v); }
    void setLineStrokeTypeInVariation(VXStrokeType* t, int v) { setAttributeForKeyInVariation(t, key(12), v); }
    void setLineStrokeColorInVariation(VXColor* c, int v) { setAttributeForKeyInVariation(c, key(13), v); }
    void setLineStrokeWeightInVariation(VXAbsorelativeFloat* w, int v) { setAttributeForKeyInVariation(w, key(14), v); }
    void setBackgroundTypeInVariation(VXFillType* t, int v) { setAttributeForKeyInVariation(t, key(15), v); }
    void setBackgroundColorInVariation(VXColor* c, int v) { setAttributeForKeyInVariation(c, key(16), v); }
    void setSupersubTypeInVariation(VXSupersubType* t, int v) { setAttributeForKeyInVariation(t, key(17), v); }
    void setBaselineShiftInVariation(VXFloat* s, int v) { setAttributeForKeyInVariation(s, key(18), v); }
    void setTrackingInVariation(pf::Number* t, int v) { setAttributeForKeyInVariation(t, key(19), v); }
    void setLigaturesInVariation(VXBool* b, int v) { setAttributeForKeyInVariation(b, key(20), v); }
    void setKashidaInVariation(VXBool* b, int v) { setAttributeForKeyInVariation(b, key(21), v); }
    void setOpentypeFeaturesInVariation(VXOpenTypeFeatures* f, int v) { setAttributeForKeyInVariation(f, key(22), v); }
    void setCaseTypeInVariation(VXCaseType* t, int v) { setAttributeForKeyInVariation(t, key(24), v); }
    void setTextLanguageInVariation(VXTextLanguage* l, int v) { setAttributeForKeyInVariation(l, key(25), v); }

    // The main font and secondary font of every variation that holds them itself.
    pf::Ref<pf::Array> getFonts() const;
    bool hasSubstitutedFonts() const;
    bool hasVariations() const;
    bool hasVariation(int variation) const;
    void cleanRedundantVariations();
    void clearAllVariations();
    void clearVariation(int variation);

    // Inside one bracket; answers what the closing end answers.
    bool applyCharacterOverridesFromDictionaryVariation(const pf::Dictionary* overrides, int variation);
    pf::Ref<pf::Array> collectRedundentOverrideKeys(const pf::Dictionary* attributes) const override;
    void fillVariationsMatchingScores() const;
    VXCharacterStyleVariation* matchVariationWithVariationMatcingValue(uint64_t value) const;
    QString summeryForVariation(int variation) const;

    bool isEqualToCharacterStyleIgnoreNameIgnoreIDIgnoreShortcut(const VXCharacterStyle* other, bool ignoreName,
                                                                 bool ignoreID, bool ignoreShortcut) const;
    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override { return initWithCharacterStyleUniqueID(this, newID); }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;

    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXCharacterStyle" (current 8).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    static const QString& key(int index);
    pf::Object* cached(int index, int variation) const;
    void buildVariationsCache() const;
    void invalidateCaches();
    void ensureBaseVariation();
    void markChange();

    QString shortcut_;
    Variations variations_;
    mutable std::array<std::array<pf::Ref<pf::Object>, VXCharacterStyleVariationCount>, VXCharacterAttributeIndexCount>
        cacheVariations_;
    mutable bool validVariations_ = false;
    mutable bool cacheHasSubstitutedFonts_ = false;
    mutable bool validHasSubstitutedFonts_ = false;
    mutable std::array<uint64_t, VXCharacterStyleVariationCount> variationMatchingScores_{};
    mutable bool variationMatchingScoreValid_ = false;
};

// Styles made from the fonts of very old documents: runs with the same font
// share one style.
class VXCharacterStyleCache : public pf::Object {
public:
    static pf::Ref<VXCharacterStyleCache> create() { return pf::make<VXCharacterStyleCache>(); }
    // The first cached style equal to the given one (name compared, the ID
    // unless ignored); otherwise the given style, now cached.
    VXCharacterStyle* addOrMatchStyleIgnoreID(VXCharacterStyle* style, bool ignoreID);

private:
    pf::Ref<pf::MutableArray> styles_ = pf::MutableArray::create();
};
