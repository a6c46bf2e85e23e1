/*
 * Builds, stores, checks and walks the hyphenation tries. Building recurses over a sorted list,
 * one letter level per call, and appends nodes to one array, with the client writing the outputs.
 * A table read from bytes goes through VXReadStateTableData and then VXStateTableIsSound before it
 * is walked. The pattern and exception lookups at the end both rest on VXStateTableWalk, which
 * uses a stack supplied by the caller for its fallbacks.
 */
#include "typesetting/hyphenation/VXUnicharStateTable.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kStateTableGrowthInNodes = 256;

uint16_t stateTableSwap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
uint32_t stateTableSwap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// The letter of a pattern at a level; 0 past its end.
char16_t patternLetterAt(const VXUnicharStatePattern* pattern, size_t level)
{
    const char16_t* letters = pattern->pattern();
    // Steps through the letters from the front so that a level beyond the terminating zero is
    // never read.
    for (size_t i = 0; i < level; ++i) {
        if (letters[i] == 0)
            return 0;
    }
    return letters[level];
}

} // namespace

uint32_t VXUnicharStateTable::appendNode(VXUnicharStateNode node)
{
    // Growth can move the array, so nodes refer to each other by index and callers must not keep a
    // node pointer across an append.
    if (nodes_.size() == nodes_.capacity())
        nodes_.reserve(nodes_.capacity() + kStateTableGrowthInNodes);
    nodes_.push_back(node);
    return static_cast<uint32_t>(nodes_.size() - 1);
}

void VXUnicharStateTable::clearStateTable() { nodes_.clear(); }

void VXUnicharStateTable::compile(VXUnicharStateTableClient* client)
{
    // The root must land at index 0, where walks begin, so earlier nodes go first. A client
    // without patterns leaves the table empty.
    clearStateTable();
    if (client->patternCount() == 0)
        return;
    buildSwitchWithStartEndLevelClient(0, client->patternCount(), 0, client);
}

uint32_t VXUnicharStateTable::buildSwitchWithStartEndLevelClient(size_t start, size_t end, size_t level,
                                                                 VXUnicharStateTableClient* client)
{
    size_t caseCount = 0;
    char16_t previous = 0;
    for (size_t i = start; i < end; ++i) {
        char16_t letter = patternLetterAt(client->patternAtIndex(i), level);
        // The range is sorted, so equal letters adjoin and a change of letter marks a new case.
        if (letter != 0 && letter != previous) {
            ++caseCount;
            previous = letter;
        }
    }
    // No pattern goes on past this level, so the subtree is a bare output. Its index is taken
    // before the client appends to the table.
    if (caseCount == 0) {
        uint32_t output = stateTableSize();
        client->outputPatternForCompiler(client->patternAtIndex(start), this);
        return output;
    }

    // The case entries must follow their switch directly, so all are reserved before any subtree
    // is appended. With one-node outputs, "a" and "ab" give: 0 switch, 1 case a to 2, 2 switch
    // with fallback 4, 3 case b to 5, 4 output of "a", 5 output of "ab".
    uint32_t switchIndex = appendNode({static_cast<uint16_t>(caseCount), VXUnicharStateSwitch, 0});
    uint32_t firstCase = stateTableSize();
    for (size_t i = 0; i < caseCount; ++i)
        appendNode({0, 0, 0});
    size_t first = start;
    if (patternLetterAt(client->patternAtIndex(start), level) == 0) {
        // The first pattern ends here: it is what a longer one falls back to.
        nodes_[switchIndex].value = stateTableSize();
        client->outputPatternForCompiler(client->patternAtIndex(start), this);
        ++first;
    }

    uint32_t caseIndex = firstCase;
    for (size_t runStart = first; runStart < end;) {
        char16_t letter = patternLetterAt(client->patternAtIndex(runStart), level);
        size_t runEnd = runStart + 1;
        if (letter == 0) {
            // A second entry with the letters of the one consumed above.
            runStart = runEnd;
            continue;
        }
        while (runEnd < end && patternLetterAt(client->patternAtIndex(runEnd), level) == letter)
            ++runEnd;
        uint32_t target = buildSwitchWithStartEndLevelClient(runStart, runEnd, level + 1, client);
        // Written by index after the recursion, which may have moved the array.
        nodes_[caseIndex++] = {letter, 0, target};
        runStart = runEnd;
    }
    return switchIndex;
}

std::vector<VXUnicharStateNode> VXUnicharStateTable::detachTable()
{
    std::vector<VXUnicharStateNode> nodes;
    nodes.swap(nodes_);
    return nodes;
}

