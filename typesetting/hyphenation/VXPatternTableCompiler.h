#pragma once
// Compiles hyphenation patterns in Liang's form ("a1b", ".ex3", "4te.": the
// letters of a word fragment, "." for a word's edge, and a digit in any place
// between or around them) into a pattern table.
//
// A walk of the table answers, for each start position in a word, only the
// longest pattern that matches there. Liang's rule applies every pattern that
// matches there, and those are exactly the longest one's prefixes that are
// patterns themselves; so each pattern's output holds the largest value of
// itself and all its prefix patterns at every place, and the walk's single
// answer equals what all of them together would give.

#include "typesetting/hyphenation/VXUnicharStateTable.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class VXPatternTableCompiler : public VXUnicharStateTableClient {
public:
    // Adds one pattern from its text; letters are case-folded as words are
    // when they are looked up. A pattern without letters is refused (false).
    // A pattern whose letters came before is merged into it, place by place.
    bool addPatternText(const QString& text);
    // `values` holds one value for each of the letters.size() + 1 places.
    void addPattern(std::u16string letters, std::vector<uint8_t> values);

    size_t mergedPatternCount() const { return merged_; }
    // The table, or none without patterns.
    pf::Ref<VXUnicharStateTable> compile();

    size_t patternCount() const override { return entries_.size(); }
    const VXUnicharStatePattern* patternAtIndex(size_t index) const override { return &entries_[index]; }
    void outputPatternForCompiler(const VXUnicharStatePattern* pattern, VXUnicharStateTable* compiler) override;

private:
    struct Entry final : VXUnicharStatePattern {
        std::u16string letters;
        std::vector<uint8_t> values;
        const char16_t* pattern() const override { return letters.c_str(); }
    };
    // Sorts, merges equal letters and folds each pattern's prefixes into it.
    void prepare();

    std::vector<Entry> entries_;
    size_t merged_ = 0;
};
