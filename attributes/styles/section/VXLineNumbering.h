#pragma once
// Whether the lines of a section are numbered, and how: the holder that
// section styles and section overrides store. No attributes means no
// numbering. Immutable.

#include "attributes/styles/section/VXLineNumberingAttributes.h"

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXLineNumbering : public pf::Object, public VXXMLCoding, public VXDeepEquality {
public:
    explicit VXLineNumbering(pf::Ref<VXLineNumberingAttributes> attributes) : attributes_(std::move(attributes)) {}
    static pf::Ref<VXLineNumbering> initWithLineNumberingAttributes(const pf::Ref<VXLineNumberingAttributes>& attributes)
    {
        return pf::make<VXLineNumbering>(attributes);
    }
    static pf::Ref<VXLineNumbering> lineNumberingWithAttributes(const pf::Ref<VXLineNumberingAttributes>& attributes)
    {
        return initWithLineNumberingAttributes(attributes);
    }
    // A new holder without attributes on every call.
    static pf::Ref<VXLineNumbering> noLineNumbering() { return initWithLineNumberingAttributes(nullptr); }

    VXLineNumberingAttributes* attributes() const { return attributes_.get(); }
    pf::Ref<VXLineNumbering> lineNumberingBySettingAttributes(const pf::Ref<VXLineNumberingAttributes>& attributes) const
    {
        return initWithLineNumberingAttributes(attributes);
    }

    // Two holders without attributes are equal; one with never equals one without.
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool ignoreStyleIDs) const override;
    bool isEqual(const pf::Object* other) const override;
    size_t hash() const override;
    const char* className() const override { return "VXLineNumbering"; }

    // One child "attributes" when numbering is on; nothing otherwise.
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    static const VXXMLClass* xmlClass();

private:
    pf::Ref<VXLineNumberingAttributes> attributes_;
};
