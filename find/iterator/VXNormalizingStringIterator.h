#pragma once
// The only way the matcher reads text: the searched string as a stream of
// code points, case-folded and stripped of marks when the options ask, with
// the position tests of the boundary nodes and the recognition of inline
// objects from their placeholders and attributes.
//
// Offsets are UTF-16 units into the whole string. The range (the search's
// limits) bounds what nextUnilong reads; the quick reads and the position
// tests look at the whole string. The string is read in place (it is one
// contiguous buffer), so probing neighbouring offsets copies nothing.

#include "text/vocabulary/VXPlaceholderCharacters.h"

#include "pf/AttributedString.h"
#include "pf/Geometry.h"

#include <QString>

#include <cstdint>
#include <vector>

class VXNormalizingStringIterator {
public:
    // `attributedString` may be none: then no inline object ever matches.
    VXNormalizingStringIterator(const QString& string, const pf::AttributedString* attributedString, pf::Range range,
                                bool foldCase, bool stripMarks);

    const QString& string() const { return string_; }
    uint64_t length() const { return length_; }
    pf::Range range() const { return range_; }
    bool foldCase() const { return foldCase_; }
    bool stripMarks() const { return stripMarks_; }
    bool normalizes() const { return foldCase_ || stripMarks_; }
    char16_t unitAt(uint64_t offset) const { return units_[offset]; }
    const char16_t* units() const { return units_; }

    void startIteratingAtOffset(uint64_t offset)
    {
        characterOffset_ = offset;
        bufferSize_ = 0;
        positionInBuffer_ = 0;
    }
    // The next normalised code point, or 0 at the end of the range.
    uint32_t nextUnilong();
    // Whether every code point of the last source character was handed out
    // (with stripMarks, the marks after it are then stepped over); the source
    // offset reached.
    uint64_t finishIterating(bool* complete);
    uint32_t quickIterationAtOffset(uint64_t offset, uint64_t* charactersConsumed);

    // Raw code points, surrogate pairs combined (1 or 2 units consumed).
    uint32_t quickCharacterAtOffset(uint64_t offset, uint64_t* charactersConsumed) const;
    uint32_t quickCharacterBeforeOffset(uint64_t offset, uint64_t* charactersConsumed) const;
    bool offsetBetweenSurrogates(uint64_t offset) const;

    bool offsetIsOnWordBoundary(uint64_t offset) const;
    bool offsetIsOnParagraphBoundary(uint64_t offset) const;
    bool offsetIsOnTextEnd(uint64_t offset) const;

    uint64_t matchBookmarkAtOffset(uint64_t offset) const;
    // The units of the inline object of the type whose run starts at the
    // offset, up to the run's end (even past the range); 0 when none starts there.
    uint64_t matchVariableLengthInlineOfTypeAtOffset(VXVariableLengthInlineType type, uint64_t offset) const;

private:
    // Reads one raw code point at characterOffset_ inside the range.
    uint32_t readCodePoint();
    void decomposeBuffer();
    void foldBuffer();
    void replaceEntry(size_t at, const uint32_t* with, size_t count);

    QString string_;
    const char16_t* units_;
    uint64_t length_;
    const pf::AttributedString* attributedString_;
    pf::Range range_;
    uint64_t rangeEnd_;
    bool foldCase_;
    bool stripMarks_;
    uint64_t characterOffset_ = 0;
    std::vector<uint32_t> buffer_;
    size_t bufferSize_ = 0;
    size_t positionInBuffer_ = 0;
};
