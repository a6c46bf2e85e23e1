#pragma once
// The state tables of hyphenation: a trie over UTF-16 letters stored as one
// array of 8-byte nodes, walked from node 0. Pattern tables and exception
// tables (the dictionaries' and the user's) share the layout; only what an
// output node holds differs.
//
// Node kinds:
//   switch: `character` is the number of case entries that follow it, each a
//           node {letter, unused, target}, sorted by letter; `value` is the
//           fallback node (0 = none), taken when a longer entry fails.
//   jump:   continue at `value`.
//   output: `character` values packed into `value` (and the `value` of as
//           many following nodes as they need), first value in the highest
//           bits: 4-bit pattern values eight to a node, or 8-bit hyphen
//           positions four to a node.
//
// Stored form: u16 byte-order mark 0xFEFF, u16 version 1, then the nodes
// (u16, u16, u32) in the writer's byte order; a reader that sees the mark as
// 0xFFFE swaps every field.

#include "pf/Object.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

struct VXUnicharStateNode {
    uint16_t character;
    uint16_t type;
    uint32_t value;
};
static_assert(sizeof(VXUnicharStateNode) == 8);

enum : uint16_t {
    VXUnicharStateSwitch = 0,
    VXUnicharStateJump = 1,
    VXUnicharStateOutput = 2,
};

constexpr uint16_t VXUnicharStateTableByteOrderMark = 0xFEFF;
constexpr uint16_t VXUnicharStateTableVersion = 1;

// Pattern tables pack eight 4-bit values per node, exception tables four bytes.
constexpr int VXPatternValuesPerNode = 8;
constexpr int VXExceptionPositionsPerNode = 4;

// The fallback stack of a walk.
struct VXHyphenationStateStackEntry {
    uint32_t fState;
    uint64_t fTextLocation;
};
constexpr size_t VXHyphenationStateStackSize = 256;

// An entry handed to the compiler: its letters, zero-terminated.
class VXUnicharStatePattern {
public:
    virtual ~VXUnicharStatePattern() = default;
    virtual const char16_t* pattern() const = 0;
};

class VXUnicharStateTable;

// What the compiler asks of the list it compiles. The patterns must be sorted
// by their letters (code-unit order, a prefix before the longer entries) and
// hold no two with the same letters.
class VXUnicharStateTableClient {
public:
    virtual ~VXUnicharStateTableClient() = default;
    virtual size_t patternCount() const = 0;
    virtual const VXUnicharStatePattern* patternAtIndex(size_t index) const = 0;
    // Appends the output node(s) of one pattern to the table.
    virtual void outputPatternForCompiler(const VXUnicharStatePattern* pattern, VXUnicharStateTable* compiler) = 0;
};

class VXUnicharStateTable : public pf::Object {
public:
    static pf::Ref<VXUnicharStateTable> create() { return pf::make<VXUnicharStateTable>(); }

    // Appends a node and answers its index; the array grows by 256 nodes.
    uint32_t appendNode(VXUnicharStateNode node);
    void clearStateTable();
    // Builds the trie of the client's patterns into an empty table.
    void compile(VXUnicharStateTableClient* client);
    // The subtree of patterns [start, end), which agree on their first
    // `level` letters; answers the index of its first node.
    uint32_t buildSwitchWithStartEndLevelClient(size_t start, size_t end, size_t level,
                                                VXUnicharStateTableClient* client);

    const VXUnicharStateNode* stateTable() const { return nodes_.data(); }
    VXUnicharStateNode* stateTable() { return nodes_.data(); }
    uint32_t stateTableSize() const { return static_cast<uint32_t>(nodes_.size()); }
    uint32_t stateTablePhysicalSize() const { return static_cast<uint32_t>(nodes_.capacity()); }
    // Hands the nodes to the caller and leaves the table empty.
    std::vector<VXUnicharStateNode> detachTable();
    // The stored form, in this machine's byte order.
    QByteArray dataRepresentation() const;

