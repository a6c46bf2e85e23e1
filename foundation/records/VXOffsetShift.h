#pragma once
// A change of text offsets shared by many stored offsets and applied as
// they are read. Laid-out pages keep their columns', notes' and pictures'
// offsets as they stand and follow the shift of their piece of the pages:
// a later edit before them adds its change of length to the shifts once,
// where moving every offset of every later page cost each keystroke a
// walk over the rest of the book.

#include "pf/Object.h"

#include <cstdint>

class VXOffsetShift : public pf::Object {
public:
    static pf::Ref<VXOffsetShift> create() { return pf::make<VXOffsetShift>(); }
    int64_t amount() const { return amount_; }
    void add(int64_t delta) { amount_ += delta; }
    // The pages that follow the shift, counted by the pages as they begin
    // and stop, and how many of them a walk over kept pages must still
    // read for more than their offsets: a piece of pages whose every page
    // follows its shift, none of them to be read, is stepped over whole.
    uint64_t followingPages() const { return followingPages_; }
    uint64_t followingPagesToRead() const { return followingPagesToRead_; }
    void countFollowingPage(bool toRead) { ++followingPages_, followingPagesToRead_ += toRead ? 1 : 0; }
    void uncountFollowingPage(bool toRead) { --followingPages_, followingPagesToRead_ -= toRead ? 1 : 0; }

private:
    int64_t amount_ = 0;
    uint64_t followingPages_ = 0;
    uint64_t followingPagesToRead_ = 0;
};

// A text offset that may follow a shift: the value stored, moved by what
// the shift grew since the offset began to follow it. Setting a value ends
// the following; moving by a delta keeps it.
class VXShiftedOffset {
public:
    VXShiftedOffset() = default;
    explicit VXShiftedOffset(uint64_t value) : stored_(value) {}

    uint64_t value() const
    {
        return shift_ ? uint64_t(int64_t(stored_) + shift_->amount() - amountWhenFollowed_) : stored_;
    }
    void set(uint64_t value)
    {
        stored_ = value;
        shift_ = nullptr;
    }
    void moveBy(int64_t delta) { stored_ = uint64_t(int64_t(stored_) + delta); }
    // Follows the shift from now on (none: holds its value as it stands).
    // movedAlready: what the shift grew by for a change this offset has
    // not taken yet (the edit it is kept after), so that it takes it too.
    // An offset that follows the shift already took every change of it.
    void follow(VXOffsetShift* shift, int64_t movedAlready = 0)
    {
        if (shift_.get() == shift)
            return;
        stored_ = value();
        shift_ = pf::Ref<VXOffsetShift>(shift);
        amountWhenFollowed_ = shift ? shift->amount() - movedAlready : 0;
    }
    bool follows(const VXOffsetShift* shift) const { return shift_.get() == shift; }

private:
    uint64_t stored_ = 0;
    pf::Ref<VXOffsetShift> shift_;
    int64_t amountWhenFollowed_ = 0;
};
