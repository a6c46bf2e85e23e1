#pragma once
// The distance between the lines of a paragraph: automatic, counted in lines
// (method 0), or fixed, in points (method 1). Immutable.

#include "attributes/values/VXDeepEquality.h"
#include "attributes/legacy/VXSequentialArchiveReader.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Object.h"

#include <QString>

class VXXMLDecoder;
class VXXMLObjectBuilding;

// The range and step the interface allows, for each method.
struct VXLineSpacingMinMaxValues {
    double linesMinimum, linesMaximum, linesStep;
    double pointsMinimum, pointsMaximum, pointsStep;
};

class VXLineSpacing : public pf::Object, public VXDeepEquality, public VXXMLCoding {
public:
    VXLineSpacing(int32_t method, double number) : method_(method), number_(number) {}
    static pf::Ref<VXLineSpacing> initWithMethodNumber(int32_t method, double number)
    {
        return pf::make<VXLineSpacing>(method, number);
    }
    // Single spacing: one line.
    static pf::Ref<VXLineSpacing> defaultLineSpacing() { return initWithMethodNumber(0, 1.0); }

    int32_t method() const { return method_; }
    double number() const { return number_; }
    void methodNumber(int32_t* method, double* number) const;

    static VXLineSpacingMinMaxValues minMaxValues();
    // Clamped to the method's range and rounded to a whole step (halves away
    // from zero); any method but 0 counts as points.
    static double limitNumberForMethod(double number, int32_t method);

    QString stringDescription() const;
    // The number as a measure field shows it, with "points" or "lines".
    QString localizedValueString() const;

    bool isEqualToLineSpacing(const VXLineSpacing* other) const
    {
        // Equal to itself even when its number is NaN.
        return other == this || (other && other->method_ == method_ && other->number_ == number_);
    }
    bool isEqual(const pf::Object* other) const override;   // exactly this class
    size_t hash() const override;
    bool isDeeplyEqualIgnoreStyleIDs(const pf::Object* other, bool) const override { return isEqual(other); }
    const char* className() const override { return "VXLineSpacing"; }

    // The attributes "type" ("fixed" or "auto") and "value".
    // Made from its decoded element.
    static pf::Ref<pf::Object> initWithVXXMLCoderAttributes(VXXMLDecoder* decoder, pf::Dictionary* attributes);
    static const VXXMLClass* xmlClass();
    // A new builder that reads an element of this class.
    static pf::Ref<VXXMLObjectBuilding> xmlBuilder();
    // Older archives: the method ("i"), then the number ("f").
    static pf::Ref<pf::Object> initWithCoder(VXSequentialArchiveReader& coder);
    void encodeWithVXXMLCoder(VXXMLEncoder* encoder) const override;

private:
    int32_t method_;
    double number_;
};
