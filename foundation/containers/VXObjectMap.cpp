/*
 * Keeps two parallel arrays in step and looks up a partner by finding an object's position in one
 * and reading the same position in the other. Every change must therefore keep the counts equal
 * and the positions matched. Bad input is logged, not thrown.
 */
#include "foundation/containers/VXObjectMap.h"

#include "foundation/logging/VXLog.h"

#include "pf/Geometry.h"

VXObjectMap::VXObjectMap()
    : sourceObjects_(pf::MutableArray::create()), mappedObjects_(pf::MutableArray::create())
{
}

pf::Ref<VXObjectMap> VXObjectMap::create() { return pf::make<VXObjectMap>(); }

pf::Ref<VXObjectMap> VXObjectMap::initWithSourceObjectsMappedObjects(const pf::Array* sources, const pf::Array* mapped)
{
    if (!sources || !mapped || sources->count() != mapped->count()) {
        VXLog_imp(1, "VXObjectMap:initWithSourceObjects:mappedObjects nil argument or non matching object counts");
        return nullptr;
    }
    auto map = create();
    map->sourceObjects_->addObjectsFromArray(sources);
    map->mappedObjects_->addObjectsFromArray(mapped);
    return map;
}

void VXObjectMap::addSourceAndMap(const pf::Ref<pf::Object>& source, const pf::Ref<pf::Object>& mapped)
{
    // Both objects are checked before either append; adding just one would shift all later pairs.
    if (!source || !mapped) {
        VXLog_imp(1, "VXObjectMap:addSource:andMap nil argument");
        return;
    }
    sourceObjects_->addObject(source);
    mappedObjects_->addObject(mapped);
}

pf::Object* VXObjectMap::getMappedObjectForSource(const pf::Object* source) const
{
    // With duplicate sources the earliest pair wins, so a later one is hidden from this lookup.
    uint64_t i = sourceObjects_->indexOfObject(source);
    return i == pf::NotFound ? nullptr : mappedObjects_->objectAtIndex(i);
}

pf::Object* VXObjectMap::getSourceObjectForMapped(const pf::Object* mapped) const
{
    uint64_t i = mappedObjects_->indexOfObject(mapped);
    return i == pf::NotFound ? nullptr : sourceObjects_->objectAtIndex(i);
}

void VXObjectMap::setMappingForSource(const pf::Ref<pf::Object>& mapped, const pf::Ref<pf::Object>& source)
{
    uint64_t i = sourceObjects_->indexOfObject(source.get());
    // A null mapped object never erases an existing mapping: the call is logged and the old
    // partner stays.
    if (i == pf::NotFound || !mapped)
        addSourceAndMap(source, mapped);   // adds the pair, or logs a missing object
    else
        mappedObjects_->replaceObjectAtIndexWithObject(i, mapped);
}
