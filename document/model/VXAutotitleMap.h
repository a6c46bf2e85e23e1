#pragma once
// Autotitle numbering states along the main text, as the last flow left them.

#include "pf/Object.h"

class VXAutotitleMap : public pf::Object {
public:
    static pf::Ref<VXAutotitleMap> create() { return pf::make<VXAutotitleMap>(); }
    const char* className() const override { return "VXAutotitleMap"; }
};
