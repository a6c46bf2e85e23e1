#pragma once
// A number that is either a length in points (absolute) or a percentage of a
// reference length that the user of the value supplies (relative; 100 is the
// reference itself). Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

class VXXMLDecoder;
class VXXMLObjectBuilding;

class VXAbsorelativeFloat : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXAbsorelativeFloat(double value, bool isAbsolute) : value_(value), isAbsolute_(isAbsolute) {}
    static pf::Ref<VXAbsorelativeFloat> initWithValueIsAbsolute(double value, bool isAbsolute)
    {
        return pf::make<VXAbsorelativeFloat>(value, isAbsolute);
    }
    static pf::Ref<VXAbsorelativeFloat> absorelativeFloatWithValueIsAbsolute(double value, bool isAbsolute)
    {
        return initWithValueIsAbsolute(value, isAbsolute);
    }
    static pf::Ref<VXAbsorelativeFloat> absorelativeFloatWithAbsoluteValue(double value)
    {
        return initWithValueIsAbsolute(value, true);
    }
    static pf::Ref<VXAbsorelativeFloat> absorelativeFloatWithRelativeValue(double value)
    {
        return initWithValueIsAbsolute(value, false);
    }
    // The shared absolute zero.
    static VXAbsorelativeFloat* zero();

    double value() const { return value_; }
    double vxfloatValue() const { return value_; }
    bool isAbsolute() const { return isAbsolute_; }
    // The one signed number layout reads: the value when absolute, its
    // negation when relative.
    double encodedFloatValue() const { return isAbsolute_ ? value_ : -value_; }

    bool isEqualToAbsorelativeFloat(const VXAbsorelativeFloat* other) const
    {
        // Equal to itself even when its number is NaN.
        return other == this || (other && other->value_ == value_ && other->isAbsolute_ == isAbsolute_);
    }
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    // A new value with the same number and kind.
    pf::Ref<pf::Object> copy() const override { return initWithValueIsAbsolute(value_, isAbsolute_); }
    const char* className() const override { return "VXAbsorelativeFloat"; }
    QString description() const override;

    // The attributes "type" ("absolute" or "relative") and "value".
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    double value_;
    bool isAbsolute_;
};
