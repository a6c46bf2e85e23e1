#pragma once
// The citations the last flow met, in text order.

#include "pf/Object.h"

class VXCitationMap : public pf::Object {
public:
    static pf::Ref<VXCitationMap> create() { return pf::make<VXCitationMap>(); }
    const char* className() const override { return "VXCitationMap"; }
};
