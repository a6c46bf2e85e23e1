#pragma once
// The run store of attributed text: the sequence of (length, attributes) runs
// that covers an attributed string's characters, kept in a B+-tree keyed by
// length.
//
// Why a B+-tree: every text part of every document is an attributed string,
// and the editor asks two things of it all the time — "which run holds offset
// i" and "insert or delete a few characters at i". A flat array of run start
// offsets answers the first by binary search but must shift every later
// offset on the second, which is linear in the number of runs. Here the runs
// sit in leaves of up to `nodeCapacity` entries, and every inner node keeps
// the character count of each child's subtree. A lookup walks down summing
// counts (O(log runs)); an edit changes one run's length and adds the
// difference to the counts on the path to the root (O(log runs)); a splice
// over k runs works leaf by leaf, so it costs O(log runs + k). Leaves are
// chained both ways, so walking to a neighbouring run is O(1) — which the
// longest-effective-range queries and enumerations do constantly.
// Compared with a balanced binary tree of single runs, the wide nodes keep the
// tree three or four levels deep at a million runs, with runs stored
// contiguously, so a lookup touches a handful of cache lines.
//
// Invariants (checked by structuralProblem()): no run is empty; no two
// neighbouring runs have equal attributes (runs are coalesced); every node
// except the root holds between the minimum and the capacity of entries; all
// leaves are at the same depth.

#include "pf/AttributeRunList.h"
#include "pf/Dictionary.h"
#include "pf/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf::detail {

class AttributeRunTree {
    struct Internal;
    // Kept to 16 bytes: every attributed string of a document holds at
    // least one leaf, and a table's cells are most of a document's strings.
    struct Node {
        Internal* parent = nullptr;
        // Where the node stood in its parent when last asked (edits only):
        // usually still right, which spares a scan of the parent per level.
        // A node holds far fewer children than 32 bits count.
        mutable uint32_t indexHint = 0;
        bool isLeaf = true;
    };
    struct Leaf : Node {
        AttributeRunList items;
        Leaf* prev = nullptr;
        Leaf* next = nullptr;
    };
    struct Child {
        uint64_t length = 0;   // characters in the child's subtree
        Node* node = nullptr;
    };
    struct Internal : Node {
        Internal() { isLeaf = false; }
        std::vector<Child> items;
    };

public:
    static constexpr size_t DefaultNodeCapacity = 64;

    // A small capacity makes deep trees from few runs; tests use it.
    explicit AttributeRunTree(size_t nodeCapacity = DefaultNodeCapacity);
    AttributeRunTree(const AttributeRunTree& other);
    AttributeRunTree& operator=(const AttributeRunTree& other);
    AttributeRunTree(AttributeRunTree&& other) noexcept;
    AttributeRunTree& operator=(AttributeRunTree&& other) noexcept;
    ~AttributeRunTree();

    uint64_t length() const { return length_; }
    size_t runCount() const { return runCount_; }
    // Changes with every edit; a cursor taken before an edit is invalid after it.
    uint64_t version() const { return version_; }

    // A position on one run; moves to the neighbouring runs in O(1).
    class Cursor {
    public:
        Cursor() = default;   // not positioned: use only after assigning find()'s result
        uint64_t start() const { return start_; }
        uint64_t length() const { return leaf_->items[slot_].length; }
        uint64_t end() const { return start_ + length(); }
        Dictionary* attributes() const { return leaf_->items[slot_].attributes.get(); }
        bool next()
        {
            uint64_t end = this->end();
            if (slot_ + 1 < leaf_->items.size()) {
                ++slot_;
            } else if (leaf_->next) {
                leaf_ = leaf_->next;
                slot_ = 0;
            } else {
                return false;
            }
            start_ = end;
            return true;
        }
        bool prev()
        {
            if (slot_ > 0) {
                --slot_;
            } else if (leaf_->prev) {
                leaf_ = leaf_->prev;
                slot_ = leaf_->items.size() - 1;
            } else {
                return false;
            }
            start_ -= length();
            return true;
        }

    private:
        friend class AttributeRunTree;
        Cursor(const Leaf* leaf, size_t slot, uint64_t start) : leaf_(leaf), slot_(slot), start_(start) {}
        const Leaf* leaf_ = nullptr;
        size_t slot_ = 0;
        uint64_t start_ = 0;
    };

    // The run that holds the character at `index`; index < length().
    Cursor find(uint64_t index) const;

    // The runs over [start, start + length), the outer two cut to the range.
    std::vector<AttributeRun> runsInRange(uint64_t start, uint64_t length) const;

    // Replaces everything with these runs (coalesced on the way in).
    void assign(std::vector<AttributeRun> runs);
    // Replaces the runs over [start, start + length) with `runs` (whose
    // lengths give the new character count of that stretch), then coalesces
    // at both edges of the new stretch.
    void replace(uint64_t start, uint64_t length, std::vector<AttributeRun> runs);
    // The same with one run: mostly a run changes in place then, and no list
    // of runs is made (texts are read and restyled a run at a time).
    void replaceWithRun(uint64_t start, uint64_t length, AttributeRun run);

    // For tests: a description of the first broken invariant, or empty.
    std::string structuralProblem() const;

private:
    struct Position {
        Leaf* leaf;
        size_t slot;       // items.size() at the very end
        uint64_t offset;   // from the start of the run at slot
    };

    Position locate(uint64_t index) const;
    void clear();
    static void freeNode(Node* node);
    void addLength(Node* node, int64_t delta);
    static size_t indexInParent(const Node* node);

    // `run`: the one run replacing the range, or none for a deletion.
    bool tryResizeOneRun(uint64_t start, uint64_t length, const AttributeRun* run);
    void splitRunAt(uint64_t index);
    size_t overwriteRuns(uint64_t start, uint64_t length, const std::vector<AttributeRun>& runs,
                         uint64_t* consumed, uint64_t* written);
    void insertRunsAt(uint64_t index, const std::vector<AttributeRun>& runs, size_t first);
    void eraseCharacters(uint64_t index, uint64_t length);
    void coalesceAt(uint64_t index);
    // Merges the run at `p` (at its start, not the first run) into the run
    // before it when their attributes are equal; whether it did.
    bool coalesceWithRunBefore(Position p);

    void insertIntoLeaf(Leaf* leaf, size_t slot, const AttributeRun* runs, size_t count, int64_t lengthChange);
    void eraseFromLeaf(Leaf* leaf, size_t slot, size_t count);
    template <class T> void split(T* node);
    template <class T> void rebalance(T* node);
    template <class T> static void adopt(T* parent, size_t from, size_t to);

    std::string checkNode(const Node* node, int depth, int* leafDepth, const Leaf** lastLeaf,
                          uint64_t* length, size_t* runs, const Dictionary** lastAttributes) const;

    Node* root_ = nullptr;
    uint64_t length_ = 0;
    size_t runCount_ = 0;
    uint64_t version_ = 0;
    size_t capacity_;
    size_t minimum_;
};

} // namespace pf::detail
