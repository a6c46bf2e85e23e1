// Stored hyphenation tables from hostile files: the reader, the soundness
// check and, for every table it accepts, the walks a dictionary makes (the
// pattern values of framed words and the exception lookup with its
// positions). The first byte chooses how output nodes are packed; the rest is
// the stored table. Letters for the walks come from fixed words and from the
// input itself.

#include "typesetting/hyphenation/VXUnicharStateTable.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void walkWord(const std::vector<VXUnicharStateNode>& table, bool patterns, const std::u16string& letters,
              VXHyphenationStateStackEntry* stack)
{
    const size_t length = letters.size();
    if (patterns) {
        std::u16string framed = u"." + letters + u".";
        std::vector<uint8_t> values(length + 3, 0);
        VXStateTableLayPatternValues(table.data(), framed.c_str(), length, stack, values.data());
        return;
    }
    uint32_t output = 0;
    if (!VXStateTableFindWord(table.data(), letters.c_str(), length, stack, &output))
        return;
    const VXUnicharStateNode* node = &table[output];
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < node->character; ++i)
        sum = sum + VXStateOutputExceptionPosition(node, i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool patterns = (data[0] & 1) == 0;
    const QByteArray stored(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    std::vector<VXUnicharStateNode> table;
    if (VXReadStateTableData(stored, &table) != VXStateTableReadResult::Read)
        return 0;
    if (!VXStateTableIsSound(table.data(), table.size(), patterns ? VXPatternValuesPerNode : VXExceptionPositionsPerNode))
        return 0;

    static VXHyphenationStateStackEntry stack[VXHyphenationStateStackSize];
    for (const char16_t* word : {u"a", u"ab", u"table", u"hyphenation", u"aaaaaaaaaaaaaaaaaaaaaaaa"})
        walkWord(table, patterns, word, stack);
    // The table's own letters make words that reach deep into it.
    std::u16string fromInput;
    for (const VXUnicharStateNode& node : table) {
        if (node.character != 0 && fromInput.size() < 48)
            fromInput.push_back(static_cast<char16_t>(node.character));
    }
    walkWord(table, patterns, fromInput, stack);
    return 0;
}
