#pragma once
// Objects keyed by ascending text offsets (page starts, marks, runs): which
// object sits at or contains an offset, which start within a range, and how
// the keys move when the text is edited. An entry's span runs from its offset
// to the next entry's offset, the last one's to endOffset.

#include "pf/Geometry.h"
#include "pf/Object.h"

#include <cstdint>
#include <vector>

class VXOffsetMappedArray : public pf::Object {
public:
    struct Entry {
        uint64_t offset;
        pf::Ref<pf::Object> object;
    };

    explicit VXOffsetMappedArray(uint64_t capacity = 16);
    static pf::Ref<VXOffsetMappedArray> create() { return initWithCapacity(16); }
    // A capacity of 0 means 16.
    static pf::Ref<VXOffsetMappedArray> initWithCapacity(uint64_t capacity);

    uint64_t count() const { return entries_.size(); }
    uint64_t physicalSize() const { return entries_.capacity(); }
    pf::Object* objectAtIndex(uint64_t index) const;
    uint64_t offsetAtIndex(uint64_t index) const;

    // Inserts at the index; keeping the offsets in order is the caller's part.
    void insertObjectWithOffsetAtIndex(const pf::Ref<pf::Object>& object, uint64_t offset, uint64_t index);
    // Inserts after every entry whose offset is ≤ the given one.
    void setObjectForOffset(const pf::Ref<pf::Object>& object, uint64_t offset);
    void removeObjectAtIndex(uint64_t index);
    void removeObjectsInRange(pf::Range range);
    void removeAllObjects() { entries_.clear(); }

    // The object whose offset is exactly this one, or none.
    pf::Object* objectAtOffset(uint64_t offset) const;
    // The object of the last entry at or before the offset, or none.
    pf::Object* objectContainingOffset(uint64_t offset) const;
    // The objects whose offsets lie in the range, in order; empty when none.
    std::vector<pf::Ref<pf::Object>> objectsInOffsetRange(pf::Range range) const;

    // The text in range (offsets before the edit) was replaced and the length
    // changed by delta: entries whose spans were replaced go, later ones move.
    // An edit inside an entry's span, or an insertion at its start, keeps it.
    void demageRangeDelta(pf::Range range, int64_t delta);

    uint64_t endOffset() const { return endOffset_; }
    void setEndOffset(uint64_t offset) { endOffset_ = offset; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    const char* className() const override { return "VXOffsetMappedArray"; }
    QString description() const override;

private:
    void growIfFull();
    [[noreturn]] void outOfBounds(uint64_t index) const;

    std::vector<Entry> entries_;
    uint64_t endOffset_ = 0;
};

// The index of the last entry whose offset is ≤ the given one; pf::NotFound
// when the offset lies before the first entry or there are none.
uint64_t index_of_element_containing_offset(uint64_t offset, const VXOffsetMappedArray::Entry* entries, uint64_t count);
