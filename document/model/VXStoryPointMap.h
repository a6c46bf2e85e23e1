#pragma once
// The story points the last flow met, in text order.

#include "pf/Object.h"

class VXStoryPointMap : public pf::Object {
public:
    static pf::Ref<VXStoryPointMap> create() { return pf::make<VXStoryPointMap>(); }
    const char* className() const override { return "VXStoryPointMap"; }
};
