#pragma once
// The look of a table: the attributes of its cells by cell type (all cells,
// body cells, header and footer rows, leading and trailing columns and their
// corners), alternating row colouring, and the table templates offered when a
// table is inserted with the style. Table styles keep no modification bracket.

#include "attributes/styles/VXStyle.h"
#include "attributes/styles/table/VXTableTemplate.h"

class VXCharacterStyle;
class VXParagraphStyle;
class VXXMLDecoder;
class VXXMLObjectBuilding;

// The cell types whose cells a type's attributes also reach.
const pf::Dictionary* cellTypeDependencyMap();

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXTableStyle : public VXStyle {
public:
    // Keeps a mutable copy of the attributes; no templates means the default one.
    VXTableStyle(const QString& name, const QString& styleID, const pf::Dictionary* attributes, const pf::Array* templates);
    static pf::Ref<VXTableStyle> initWithNameStyleIDAttributesTemplates(const QString& name, const QString& styleID,
                                                                       const pf::Dictionary* attributes,
                                                                       const pf::Array* templates)
    {
        return pf::make<VXTableStyle>(name, styleID, attributes, templates);
    }
    // The default attributes with the set's first character and paragraph styles.
    static pf::Ref<VXTableStyle> initWithNameStyleSet(const QString& name, const VXStyleSet* styleSet);
    static pf::Ref<VXTableStyle> defaultTableStyle();
    // None without an installed context; otherwise the context's match for a
    // new default style by attributes (method 6), or that new style.
    static pf::Ref<VXTableStyle> defaultTableStyleInContext();
    static pf::Ref<pf::Dictionary> defaultAttributesWithCharacterStyleParagraphStyle(VXCharacterStyle* characterStyle,
                                                                                    VXParagraphStyle* paragraphStyle);
    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Table); }
    static void setStyleContextOverride(VXStyleContext* context) { VXSetStyleContextOverride(VXStyleKind::Table, context); }
    static QString pooledObjectTag() { return VXStyleKindPooledObjectTag(VXStyleKind::Table); }
    static QString pooledObjectPrefix() { return VXStyleKindPooledObjectPrefix(VXStyleKind::Table); }
    // Reads the attribute dictionary: cell types by the cell attribute
    // reader, the alternate-row entries by their values' readers.
    static pf::Ref<VXXMLObjectBuilding> tableStyleAttributesXMLBuilder();
    // The attributes as written: cell-type entries with their character keys
    // under their XML names.
    static pf::Ref<pf::Dictionary> dictionaryByConvertingTableStyleAttributesToEncodableTypes(const pf::Dictionary* attributes);

    VXStyleKind styleKind() const override { return VXStyleKind::Table; }
    pf::MutableDictionary* attributes() const { return attributes_.get(); }
    void setAttributes(const pf::Dictionary* attributes);
    pf::Array* templates() const { return templates_.get(); }
    void setTemplates(const pf::Array* templates);

    // Cell-type entries through applyCellTypeAttributesForKeyAndClearFrom,
    // the other keys stored directly.
    void applyStyleOverrides(const pf::Dictionary* changes);
    // Sets a type's attributes so they show in every cell the type reaches:
    // the same keys go from the dependent types, and a character or
    // paragraph style set here clears the single attributes it would be
    // overridden by.
    void applyCellTypeAttributesForKeyAndClearFrom(const pf::Dictionary* attributes, const QString& key,
                                                   const pf::Array* dependents);

    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override;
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
    pf::Ref<pf::Array> templates_;
};
