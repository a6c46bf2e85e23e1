#pragma once
// A soup entry that holds an ordered list of child index records under the
// data key its class names (both index classes use "records"): the base of
// indexes and index records. The list is an ID array, so a record whose
// entry is gone simply drops out of it.

#include "structures/soup/VXSoupModelObject.h"

#include <functional>

class VXIndexRecordContainer;

// The class operations of record containers.
class VXIndexRecordContainerClass : public VXSoupModelClass {
public:
    // Required of every concrete class; the base raises.
    virtual QString recordsKey() const;
};

class VXIndexRecordContainer : public VXSoupModelObject {
public:
    using VXSoupModelObject::VXSoupModelObject;
    using WalkBlock = std::function<void(int64_t indent, VXIndexRecordContainer* container, bool* stop)>;

    // The records key of the handle's class.
    QString recordsKey() const;
    // The child records, in order.
    pf::Ref<pf::Array> records() const;
    void addRecord(const VXIndexRecordContainer* record);
    // Writes the records' keys (none for an empty list) only when they differ
    // from the stored ones.
    void setRecords(const pf::Array* records);
    // Removes the given records at any depth; false when this container is
    // itself among them.
    bool removeRecords(const pf::Array* records);
    // Hands the collection (of soup keys) to each child in order.
    virtual void collectReferredRecordIDs(pf::MutableSet* collector) const;
    // The first record with the key, depth first among the children.
    virtual pf::Ref<VXIndexRecordContainer> recordWithID(const QString& soupKey) const;
    bool hasSubrecord(const VXIndexRecordContainer* record) const;
    // Depth first; the container itself is visited only when the indent is 0
    // or more, so a walk from -1 visits the top records at indent 0.
    void walkStructureWithIndentBlock(int64_t indent, const WalkBlock& block);
    void doWalkStructureWithIndentStopBlock(int64_t indent, bool* stop, const WalkBlock& block);
};
