#pragma once
// Finds positions in an insertion-ordered vector by hash and equality.
// Small collections are searched linearly; larger ones keep a hash table of
// positions.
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
#include <unordered_map>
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
        if (hashes.size() <= LinearLimit || !built_) {
            for (size_t i = 0; i < hashes.size(); ++i)
                if (hashes[i] == hash && matches(i))
                    return i;
            return SIZE_MAX;
        }
        auto [lo, hi] = table_.equal_range(hash);
        for (auto it = lo; it != hi; ++it)
            if (matches(it->second))
                return it->second;
        return SIZE_MAX;
    }

    // Records that an entry was appended at `position`.
    void appended(const std::vector<size_t>& hashes, size_t position)
    {
        if (built_)
            table_.emplace(hashes[position], position);
        else if (hashes.size() > LinearLimit)
            rebuild(hashes);
    }

    // Records that the entry at `position` became a hole; no position moves.
    void removed(const std::vector<size_t>& hashes, size_t position)
    {
        if (!built_)
            return;
        auto [lo, hi] = table_.equal_range(hashes[position]);
        for (auto it = lo; it != hi; ++it) {
            if (it->second == position) {
                table_.erase(it);
                return;
            }
        }
    }

    // Positions shifted: build afresh (or drop the table when small).
    void rebuild(const std::vector<size_t>& hashes)
    {
        table_.clear();
        built_ = hashes.size() > LinearLimit;
        if (!built_)
            return;
        table_.reserve(hashes.size());
        for (size_t i = 0; i < hashes.size(); ++i)
            table_.emplace(hashes[i], i);
    }

    void clear() { table_.clear(); built_ = false; }

private:
    std::unordered_multimap<size_t, size_t> table_;
    bool built_ = false;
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