QByteArray VXUnicharStateTable::dataRepresentation() const
{
    QByteArray data;
    // Four header bytes and eight per node: two nodes make 20 bytes.
    data.resize(4 + static_cast<qsizetype>(nodes_.size() * sizeof(VXUnicharStateNode)));
    const uint16_t header[2] = {VXUnicharStateTableByteOrderMark, VXUnicharStateTableVersion};
    std::memcpy(data.data(), header, 4);
    if (!nodes_.empty())
        std::memcpy(data.data() + 4, nodes_.data(), nodes_.size() * sizeof(VXUnicharStateNode));
    return data;
}

void VXAppendStateOutput(VXUnicharStateTable* table, const uint8_t* values, size_t count, int perNode)
{
    // Four values to a node get 8 bits each, eight get 4 bits. At four to a node, 1, 2, 3 pack
    // into 0x01020300; nine values at eight to a node take two nodes. A count of 0 still appends
    // one node, so the index noted by the builder points at an output.
    const int bits = 32 / perNode;
    const uint32_t mask = (1u << bits) - 1;
    size_t nodeCount = count == 0 ? 1 : (count + perNode - 1) / perNode;
    for (size_t n = 0; n < nodeCount; ++n) {
        uint32_t packed = 0;
        for (int slot = 0; slot < perNode; ++slot) {
            size_t i = n * perNode + slot;
            uint32_t v = i < count ? (values[i] & mask) : 0;
            packed |= v << (32 - bits * (slot + 1));
        }
        // Every node of an output carries the total count.
        table->appendNode({static_cast<uint16_t>(count), VXUnicharStateOutput, packed});
    }
}

VXStateTableReadResult VXReadStateTableData(const QByteArray& data, std::vector<VXUnicharStateNode>* nodes)
{
    // Cleared first, so a result other than Read leaves the caller with no nodes.
    nodes->clear();
    if (data.size() < 4)
        return VXStateTableReadResult::Missing;
    uint16_t header[2];
    std::memcpy(header, data.constData(), 4);
    const bool swapped = header[0] == stateTableSwap16(VXUnicharStateTableByteOrderMark);
    uint16_t version = swapped ? stateTableSwap16(header[1]) : header[1];
    if (version != VXUnicharStateTableVersion ||
        (header[0] != VXUnicharStateTableByteOrderMark && !swapped))
        return VXStateTableReadResult::UnknownVersion;
    // Bytes at the end that do not fill a whole node are ignored.
    size_t count = static_cast<size_t>(data.size() - 4) / sizeof(VXUnicharStateNode);
    if (count == 0)
        return VXStateTableReadResult::Missing;
    nodes->resize(count);
    std::memcpy(nodes->data(), data.constData() + 4, count * sizeof(VXUnicharStateNode));
    if (swapped) {
        for (VXUnicharStateNode& node : *nodes)
            node = {stateTableSwap16(node.character), stateTableSwap16(node.type), stateTableSwap32(node.value)};
    }
    return VXStateTableReadResult::Read;
}

