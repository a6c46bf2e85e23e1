#pragma once
// An ordered array of objects for the layout code: its storage can be read
// directly in tight loops, and runs of elements move between arrays without
// touching their reference counts. It is a pf::MutableArray, so it can be
// passed wherever one is expected; the operations below replace the base
// class's with the growth, checks and messages the layout code relies on.

#include "pf/Array.h"
#include "pf/Geometry.h"

#include <cstdint>

class VXMutableArray : public pf::MutableArray {
public:
    VXMutableArray() = default;

    static pf::Ref<VXMutableArray> arrayWithCapacity(uint64_t capacity);
    static pf::Ref<VXMutableArray> initWithCapacity(uint64_t capacity) { return arrayWithCapacity(capacity); }
    static pf::Ref<VXMutableArray> create() { return arrayWithCapacity(0); }
    // Capacity = count; each object is retained. A missing object is refused.
    static pf::Ref<VXMutableArray> initWithObjectsCount(pf::Object* const* objects, uint64_t count);
    static pf::Ref<VXMutableArray> initWithArray(const pf::Array* array);

    uint64_t physicalSize() const { return objects_.capacity(); }

    pf::Object* objectAtIndex(uint64_t index) const;
    pf::Object* operator[](uint64_t index) const { return objectAtIndex(index); }
    // Copies the references of the range into the caller's buffer.
    void getObjectsRange(pf::Object** buffer, pf::Range range) const;

    void addObject(const pf::Ref<pf::Object>& object);
    void insertObjectAtIndex(const pf::Ref<pf::Object>& object, uint64_t index);
    void replaceObjectAtIndexWithObject(uint64_t index, const pf::Ref<pf::Object>& object);
    void removeObjectAtIndex(uint64_t index);
    void removeObjectsInRange(pf::Range range);
    void removeLastObject();
    // Releases from the last element to the first; the storage stays.
    void removeAllObjects();

    // The storage itself and the element count, for reading in tight loops;
    // valid until the array next changes.
    pf::Ref<pf::Object>* getSkankyArray(uint64_t* count);
    // Moves the elements from the index on into a new array (capacity
    // count − index); the receiver keeps those before it.
    pf::Ref<VXMutableArray> arrayBySplittingAtIndex(uint64_t index);
    // Moves all of the other array's elements to the end of this one and
    // leaves the other empty.
    void suckObjectsFromArray(VXMutableArray* other);

    // A new VXMutableArray holding the same objects.
    pf::Ref<pf::Object> copy() const override;
    const char* className() const override { return "VXMutableArray"; }

private:
    void growIfFull();
};
