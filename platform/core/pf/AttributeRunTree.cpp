#include "pf/AttributeRunTree.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace pf::detail {

namespace {

template <class Items> uint64_t totalLength(const Items& items, size_t from, size_t to)
{
    uint64_t sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += items[i].length;
    return sum;
}

// Drops empty runs and merges neighbours with equal attributes, so that what
// goes into the tree is already coalesced within itself.
void normalize(std::vector<AttributeRun>& runs)
{
    size_t out = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].length == 0)
            continue;
        if (out > 0 && sameAttributes(runs[out - 1].attributes.get(), runs[i].attributes.get()))
            runs[out - 1].length += runs[i].length;
        else if (out != i)
            runs[out++] = std::move(runs[i]);
        else
            ++out;
    }
    runs.resize(out);
}

} // namespace

AttributeRunTree::AttributeRunTree(size_t nodeCapacity)
    : capacity_(std::max<size_t>(nodeCapacity, 4)),
      // A quarter full at least: enough hysteresis that an insert and a delete
      // at the same place do not split and merge the same node back and forth.
      minimum_(std::max<size_t>(capacity_ / 4, 2))
{
}

AttributeRunTree::AttributeRunTree(const AttributeRunTree& other)
    : capacity_(other.capacity_), minimum_(other.minimum_)
{
    assign(other.runsInRange(0, other.length_));
}

AttributeRunTree& AttributeRunTree::operator=(const AttributeRunTree& other)
{
    if (this != &other) {
        auto runs = other.runsInRange(0, other.length_);
        capacity_ = other.capacity_;
        minimum_ = other.minimum_;
        assign(std::move(runs));
    }
    return *this;
}

AttributeRunTree::AttributeRunTree(AttributeRunTree&& other) noexcept
    : root_(std::exchange(other.root_, nullptr)),
      length_(std::exchange(other.length_, 0)),
      runCount_(std::exchange(other.runCount_, 0)),
      capacity_(other.capacity_),
      minimum_(other.minimum_)
{
    ++other.version_;
}

AttributeRunTree& AttributeRunTree::operator=(AttributeRunTree&& other) noexcept
{
    if (this != &other) {
        clear();
        root_ = std::exchange(other.root_, nullptr);
        length_ = std::exchange(other.length_, 0);
        runCount_ = std::exchange(other.runCount_, 0);
        capacity_ = other.capacity_;
        minimum_ = other.minimum_;
        ++version_;
        ++other.version_;
    }
    return *this;
}

AttributeRunTree::~AttributeRunTree() { freeNode(root_); }

void AttributeRunTree::clear()
{
    freeNode(root_);
    root_ = nullptr;
    length_ = 0;
    runCount_ = 0;
    ++version_;
}

void AttributeRunTree::freeNode(Node* node)
{
    if (!node)
        return;
    if (node->isLeaf) {
        delete static_cast<Leaf*>(node);
        return;
    }
    auto* internal = static_cast<Internal*>(node);
    for (auto& child : internal->items)
        freeNode(child.node);
    delete internal;
}

// ---- lookups ---------------------------------------------------------------

namespace {

// The entry of a node that holds `index`, where the entries' lengths add up
// to `total` and index < total; `index` becomes the offset inside the entry.
// The scan starts from the nearer end of the node: each level then reads a
// quarter of a node on average instead of half, and the end of the text
// (which every edit looks at) is found at once.
template <class Items> size_t entryHolding(const Items& items, uint64_t total, uint64_t* index)
{
    size_t i = 0;
    if (*index < total / 2) {
        while (i + 1 < items.size() && *index >= items[i].length)
            *index -= items[i++].length;
        return i;
    }
    uint64_t start = total;
    for (i = items.size() - 1; i > 0; --i) {
        start -= items[i].length;
        if (*index >= start)
            break;
    }
    if (i == 0)
        start = 0;
    *index -= start;
    return i;
}

} // namespace