bool VXStateTableIsSound(const VXUnicharStateNode* nodes, size_t count, int valuesPerOutputNode)
{
    if (count == 0)
        return false;
    // Marking nodes when they are queued puts each on the list at most once, so the check ends
    // even when jumps or fallbacks form a loop.
    std::vector<bool> seen(count, false);
    std::vector<uint32_t> pending{0};
    seen[0] = true;
    auto visit = [&](uint64_t index) {
        if (index >= count)
            return false;
        if (!seen[index]) {
            seen[index] = true;
            pending.push_back(static_cast<uint32_t>(index));
        }
        return true;
    };
    while (!pending.empty()) {
        uint32_t index = pending.back();
        pending.pop_back();
        const VXUnicharStateNode& node = nodes[index];
        switch (node.type) {
        case VXUnicharStateSwitch:
            // The last case entry sits at index + character and must lie inside the table before
            // the loop below reads the targets.
            if (index + uint64_t(node.character) >= count)
                return false;
            if (node.value != 0 && !visit(node.value))
                return false;
            for (uint32_t c = 1; c <= node.character; ++c) {
                if (!visit(nodes[index + c].value))
                    return false;
            }
            break;
        case VXUnicharStateJump:
            if (!visit(node.value))
                return false;
            break;
        case VXUnicharStateOutput: {
            // Rounded up to whole nodes: nine values at eight to a node need two. The caller must
            // pass the packing this table was written with.
            uint64_t nodesNeeded = node.character == 0 ? 1 : (node.character + valuesPerOutputNode - 1) / valuesPerOutputNode;
            if (index + nodesNeeded > count)
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

std::vector<uint32_t> VXStateTableRootIndex(const VXUnicharStateNode* table)
{
    std::vector<uint32_t> index;
    if (table[0].type != VXUnicharStateSwitch)
        return index;
    index.assign(VXStateRootIndexSize, 0);
    for (uint32_t c = table[0].character; c >= 1; --c) {   // backwards: the first of equal letters wins
        const VXUnicharStateNode& entry = table[c];
        // Stored one higher so that 0 can mean no case: target 2 is kept as 3.
        if (entry.character != 0 && entry.character < VXStateRootIndexSize)
            index[entry.character] = entry.value + 1;
    }
    return index;
}

bool VXStateTableWalk(const VXUnicharStateNode* nodes, const char16_t* letters, VXHyphenationStateStackEntry* stack,
                      uint32_t* outputNode, uint64_t* position, const uint32_t* rootIndex)
{
    uint32_t state = 0;
    uint64_t at = 0;
    size_t depth = 0;
    // Letters at or above the index size, and walks without an index, take the root's step in the
    // loop below.
    if (rootIndex && letters[0] < VXStateRootIndexSize) {
        // The root's step by the index, with the same fallback and miss.
        if (nodes[0].value != 0)
            stack[depth++] = {nodes[0].value, 0};
        if (letters[0] != 0 && rootIndex[letters[0]] != 0) {
            state = rootIndex[letters[0]] - 1;
            at = 1;
        } else if (depth == 0) {
            return false;
        } else {
            state = stack[--depth].fState;
        }
    }
    for (uint32_t steps = 0; steps < VXStateWalkStepLimit; ++steps) {
        const VXUnicharStateNode& node = nodes[state];
        if (node.type == VXUnicharStateOutput) {
            *outputNode = state;
            *position = at;
            return true;
        }
        if (node.type == VXUnicharStateJump) {
            state = node.value;
            continue;
        }
        // The fallback is saved with the text position before a case is tried, so a later miss can
        // rewind. With "ab" and "abcd" in the table, the text "abce" passes c, fails at d, and
        // returns to the output of "ab" with position 2.
        if (node.value != 0) {
            if (depth == VXHyphenationStateStackSize)
                return false;
            stack[depth++] = {node.value, at};
        }
        const char16_t letter = letters[at];
        // A search without unpredictable branches: halve the run of cases,
        // keeping the last one not above the letter.
        bool found = false;
        size_t count = node.character;
        if (letter != 0 && count != 0) {
            const VXUnicharStateNode* base = &node + 1;
            // With cases a, c, e and letter c, the first halving moves to c, the second sees e
            // above the letter and stays, and the equality test below then succeeds.
            while (count > 1) {
                const size_t half = count / 2;
                base = base[half].character <= letter ? base + half : base;
                count -= half;
            }
            if (base->character == letter) {
                state = base->value;
                ++at;
                found = true;
            }
        }
        if (found)
            continue;
        if (depth == 0)
            return false;
        --depth;
        state = stack[depth].fState;
        at = stack[depth].fTextLocation;
    }
    return false;
}

void VXStateTableLayPatternValues(const VXUnicharStateNode* table, const char16_t* framed, size_t length,
                                  VXHyphenationStateStackEntry* stack, uint8_t* values, const uint32_t* rootIndex)
{
    const size_t places = length + 3;
    // "ab" is framed as ".ab." and has five places; starts run over ".", "a" and "b", not the
    // closing ".". Value i of a match belongs before unit start + i, so "a1b" matched at start 1
    // puts its 1 at place 2, between a and b.
    for (size_t start = 0; start <= length; ++start) {
        uint32_t output = 0;
        uint64_t position = 0;
        if (!VXStateTableWalk(table, framed + start, stack, &output, &position, rootIndex))
            continue;
        const VXUnicharStateNode* node = table + output;
        const size_t count = std::min<size_t>(node->character, places - start);
        for (size_t i = 0; i < count; ++i) {
            auto value = static_cast<uint8_t>(VXStateOutputPatternValue(node, static_cast<uint32_t>(i)));
            if (value > values[start + i])
                values[start + i] = value;
        }
    }
}

bool VXStateTableFindWord(const VXUnicharStateNode* table, const char16_t* word, size_t length,
                          VXHyphenationStateStackEntry* stack, uint32_t* output)
{
    uint64_t position = 0;
    // A walk can fall back to a shorter entry: with "foot" in the table, "footing" yields an
    // output at position 4, not 7. The length test refuses it, though `*output` has then been
    // written.
    return VXStateTableWalk(table, word, stack, output, &position) && position == length;
}
