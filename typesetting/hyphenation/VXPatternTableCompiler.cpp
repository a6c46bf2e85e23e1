/*
 * Collects hyphenation patterns as letters with one value per place, then builds a state table
 * from them. Entries pile up in the order they are added; compile() first sorts, merges and folds
 * them, then passes this object to the table as its client. The table reads the entries back by
 * index and calls outputPatternForCompiler when it needs one written.
 */
#include "typesetting/hyphenation/VXPatternTableCompiler.h"

#include "typesetting/hyphenation/VXHyphenationCaseFolding.h"

#include <algorithm>

namespace {

void raisePatternValuesTo(std::vector<uint8_t>& values, const std::vector<uint8_t>& other)
{
    if (values.size() < other.size())
        values.resize(other.size(), 0);
    for (size_t i = 0; i < other.size(); ++i)
        values[i] = std::max(values[i], other[i]);
}

} // namespace

bool VXPatternTableCompiler::addPatternText(const QString& text)
{
    std::u16string letters;
    std::vector<uint8_t> values{0};
    for (QChar c : text) {
        char16_t unit = c.unicode();
        if (unit >= u'0' && unit <= u'9') {
            // A digit sets the place after the last letter read, so "a1b" gives letters "ab" and
            // values 0, 1, 0. Of two digits in a row the later one stays.
            values.back() = static_cast<uint8_t>(unit - u'0');
        } else {
            letters.push_back(VXHyphenationFoldedUnit(unit));
            values.push_back(0);
        }
    }
    if (letters.empty())
        return false;
    addPattern(std::move(letters), std::move(values));
    return true;
}

void VXPatternTableCompiler::addPattern(std::u16string letters, std::vector<uint8_t> values)
{
    Entry entry;
    entry.letters = std::move(letters);
    entry.values = std::move(values);
    entry.values.resize(entry.letters.size() + 1, 0);
    entries_.push_back(std::move(entry));
}

void VXPatternTableCompiler::prepare()
{
    // Code-unit order puts equal letters side by side for the merge and a prefix before its
    // extensions, which the stack below and the trie builder both need.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.letters < b.letters; });
    std::vector<Entry> unique;
    unique.reserve(entries_.size());
    for (Entry& entry : entries_) {
        if (!unique.empty() && unique.back().letters == entry.letters) {
            raisePatternValuesTo(unique.back().values, entry.values);
            ++merged_;
        } else {
            unique.push_back(std::move(entry));
        }
    }
    entries_ = std::move(unique);

    // In sorted order every pattern's prefix patterns stand before it, and the
    // chain of those still open is a stack: each entry takes the values of the
    // longest prefix pattern, which already holds those of its own prefixes.
    std::vector<const Entry*> open;
    for (Entry& entry : entries_) {
        while (!open.empty() && entry.letters.compare(0, open.back()->letters.size(), open.back()->letters) != 0)
            open.pop_back();
        // Both value lists start at the same letter, so places line up: "ab" with 0,1,0 turns
        // "abc" with 0,0,2,0 into 0,1,2,0.
        if (!open.empty())
            raisePatternValuesTo(entry.values, open.back()->values);
        open.push_back(&entry);
    }
}

pf::Ref<VXUnicharStateTable> VXPatternTableCompiler::compile()
{
    if (entries_.empty())
        return nullptr;
    prepare();
    auto table = VXUnicharStateTable::create();
    table->compile(this);
    return table;
}

void VXPatternTableCompiler::outputPatternForCompiler(const VXUnicharStatePattern* pattern,
                                                      VXUnicharStateTable* compiler)
{
    const auto& values = static_cast<const Entry*>(pattern)->values;
    size_t count = values.size();
    // Trailing zeros would raise no place, so they are not stored. A pattern of zeros alone ends
    // with count 0 and still gets a node.
    while (count > 0 && values[count - 1] == 0)
        --count;
    VXAppendStateOutput(compiler, values.data(), count, VXPatternValuesPerNode);
}
