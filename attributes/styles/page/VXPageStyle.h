#pragma once
// The style of the pages of a page range: the page-number system, margins
// and orientation, whether the first page and the odd and even pages differ,
// and one spread part for each of the odd, even and first pages. A page range
// refers to it under "pageStyleKey" and may override each value under the
// page override keys.

#include "attributes/styles/VXBracketedStyle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/styles/page/VXPageMarginsAndOrientation.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/styles/page/VXSpreadPartAttributes.h"

class VXCharacterStyle;
class VXParagraphStyle;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXPageStyle : public VXBracketedStyle {
public:
    struct Values {
        pf::Ref<VXBool> differentFirstPage;
        pf::Ref<VXBool> differentOddAndEven;
        pf::Ref<VXPageNumberType> numberType;
        pf::Ref<VXPageMarginsAndOrientation> marginsAndOrientation;
        pf::Ref<VXSpreadPartAttributes> oddAttributes;
        pf::Ref<VXSpreadPartAttributes> evenAttributes;
        pf::Ref<VXSpreadPartAttributes> firstAttributes;
    };

    VXPageStyle(const QString& name, const QString& styleID, Values values);
    static pf::Ref<VXPageStyle> initWithNameStyleIDValues(const QString& name, const QString& styleID, Values values)
    {
        return pf::make<VXPageStyle>(name, styleID, std::move(values));
    }
    // One part (white, no header or footer, 20 pt automatic heights, empty
    // texts in the given styles) for all three page kinds; a new ID.
    static pf::Ref<VXPageStyle> initWithPageStyleNameParagraphStyleCharacterStyle(const QString& name,
                                                                                 VXParagraphStyle* paragraphStyle,
                                                                                 VXCharacterStyle* characterStyle);
    static pf::Ref<VXPageStyle> initWithPageStyleUniqueID(const VXPageStyle* style, bool uniqueID);
    static VXPageStyle* defaultPageStyle();
    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Page); }
    static void setStyleContextOverride(VXStyleContext* context) { VXSetStyleContextOverride(VXStyleKind::Page, context); }
    static QString pooledObjectTag() { return VXPageStylePooledObjectType; }
    static QString pooledObjectPrefix() { return VXPageStylePooledObjectPrefix; }

    VXStyleKind styleKind() const override { return VXStyleKind::Page; }
    const Values& values() const { return values_; }
    const QString& name() const { return styleName(); }
    void setName(const QString& name) { setStyleName(name); }
    VXBool* differentFirstPage() const { return values_.differentFirstPage.get(); }
    VXBool* differentOddAndEven() const { return values_.differentOddAndEven.get(); }
    VXPageNumberType* numberType() const { return values_.numberType.get(); }
    VXPageMarginsAndOrientation* marginsAndOrientation() const { return values_.marginsAndOrientation.get(); }
    VXSpreadPartAttributes* oddAttributes() const { return values_.oddAttributes.get(); }
    VXSpreadPartAttributes* evenAttributes() const { return values_.evenAttributes.get(); }
    VXSpreadPartAttributes* firstAttributes() const { return values_.firstAttributes.get(); }

    void setNumberType(VXPageNumberType* value);
    void setDifferentFirstPage(VXBool* value);
    void setDifferentOddAndEven(VXBool* value);
    // Marks a rendering change too: layout must follow new margins.
    void setMarginsAndOrientation(VXPageMarginsAndOrientation* value);
    void setOddAttributes(VXSpreadPartAttributes* value);
    void setEvenAttributes(VXSpreadPartAttributes* value);
    void setFirstAttributes(VXSpreadPartAttributes* value);
    void forceRenderingChanged() { markRenderingChanged(); }

    // The value an override key addresses; any other key raises an
    // internal-inconsistency exception.
    pf::Object* attributeForKey(const QString& key) const;
    // Unknown keys are ignored.
    void setAttributeForKey(pf::Object* value, const QString& key);
    pf::Object* resolveAttributeWithDict(const QString& key, const pf::Dictionary* overrides) const;
    // Inside one bracket; with force the bracket reports a change.
    void applyPageOverridesFromDictionaryForceNotification(const pf::Dictionary* overrides, bool force);
    pf::Ref<pf::Array> collectRedundentOverrideKeys(const pf::Dictionary* attributes) const override;
    // A converted copy of overrides written before the first page had a part
    // of its own.
    pf::Ref<pf::Dictionary> convertOverridesFromPre29(const pf::Dictionary* overrides) const;

    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override { return initWithPageStyleUniqueID(this, newID); }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) override;
    QString description() const override;

    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXPageStyle" (current 1): the
    // first page was the odd part with its own header and footer visibility.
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
    template <class T> void storeIfNotSameObject(pf::Ref<T>& field, T* value);
    void storePart(pf::Ref<VXSpreadPartAttributes>& field, VXSpreadPartAttributes* value);

    Values values_;
};
