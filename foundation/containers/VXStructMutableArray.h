#pragma once
// Fixed-size plain records kept back to back in one growable block (spelling
// marks, character rectangles). The block grows by a fixed number of records
// at a time.

#include "pf/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class VXStructMutableArray : public pf::Object {
public:
    VXStructMutableArray(uint64_t unitSize, uint64_t blockSize);
    // A unit size of 0 is refused; a block size of 0 grows one record at a time.
    static pf::Ref<VXStructMutableArray> initWithUnitSizeBlockSize(uint64_t unitSize, uint64_t blockSize);

    uint64_t count() const { return logicalSize_; }
    uint64_t unitSize() const { return unitSize_; }
    uint64_t physicalSize() const { return physicalSize_; }

    // The address of the record; valid until the next addition or insertion.
    void* dataAtIndex(uint64_t index);
    const void* dataAtIndex(uint64_t index) const { return const_cast<VXStructMutableArray*>(this)->dataAtIndex(index); }
    // Copies one record (unitSize bytes) to the end, or in at the index.
    void addData(const void* record);
    void insertDataAtIndex(const void* record, uint64_t index);
    // Count 0; the storage stays.
    void removeAllData() { logicalSize_ = 0; }

    template <class T> T* recordAtIndex(uint64_t index) { return static_cast<T*>(dataAtIndex(index)); }

    const char* className() const override { return "VXStructMutableArray"; }

private:
    void growIfFull();
    [[noreturn]] void outOfBounds(uint64_t index) const;

    std::vector<std::byte> data_;
    uint64_t unitSize_;
    uint64_t blockSize_;
    uint64_t physicalSize_;
    uint64_t logicalSize_ = 0;
};
