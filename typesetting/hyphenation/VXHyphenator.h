#pragma once
// What the line setter asks of a paragraph's hyphenator.

#include "typesetting/hyphenation/VXHyphenationResult.h"

#include "pf/Object.h"

#include <QString>

#include <cstdint>

class VXHyphenator : public pf::Object {
public:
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
