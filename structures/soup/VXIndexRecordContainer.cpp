/*
 * Keeps a tree of index records in which each container stores its children as an array of soup
 * keys and reads them back as fresh handles. The data key of that array comes from the class
 * descriptor. Searches, removals and walks recurse through records(), so they meet just the
 * children whose entries still exist, while writes go through setStorageValueForKey and follow its
 * undo rules.
 */
#include "structures/soup/VXIndexRecordContainer.h"

#include "pf/String.h"

QString VXIndexRecordContainerClass::recordsKey() const
{
    VXRaiseMustBeDefinedBySubclass("+[VXIndexRecordContainer recordsKey]");
}

QString VXIndexRecordContainer::recordsKey() const
{
    // The handle's descriptor must derive from VXIndexRecordContainerClass; with any other
    // descriptor there is no key to ask for, so this raises.
    auto* containerClass = dynamic_cast<const VXIndexRecordContainerClass*>(modelClass());
    if (!containerClass)
        VXRaiseMustBeDefinedBySubclass("+[VXIndexRecordContainer recordsKey]");
    return containerClass->recordsKey();
}

pf::Ref<pf::Array> VXIndexRecordContainer::records() const
{
    return modelObjectsArrayForIDArrayWithKey(recordsKey());
}

void VXIndexRecordContainer::addRecord(const VXIndexRecordContainer* record)
{
    // Nothing checks for duplicates, so a record added twice is listed twice; the helper ignores a
    // null record.
    addModelObjectToIDArrayWithKey(record, recordsKey());
}

void VXIndexRecordContainer::setRecords(const pf::Array* records)
{
    const QString key = recordsKey();
    pf::Ref<pf::Array> keys = soupKeysArrayForSoupModelObjectsArray(records);
    // An empty list and a missing one both become null before the comparison, so replacing one
    // with the other writes nothing and adds no undo step.
    if (keys->isEmpty())
        keys = nullptr;
    pf::Ref<pf::Array> old = pf::dynamicCast<pf::Array>(storageValueForKey(key));
    if (old && old->isEmpty())
        old = nullptr;
    if (pf::isEqual(keys.get(), old.get()))
        return;
    setStorageValueForKey(keys, key);
}

bool VXIndexRecordContainer::removeRecords(const pf::Array* records)
{
    auto kept = pf::MutableArray::create();
    bool droppedAny = false;
    const auto heldRecords = this->records();
    // records() built its own array of handles, so writes further down don't disturb this loop.
    // Each child first drops its own descendants, then answers whether it stays. If A holds B and
    // B is to go, B answers false, A is rewritten without it and answers true, and A's parent is
    // not written.
    for (const auto& member : *heldRecords) {
        auto* child = pf::as<VXIndexRecordContainer>(member);
        if (child && child->removeRecords(records))
            kept->addObject(pf::str(child->soupKey()));
        else
            droppedAny = true;
    }
    if (droppedAny)
        setStorageValueForKey(kept->isEmpty() ? nullptr : pf::Ref<pf::Object>(kept), recordsKey());
    return !(records && records->containsObject(this));
}

void VXIndexRecordContainer::collectReferredRecordIDs(pf::MutableSet* collector) const
{
    const auto heldRecords = records();
    for (const auto& member : *heldRecords)
        if (auto* child = pf::as<VXIndexRecordContainer>(member))
            child->collectReferredRecordIDs(collector);
}

// The container doesn't test its own key here, so a match has to come from an override further
// down.
pf::Ref<VXIndexRecordContainer> VXIndexRecordContainer::recordWithID(const QString& soupKey) const
{
    const auto heldRecords = records();
    for (const auto& member : *heldRecords)
        if (auto* child = pf::as<VXIndexRecordContainer>(member))
            if (auto found = child->recordWithID(soupKey))
                return found;
    return nullptr;
}

bool VXIndexRecordContainer::hasSubrecord(const VXIndexRecordContainer* record) const
{
    return record && recordWithID(record->soupKey());
}

void VXIndexRecordContainer::walkStructureWithIndentBlock(int64_t indent, const WalkBlock& block)
{
    bool stop = false;
    doWalkStructureWithIndentStopBlock(indent, &stop, block);
}

void VXIndexRecordContainer::doWalkStructureWithIndentStopBlock(int64_t indent, bool* stop, const WalkBlock& block)
{
    // From -1 this container is skipped, its children get 0 and its grandchildren 1.
    if (indent >= 0) {
        block(indent, this, stop);
        if (*stop)
            return;
    }
    const auto heldRecords = records();
    for (const auto& member : *heldRecords) {
        if (auto* child = pf::as<VXIndexRecordContainer>(member))
            child->doWalkStructureWithIndentStopBlock(indent + 1, stop, block);
        // One flag serves the whole recursion, so a block that sets it deep in the tree ends the
        // loops at the levels above too.
        if (*stop)
            return;
    }
}
