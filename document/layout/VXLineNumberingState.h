#pragma once
// The running line numbers of one pass over the planned pages. The document
// model makes one per flow and drops it after the pass; the pages number
// their lines through it.

#include "pf/Object.h"

class VXLineNumberingState : public pf::Object {
public:
    const char* className() const override { return "VXLineNumberingState"; }
};
