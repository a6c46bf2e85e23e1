#pragma once
// One kind of page (odd, even or first) of a page style: the page colour,
// the background image, and the visibility, text, height and automatic
// height of the header and of the footer. It answers to the spread-part
// override keys of all three families alike. Immutable.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXFloat.h"
#include "attributes/styles/page/VXPageBackgroundImage.h"
#include "attributes/values/VXRelatedStyles.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "attributes/keys/VXTextAttributeKeys.h"

#include "pf/AttributedString.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXSpreadPartAttributes : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    struct Values {
        pf::Ref<VXColor> backgroundColor;
        pf::Ref<VXBool> hasHeader;
        pf::Ref<VXBool> hasFooter;
        pf::Ref<pf::AttributedString> headerText;
        pf::Ref<pf::AttributedString> footerText;
        pf::Ref<VXFloat> headerHeight;
        pf::Ref<VXFloat> footerHeight;
        pf::Ref<VXBool> autoHeaderHeight;
        pf::Ref<VXBool> autoFooterHeight;
        pf::Ref<VXPageBackgroundImage> backgroundImage;
    };

    // The texts are kept as copies.
    explicit VXSpreadPartAttributes(Values values);
    static pf::Ref<VXSpreadPartAttributes> initWithValues(Values values)
    {
        return pf::make<VXSpreadPartAttributes>(std::move(values));
    }
    // White, header and footer hidden with empty texts in the default styles,
    // heights 0, automatic heights, no image.
    static pf::Ref<VXSpreadPartAttributes> create();

    const Values& values() const { return values_; }
    VXBool* hasHeader() const { return values_.hasHeader.get(); }
    VXBool* hasFooter() const { return values_.hasFooter.get(); }
    pf::AttributedString* headerText() const { return values_.headerText.get(); }
    pf::AttributedString* footerText() const { return values_.footerText.get(); }
    VXFloat* headerHeight() const { return values_.headerHeight.get(); }
    VXFloat* footerHeight() const { return values_.footerHeight.get(); }
    VXBool* autoHeaderHeight() const { return values_.autoHeaderHeight.get(); }
    VXBool* autoFooterHeight() const { return values_.autoFooterHeight.get(); }
    VXColor* backgroundColor() const { return values_.backgroundColor.get(); }
    VXPageBackgroundImage* backgroundImage() const { return values_.backgroundImage.get(); }

    // The field a spread-part key of any family addresses; any other key
    // raises an internal-inconsistency exception.
    pf::Object* attributeForKey(const QString& key) const;
    pf::Ref<VXSpreadPartAttributes> spreadPartAttributesBySettingValueForKey(pf::Object* value, const QString& key) const;
    // This record itself when the dictionary sets none of the keys; later
    // keys win over earlier ones of the same field.
    pf::Ref<VXSpreadPartAttributes> spreadPartAttributesBySettingAttributesFromDictionary(const QStringList& keys,
                                                                                          const pf::Dictionary* values) const;

    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // The styles the header and footer texts use.
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    const char* className() const override { return "VXSpreadPartAttributes"; }

    // "version" 1 on the holding element, then the ten children.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXSpreadPartAttributes" (current 3).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    // Made anew on each call.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    Values values_;
};
