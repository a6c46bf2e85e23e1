#pragma once
// A named set of nine list levels. A list paragraph refers to it under
// "listStyle", names its level under "listLevel", and may override fields of
// each level under "ListAttributeOverride_1" … "_9".

#include "attributes/styles/VXBracketedStyle.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"

#include "pf/Array.h"

class VXCharacterStyle;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXListStyle : public VXBracketedStyle {
public:
    VXListStyle(const QString& name, const QString& styleID, const pf::Array* levelAttributes);
    static pf::Ref<VXListStyle> initWithNameeStyleIDLevelAttributes(const QString& name, const QString& styleID,
                                                                   const pf::Array* levelAttributes)
    {
        return pf::make<VXListStyle>(name, styleID, levelAttributes);
    }
    static pf::Ref<VXListStyle> initWithListStyleUniqueID(const VXListStyle* style, bool uniqueID);
    // Nine equal bullet levels at 9 pt whose symbols take the character style.
    static pf::Ref<VXListStyle> initWithListStyleNameCharacterStyle(const QString& name, VXCharacterStyle* characterStyle);
    static VXListStyle* annotationListStyle();
    static VXListStyle* defaultListStyle();

    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::List); }
    static void setStyleContextOverride(VXStyleContext* context) { VXSetStyleContextOverride(VXStyleKind::List, context); }
    static QString pooledObjectTag() { return VXListStylePooledObjectType; }
    static QString pooledObjectPrefix() { return VXListStylePooledObjectPrefix; }

    VXStyleKind styleKind() const override { return VXStyleKind::List; }
    const QString& name() const { return styleName(); }
    void setName(const QString& name) { setStyleName(name); }
    pf::MutableArray* levelAttributes() const { return levelAttributes_.get(); }
    // Replaces the levels when they differ, marking a rendering change.
    void setLevelAttributes(const pf::Array* levels);
    // Level 1 to the number of levels.
    VXListLevelAttributes* listLevelAttributesForLevel(int level) const;
    // Replaces one level without marking a change (editors apply their edited
    // copy with applyStyle).
    void setListLevelAttributesForLevel(VXListLevelAttributes* attributes, int level);

    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override { return initWithListStyleUniqueID(this, newID); }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) override;
    // With a "listLevel" entry: each of the nine level overrides that adds
    // nothing to this style's level.
    pf::Ref<pf::Array> collectRedundentOverrideKeys(const pf::Dictionary* attributes) const override;
    QString description() const override;

    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives: name, ID and the array of levels.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> pooledObjectXMLBuilder();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

    // ---- style replacement (defined with the replace items) ----
    // Adds the character combinations the style keeps; with
    // `onlyDocumentStyles` those of the style set's own styles are left out.
    void addCharacterAttributeItemsToArrayAreaStyleSetOnlyDocumentStyles(VXAttributeReplaceItemArray* characterItems,
                                                                        int32_t area, VXStyleSet* styleSet,
                                                                        bool onlyDocumentStyles) const;
    // Puts the replacements chosen for them in place.
    void replaceCharacterAttributesArea(VXAttributeReplaceItemArray* characterItems, int32_t area);

private:
    bool equalLevels(const VXListStyle* other, bool ignoreStyleIDs) const;

    pf::Ref<pf::MutableArray> levelAttributes_;
};
