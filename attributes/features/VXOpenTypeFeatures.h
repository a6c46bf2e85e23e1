#pragma once
// The optional OpenType features (discretionary ligatures, small capitals,
// old-style figures and so on) switched on for a run of text, as one bit set.
// Immutable. Archives write one empty element per feature that is on.

#include "attributes/features/VXOpenTypeFeatureBit.h"
#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <span>

class VXXMLDecoder;
class VXXMLObjectBuilding;

struct VXOpenTypeFeatureValueAndTagMapping {
    uint32_t bitMask;
    const char* xmlTag;
    bool isWritten;   // false for the entry that is only read
};

constexpr VXOpenTypeFeatureValueAndTagMapping VXOpenTypeFeatureValueAndTagMappingMake(uint32_t bitMask, const char* xmlTag,
                                                                                      bool isWritten)
{
    return VXOpenTypeFeatureValueAndTagMapping{bitMask, xmlTag, isWritten};
}

class VXOpenTypeFeatures : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    explicit VXOpenTypeFeatures(uint32_t value) : value_(value) {}
    static pf::Ref<VXOpenTypeFeatures> initWithOpentypeFeaturesValue(uint32_t value)
    {
        return pf::make<VXOpenTypeFeatures>(value);
    }
    static pf::Ref<VXOpenTypeFeatures> featuresWithValue(uint32_t value) { return initWithOpentypeFeaturesValue(value); }
    // The shared empty set.
    static VXOpenTypeFeatures* noFeatures();

    uint32_t value() const { return value_; }
    // The set with the mask's bits replaced by `bits` (which lie within the
    // mask): the receiver when nothing changes, the shared empty set for 0.
    pf::Ref<VXOpenTypeFeatures> featuresWithBitsMask(uint32_t bits, uint32_t mask) const;

    // The features' interface names, or "All features off".
    QString stringDescription() const;

    // The features in the order archives write them, with their XML tags.
    static std::span<const VXOpenTypeFeatureValueAndTagMapping> valueAndTagMapping();

    bool isEqualToOpentypeFeatures(const VXOpenTypeFeatures* other) const
    {
        return other && (other == this || other->value_ == value_);
    }
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override { return std::hash<uint32_t>()(value_); }
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXOpenTypeFeatures"; }

    // One empty child per feature that is on, in table order.
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // The builder of the class's elements, made once per thread: every known
    // tag, the read-only one included, is an empty element.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: one unsigned 32-bit value ("I"), in which the small
    // capitals bit meant small capitals from lower case and from capitals alike.
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    uint32_t value_;
};
