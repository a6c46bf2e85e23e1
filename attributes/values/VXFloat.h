#pragma once
// A boxed number for attribute dictionaries and styles. Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

class VXXMLObjectBuilding;

class VXFloat : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    explicit VXFloat(double number) : number_(number) {}
    static pf::Ref<VXFloat> initWithNumber(double number) { return pf::make<VXFloat>(number); }
    static pf::Ref<VXFloat> floatWithNumber(double number) { return initWithNumber(number); }
    // The shared zero.
    static VXFloat* zero();

    double number() const { return number_; }
    double floatValue() const { return number_; }
    double vxfloatValue() const { return number_; }

    // The number (at single precision) in the user's unit, as measure fields show it.
    QString stringValueWithMesureUnits() const;

    // A value is equal to itself even when its number is NaN.
    bool isEqualToFloat(const VXFloat* other) const { return other == this || (other && other->number_ == number_); }
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXFloat"; }
    QString description() const override;

    // The attribute "value".
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;
    // The shared builder of the calling thread (VXXMLVXFloatBuilder): the
    // value is read at single precision.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: one single-precision number ("f").
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);

private:
    double number_;
};
