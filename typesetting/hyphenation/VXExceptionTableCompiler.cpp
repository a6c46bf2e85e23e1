/*
 * Turns a list of hyphenation exception words into a state table. setStrings must come first: it
 * replaces the earlier list, drops words that fail verification and sorts the rest. compile then
 * passes this object to a new table, or answers null when no word is left, and
 * outputPatternForCompiler writes the break positions of one word.
 */
#include "typesetting/hyphenation/VXExceptionTableCompiler.h"

#include <algorithm>

void VXExceptionTableCompiler::setStrings(const QStringList& words)
{
    exceptions_.clear();
    for (const QString& word : words) {
        if (VerifyExceptionString(word))
            exceptions_.push_back(VXHyphenationException::initWithString(word));
    }
    std::stable_sort(exceptions_.begin(), exceptions_.end(), [](const auto& a, const auto& b) {
        return a->compareWithException(b.get()) < 0;
    });
    if (exceptions_.size() >= 3)
        removeDuplicates();
}

void VXExceptionTableCompiler::removeDuplicates()
{
    // Equal entries must be neighbours. The earlier one goes and i stays put, so a, a, a, b
    // shrinks to the last a and b.
    for (size_t i = 0; i + 1 < exceptions_.size();) {
        if (exceptions_[i]->compareWithException(exceptions_[i + 1].get()) == 0)
            exceptions_.erase(exceptions_.begin() + static_cast<ptrdiff_t>(i));
        else
            ++i;
    }
}

pf::Ref<VXUnicharStateTable> VXExceptionTableCompiler::compile()
{
    if (exceptions_.empty())
        return nullptr;
    auto table = VXUnicharStateTable::create();
    table->compile(this);
    return table;
}

void VXExceptionTableCompiler::outputPatternForCompiler(const VXUnicharStatePattern* pattern,
                                                        VXUnicharStateTable* compiler)
{
    // The cast is unchecked; setStrings stores no other pattern type.
    auto exception = static_cast<const VXHyphenationException*>(pattern);
    const auto& positions = exception->breakpoints();
    VXAppendStateOutput(compiler, positions.data(), positions.size(), VXExceptionPositionsPerNode);
}
