#pragma once
// The runs of one leaf of an attribute run tree: a vector that holds a single
// run in place and goes to the heap from the second on.
//
// Why: most attributed strings of a document are short texts of one run (a
// table's cells, an object's caption), each a tree of one leaf. With the
// run in place such a leaf is one allocation instead of two, which saves
// some 32 bytes of heap for every such string. The list is as large as a
// std::vector, so leaves with many runs pay nothing for it.
//
// Only what the tree asks of its leaves is here; iterators are pointers, and
// any change may move the runs.

#include "pf/AttributeRun.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace pf::detail {

class AttributeRunList {
public:
    using value_type = AttributeRun;
    using iterator = AttributeRun*;
    using const_iterator = const AttributeRun*;

    AttributeRunList() = default;
    AttributeRunList(const AttributeRunList&) = delete;
    AttributeRunList& operator=(const AttributeRunList&) = delete;
    ~AttributeRunList()
    {
        std::destroy_n(data(), size_);
        if (onHeap())
            ::operator delete(storage_.heap);
    }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }

    AttributeRun* data() { return onHeap() ? storage_.heap : std::launder(reinterpret_cast<AttributeRun*>(storage_.inPlace)); }
    const AttributeRun* data() const { return const_cast<AttributeRunList*>(this)->data(); }
    AttributeRun* begin() { return data(); }
    AttributeRun* end() { return data() + size_; }
    const AttributeRun* begin() const { return data(); }
    const AttributeRun* end() const { return data() + size_; }
    AttributeRun& operator[](size_t i) { return data()[i]; }
    const AttributeRun& operator[](size_t i) const { return data()[i]; }
    AttributeRun& front() { return data()[0]; }
    const AttributeRun& front() const { return data()[0]; }
    AttributeRun& back() { return data()[size_ - 1]; }
    const AttributeRun& back() const { return data()[size_ - 1]; }

    // Inserts [first, last) before `at` (copied or moved as the iterators give).
    template <class It> AttributeRun* insert(AttributeRun* at, It first, It last)
    {
        const size_t slot = static_cast<size_t>(at - data());
        const auto count = static_cast<size_t>(std::distance(first, last));
        if (count == 0)
            return data() + slot;
        if (size_ + count > capacity_)
            grow(size_ + count);
        AttributeRun* runs = data();
        // Room at the end, the later runs moved up into it, then the new
        // runs assigned over the hole.
        std::uninitialized_default_construct_n(runs + size_, count);
        std::move_backward(runs + slot, runs + size_, runs + size_ + count);
        size_ += static_cast<uint32_t>(count);
        for (AttributeRun* to = runs + slot; first != last; ++first, ++to)
            *to = *first;
        return runs + slot;
    }

    AttributeRun* erase(AttributeRun* first, AttributeRun* last)
    {
        AttributeRun* end = this->end();
        AttributeRun* kept = std::move(last, end, first);
        std::destroy(kept, end);
        size_ -= static_cast<uint32_t>(end - kept);
        return first;
    }
    AttributeRun* erase(AttributeRun* at) { return erase(at, at + 1); }

    template <class It> void assign(It first, It last)
    {
        erase(begin(), end());
        insert(begin(), first, last);
    }

private:
    bool onHeap() const { return capacity_ > 1; }

    void grow(size_t needed)
    {
        size_t capacity = std::max<size_t>(needed, size_t(capacity_) * 2);
        auto* fresh = static_cast<AttributeRun*>(::operator new(capacity * sizeof(AttributeRun)));
        AttributeRun* old = data();
        std::uninitialized_move_n(old, size_, fresh);
        std::destroy_n(old, size_);
        if (onHeap())
            ::operator delete(storage_.heap);
        storage_.heap = fresh;
        capacity_ = static_cast<uint32_t>(capacity);
    }

    union Storage {
        AttributeRun* heap;
        alignas(AttributeRun) unsigned char inPlace[sizeof(AttributeRun)];
    } storage_;
    uint32_t size_ = 0;
    uint32_t capacity_ = 1;   // 1: the run in place
};

} // namespace pf::detail
