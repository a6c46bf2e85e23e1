#pragma once
// Finds positions in an insertion-ordered vector by hash and equality.
// Small collections are searched linearly; larger ones keep a flat hash
// table of positions.
//
// Removing from the middle of the vector would shift every later position
// and so cost a rebuild of the table each time. Collections therefore leave a
// hole in place of a removed entry (the table forgets just that position) and
// close the holes all at once when they outnumber the live entries, so
// removing keys one at a time costs linear time overall. LiveRange walks the
// vector without its holes.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace pf::detail {

class OrderedHashIndex {
public:
    static constexpr size_t LinearLimit = 8;

    // Position of the entry with this hash for which `matches(position)` is
    // true, or SIZE_MAX. `hashes` holds the hash of every entry in order;
    // `matches` must answer false for a hole.
    template <class Matches>
    size_t find(const std::vector<size_t>& hashes, size_t hash, Matches&& matches) const
    {
        if (slots_.empty()) {
            for (size_t i = 0; i < hashes.size(); ++i)
                if (hashes[i] == hash && matches(i))
                    return i;
            return SIZE_MAX;
        }
        for (size_t slot = home(hash);; slot = (slot + 1) & mask()) {
            const uint32_t held = slots_[slot];
            if (held == 0)
                return SIZE_MAX;
            if (hashes[held - 1] == hash && matches(held - 1))
                return held - 1;
        }
    }

    // Whether a table is kept (else `find` searches linearly).
    bool isBuilt() const { return !slots_.empty(); }

    // Records that an entry was appended at `position`.
    void appended(const std::vector<size_t>& hashes, size_t position)
    {
        if (slots_.empty()) {
            if (hashes.size() > LinearLimit)
                rebuild(hashes);
            return;
        }
        if ((size_t(used_) + 1) * 2 > slots_.size()) {
            rebuild(hashes);   // takes in the new position too
            return;
        }
        insert(hashes[position], position);
    }

    // Records that the entry at `position` became a hole; no position moves.
    void removed(const std::vector<size_t>& hashes, size_t position)
    {
        if (slots_.empty())
            return;
        size_t slot = home(hashes[position]);
        while (slots_[slot] != 0 && slots_[slot] != position + 1)
            slot = (slot + 1) & mask();
        if (slots_[slot] == 0)
            return;
        // Close the gap so that every later entry of the probe stays
        // reachable from its home slot (no tombstones).
        for (size_t next = (slot + 1) & mask(); slots_[next] != 0; next = (next + 1) & mask()) {
            const size_t wanted = home(hashes[slots_[next] - 1]);
            const bool staysPut = slot <= next ? (slot < wanted && wanted <= next) : (slot < wanted || wanted <= next);
            if (staysPut)
                continue;
            slots_[slot] = slots_[next];
            slot = next;
        }
        slots_[slot] = 0;
        --used_;
    }

    // Positions shifted: build afresh (or drop the table when small). Holes
    // may be indexed too; `matches` refuses them.
    void rebuild(const std::vector<size_t>& hashes)
    {
        clear();
        if (hashes.size() <= LinearLimit)
            return;
        if (hashes.size() >= UINT32_MAX / 4)
            throw std::length_error("pf: collection too large");
        size_t capacity = 16;
        while (capacity < hashes.size() * 2 + 2)
            capacity *= 2;
        slots_.assign(capacity, 0);
        shift_ = 64 - uint32_t(__builtin_ctzll(capacity));
        for (size_t i = 0; i < hashes.size(); ++i)
            insert(hashes[i], i);
    }

    void clear()
    {
        slots_.clear();
        slots_.shrink_to_fit();
        used_ = 0;
    }

private:
    // Open addressing with linear probing over position + 1 (0: free), at
    // most half full. A flat table costs no allocation per entry, which the
    // many mid-sized attribute dictionaries of a document feel.
    size_t mask() const { return slots_.size() - 1; }
    size_t home(size_t hash) const { return size_t((uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> shift_); }
    void insert(size_t hash, size_t position)
    {
        size_t slot = home(hash);
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask();
        slots_[slot] = uint32_t(position + 1);
        ++used_;
    }

    // Positions are 32-bit (see rebuild), so the count of used slots is too:
    // the index is 32 bytes, which keeps a frozen dictionary within 112.
    std::vector<uint32_t> slots_;
    uint32_t used_ = 0;
    uint32_t shift_ = 64;
};

// Makes the entry at `position` a hole, counted in `removed`; once the holes
// outnumber the live entries, closes them all (order kept) and rebuilds the
// index. `IsHole` tells holes apart; a default-made T is one.
template <class T, class IsHole>
void removeLeavingHole(std::vector<T>& items, std::vector<size_t>& hashes, OrderedHashIndex& index, size_t& removed,
                       size_t position)
{
    index.removed(hashes, position);
    items[position] = T{};
    ++removed;
    if (removed <= items.size() - removed)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsHole()(items[i]))
            continue;
        items[kept] = std::move(items[i]);
        hashes[kept] = hashes[i];
        ++kept;
    }
    items.resize(kept);
    hashes.resize(kept);
    removed = 0;
    index.rebuild(hashes);
}

// Appends the live entries of `items` (and their hashes) to empty `to`
// vectors and builds their index.
template <class T, class IsHole>
void copyLiveEntries(const std::vector<T>& items, const std::vector<size_t>& hashes, std::vector<T>& toItems,
                     std::vector<size_t>& toHashes, OrderedHashIndex& toIndex)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (!IsHole()(items[i])) {
            toItems.push_back(items[i]);
            toHashes.push_back(hashes[i]);
        }
    }
    toIndex.rebuild(toHashes);
}

// The live entries of an ordered vector with holes; `IsHole` tells them apart.
template <class T, class IsHole>
class LiveRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        iterator() = default;
        iterator(const T* at, const T* end) : at_(at), end_(end) { skipHoles(); }
        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        iterator& operator++() { ++at_; skipHoles(); return *this; }
        iterator operator++(int) { iterator was = *this; ++*this; return was; }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        void skipHoles() { while (at_ != end_ && IsHole()(*at_)) ++at_; }
        const T* at_ = nullptr;
        const T* end_ = nullptr;
    };

    LiveRange(const std::vector<T>& items, size_t liveCount) : items_(items), size_(liveCount) {}
    iterator begin() const { return iterator(items_.data(), items_.data() + items_.size()); }
    iterator end() const { return iterator(items_.data() + items_.size(), items_.data() + items_.size()); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    const std::vector<T>& items_;
    size_t size_;
};

} // namespace pf::detail
