#pragma once
// The hyphenator of a paragraph: a dictionary with the minimums in force for
// the paragraph. It cuts the text after a line break into words the way the
// line breaker sees them and asks the dictionary about each.

#include "typesetting/hyphenation/VXHyphenationDictionary.h"
#include "typesetting/hyphenation/VXHyphenator.h"

#include <cstdint>

class VXHyphenatorImp : public VXHyphenator {
public:
    static pf::Ref<VXHyphenatorImp> initWithDictionaryMinWordLengthMinBeforeHyphenMinAfterHyphenMinBeforeHyphenParEndMinAfterHyphenParEndZoneLimit(
        VXHyphenationDictionary* dictionary, int64_t minWordLength, int64_t minBeforeHyphen, int64_t minAfterHyphen,
        int64_t minBeforeHyphenParEnd, int64_t minAfterHyphenParEnd, double zone, uint8_t limit);

    VXHyphenationDictionary* dictionary() const { return dictionary_.get(); }
    double hyphenationZone() const override { return zone_; }
    uint8_t hyphenationLimit() const override { return limit_; }
    int64_t minimumWordLength() const override { return minWordLength_; }
    int64_t minimumBeforeHyphen() const override { return minBeforeHyphen_; }
    int64_t minimumAfterHyphen() const override { return minAfterHyphen_; }
    int64_t minimumBeforeHyphenAtParagraphEnd() const { return minBeforeHyphenParEnd_; }
    int64_t minimumAfterHyphenAtParagraphEnd() const { return minAfterHyphenParEnd_; }

    pf::Ref<VXHyphenationResult> newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
        uint64_t offset, const QString& string, VXGlyphGenerator* paragraphGlyphs, uint64_t paragraphOffset,
        bool mustTry) override;

    const char* className() const override { return "VXHyphenatorImp"; }

private:
    pf::Ref<VXHyphenationDictionary> dictionary_;
    int64_t minWordLength_ = 0;
    int64_t minBeforeHyphen_ = 0;
    int64_t minAfterHyphen_ = 0;
    int64_t minBeforeHyphenParEnd_ = 0;
    int64_t minAfterHyphenParEnd_ = 0;
    double zone_ = 0;
    uint8_t limit_ = 0;
};

// The word scanner: the next state after a character of the given word-break
// role; VXHyphenationWordScanEnd ends the word before the character.
constexpr int32_t VXHyphenationWordScanEnd = 6;
int32_t HyphenationWordScanStateStep(int32_t state, int32_t wordBreakRole);
