#pragma once
// Compiles exception words ("ta-ble") into a state table whose outputs hold
// each word's hyphen positions. The user's exceptions go this way.

#include "typesetting/hyphenation/VXHyphenationException.h"
#include "typesetting/hyphenation/VXUnicharStateTable.h"

#include <QStringList>

#include <vector>

class VXExceptionTableCompiler : public VXUnicharStateTableClient {
public:
    // Keeps the words of 2 to 255 units, sorted by their letters; with three
    // or more, of two words with equal letters the earlier goes.
    void setStrings(const QStringList& words);
    void removeDuplicates();
    // The table, or none when no word was kept.
    pf::Ref<VXUnicharStateTable> compile();

    const std::vector<pf::Ref<VXHyphenationException>>& exceptions() const { return exceptions_; }

    size_t patternCount() const override { return exceptions_.size(); }
    const VXUnicharStatePattern* patternAtIndex(size_t index) const override { return exceptions_[index].get(); }
    void outputPatternForCompiler(const VXUnicharStatePattern* pattern, VXUnicharStateTable* compiler) override;

private:
    std::vector<pf::Ref<VXHyphenationException>> exceptions_;
};
