#pragma once
// What the line setter asks of a paragraph's hyphenator.

#include "typesetting/hyphenation/VXHyphenationResult.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXHyphenationDictionary;

// The limits a paragraph puts on hyphenating its words: the shortest word,
// the fewest characters before and after a hyphen (also in the paragraph's
// last word), the zone and the number of hyphenated lines in a row.
struct VXHyphenatorSettings {
    int64_t minWordLength = 0;
    int64_t minBeforeHyphen = 0;
    int64_t minAfterHyphen = 0;
    int64_t minBeforeHyphenParEnd = 0;
    int64_t minAfterHyphenParEnd = 0;
    double zone = 0;
    uint8_t limit = 0;
};

class VXHyphenator : public pf::Object {
public:
    // The hyphenator of the dictionary with those limits (the paragraph's).
    static pf::Ref<VXHyphenator> initWithDictionarySettings(VXHyphenationDictionary* dictionary,
                                                            const VXHyphenatorSettings& settings);

    // Width from the line's end within which no hyphenation is tried, and how
    // many lines in a row may end in a hyphen; only stored and handed back.
    virtual double hyphenationZone() const = 0;
    virtual uint8_t hyphenationLimit() const = 0;
    virtual int64_t minimumWordLength() const = 0;
    virtual int64_t minimumBeforeHyphen() const = 0;
    virtual int64_t minimumAfterHyphen() const = 0;
    // The hyphen positions of the word or words from `offset` (in `string`)
    // up to the next line-break opportunity, or none.
    virtual pf::Ref<VXHyphenationResult> newHyphenationWithLineBreakOffsetStringParagraphGlyphsParagraphOffsetMustTry(
        uint64_t offset, const QString& string, VXGlyphGenerator* paragraphGlyphs, uint64_t paragraphOffset,
        bool mustTry) = 0;
};