AttributeRunTree::Position AttributeRunTree::locate(uint64_t index) const
{
    // At index == length_ this lands after the last run of the last leaf.
    if (index >= length_) {
        Node* node = root_;
        while (!node->isLeaf)
            node = static_cast<Internal*>(node)->items.back().node;
        auto* leaf = static_cast<Leaf*>(node);
        return {leaf, leaf->items.size(), index - length_};
    }
    Node* node = root_;
    uint64_t total = length_;
    while (!node->isLeaf) {
        auto& items = static_cast<Internal*>(node)->items;
        const size_t i = entryHolding(items, total, &index);
        total = items[i].length;
        node = items[i].node;
    }
    auto* leaf = static_cast<Leaf*>(node);
    const size_t slot = entryHolding(leaf->items, total, &index);
    return {leaf, slot, index};
}

AttributeRunTree::Cursor AttributeRunTree::find(uint64_t index) const
{
    if (index >= length_)
        throw std::out_of_range("AttributeRunTree find: index past the end");
    Position p = locate(index);
    return Cursor(p.leaf, p.slot, index - p.offset);
}

std::vector<AttributeRun> AttributeRunTree::runsInRange(uint64_t start, uint64_t length) const
{
    std::vector<AttributeRun> runs;
    if (length == 0)
        return runs;
    uint64_t end = start + length;
    Cursor c = find(start);
    for (;;) {
        uint64_t from = std::max(c.start(), start);
        uint64_t to = std::min(c.end(), end);
        runs.push_back({to - from, Ref<Dictionary>(c.attributes())});
        if (to >= end || !c.next())
            break;
    }
    return runs;
}

// ---- whole-tree building ---------------------------------------------------

