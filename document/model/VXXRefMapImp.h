#pragma once
// The cross-reference map a document starts with, before any flow: it knows
// no identifier. Each flow replaces it by the map its pass over the pages
// fills.

#include "structures/crossrefs/VXXRefMap.h"

class VXXRefMapImp : public VXXRefMap {
public:
    static pf::Ref<VXXRefMapImp> create() { return pf::make<VXXRefMapImp>(); }
};
