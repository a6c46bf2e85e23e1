#pragma once
// The running line numbers of one pass over the planned pages. The document
// model makes one per flow and drops it after the pass; the pages number
// their lines through layout's state, which derives from this one.

#include "pf/Object.h"

class VXLineNumberingState : public pf::Object {
public:
    // The registered layout's state, or this empty one.
    static pf::Ref<VXLineNumberingState> create();
    const char* className() const override { return "VXLineNumberingState"; }
};