    VXHyphenationStateStackEntry* stateStack() { return stateStack_; }

    const char* className() const override { return "VXUnicharStateTable"; }

private:
    std::vector<VXUnicharStateNode> nodes_;
    VXHyphenationStateStackEntry stateStack_[VXHyphenationStateStackSize] = {};
};

// Reading a stored table.
enum class VXStateTableReadResult {
    Read,
    Missing,          // no data, or too short to hold the header and a node
    UnknownVersion,
};
VXStateTableReadResult VXReadStateTableData(const QByteArray& data, std::vector<VXUnicharStateNode>* nodes);

// True when every node that a walk can reach from node 0 is of a known kind
// and every index and count it holds stays inside the table. Stored tables
// come from files, so they are checked once when read; walks then need no
// checks of their own beyond their step and stack limits.
bool VXStateTableIsSound(const VXUnicharStateNode* nodes, size_t count, int valuesPerOutputNode);

// The walk: from node 0 over the zero-terminated letters, following case
// entries while they match and falling back to the most recent switch that
// had a fallback when they stop matching. Answers true with the output node
// reached and the number of letters consumed; false when it ends without an
// output (a miss with an empty stack, a 257th fallback, or, only in damaged
// tables, more than VXStateWalkStepLimit steps: a compiled table's walk takes
// at most about twice its longest entry, and a table that loops through jumps
// or fallbacks must not hang the layout). The terminating zero never matches
// a case entry.
constexpr uint32_t VXStateWalkStepLimit = 4096;
bool VXStateTableWalk(const VXUnicharStateNode* nodes, const char16_t* letters, VXHyphenationStateStackEntry* stack,
                      uint32_t* outputNode, uint64_t* position, const uint32_t* rootIndex = nullptr);

// The root's cases for the letters below VXStateRootIndexSize (the Latin,
// Greek and Cyrillic blocks) as a direct table: entry = case target + 1, 0 for
// none. Every walk starts with the root's switch, usually its largest, so
// dictionaries keep this beside a sound table. Empty when the root is no switch.
constexpr char16_t VXStateRootIndexSize = 0x0530;
std::vector<uint32_t> VXStateTableRootIndex(const VXUnicharStateNode* table);

// Liang's values of a word framed as ".letters." (length + 2 units and a
// terminating zero): for each start from 0 to length, the values of the
// longest match there are laid from that place on, each place keeping the
// largest; values beyond the word's length + 3 places are not laid. `values`
// holds length + 3 places, zeroed by the caller. The table must be sound.
void VXStateTableLayPatternValues(const VXUnicharStateNode* table, const char16_t* framed, size_t length,
                                  VXHyphenationStateStackEntry* stack, uint8_t* values,
                                  const uint32_t* rootIndex = nullptr);
// True when an exception table holds exactly this word (zero-terminated
// letters); then `*output` is its output node. The table must be sound.
bool VXStateTableFindWord(const VXUnicharStateNode* table, const char16_t* word, size_t length,
                          VXHyphenationStateStackEntry* stack, uint32_t* output);

// Value i (from 0) of an output node's packed values.
inline uint32_t VXStateOutputPatternValue(const VXUnicharStateNode* output, uint32_t i)
{
    return (output[i / VXPatternValuesPerNode].value >> (28 - 4 * (i % VXPatternValuesPerNode))) & 0xF;
}
inline uint32_t VXStateOutputExceptionPosition(const VXUnicharStateNode* output, uint32_t i)
{
    return (output[i / VXExceptionPositionsPerNode].value >> (24 - 8 * (i % VXExceptionPositionsPerNode))) & 0xFF;
}

// Appends an output node (and its continuation nodes) holding the values,
// packed `perNode` to a node of 32 / perNode bits each.
void VXAppendStateOutput(VXUnicharStateTable* table, const uint8_t* values, size_t count, int perNode);
