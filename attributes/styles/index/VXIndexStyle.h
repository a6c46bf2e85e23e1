#pragma once
// Everything that decides how a generated index looks: its language and
// sorting, the group headings, the character, paragraph and section
// attributes of the index text, the layout with per-level indents, the texts
// and formats of cross-references, and the form of locators by mark type.
// Index styles keep no modification bracket.

#include "attributes/styles/VXStyle.h"
#include "foundation/xml/VXXMLBuilderMap.h"
#include "foundation/xml/VXXMLCoding.h"

class VXAttributeReplaceItemArray;
class VXStyleSet;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXIndexStyle : public VXStyle {
public:
    VXIndexStyle(const QString& name, const QString& styleID, const pf::Dictionary* attributes);
    static pf::Ref<VXIndexStyle> initWithNameStyleIDAttributes(const QString& name, const QString& styleID,
                                                              const pf::Dictionary* attributes)
    {
        return pf::make<VXIndexStyle>(name, styleID, attributes);
    }
    static pf::Ref<VXIndexStyle> initWithNameStyleSet(const QString& name, const VXStyleSet* styleSet);
    static pf::Ref<VXIndexStyle> initWithIndexStyleUniqueID(const VXIndexStyle* style, bool uniqueID);
    // The forty-one attributes, in the set's first character, paragraph and
    // section styles.
    static pf::Ref<pf::Dictionary> defaultAttributesWithStyleSet(const VXStyleSet* styleSet);
    // The attributes as written: headings as texts to write, character and
    // section attribute keys under their XML names.
    static pf::Ref<pf::Dictionary> dictionaryByConvertingIndexAttributesToEncodableTypes(const pf::Dictionary* attributes);
    // The readers of the attribute dictionary's entries, made anew each call.
    static VXXMLBuilderMap index_attributeXMLBuilders();
    // The reader of a whole attribute dictionary (a style's or an index's
    // own): the entries as above, then repaired as below.
    static pf::Ref<VXXMLObjectBuilding> displayAttributesXMLBuilder();
    // Puts the defaults in place of a level array with fewer than ten
    // dictionaries and of a locator type array that is not twelve
    // dictionaries holding the sort priorities 0 to 11 once each; logs each
    // repair. Keys the dictionary lacks stay missing. True when it repaired.
    static bool repairDisplayAttributes(pf::MutableDictionary* attributes);
    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Index); }
    static void setStyleContextOverride(VXStyleContext* context) { VXSetStyleContextOverride(VXStyleKind::Index, context); }
    static QString pooledObjectTag() { return VXStyleKindPooledObjectTag(VXStyleKind::Index); }
    static QString pooledObjectPrefix() { return VXStyleKindPooledObjectPrefix(VXStyleKind::Index); }

    VXStyleKind styleKind() const override { return VXStyleKind::Index; }
    void setName(const QString& name) { setStyleName(name); }
    pf::MutableDictionary* attributes() const { return attributes_.get(); }
    void setAttributes(const pf::Dictionary* attributes);
    // The index display keys the dictionary holds; other keys are ignored.
    void applyOverrides(const pf::Dictionary* overrides);

    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override { return initWithIndexStyleUniqueID(this, newID); }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) override;
    QString description() const override;

    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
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
    pf::Ref<pf::MutableDictionary> attributes_;
};
