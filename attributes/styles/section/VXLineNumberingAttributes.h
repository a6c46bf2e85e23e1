#pragma once
// The settings of line numbering that is on: when the counter restarts,
// which of the ten counters a section uses, what counts and what is shown,
// where and how the numbers stand, and the separator line. Immutable: each
// "BySetting" operation answers a new value.

#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/colors/VXColor.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXFloat.h"
#include "attributes/numbering/VXNumberSystems.h"
#include "attributes/enums/VXSectionEnums.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Dictionary.h"
#include "pf/Number.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXLineNumberingAttributes : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    struct Values {
        pf::Ref<VXLineNumberingRestartMode> restartMode;
        pf::Ref<pf::Number> increment;
        pf::Ref<VXNumericNotationType> numberingType;
        pf::Ref<VXLineNumberingChannel> numberingChannel;
        pf::Ref<VXLineNumberingWhat> numberWhat;
        pf::Ref<pf::Number> displayEvery;
        pf::Ref<VXBool> alwaysDisplayFirst;
        pf::Ref<VXBool> alwaysDisplayLast;
        pf::Ref<VXBool> onlyCountNumbered;
        pf::Ref<VXBool> ignoreEmptyLines;
        pf::Ref<VXLineNumberingPosition> numberingPosition;
        pf::Ref<VXFloat> numberingDistanceFromLine;
        pf::Ref<VXLineNumberingAlignment> numberingAlignment;
        pf::Ref<VXStrokeType> seperatorLineType;
        pf::Ref<VXFloat> seperatorWeight;
        pf::Ref<VXColor> seperatorColor;
        pf::Ref<VXFloat> seperatorDistanceFromLine;
        pf::Ref<pf::Dictionary> numberingCharacterAttributes;
    };

    // The designated initialiser, with the fields as one record; the
    // character attributes are copied.
    explicit VXLineNumberingAttributes(Values values);
    static pf::Ref<VXLineNumberingAttributes> initWithValues(Values values)
    {
        return pf::make<VXLineNumberingAttributes>(std::move(values));
    }
    static Values defaultValues();
    static pf::Ref<VXLineNumberingAttributes> defaultLineNumberingAttributes();

    const Values& values() const { return values_; }
    VXLineNumberingRestartMode* restartMode() const { return values_.restartMode.get(); }
    pf::Number* increment() const { return values_.increment.get(); }
    VXNumericNotationType* numberingType() const { return values_.numberingType.get(); }
    VXLineNumberingChannel* numberingChannel() const { return values_.numberingChannel.get(); }
    VXLineNumberingWhat* numberWhat() const { return values_.numberWhat.get(); }
    pf::Number* displayEvery() const { return values_.displayEvery.get(); }
    VXBool* alwaysDisplayFirst() const { return values_.alwaysDisplayFirst.get(); }
    VXBool* alwaysDisplayLast() const { return values_.alwaysDisplayLast.get(); }
    VXBool* onlyCountNumbered() const { return values_.onlyCountNumbered.get(); }
    VXBool* ignoreEmptyLines() const { return values_.ignoreEmptyLines.get(); }
    VXLineNumberingPosition* numberingPosition() const { return values_.numberingPosition.get(); }
    VXFloat* numberingDistanceFromLine() const { return values_.numberingDistanceFromLine.get(); }
    VXLineNumberingAlignment* numberingAlignment() const { return values_.numberingAlignment.get(); }
    VXStrokeType* seperatorLineType() const { return values_.seperatorLineType.get(); }
    VXFloat* seperatorWeight() const { return values_.seperatorWeight.get(); }
    VXColor* seperatorColor() const { return values_.seperatorColor.get(); }
    VXFloat* seperatorDistanceFromLine() const { return values_.seperatorDistanceFromLine.get(); }
    pf::Dictionary* numberingCharacterAttributes() const { return values_.numberingCharacterAttributes.get(); }

    // The character attributes the numbers are drawn with: the built-in
    // line-numbering character style under "characterStyle", then the
    // numbering character attributes (which may name another style).
    pf::Ref<pf::Dictionary> resolvedCharacterAttributes() const;

    // A new value with one field replaced (the setters of the line-numbering
    // panel and the section popovers).
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingRestartMode(VXLineNumberingRestartMode* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingIncrement(pf::Number* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingNumberingType(VXNumericNotationType* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingNumberingChannel(VXLineNumberingChannel* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingNumberWhat(VXLineNumberingWhat* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingDisplayEvery(pf::Number* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingAlwaysDisplayFirst(VXBool* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingAlwaysDisplayLast(VXBool* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingOnlyCountNumbered(VXBool* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingIgnoreEmptyLines(VXBool* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingNumberingPosition(VXLineNumberingPosition* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingNumberingDistanceFromLine(VXFloat* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingNumberingAlignment(VXLineNumberingAlignment* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingSeperatorLineType(VXStrokeType* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingSeperatorWeight(VXFloat* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingSeperatorColor(VXColor* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingSeperatorDistanceFromLine(VXFloat* v) const;
    pf::Ref<VXLineNumberingAttributes> lineNumberingAttributesBySettingNumberingCharacterAttributes(pf::Dictionary* v) const;

    // Enumerated and boolean fields by identity, the numbers, colour and
    // character attributes by value; the flag changes nothing.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXLineNumberingAttributes"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Made anew on each call.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();

private:
    template <class F> pf::Ref<VXLineNumberingAttributes> bySetting(F change) const;

    Values values_;
    mutable pf::Ref<pf::Dictionary> resolvedAttributes_;   // made on first use
};