void AttributeRunTree::assign(std::vector<AttributeRun> runs)
{
    clear();
    normalize(runs);
    if (runs.empty())
        return;
    // Nodes are built three quarters full: room to grow before the first split,
    // and never below the minimum (see the group sizes below).
    const size_t fill = std::max<size_t>(capacity_ * 3 / 4, minimum_);
    // Runs that fit one leaf (a text read with one or a few runs, as most
    // table cells and notes are) become its items at once, without a level
    // list; a single run is kept in the leaf itself.
    if (runs.size() <= fill) {
        auto* leaf = new Leaf;
        length_ = totalLength(runs, 0, runs.size());
        runCount_ = runs.size();
        leaf->items.assign(std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
        root_ = leaf;
        return;
    }
    auto groupSize = [&](size_t count, size_t groups, size_t k) {
        return count / groups + (k < count % groups ? 1 : 0);
    };

    std::vector<Child> level;
    size_t leafCount = (runs.size() + fill - 1) / fill;
    Leaf* previous = nullptr;
    for (size_t k = 0, i = 0; k < leafCount; ++k) {
        size_t take = groupSize(runs.size(), leafCount, k);
        auto* leaf = new Leaf;
        leaf->items.assign(std::make_move_iterator(runs.begin() + i),
                           std::make_move_iterator(runs.begin() + i + take));
        i += take;
        leaf->prev = previous;
        if (previous)
            previous->next = leaf;
        previous = leaf;
        level.push_back({totalLength(leaf->items, 0, leaf->items.size()), leaf});
    }
    while (level.size() > 1) {
        std::vector<Child> upper;
        size_t groups = (level.size() + fill - 1) / fill;
        for (size_t k = 0, i = 0; k < groups; ++k) {
            size_t take = groupSize(level.size(), groups, k);
            auto* node = new Internal;
            node->items.assign(level.begin() + i, level.begin() + i + take);
            i += take;
            adopt(node, 0, node->items.size());
            upper.push_back({totalLength(node->items, 0, node->items.size()), node});
        }
        level = std::move(upper);
    }
    root_ = level.front().node;
    length_ = level.front().length;
    runCount_ = runs.size();
}

// ---- splicing --------------------------------------------------------------

void AttributeRunTree::replaceWithRun(uint64_t start, uint64_t length, AttributeRun run)
{
    if (start > length_ || length > length_ - start)
        throw std::out_of_range("AttributeRunTree replace: range past the end");
    if (run.length == 0) {
        replace(start, length, {});
        return;
    }
    if (root_) {
        ++version_;
        if (tryResizeOneRun(start, length, &run))
            return;
        --version_;   // replace() counts the edit itself
    }
    std::vector<AttributeRun> runs;
    runs.push_back(std::move(run));
    replace(start, length, std::move(runs));
}

void AttributeRunTree::replace(uint64_t start, uint64_t length, std::vector<AttributeRun> runs)
{
    if (start > length_ || length > length_ - start)
        throw std::out_of_range("AttributeRunTree replace: range past the end");
    normalize(runs);
    if (length == 0 && runs.empty())
        return;
    ++version_;
    if (runs.size() <= 1 && tryResizeOneRun(start, length, runs.empty() ? nullptr : &runs.front()))
        return;
    if (!root_) {
        assign(std::move(runs));
        return;
    }
    uint64_t newLength = totalLength(runs, 0, runs.size());
    splitRunAt(start);
    if (length > 0)
        splitRunAt(start + length);
    // Reuse the old runs' slots for the new runs where both exist, so that
    // restyling a stretch changes no tree structure; only the surplus on
    // either side is erased or inserted.
    uint64_t consumed = 0, written = 0;
    size_t used = overwriteRuns(start, length, runs, &consumed, &written);
    if (consumed < length)
        eraseCharacters(start + written, length - consumed);
    else if (used < runs.size())
        insertRunsAt(start + written, runs, used);
    coalesceAt(start + newLength);
    coalesceAt(start);
}

// The common cases of typing and deleting, found with one lookup: inside a
// run, which only changes length; an insertion at a run's end, which joins
// the run after it or stands between the two; and the removal of one whole
// run (text whose every character has attributes of its own), after which
// its neighbours may merge.
bool AttributeRunTree::tryResizeOneRun(uint64_t start, uint64_t length, const AttributeRun* given)
{
    if (!root_)
        return false;
    // An insertion joins the run before it when that run has the same attributes.
    uint64_t probe = length > 0 ? start : (start > 0 ? start - 1 : 0);
    if (probe >= length_)
        return false;
    Position p = locate(probe);
    Leaf* leaf = p.leaf;
    AttributeRun* run = &leaf->items[p.slot];
    uint64_t runStart = probe - p.offset;
    if (start + length > runStart + run->length)
        return false;
    uint64_t newLength = 0;
    if (!given) {
        if (length == run->length) {
            eraseFromLeaf(leaf, p.slot, 1);
            coalesceAt(start);
            return true;
        }
    } else {
        if (!sameAttributes(run->attributes.get(), given->attributes.get())) {
            // A whole run given another set (a read cell's one run restyled)
            // takes it in place; only its neighbours may then join it.
            if (length > 0 && start == runStart && length == run->length && given->length == length) {
                run->attributes = given->attributes;
                // Its neighbours are found from where it stands, while
                // nothing has moved: a text restyled a run at a time
                // then costs one lookup a run.
                Position after{leaf, p.slot + 1, 0};
                if (after.slot == leaf->items.size())
                    after = {leaf->next, 0, 0};
                if (after.leaf && coalesceWithRunBefore(after))
                    coalesceAt(start);
                else if (start > 0)
                    coalesceWithRunBefore({leaf, p.slot, 0});
                return true;
            }
            // At the run's end the insertion may join the next run instead,
            // or else stand between the two as a run of its own.
            if (length > 0 || start == 0 || start != runStart + run->length)
                return false;
            Leaf* nextLeaf = leaf;
            AttributeRun* next = nullptr;
            if (p.slot + 1 < leaf->items.size()) {
                next = &leaf->items[p.slot + 1];
            } else if (leaf->next) {
                nextLeaf = leaf->next;
                next = &nextLeaf->items.front();
            }
            if (!next || !sameAttributes(next->attributes.get(), given->attributes.get())) {
                insertIntoLeaf(leaf, p.slot + 1, given, 1, static_cast<int64_t>(given->length));
                return true;
            }
            leaf = nextLeaf;
            run = next;
        }
        newLength = given->length;
        // An equal set given for the whole run takes its place: readers
        // give runs one shared set in place of equal copies, to hold less.
        if (start == runStart && length == run->length && newLength == length)
            run->attributes = given->attributes;
    }
    int64_t delta = static_cast<int64_t>(newLength) - static_cast<int64_t>(length);
    run->length += static_cast<uint64_t>(delta);
    addLength(leaf, delta);
    return true;
}

void AttributeRunTree::splitRunAt(uint64_t index)
{
    if (index == 0 || index >= length_)
        return;
    Position p = locate(index);
    if (p.offset == 0)
        return;
    AttributeRun& run = p.leaf->items[p.slot];
    AttributeRun tail{run.length - p.offset, run.attributes};
    run.length = p.offset;
    insertIntoLeaf(p.leaf, p.slot + 1, &tail, 1, 0);
}

size_t AttributeRunTree::overwriteRuns(uint64_t start, uint64_t length, const std::vector<AttributeRun>& runs,
                                       uint64_t* consumed, uint64_t* written)
{
    size_t used = 0;
    if (length == 0 || runs.empty())
        return used;
    Position p = locate(start);
    Leaf* leaf = p.leaf;
    size_t slot = p.slot;
    while (leaf && *consumed < length && used < runs.size()) {
        int64_t delta = 0;
        for (; slot < leaf->items.size() && *consumed < length && used < runs.size(); ++slot, ++used) {
            AttributeRun& old = leaf->items[slot];
            *consumed += old.length;
            *written += runs[used].length;
            delta += static_cast<int64_t>(runs[used].length) - static_cast<int64_t>(old.length);
            old = runs[used];
        }
        if (delta != 0)
            addLength(leaf, delta);
        leaf = leaf->next;
        slot = 0;
    }
    return used;
}

void AttributeRunTree::insertRunsAt(uint64_t index, const std::vector<AttributeRun>& runs, size_t first)
{
    // In batches of half a node, so a leaf splits at most once per batch.
    const size_t batch = std::max<size_t>(capacity_ / 2, 1);
    for (size_t i = first; i < runs.size();) {
        if (!root_)
            root_ = new Leaf;
        size_t count = std::min(batch, runs.size() - i);
        uint64_t added = totalLength(runs, i, i + count);
        Position p = locate(index);
        insertIntoLeaf(p.leaf, p.slot, &runs[i], count, static_cast<int64_t>(added));
        index += added;
        i += count;
    }
}

// Erases whole runs covering [index, index + length); run edges must lie there.
void AttributeRunTree::eraseCharacters(uint64_t index, uint64_t length)
{
    while (length > 0) {
        Position p = locate(index);
        size_t end = p.slot;
        uint64_t removed = 0;
        auto& items = p.leaf->items;
        while (end < items.size() && removed + items[end].length <= length)
            removed += items[end++].length;
        if (end == p.slot)
            throw std::logic_error("AttributeRunTree eraseCharacters: no run edge at the end of the range");
        length -= removed;
        eraseFromLeaf(p.leaf, p.slot, end - p.slot);
    }
}

void AttributeRunTree::coalesceAt(uint64_t index)
{
    if (index == 0 || index >= length_)
        return;
    Position p = locate(index);
    if (p.offset != 0)
        return;
    coalesceWithRunBefore(p);
}

bool AttributeRunTree::coalesceWithRunBefore(Position p)
{
    Leaf* left = p.leaf;
    size_t leftSlot = p.slot;
    if (leftSlot == 0) {
        left = left->prev;
        leftSlot = left->items.size() - 1;
    } else {
        --leftSlot;
    }
    AttributeRun& kept = left->items[leftSlot];
    AttributeRun& merged = p.leaf->items[p.slot];
    if (!sameAttributes(kept.attributes.get(), merged.attributes.get()))
        return false;
    uint64_t moved = merged.length;
    kept.length += moved;
    if (left == p.leaf) {
        // The leaf's character count is unchanged; only a run goes.
        p.leaf->items.erase(p.leaf->items.begin() + p.slot);
        --runCount_;
        rebalance(p.leaf);
    } else {
        addLength(left, static_cast<int64_t>(moved));
        eraseFromLeaf(p.leaf, p.slot, 1);
    }
    return true;
}

// ---- node maintenance ------------------------------------------------------

size_t AttributeRunTree::indexInParent(const Node* node)
{
    auto& items = node->parent->items;
    if (node->indexHint < items.size() && items[node->indexHint].node == node)
        return node->indexHint;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].node == node) {
            node->indexHint = static_cast<uint32_t>(i);
            return i;
        }
    throw std::logic_error("AttributeRunTree: node missing from its parent");
}

