#pragma once
// The style of the notes of a note stream: the reference symbol in the text
// and the symbol at the start of the note, what follows the note symbol, the
// note text's attributes, where notes go, whether and where they may split,
// when their numbering restarts, and the separator line above them. A note
// stream refers to it under "noteStyle" and may override each value under
// the note override keys.

#include "attributes/styles/VXBracketedStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/note/VXNoteSymbolAttributes.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"

#include <array>

class VXCharacterStyle;
class VXParagraphStyle;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXNoteStyle : public VXBracketedStyle {
public:
    struct Values {
        pf::Ref<VXNoteSymbolAttributes> referenceSymbolAttributes;
        pf::Ref<VXNoteSymbolAttributes> noteSymbolAttributes;
        pf::Ref<VXNoteSymbolSuffix> noteSymbolSuffix;
        pf::Ref<pf::Dictionary> noteTextAttributes;
        pf::Ref<VXNotePosition> notePosition;
        pf::Ref<VXNoteSplittingPermission> noteSplittingPermission;
        pf::Ref<VXNoteIndexingType> indexingType;
        pf::Ref<VXBool> maySeparate;
        pf::Ref<VXFloat> spaceAboveSeperator;
        pf::Ref<VXFloat> spaceBelowSeperator;
        pf::Ref<VXNoteSeperatorPlacement> seperatorPlacment;
        pf::Ref<VXStrokeType> seperatorLineType;
        pf::Ref<VXColor> seperatorColor;
        pf::Ref<VXFloat> seperatorLineWidth;
        pf::Ref<VXFloat> seperatorCoverage;
    };

    // The symbol attributes and the text attributes are copied.
    VXNoteStyle(const QString& name, const QString& styleID, Values values);
    static pf::Ref<VXNoteStyle> initWithNameStyleIDValues(const QString& name, const QString& styleID, Values values)
    {
        return pf::make<VXNoteStyle>(name, styleID, std::move(values));
    }
    // Superscript arabic references, a tab after the note symbol, notes at
    // the bottom of the column numbered per page, a solid black separator.
    static pf::Ref<VXNoteStyle> initWithNoteStyleNameCharacterStyleParagraphStyle(const QString& name,
                                                                                 VXCharacterStyle* characterStyle,
                                                                                 VXParagraphStyle* paragraphStyle);
    static Values defaultValues(VXCharacterStyle* characterStyle, VXParagraphStyle* paragraphStyle);
    static pf::Ref<VXNoteStyle> initWithNoteStyleUniqueID(const VXNoteStyle* style, bool uniqueID);
    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Note); }
    static void setStyleContextOverride(VXStyleContext* context) { VXSetStyleContextOverride(VXStyleKind::Note, context); }
    static QString pooledObjectTag() { return VXNoteStylePooledObjectType; }
    static QString pooledObjectPrefix() { return VXNoteStylePooledObjectPrefix; }

    VXStyleKind styleKind() const override { return VXStyleKind::Note; }
    const Values& values() const { return values_; }
    void setName(const QString& name) { setStyleName(name); }
    VXNoteSymbolAttributes* referenceSymbolAttributes() const { return values_.referenceSymbolAttributes.get(); }
    VXNoteSymbolAttributes* noteSymbolAttributes() const { return values_.noteSymbolAttributes.get(); }
    VXNoteSymbolSuffix* noteSymbolSuffix() const { return values_.noteSymbolSuffix.get(); }
    pf::Dictionary* noteTextAttributes() const { return values_.noteTextAttributes.get(); }
    VXNotePosition* notePosition() const { return values_.notePosition.get(); }
    VXNoteSplittingPermission* noteSplittingPermission() const { return values_.noteSplittingPermission.get(); }
    VXNoteIndexingType* indexingType() const { return values_.indexingType.get(); }
    VXBool* maySeparate() const { return values_.maySeparate.get(); }
    VXFloat* spaceAboveSeperator() const { return values_.spaceAboveSeperator.get(); }
    VXFloat* spaceBelowSeperator() const { return values_.spaceBelowSeperator.get(); }
    VXNoteSeperatorPlacement* seperatorPlacment() const { return values_.seperatorPlacment.get(); }
    VXStrokeType* seperatorLineType() const { return values_.seperatorLineType.get(); }
    VXColor* seperatorColor() const { return values_.seperatorColor.get(); }
    VXFloat* seperatorLineWidth() const { return values_.seperatorLineWidth.get(); }
    VXFloat* seperatorCoverage() const { return values_.seperatorCoverage.get(); }

    // Each stores a value that changes and marks a rendering change.
    void setReferenceSymbolAttributes(VXNoteSymbolAttributes* value);
    void setNoteSymbolAttributes(VXNoteSymbolAttributes* value);
    void setNoteSymbolSuffix(VXNoteSymbolSuffix* value);
    void setNoteTextAttributes(pf::Dictionary* value);
    void setNotePosition(VXNotePosition* value);
    void setNoteSplittingPermission(VXNoteSplittingPermission* value);
    void setIndexingType(VXNoteIndexingType* value);
    void setMaySeparate(VXBool* value);
    void setSpaceAboveSeperator(VXFloat* value);
    void setSpaceBelowSeperator(VXFloat* value);
    void setSeperatorPlacment(VXNoteSeperatorPlacement* value);
    void setSeperatorLineType(VXStrokeType* value);
    void setSeperatorColor(VXColor* value);
    void setSeperatorLineWidth(VXFloat* value);
    void setSeperatorCoverage(VXFloat* value);

    // The fifteen values under their override keys.
    pf::Ref<pf::Dictionary> attributes() const;
    // The value under one override key, as attributes() holds it; nothing
    // under any other key. Every flow asks a few of them.
    pf::Object* attributeForKey(const QString& key) const;
    // The overrides present, in key order; no bracket of its own.
    void applyOverridesFromDictionary(const pf::Dictionary* overrides);

    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override { return initWithNoteStyleUniqueID(this, newID); }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) override;

    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXNoteStyle" (current 1).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // ---- style replacement (defined with the replace items) ----
    // Adds the character and paragraph combinations the style keeps; with
    // `onlyDocumentStyles` those of the style set's own styles are left out.
    void addCharacterAttributeItemsToArrayParagraphAttributesToArrayAreaStyleSetOnlyDocumentStyles(
        VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
        VXStyleSet* styleSet, bool onlyDocumentStyles) const;
    // Puts the replacements chosen for them in place.
    void replaceCharacterAttributesParagraphAttributesArea(VXAttributeReplaceItemArray* characterItems,
                                                           VXAttributeReplaceItemArray* paragraphItems, int32_t area);

private:
    bool equalValues(const Values& other, bool deep) const;
    std::array<pf::Object*, 15> overrideFields() const;

    Values values_;
};
