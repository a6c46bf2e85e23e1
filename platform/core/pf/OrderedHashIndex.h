#pragma once
// Finds positions in an insertion-ordered vector by hash and equality.
// Small collections are searched linearly; larger ones keep a hash table of
// positions that is rebuilt after removals.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pf::detail {

class OrderedHashIndex {
public:
    static constexpr size_t LinearLimit = 8;

    // Position of the entry with this hash for which `matches(position)` is
    // true, or SIZE_MAX. `hashes` holds the hash of every entry in order.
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

} // namespace pf::detail