void AttributeRunTree::addLength(Node* node, int64_t delta)
{
    // Unsigned wrap-around adds a negative delta correctly.
    auto change = static_cast<uint64_t>(delta);
    for (Node* n = node; n->parent; n = n->parent)
        n->parent->items[indexInParent(n)].length += change;
    length_ += change;
}

void AttributeRunTree::insertIntoLeaf(Leaf* leaf, size_t slot, const AttributeRun* runs, size_t count,
                                      int64_t lengthChange)
{
    leaf->items.insert(leaf->items.begin() + slot, runs, runs + count);
    runCount_ += count;
    if (lengthChange != 0)
        addLength(leaf, lengthChange);
    if (leaf->items.size() > capacity_)
        split(leaf);
}

void AttributeRunTree::eraseFromLeaf(Leaf* leaf, size_t slot, size_t count)
{
    uint64_t removed = totalLength(leaf->items, slot, slot + count);
    leaf->items.erase(leaf->items.begin() + slot, leaf->items.begin() + slot + count);
    runCount_ -= count;
    addLength(leaf, -static_cast<int64_t>(removed));
    rebalance(leaf);
}

template <class T> void AttributeRunTree::adopt(T* parent, size_t from, size_t to)
{
    if constexpr (std::is_same_v<T, Internal>) {
        for (size_t i = from; i < to; ++i)
            parent->items[i].node->parent = parent;
    }
}

