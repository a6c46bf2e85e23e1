#pragma once
// A reusable definition of autotitle streams (numbered headings, captions):
// which streams exist and how they nest (the stream tree), the attributes of
// each stream (name, numbering, the five formats, table-of-contents options,
// continuation indents) and a few style-wide attributes. Autotitle styles
// keep no modification bracket; they announce their changes with a
// notification instead.

#include "attributes/styles/VXStyle.h"
#include "foundation/xml/VXXMLBuilderMap.h"
#include "foundation/xml/VXXMLCoding.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline const QString VXAutotitleStyleChangedNotification = QStringLiteral("VXAutotitleStyleChangedNotification");

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXAutotitleStyle : public VXStyle {
public:
    // Keeps copies of the tree, the streams and the attributes.
    VXAutotitleStyle(const QString& name, const QString& styleID, const pf::Array* streamTree, const pf::Dictionary* streams,
                     const pf::Dictionary* attributes);
    static pf::Ref<VXAutotitleStyle> initWithNameStyleIDStreamTreeStreamsAttributes(const QString& name,
                                                                                   const QString& styleID,
                                                                                   const pf::Array* streamTree,
                                                                                   const pf::Dictionary* streams,
                                                                                   const pf::Dictionary* attributes)
    {
        return pf::make<VXAutotitleStyle>(name, styleID, streamTree, streams, attributes);
    }
    static pf::Ref<VXAutotitleStyle> initWithName(const QString& name);
    // Ten levels of headings, "0:0" to "9:0".
    static pf::Ref<VXAutotitleStyle> defaultAutotitleStyle();
    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Autotitle); }
    static void setStyleContextOverride(VXStyleContext* context)
    {
        VXSetStyleContextOverride(VXStyleKind::Autotitle, context);
    }
    static QString pooledObjectTag() { return VXStyleKindPooledObjectTag(VXStyleKind::Autotitle); }
    static QString pooledObjectPrefix() { return VXStyleKindPooledObjectPrefix(VXStyleKind::Autotitle); }

    // The readers of the style's parts.
    static VXXMLBuilderMap autotitleStreamAttributeBuilders();
    static pf::Ref<VXXMLObjectBuilding> autotitle_streamsBuilder(const QString& elementTag);
    static pf::Ref<VXXMLObjectBuilding> autotitle_styleAttributesBuilder();
    static pf::Ref<VXXMLObjectBuilding> autotitle_streamTreeBuilder();
    // The streams as {"identification", "attributes"} entries, and back
    // (a later entry of the same identification wins).
    static pf::Ref<pf::Array> streamsDictionaryToStreamsArray(const pf::Dictionary* streams);
    static pf::Ref<pf::Dictionary> streamsDictionaryFromStreamsArray(const pf::Array* streams);

    VXStyleKind styleKind() const override { return VXStyleKind::Autotitle; }
    pf::Array* streamTree() const { return streamTree_.get(); }
    void setStreamTree(const pf::Array* streamTree);
    pf::Dictionary* streams() const { return streams_.get(); }
    void setStreams(const pf::Dictionary* streams);
    pf::Dictionary* attributes() const { return attributes_.get(); }
    void setAttributes(const pf::Dictionary* attributes);
    const QString& name() const { return styleName(); }
    void setName(const QString& name) { setStyleName(name); }
    const QString& identification() const { return styleID(); }
    void setIdentification(const QString& identification) { setStyleID(identification); }

    bool postStyleChangedNotification() override;
    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override;
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) override;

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
    pf::Ref<pf::Array> streamTree_;
    pf::Ref<pf::Dictionary> streams_;
    pf::Ref<pf::Dictionary> attributes_;
};
