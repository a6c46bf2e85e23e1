#pragma once
// One tag of a story element, bookmark or index record. Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

class VXXMLObjectBuilding;

class VXTag : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    explicit VXTag(QString value) : value_(std::move(value)) {}
    static pf::Ref<VXTag> initWithValue(const QString& value) { return pf::make<VXTag>(value); }
    static pf::Ref<VXTag> tagWithValue(const QString& value) { return initWithValue(value); }

    const QString& value() const { return value_; }

    bool isEqualToTag(const VXTag* other) const { return other && other->value_ == value_; }
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXTag"; }
    QString description() const override { return value_; }

    // The attribute "value".
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // A new VXXMLVXTagBuilder: a tag of the element's "value".
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();

private:
    QString value_;
};