template <class T> void AttributeRunTree::split(T* node)
{
    size_t half = node->items.size() / 2;
    auto* right = new T;
    right->items.assign(std::make_move_iterator(node->items.begin() + half),
                        std::make_move_iterator(node->items.end()));
    node->items.erase(node->items.begin() + half, node->items.end());
    adopt(right, 0, right->items.size());
    if constexpr (std::is_same_v<T, Leaf>) {
        right->next = node->next;
        if (right->next)
            right->next->prev = right;
        right->prev = node;
        node->next = right;
    }
    uint64_t rightLength = totalLength(right->items, 0, right->items.size());

    Internal* parent = node->parent;
    if (!parent) {
        auto* root = new Internal;
        root->items.push_back({totalLength(node->items, 0, node->items.size()), node});
        root->items.push_back({rightLength, right});
        node->parent = right->parent = root;
        root_ = root;
        return;
    }
    size_t at = indexInParent(node);
    parent->items[at].length -= rightLength;
    parent->items.insert(parent->items.begin() + at + 1, Child{rightLength, right});
    right->parent = parent;
    if (parent->items.size() > capacity_)
        split(parent);
}

template <class T> void AttributeRunTree::rebalance(T* node)
{
    Internal* parent = node->parent;
    if (!parent) {
        if constexpr (std::is_same_v<T, Internal>) {
            if (node->items.size() == 1) {
                root_ = node->items.front().node;
                root_->parent = nullptr;
                delete node;
            }
        } else if (node->items.empty()) {
            delete node;
            root_ = nullptr;
        }
        return;
    }
    if (node->items.size() >= minimum_)
        return;

    // Pair the node with a sibling: merge the two if they fit in one node,
    // else share their entries evenly.
    size_t at = indexInParent(node);
    size_t leftAt = at > 0 ? at - 1 : at;
    auto* left = static_cast<T*>(parent->items[leftAt].node);
    auto* right = static_cast<T*>(parent->items[leftAt + 1].node);
    auto& leftItems = left->items;
    auto& rightItems = right->items;

    if (leftItems.size() + rightItems.size() <= capacity_) {
        size_t oldSize = leftItems.size();
        leftItems.insert(leftItems.end(), std::make_move_iterator(rightItems.begin()),
                         std::make_move_iterator(rightItems.end()));
        adopt(left, oldSize, leftItems.size());
        if constexpr (std::is_same_v<T, Leaf>) {
            left->next = right->next;
            if (left->next)
                left->next->prev = left;
        }
        parent->items[leftAt].length += parent->items[leftAt + 1].length;
        parent->items.erase(parent->items.begin() + leftAt + 1);
        delete right;
        rebalance(parent);
        return;
    }

    size_t wantLeft = (leftItems.size() + rightItems.size()) / 2;
    if (leftItems.size() < wantLeft) {
        size_t count = wantLeft - leftItems.size();
        uint64_t moved = totalLength(rightItems, 0, count);
        size_t oldSize = leftItems.size();
        leftItems.insert(leftItems.end(), std::make_move_iterator(rightItems.begin()),
                         std::make_move_iterator(rightItems.begin() + count));
        rightItems.erase(rightItems.begin(), rightItems.begin() + count);
        adopt(left, oldSize, leftItems.size());
        parent->items[leftAt].length += moved;
        parent->items[leftAt + 1].length -= moved;
    } else {
        size_t count = leftItems.size() - wantLeft;
        uint64_t moved = totalLength(leftItems, wantLeft, leftItems.size());
        rightItems.insert(rightItems.begin(), std::make_move_iterator(leftItems.begin() + wantLeft),
                          std::make_move_iterator(leftItems.end()));
        leftItems.erase(leftItems.begin() + wantLeft, leftItems.end());
        adopt(right, 0, count);
        parent->items[leftAt].length -= moved;
        parent->items[leftAt + 1].length += moved;
    }
}

