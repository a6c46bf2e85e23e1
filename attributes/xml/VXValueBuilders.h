#pragma once
// The builders that read one attribute value each, by value class, in one
// place: every reader of the styles asks here, so a change in how a value
// class offers its builder is made once.

#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

#include "pf/Number.h"

// The builder of a value class: its own xmlBuilder.
template <class T> pf::Ref<VXXMLObjectBuilding> VXXMLBuilderFor()
{
    return T::xmlBuilder();
}

inline pf::Ref<VXXMLObjectBuilding> VXXMLNumberBuilder()
{
    return VXXMLNSNumberBuilder::builder();
}

// The largest character size read, in points: as large as the largest page a
// PDF may have. Larger sizes are taken down to it, which keeps the glyphs'
// outlines within what the drawing library's fixed-point numbers hold (past
// 65,536 points the whole drawing fails).
inline constexpr double VXXMLMaximumFontSize = 14400;

// A number read as VXXMLNumberBuilder reads it, then brought within
// [minimum, maximum].
class VXXMLBoundedNumberBuilder : public VXXMLNSNumberBuilder {
public:
    VXXMLBoundedNumberBuilder(double minimum, double maximum) : minimum_(minimum), maximum_(maximum) {}
    pf::Ref<pf::Object> makeObject(pf::Object* context) override
    {
        pf::Ref<pf::Object> read = VXXMLNSNumberBuilder::makeObject(context);
        auto* number = pf::as<pf::Number>(read.get());
        if (!number)
            return read;
        const double value = number->doubleValue();
        if (value >= minimum_ && value <= maximum_)
            return read;
        return pf::numDouble(value > maximum_ ? maximum_ : minimum_);
    }
    const char* className() const override { return "VXXMLBoundedNumberBuilder"; }
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override
    {
        return pf::make<VXXMLBoundedNumberBuilder>(minimum_, maximum_);
    }

private:
    double minimum_;
    double maximum_;
};

inline pf::Ref<VXXMLObjectBuilding> VXXMLStringBuilder()
{
    return VXXMLNSStringBuilder::builder();
}

inline pf::Ref<VXXMLObjectBuilding> VXXMLPooledReferenceBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::builder();
}
