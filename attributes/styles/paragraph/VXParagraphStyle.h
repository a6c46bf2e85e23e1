#pragma once
// A named set of the 23 paragraph attributes (alignment, margins, tab stops,
// line spacing, spaces, whitespace compression, the associated character
// style, the next style's name, keep-together and hyphenation settings).
// A paragraph refers to it under "paragraph-style" and may override any of
// them under the attribute's own key, which is also its XML name. The
// paragraph direction belongs to the paragraph alone.
//
// Layout keeps two caches here (a hyphenator and packed keep options); every
// change of a value drops them.

#include "attributes/styles/VXBracketedStyle.h"
#include "attributes/styles/paragraph/VXPlatformParagraphStyle.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/tabs/VXTabGroup.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

inline constexpr uint32_t VXParagraphStyleNoCachedKeepOptions = 0xFF000000;

class VXAttributeReplaceItemArray;
class VXStyleSet;

class VXParagraphStyle : public VXBracketedStyle {
public:
    VXParagraphStyle(const QString& name, const QString& styleID, const QString& shortcut, const pf::Dictionary* attributes);
    // The designated initialiser; missing keys take their defaults.
    static pf::Ref<VXParagraphStyle> initWithNameStyleIDShortcutAttributes(const QString& name, const QString& styleID,
                                                                          const QString& shortcut,
                                                                          const pf::Dictionary* attributes)
    {
        return pf::make<VXParagraphStyle>(name, styleID, shortcut, attributes);
    }
    static pf::Ref<VXParagraphStyle> initWithParagraphStyleUniqueID(const VXParagraphStyle* style, bool uniqueID);
    static pf::Ref<VXParagraphStyle> initWithParagraphStyleName(const QString& name);
    static pf::Ref<VXParagraphStyle> initWithNSParagraphStyleIntendedFrameWidth(const VXPlatformParagraphStyle& style,
                                                                               double frameWidth);

    static QString generateUniqueStyleID() { return VXGenerateUniqueStyleID(VXStyleKind::Paragraph); }
    static void setStyleContextOverride(VXStyleContext* context)
    {
        VXSetStyleContextOverride(VXStyleKind::Paragraph, context);
    }
    static QString pooledObjectTag() { return VXParagraphStylePooledObjectType; }
    static QString pooledObjectPrefix() { return VXParagraphStylePooledObjectPrefix; }

    // 40 regular tabs every 30 pt, aligned on ".", identified 1 to 40.
    static pf::Ref<VXTabGroup> defaultTabGroup();
    static pf::Ref<pf::Dictionary> defaultAttributes();
    // Named and identified "systemParStyle"; the annotation style is the same.
    static VXParagraphStyle* systemParagraphStyle();
    static VXParagraphStyle* annotationParagraphStyle() { return systemParagraphStyle(); }
    // A copy of the system style with a fresh ID.
    static VXParagraphStyle* defaultParagraphStyle();
    static pf::Ref<pf::Dictionary> attributesWithNSParagraphStyleIntendedFrameWidth(const VXPlatformParagraphStyle& style,
                                                                                  double frameWidth);

    VXStyleKind styleKind() const override { return VXStyleKind::Paragraph; }
    const QString& shortcut() const { return shortcut_; }
    void setShortcut(const QString& shortcut) { shortcut_ = shortcut; }
    void setName(const QString& name) { setStyleName(name); }
    pf::MutableDictionary* attributes() const { return attributes_.get(); }

    pf::Object* attributeForKey(const QString& key) const { return attributes_->objectForKey(key); }
    // The character style this paragraph style brings with it, or none.
    pf::Object* associatedCharacterStyle() const;
    // Stores a value that differs (none removes), marks the change and drops
    // the layout caches.
    void setAttributeForKey(pf::Object* value, const QString& key);
    // Replaces every value and marks a change even when nothing differs.
    void setAttributes(const pf::Dictionary* attributes);
    // The paragraph override keys of the dictionary, inside one bracket.
    void applyOverridesFromDictionary(const pf::Dictionary* overrides);

    pf::Object* cachedHyphenator() const { return cacheHyphenator_.get(); }
    void setCachedHyphenator(const pf::Ref<pf::Object>& hyphenator) { cacheHyphenator_ = hyphenator; }
    uint32_t cachedKeepOptions() const { return cacheKeepOptions_; }
    void setCachedKeepOptions(uint32_t options) { cacheKeepOptions_ = options; }
    void clearCache();

    QString summery() const;

    bool isEqualToParagraphStyleIgnoreNameIgnoreIDIgnoreShortcut(const VXParagraphStyle* other, bool ignoreName,
                                                                 bool ignoreID, bool ignoreShortcut) const;
    bool applyStyle(const VXStyle* other) override;
    pf::Ref<VXStyle> copyStyle(bool newID) const override { return initWithParagraphStyleUniqueID(this, newID); }
    bool isEqualToStyleIgnoreNameIgnoreID(const VXStyle* other, bool ignoreName, bool ignoreID) const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    void reloadInternalsWithEnvironment(VXStyleEnvironment* environment) override;
    pf::Ref<pf::Array> collectRedundentOverrideKeys(const pf::Dictionary* attributes) const override;
    QString description() const override;

    void encodeAsPooledObjectWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXParagraphStyle" (current 5);
    // a later version gives a style with the default attributes only.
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
    void ensureAttributes();

    QString shortcut_;
    pf::Ref<pf::MutableDictionary> attributes_;
    pf::Ref<pf::Object> cacheHyphenator_;
    uint32_t cacheKeepOptions_ = VXParagraphStyleNoCachedKeepOptions;
};
