#pragma once
// One level of a list style: where a list paragraph of that level puts its
// start margin, its text and its symbol, which number system or bullet the
// symbol uses, how the number is decorated, and the character attributes of
// the symbol. Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/values/VXRelatedStyles.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXListLevelAttributes : public pf::Object, public VXXMLCoding, public VXDeepEquality, public VXRelatedStylesCollecting {
public:
    VXListLevelAttributes(double marginPosition, double indentPosition, double symbolPosition, int32_t symbolType,
                          int32_t symbolFormat, const pf::Dictionary* symbolCharacterAttributes);
    static pf::Ref<VXListLevelAttributes> initWithMarginPositionIndentPositionSymbolPositionSymbolTypeSymbolFormatSymbolCharacterAttributes(
        double marginPosition, double indentPosition, double symbolPosition, int32_t symbolType, int32_t symbolFormat,
        const pf::Dictionary* symbolCharacterAttributes)
    {
        return pf::make<VXListLevelAttributes>(marginPosition, indentPosition, symbolPosition, symbolType, symbolFormat,
                                               symbolCharacterAttributes);
    }
    static pf::Ref<VXListLevelAttributes> initWithListLevelAttributes(const VXListLevelAttributes* level);
    pf::Ref<VXListLevelAttributes> listLevelAttributesWithSymbolCharacterAttributes(const pf::Dictionary* attributes) const;
    // A copy that shows that many enclosing levels' numbers (0 to 8).
    pf::Ref<VXListLevelAttributes> listLevelAttributesWithShownEnclosingLevels(int32_t count) const;
    // A copy whose label has words around its numbers ("Chapter " and ":"
    // make "Chapter 1:"), in place of the format's decoration, and whose
    // bullet levels show the character given in place of their fixed
    // symbol; empty texts give the level's own label back. Like the
    // enclosing levels shown, these are the level's: no override holds them.
    pf::Ref<VXListLevelAttributes> listLevelAttributesWithLabelPrefixSuffixBulletCharacter(const QString& prefix,
                                                                                          const QString& suffix,
                                                                                          const QString& bullet) const;

    double marginPosition() const { return marginPosition_; }
    double indentPosition() const { return indentPosition_; }
    double symbolPosition() const { return symbolPosition_; }
    int32_t symbolType() const { return symbolType_; }
    int32_t symbolFormat() const { return symbolFormat_; }
    pf::Dictionary* symbolCharacterAttributes() const { return symbolCharacterAttributes_.get(); }
    int32_t shownEnclosingLevels() const { return shownEnclosingLevels_; }
    const QString& labelPrefix() const { return labelPrefix_; }
    const QString& labelSuffix() const { return labelSuffix_; }
    const QString& bulletCharacter() const { return bulletCharacter_; }
    // The level's symbol for a number: the bullet or the number in its
    // system, decorated by the format or between the label's words.
    QString decoratedSymbolForNumber(int64_t number) const;

    // The symbol of item `index` (counted from `startIndex`), decorated and
    // ended with the end-of-text character, with the default paragraph style,
    // the direction and the symbol attributes over it.
    pf::Ref<pf::AttributedString> symbolStringForIndexIsRTLStartIndex(int64_t index, bool isRTL, int64_t startIndex) const;
    // The same after the enclosing levels' numbers, as "1.2." (nothing when
    // the level shows none).
    pf::Ref<pf::AttributedString> symbolStringForIndexIsRTLStartIndexEnclosingNumbers(int64_t index, bool isRTL,
                                                                                      int64_t startIndex,
                                                                                      const QString& enclosing) const;

    // Positions as numbers (a position that is no number equals nothing),
    // the integers, and the symbol attributes deeply, style IDs compared.
    bool isEqualToListLevelAttributes(const VXListLevelAttributes* other) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    // The symbol attributes' style IDs are always compared.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString description() const override;
    const char* className() const override { return "VXListLevelAttributes"; }

    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // Older archives, by the stored version of "VXListLevelAttributes" (current 1).
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

protected:
    // The elements of a level, each written when `include` says so.
    void encodeFields(VXXMLEncoder* encoder, uint32_t include) const;

    double marginPosition_;
    double indentPosition_;
    double symbolPosition_;
    int32_t symbolType_;
    int32_t symbolFormat_;
    pf::Ref<pf::Dictionary> symbolCharacterAttributes_;
    int32_t shownEnclosingLevels_ = 0;
    QString labelPrefix_;
    QString labelSuffix_;
    QString bulletCharacter_;
    // The level-only fields (enclosing levels, label words, bullet) of
    // another level over this one's.
    void takeLevelFieldsOf(const VXListLevelAttributes* other);
};

// The bits of the fields an override replaces.
enum VXListLevelOverrideBit : uint32_t {
    VXListOverrideMarginPosition = 1 << 0,
    VXListOverrideIndentPosition = 1 << 1,
    VXListOverrideSymbolPosition = 1 << 2,
    VXListOverrideSymbolType = 1 << 3,
    VXListOverrideSymbolFormat = 1 << 4,
    VXListOverrideSymbolCharacterAttributes = 1 << 5,
};
inline constexpr uint32_t VXListOverrideAllBits = 0x3F;

// Whether bits 0 to 5 of the two sets agree.
inline bool VXActiveListLevelAttributeOverridesEqual(uint32_t a, uint32_t b)
{
    return (a & VXListOverrideAllBits) == (b & VXListOverrideAllBits);
}
