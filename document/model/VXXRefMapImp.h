#pragma once
// The document's cross-reference map: the targets and references the last
// flow met. An empty map knows no identifier.

#include "VXCrossReferenceItems.h"

#include "pf/Object.h"

class VXXRefMapImp : public pf::Object, public VXXRefMap {
public:
    static pf::Ref<VXXRefMapImp> create() { return pf::make<VXXRefMapImp>(); }

    bool xRefItemIDIsUnique(const QString&) const override { return true; }
    pf::Object* xRefItemForKey(const QString&) const override { return nullptr; }

    const char* className() const override { return "VXXRefMap"; }
};
