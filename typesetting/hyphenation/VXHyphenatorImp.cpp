/*
 * Turns the text between a line-break offset and the next break opportunity into permitted hyphen
 * offsets. A scanner driven by two state machines, one for line breaks and one for word roles,
 * cuts the text into single-script words. Words that are long enough go to the dictionary, and its
 * points are filtered by the paragraph's minimums and collected in one result. Lengths and offsets
 * count UTF-16 units throughout.
 */
#include "typesetting/hyphenation/VXHyphenatorImp.h"

#include "unicode/database/VXLineBreakTable.h"
#include "unicode/database/VXUDB.h"

#include <limits>
#include <vector>

namespace {

// The values are row numbers of the table below, so the order of both must agree. The table's 6 is
// no row: it says that the word ended before the current character.
enum WordScanState : int32_t {
    ScanStart = 0,
    ScanNotLetters = 1,
    ScanHebrew = 2,
    ScanGreek = 3,
    ScanCyrillic = 4,
    ScanLetters = 5,
};

// Columns: role 8, roles 9-11, 12, 13, 14, 15, 18, any other.
constexpr int32_t kHyphenationWordScanTable[6][8] = {
    {2, 1, 3, 4, 1, 5, 1, 1},
    {6, 1, 6, 6, 1, 6, 1, 1},
    {2, 6, 6, 6, 6, 6, 6, 6},
    {6, 6, 3, 6, 6, 6, 3, 6},
    {6, 6, 6, 4, 6, 6, 4, 6},
    {6, 6, 6, 6, 6, 5, 5, 6},
};

int32_t wordScanColumnOfRole(int32_t role)
{
    // Roles without a column of their own, digits among them, fall into the last one, which ends a
    // word of letters.
    switch (role) {
    case VXWordBreakHebrew: return 0;
    case VXWordBreakApostrophe:
    case VXWordBreakQuotationMark:
    case VXWordBreakOtherQuotationMark: return 1;
    case VXWordBreakGreek: return 2;
    case VXWordBreakCyrillic: return 3;
    case VXWordBreakArabicIndicDigit: return 4;
    case VXWordBreakLetter: return 5;
    case VXWordBreakCombiningMark: return 6;
    default: return 7;
    }
}

// The state a new word starts in after the character that ended the last.
int32_t wordScanStateAfterWordEndingAt(int32_t role)
{
    // The ending character already belongs to the next run and is not stepped through the table
    // again, so its role has to choose the state. A Greek letter right after a Latin one starts a
    // Greek word.
    switch (role) {
    case VXWordBreakHebrew: return ScanHebrew;
    case VXWordBreakGreek: return ScanGreek;
    case VXWordBreakCyrillic: return ScanCyrillic;
    case VXWordBreakLetter: return ScanLetters;
    default: return ScanNotLetters;
    }
}

// Roles of characters that make the text after a word more than trailing
// punctuation.
bool roleCountsAsHyphenationWordMaterial(int32_t role)
{
    switch (role) {
    case VXWordBreakDigit:
    case VXWordBreakHebrew:
    case VXWordBreakGreek:
    case VXWordBreakCyrillic:
    case VXWordBreakArabicIndicDigit:
    case VXWordBreakLetter:
    case VXWordBreakAmpersand:
    case VXWordBreakIdeograph: return true;
    default: return false;
    }
}

struct HyphenationScannedWord {
    uint64_t start;
    uint64_t length;
    bool isHebrew;
};

// The code point at a position and the number of units it takes.
uint32_t hyphenationCodePointAt(const QString& string, qsizetype at, int* units)
{
    // An unpaired surrogate is returned as it is and counts as one unit, so the scanning loops
    // always move forward.
    char16_t high = string[at].unicode();
    if (QChar::isHighSurrogate(high) && at + 1 < string.size() && QChar::isLowSurrogate(string[at + 1].unicode())) {
        *units = 2;
        return QChar::surrogateToUcs4(high, string[at + 1].unicode());
    }
    *units = 1;
    return high;
}

// Cuts the text from `offset` up to the first paragraph break or line-break
// opportunity into the words worth hyphenating.
std::vector<HyphenationScannedWord> scanHyphenationWords(const QString& string, uint64_t offset)
{
    std::vector<HyphenationScannedWord> words;
    int32_t lineState = 0;
    int32_t wordState = ScanStart;
    uint64_t wordStart = offset;
    // Runs of other characters are dropped here. In "(table)" the run "(" ends at "t" without
    // being stored, and ")" then ends a word with start 1 and length 5.
    auto endWord = [&](uint64_t end) {
        if (wordState != ScanStart && wordState != ScanNotLetters && end > wordStart)
            words.push_back({wordStart, end - wordStart, wordState == ScanHebrew});
    };
    qsizetype at = static_cast<qsizetype>(offset);
    while (at < string.size()) {
        int units = 1;
        uint32_t c = hyphenationCodePointAt(string, at, &units);
        // Tested before the line-break step, so the break character never becomes part of a word.
        if (VXUDBCharacterIsParagraphBreak(c))
            break;
        lineState = LineBreakeStateStep(static_cast<uint32_t>(lineState), static_cast<uint32_t>(VXUDBGetCharacterLineBreakClass(c)));
        // The opportunity lies before the current character, which therefore stays out of the last
        // word.
        if (lineState == VXLineBreakState_Break)
            break;
        int32_t role = VXUDBGetCharacterWordBreakRole(c);
        int32_t next = HyphenationWordScanStateStep(wordState, role);
        if (next == VXHyphenationWordScanEnd) {
            endWord(static_cast<uint64_t>(at));
            wordStart = static_cast<uint64_t>(at);
            wordState = wordScanStateAfterWordEndingAt(role);
        } else {
            wordState = next;
        }
        at += units;
    }
    // Closes the run still open when the loop stopped, whether at a break or at the end of the
    // text.
    endWord(static_cast<uint64_t>(at));
    return words;
}

// True when nothing but punctuation and spaces follows up to the paragraph's end.
bool isLastHyphenationWordOfParagraph(const QString& string, uint64_t wordEnd)
{
    // Unlike the word scan, this one runs past line-break opportunities, so a further word or
    // number later in the paragraph makes the answer false.
    qsizetype at = static_cast<qsizetype>(wordEnd);
    while (at < string.size()) {
        int units = 1;
        uint32_t c = hyphenationCodePointAt(string, at, &units);
        if (VXUDBCharacterIsParagraphBreak(c))
            return true;
        if (roleCountsAsHyphenationWordMaterial(VXUDBGetCharacterWordBreakRole(c)))
            return false;
        at += units;
    }
    return true;
}

// Minimums come from files and styles: add them without overflowing.
int64_t saturatingMinimumSum(int64_t a, int64_t b)
{
    int64_t sum = 0;
    // A sum overflows only when both numbers have the same sign, so the sign of the first tells
    // which limit to return.
    if (__builtin_add_overflow(a, b, &sum))
        return a > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

int32_t HyphenationWordScanStateStep(int32_t state, int32_t wordBreakRole)
{
    // Keeps a state outside the table, such as the end value handed back in, from indexing past
    // its rows.
    if (state < 0 || state > ScanLetters)
        return VXHyphenationWordScanEnd;
    return kHyphenationWordScanTable[state][wordScanColumnOfRole(wordBreakRole)];
}

pf::Ref<VXHyphenator> VXHyphenator::initWithDictionarySettings(VXHyphenationDictionary* dictionary,
                                                              const VXHyphenatorSettings& settings)
{
    return VXHyphenatorImp::
        initWithDictionaryMinWordLengthMinBeforeHyphenMinAfterHyphenMinBeforeHyphenParEndMinAfterHyphenParEndZoneLimit(
            dictionary, settings.minWordLength, settings.minBeforeHyphen, settings.minAfterHyphen,
            settings.minBeforeHyphenParEnd, settings.minAfterHyphenParEnd, settings.zone, settings.limit);
}

pf::Ref<VXHyphenatorImp>
VXHyphenatorImp::initWithDictionaryMinWordLengthMinBeforeHyphenMinAfterHyphenMinBeforeHyphenParEndMinAfterHyphenParEndZoneLimit(
    VXHyphenationDictionary* dictionary, int64_t minWordLength, int64_t minBeforeHyphen, int64_t minAfterHyphen,
    int64_t minBeforeHyphenParEnd, int64_t minAfterHyphenParEnd, double zone, uint8_t limit)
{
    auto hyphenator = pf::make<VXHyphenatorImp>();
    // The dictionary is held by reference count for the hyphenator's life. The limits are stored
    // as given, without a check or a look at the dictionary's own minimums.
    hyphenator->dictionary_ = pf::Ref<VXHyphenationDictionary>(dictionary);
    hyphenator->minWordLength_ = minWordLength;
    hyphenator->minBeforeHyphen_ = minBeforeHyphen;
    hyphenator->minAfterHyphen_ = minAfterHyphen;
    hyphenator->minBeforeHyphenParEnd_ = minBeforeHyphenParEnd;
    hyphenator->minAfterHyphenParEnd_ = minAfterHyphenParEnd;
    hyphenator->zone_ = zone;
    hyphenator->limit_ = limit;
    return hyphenator;
}

pf::Ref<VXHyphenationResult> VXHyphenatorImp::newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
    uint64_t offset, const QString& string, VXGlyphGenerator* paragraphGlyphs, uint64_t paragraphOffset, bool mustTry)
{
    // At the paragraph's end (its break, or the end of the text) there is no word.
    if (!dictionary_ || offset >= static_cast<uint64_t>(string.size()))
        return nullptr;
    int units = 1;
    if (VXUDBCharacterIsParagraphBreak(hyphenationCodePointAt(string, static_cast<qsizetype>(offset), &units)))
        return nullptr;

    pf::Ref<VXHyphenationResult> result;
    // A paragraph-end minimum below 1, or a caller that must try, switches these rules off; the
    // last word then follows the ordinary minimums.
    const bool paragraphEndRules = minBeforeHyphenParEnd_ >= 1 && minAfterHyphenParEnd_ >= 1 && !mustTry;
    for (const HyphenationScannedWord& word : scanHyphenationWords(string, offset)) {
        if (static_cast<int64_t>(word.length) < minWordLength_)
            continue;
        int64_t before = minBeforeHyphen_;
        int64_t after = minAfterHyphen_;
        if (paragraphEndRules && isLastHyphenationWordOfParagraph(string, word.start + word.length)) {
            // Such a word has no room for both fragments: with minimums 3 and 4, six letters leave
            // no valid position, so the dictionary is not asked.
            if (static_cast<int64_t>(word.length) < saturatingMinimumSum(minBeforeHyphenParEnd_, minAfterHyphenParEnd_))
                continue;
            before = minBeforeHyphenParEnd_;
            after = minAfterHyphenParEnd_;
        }
        // The points are used up within this pass, because the next word's lookup reuses their
        // buffer.
        const uint8_t* points = dictionary_->hyphenationPointsForWordString({word.start, word.length}, string);
        if (!points)
            continue;
        // Made at the first word with points, which also decides the Hebrew flag. The result can
        // still end up without offsets when the minimums reject every point.
        if (!result)
            result = VXHyphenationResult::initWithParagraphGlyphsIsHebrew(paragraphGlyphs, word.isHebrew);
        const auto length = static_cast<int64_t>(word.length);
        // Here k counts the letters before the hyphen. With "table" at 10, a paragraph offset of
        // 4, minimums 2 and 3 and entry 2 odd, the remaining 3 letters suffice and 10 + 2 - 4 = 8
        // is stored. The paragraph offset must not exceed the word's start, or the unsigned
        // difference wraps.
        for (int64_t k = 0; k < length; ++k) {
            if ((points[k] & 1) && k >= before && length - k >= after)
                result->appendLogicalHyphenationPoint(word.start + static_cast<uint64_t>(k) - paragraphOffset);
        }
    }
    return result;
}
