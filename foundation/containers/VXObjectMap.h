#pragma once
// A two-way mapping between two parallel lists: the object at position i of
// one list maps to the object at position i of the other.

#include "pf/Array.h"
#include "pf/Object.h"

class VXObjectMap : public pf::Object {
public:
    VXObjectMap();
    static pf::Ref<VXObjectMap> create();
    // Copies both lists; none (and a logged error) when either is missing or
    // their counts differ.
    static pf::Ref<VXObjectMap> initWithSourceObjectsMappedObjects(const pf::Array* sources, const pf::Array* mapped);

    // Appends the pair; a missing object is logged and changes nothing.
    void addSourceAndMap(const pf::Ref<pf::Object>& source, const pf::Ref<pf::Object>& mapped);
    // The partner of the first equal object, or none.
    pf::Object* getMappedObjectForSource(const pf::Object* source) const;
    pf::Object* getSourceObjectForMapped(const pf::Object* mapped) const;
    // Replaces the partner of an existing source, else adds the pair.
    void setMappingForSource(const pf::Ref<pf::Object>& mapped, const pf::Ref<pf::Object>& source);

    uint64_t count() const { return sourceObjects_->count(); }
    const char* className() const override { return "VXObjectMap"; }

private:
    pf::Ref<pf::MutableArray> sourceObjects_;
    pf::Ref<pf::MutableArray> mappedObjects_;
};