// ---- self-check --------------------------------------------------------------

std::string AttributeRunTree::structuralProblem() const
{
    if (!root_)
        return length_ == 0 && runCount_ == 0 ? std::string() : "empty tree with a length or runs";
    if (root_->parent)
        return "root has a parent";
    int leafDepth = -1;
    const Leaf* lastLeaf = nullptr;
    uint64_t length = 0;
    size_t runs = 0;
    const Dictionary* lastAttributes = nullptr;
    std::string problem = checkNode(root_, 0, &leafDepth, &lastLeaf, &length, &runs, &lastAttributes);
    if (!problem.empty())
        return problem;
    if (lastLeaf->next)
        return "last leaf has a successor";
    if (length != length_)
        return "total length differs from the sum of the runs";
    if (runs != runCount_)
        return "run count differs from the number of runs";
    return {};
}

std::string AttributeRunTree::checkNode(const Node* node, int depth, int* leafDepth, const Leaf** lastLeaf,
                                        uint64_t* length, size_t* runs, const Dictionary** lastAttributes) const
{
    bool isRoot = node == root_;
    if (node->isLeaf) {
        auto* leaf = static_cast<const Leaf*>(node);
        if (*leafDepth < 0)
            *leafDepth = depth;
        else if (*leafDepth != depth)
            return "leaves at different depths";
        if (leaf->prev != *lastLeaf || (*lastLeaf && (*lastLeaf)->next != leaf))
            return "broken leaf chain";
        *lastLeaf = leaf;
        size_t size = leaf->items.size();
        if (size == 0 || size > capacity_ || (!isRoot && size < minimum_))
            return "leaf size out of bounds: " + std::to_string(size);
        for (auto& run : leaf->items) {
            if (run.length == 0)
                return "empty run";
            if (!run.attributes)
                return "run without attributes";
            if (*lastAttributes && sameAttributes(*lastAttributes, run.attributes.get()))
                return "neighbouring runs with equal attributes";
            *lastAttributes = run.attributes.get();
            *length += run.length;
            ++*runs;
        }
        return {};
    }
    auto* internal = static_cast<const Internal*>(node);
    size_t size = internal->items.size();
    if (size > capacity_ || size < (isRoot ? 2 : minimum_))
        return "inner node size out of bounds: " + std::to_string(size);
    for (auto& child : internal->items) {
        if (child.node->parent != internal)
            return "child with the wrong parent";
        uint64_t before = *length;
        std::string problem = checkNode(child.node, depth + 1, leafDepth, lastLeaf, length, runs, lastAttributes);
        if (!problem.empty())
            return problem;
        if (*length - before != child.length)
            return "inner node holds a wrong subtree length";
    }
    return {};
}

} // namespace pf::detail
