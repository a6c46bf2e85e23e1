#pragma once
// The builders that read one attribute value each, by value class, in one
// place: every reader of the styles asks here, so a change in how a value
// class offers its builder is made once.

#include "foundation/xml/VXXMLNSStringBuilder.h"
#include "foundation/xml/VXXMLObjectBuilding.h"
#include "foundation/xml/VXXMLTagAttributesRetainer.h"

// The builder of a value class: its own xmlBuilder.
template <class T> pf::Ref<VXXMLObjectBuilding> VXXMLBuilderFor()
{
    return T::xmlBuilder();
}

inline pf::Ref<VXXMLObjectBuilding> VXXMLNumberBuilder()
{
    return VXXMLNSNumberBuilder::builder();
}

inline pf::Ref<VXXMLObjectBuilding> VXXMLStringBuilder()
{
    return VXXMLNSStringBuilder::builder();
}

inline pf::Ref<VXXMLObjectBuilding> VXXMLPooledReferenceBuilder()
{
    return VXXMLPooledObjectReferenceBuilder::builder();
}
