#pragma once
// The base of every node that can be repeated (groups and the character
// classes): the least and most repetitions (0: no upper bound) and whether
// the repetition is greedy. It drives repetition with backtracking over its
// subclass's single match.
//
// A repetition that consumed nothing ends the extension once the minimum is
// reached (as it stands last, whether it was just added or came from
// re-entering), and a lazy repetition whose last repetition was empty takes no
// further one: otherwise an unbounded repeat of an empty match would answer
// the same match for ever.

#include "find/expressions/VXRegex.h"

#include "pf/Dictionary.h"

class VXRegexRepeater : public VXRegex {
public:
    uint64_t minRepeats() const { return minRepeats_; }
    uint64_t maxRepeats() const { return maxRepeats_; }
    bool greedy() const { return greedy_; }

    const VXRegexMatch* matchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                      VXBackreferenceContext& context, VXMatchOptions options,
                                      const VXRegexMatch* lastMatch) const override;
    // One repetition.
    virtual const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,
                                                      pf::Range limits, VXBackreferenceContext& context,
                                                      VXMatchOptions options, const VXRegexMatch* lastMatch) const;

    bool isEqual(const pf::Object* other) const override;
    bool isEmpty() const override { return false; }
    bool mayMatchEmpty(VXMatchOptions) const override { return minRepeats_ == 0; }
    // A node that matches one code point a repetition adds one test a
    // repetition it must make (itself, tested by mayStartWith).
    bool appendRepeatedStartTests(VXRegexStartTests& tests) const
    {
        if (tests.normalizingOptions)
            return false;
        for (uint64_t i = 0; i < minRepeats_ && !tests.full(); ++i)
            tests.tests.push_back({this, 0});
        return minRepeats_ > 0 && minRepeats_ == maxRepeats_ && !tests.full();   // a max of 0 is no bound
    }

    // The quantifier of the plain-text form ("", "?", "*?", "{2,5}"...).
    QString quantifierString() const;
    // "min-repeats" and "max-repeats" (both unless both are 1), then "greedy"
    // ("no" only when lazy).
    void encodeRepeaterAttributes(VXXMLEncoder* coder) const;

protected:
    VXRegexRepeater(uint64_t minRepeats, uint64_t maxRepeats, bool greedy)
        : minRepeats_(minRepeats), maxRepeats_(maxRepeats), greedy_(greedy)
    {
    }

private:
    uint64_t minRepeats_;
    uint64_t maxRepeats_;
    bool greedy_;
};
