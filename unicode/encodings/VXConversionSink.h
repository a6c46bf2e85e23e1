// Where the output of a conversion goes: the caller's buffer, or nowhere when
// it only counts. Pieces (one character's units or bytes) are written while
// they fit whole; after the first one that does not, nothing more is written
// but everything is counted, so the output never comes out of order and a
// buffer of exactly the counted size takes all of it.
#pragma once

#include <algorithm>
#include <cstddef>

template <class UnitType> class VXConversionSink {
public:
    using Unit = UnitType;

    VXConversionSink(UnitType* out, size_t capacity) : out_(out), capacity_(out ? capacity : 0) {}

    void put(const UnitType* piece, size_t length)
    {
        if (out_ && !full_ && written_ + length <= capacity_) {
            std::copy(piece, piece + length, out_ + written_);
            written_ += length;
        } else {
            full_ = true;
        }
        needed_ += length;
    }
    void put(UnitType unit) { put(&unit, 1); }

    // Whether the caller's buffer has refused a piece.
    bool full() const { return out_ && full_; }
    size_t result() const { return out_ ? written_ : needed_; }
    // Every unit the whole input takes, written or not.
    size_t needed() const { return needed_; }

private:
    UnitType* out_;
    size_t capacity_;
    size_t written_ = 0;
    size_t needed_ = 0;
    bool full_ = false;
};
