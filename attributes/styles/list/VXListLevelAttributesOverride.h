#pragma once
// A partial list level that a paragraph stores to replace some fields of its
// level: only the fields whose bit is set mean anything. Immutable: each
// change makes a new override.

#include "attributes/styles/list/VXListLevelAttributes.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"

class VXListStyle;
class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXListLevelAttributesOverride : public VXListLevelAttributes {
public:
    VXListLevelAttributesOverride(double marginPosition, double indentPosition, double symbolPosition, int32_t symbolType,
                                  int32_t symbolFormat, const pf::Dictionary* symbolCharacterAttributes,
                                  uint32_t activeOverrides);
    // The shared override with nothing active.
    static VXListLevelAttributesOverride* emptyOverride();

    uint32_t activeOverrides() const { return activeOverrides_; }
    pf::Ref<VXListLevelAttributesOverride> listLevelAttributesOverrideByAddingMarginPosition(double position) const;
    pf::Ref<VXListLevelAttributesOverride> listLevelAttributesOverrideByAddingIndentPosition(double position) const;
    pf::Ref<VXListLevelAttributesOverride> listLevelAttributesOverrideByAddingSymbolPosition(double position) const;
    pf::Ref<VXListLevelAttributesOverride> listLevelAttributesOverrideByAddingSymbolType(int32_t type) const;
    pf::Ref<VXListLevelAttributesOverride> listLevelAttributesOverrideByAddingSymbolFormat(int32_t format) const;
    pf::Ref<VXListLevelAttributesOverride> listLevelAttributesOverrideByAddingSymbolCharacterAttributes(
        const pf::Dictionary* attributes) const;
    // This override with the first field active in the other (in bit order)
    // taken from it; none when the other has no active field.
    pf::Ref<VXListLevelAttributesOverride> listLevelAttributeOverrideByAddingOverride(
        const VXListLevelAttributesOverride* other) const;

    double resolvedMarginPositionWithStyleListLevel(const VXListStyle* style, int level) const;
    pf::Ref<VXListLevelAttributes> resolveListLevelAttributesWithStyleListLevel(const VXListStyle* style, int level) const;
    // Every active field equals the style's level (also when none is active).
    bool isRedundantOverrideToStyleListLevel(const VXListStyle* style, int level) const;

    bool isEqualToListLevelAttributesOverrideIgnoreIDs(const VXListLevelAttributesOverride* other, bool ignoreIDs) const;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    void addRelatedStylesToStyleSet(VXStyleSet* styleSet) const override;
    QString stringDescription() const;
    QString description() const override;
    const char* className() const override { return "VXListLevelAttributesOverride"; }

    // Only the active fields are written; reading sets a bit for each field
    // present.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    // The level's values, then the seven flags of the fields they set.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    static const VXXMLClass* xmlClass();
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    template <class F> pf::Ref<VXListLevelAttributesOverride> with(uint32_t bit, F change) const;

    uint32_t activeOverrides_;
};
