/*
 * Reads a range of UTF-16 text as code points, optionally case-folded and stripped of marks, and
 * answers questions about positions in it. A pass begins with startIteratingAtOffset, takes code
 * points from nextUnilong and ends with finishIterating, which reports how far the text was used.
 * One character may yield several code points, so a buffer holds its result between calls. The
 * const lookups leave that state alone and read the raw units, and the boundary tests are built on
 * them. Two further methods recognise inline objects by placeholder character and attribute
 * together.
 */
#include "find/iterator/VXNormalizingStringIterator.h"

#include "text/helpers/VXModelTextHelpers.h"
#include "unicode/database/VXUDB.h"

namespace {

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
uint32_t combineSurrogates(char16_t high, char16_t low)
{
    // For D83D DE00 this is 0x3D * 0x400 + 0x200 + 0x10000 = 0x1F600.
    return (uint32_t(high) - 0xD800) * 0x400 + (uint32_t(low) - 0xDC00) + 0x10000;
}

// A mapped value of the database as a list: the pool string for a value with
// the pool bit, otherwise the one code point.
struct MappedCodePoints {
    const uint32_t* points;
    size_t count;
    uint32_t single[1];
};
MappedCodePoints mappedCodePoints(uint32_t value)
{
    MappedCodePoints m{};
    if (value & VXUDBPoolBit) {
        m.points = VXUDBCharacterPoolGetStringAtOffset(value & ~VXUDBPoolBit);
        // Pool strings end with a zero, which is not counted.
        while (m.points[m.count])
            ++m.count;
    } else {
        m.single[0] = value;
        // The struct is returned by value, so a pointer to its own array could be left pointing at
        // the old copy. Null tells callers to use single instead.
        m.points = nullptr;
        m.count = 1;
    }
    return m;
}

int32_t roleOf(uint32_t c) { return VXUDBGetCharacterWordBreakRole(c); }

} // namespace

// The end is clipped to the text: with 5 units and a range from 3 to 10, reading stops at 5. The
// pointer to the units refers to the data of string_, which must therefore stay unchanged while
// the iterator is used.
VXNormalizingStringIterator::VXNormalizingStringIterator(const QString& string,
                                                         const pf::AttributedString* attributedString,
                                                         pf::Range range, bool foldCase, bool stripMarks)
    : string_(string),
      units_(reinterpret_cast<const char16_t*>(string_.constData())),
      length_(uint64_t(string_.size())),
      attributedString_(attributedString),
      range_(range),
      rangeEnd_(std::min<uint64_t>(pf::maxRange(range), uint64_t(string_.size()))),
      foldCase_(foldCase),
      stripMarks_(stripMarks)
{
    // nextUnilong writes the first slot without checking the size, so the buffer must never be
    // empty; replaceEntry enlarges it when needed.
    buffer_.resize(6);
}

// Callers must check that the offset is before the range's end. A pair cut by that end, or a lone
// surrogate, comes back as a single unit.
uint32_t VXNormalizingStringIterator::readCodePoint()
{
    const char16_t u = units_[characterOffset_];
    if (isHighSurrogate(u) && characterOffset_ + 1 < rangeEnd_ && isLowSurrogate(units_[characterOffset_ + 1])) {
        const uint32_t c = combineSurrogates(u, units_[characterOffset_ + 1]);
        characterOffset_ += 2;
        return c;
    }
    characterOffset_ += 1;
    return u;
}

// Replaces one entry by count others and shifts the tail. Replacing the middle of three entries by
// three moves the last from slot 2 to slot 4. The source must lie outside the buffer, since
// resizing and shifting would disturb it.
void VXNormalizingStringIterator::replaceEntry(size_t at, const uint32_t* with, size_t count)
{
    const size_t newSize = bufferSize_ - 1 + count;
    if (newSize > buffer_.size())
        buffer_.resize(std::max(newSize, buffer_.size() * 2));
    // The tail overlaps its destination, so it is moved from the front when it shifts left and
    // from the back when it shifts right.
    if (count == 0)
        std::move(buffer_.begin() + at + 1, buffer_.begin() + bufferSize_, buffer_.begin() + at);
    else
        std::move_backward(buffer_.begin() + at + 1, buffer_.begin() + bufferSize_, buffer_.begin() + newSize);
    std::copy(with, with + count, buffer_.begin() + at);
    bufferSize_ = newSize;
}

// Breaks entries down until only base characters remain. U+1EBF gives U+00EA and a mark; the mark
// is dropped, U+00EA gives e and another mark, and e stays. The index does not advance after a
// replacement, so that the result is examined again.
void VXNormalizingStringIterator::decomposeBuffer()
{
    size_t i = 0;
    // Each replacement shortens nothing it has not examined; a decomposition
    // chain is finite in the database, and the bound guards a faulty table.
    for (int guard = 0; i < bufferSize_ && guard < 64; ++guard) {
        const uint32_t d = VXUDBGetCanonicalDecomposition(buffer_[i]);
        if (d == 0) {
            ++i;
            continue;
        }
        const MappedCodePoints m = mappedCodePoints(d);
        const uint32_t* points = m.points ? m.points : m.single;
        uint32_t kept[16];
        size_t keptCount = 0;
        for (size_t k = 0; k < m.count && keptCount < 16; ++k)
            if (!VXUDB_ISNonSpacingMark(points[k]))
                kept[keptCount++] = points[k];
        // Without this test such a character would be replaced by itself until the guard ran out.
        if (keptCount == 1 && kept[0] == buffer_[i]) {
            ++i;   // a character that decomposes to itself
            continue;
        }
        // When nothing was kept the entry disappears, and the index already points to the one
        // after it.
        replaceEntry(i, kept, keptCount);
    }
}

void VXNormalizingStringIterator::foldBuffer()
{
    size_t i = 0;
    while (i < bufferSize_) {
        const uint32_t f = VXUDBGetCaseFolding(buffer_[i]);
        if (f == 0) {
            ++i;
            continue;
        }
        const MappedCodePoints m = mappedCodePoints(f);
        replaceEntry(i, m.points ? m.points : m.single, m.count);
        i += m.count;   // a folded result is not folded again
    }
}

// Zero stands for the end of the pass, so a null character in the text reads as an end as well.
uint32_t VXNormalizingStringIterator::nextUnilong()
{
    // The rest of a character that yielded several code points is handed out before more text is
    // read.
    if (positionInBuffer_ < bufferSize_)
        return buffer_[positionInBuffer_++];
    for (;;) {
        if (characterOffset_ >= rangeEnd_)
            return 0;
        uint32_t c = readCodePoint();
        if (!normalizes() || c < 0x80) {
            // ASCII is no mark, decomposes to nothing and folds only A-Z
            // (one code point each): most of a Latin text is read without
            // the database.
            if (foldCase_ && c >= 'A' && c <= 'Z')
                c += 'a' - 'A';
            // The character goes through the buffer even here, so finishIterating sees it as fully
            // read.
            buffer_[0] = c;
            bufferSize_ = 1;
            positionInBuffer_ = 1;
            return c;
        }
        if (stripMarks_) {
            // Marks between two characters are passed over, so e, U+0301, x reads as e and then x.
            while (VXUDB_ISNonSpacingMark(c)) {
                if (characterOffset_ >= rangeEnd_)
                    return 0;
                c = readCodePoint();
            }
        }
        buffer_[0] = c;
        bufferSize_ = 1;
        // Stripping comes before folding, so an accented capital is first reduced to its base
        // letter, which is then folded.
        if (stripMarks_)
            decomposeBuffer();
        if (foldCase_)
            foldBuffer();
        if (bufferSize_ == 0) {
            // Everything decomposed into marks: the character yields nothing,
            // which ends the pass as the range's end would.
            positionInBuffer_ = 0;
            return 0;
        }
        positionInBuffer_ = 1;
        return buffer_[0];
    }
}

// Ends a pass and gives the offset behind the last character read. The pass is incomplete when
// code points of that character are still waiting in the buffer, that is, when the caller stopped
// in the middle of it.
uint64_t VXNormalizingStringIterator::finishIterating(bool* complete)
{
    if (positionInBuffer_ != bufferSize_) {
        *complete = false;
        return characterOffset_;
    }
    *complete = true;
    // Marks that follow the last character belong to it, so they are counted as consumed.
    if (stripMarks_) {
        while (characterOffset_ < rangeEnd_) {
            const uint64_t before = characterOffset_;
            const uint32_t c = readCodePoint();
            if (!VXUDB_ISNonSpacingMark(c)) {
                // A code point may be one or two units long, so the saved offset is put back
                // instead of counting down.
                characterOffset_ = before;
                break;
            }
        }
    }
    return characterOffset_;
}

// Starts a new pass and so discards one in progress. The length covers the whole character, even
// if it yields more code points than the one returned.
uint32_t VXNormalizingStringIterator::quickIterationAtOffset(uint64_t offset, uint64_t* charactersConsumed)
{
    startIteratingAtOffset(offset);
    const uint32_t c = nextUnilong();
    bool complete = false;
    const uint64_t reached = finishIterating(&complete);
    *charactersConsumed = reached - offset;
    return c;
}

uint32_t VXNormalizingStringIterator::quickCharacterAtOffset(uint64_t offset, uint64_t* charactersConsumed) const
{
    // The limit here is the whole text and not the range, so boundary tests can see the characters
    // around a range. A length of 0 tells the end apart from a null character, which has length 1.
    if (offset >= length_) {
        *charactersConsumed = 0;
        return 0;
    }
    const char16_t u = units_[offset];
    if (isHighSurrogate(u) && offset + 1 < length_ && isLowSurrogate(units_[offset + 1])) {
        *charactersConsumed = 2;
        return combineSurrogates(u, units_[offset + 1]);
    }
    *charactersConsumed = 1;
    return u;
}

uint32_t VXNormalizingStringIterator::quickCharacterBeforeOffset(uint64_t offset, uint64_t* charactersConsumed) const
{
    if (offset == 0 || offset > length_) {
        *charactersConsumed = 0;
        return 0;
    }
    const char16_t u = units_[offset - 1];
    // Steps back over a whole pair; a low surrogate without its high half counts as one unit.
    if (isLowSurrogate(u) && offset > 1 && isHighSurrogate(units_[offset - 2])) {
        *charactersConsumed = 2;
        return combineSurrogates(units_[offset - 2], u);
    }
    *charactersConsumed = 1;
    return u;
}

bool VXNormalizingStringIterator::offsetBetweenSurrogates(uint64_t offset) const
{
    // At the range's end the answer is false even if a pair straddles it, because readCodePoint
    // does not join such a pair either.
    if (offset == 0 || offset >= rangeEnd_)
        return false;
    return isHighSurrogate(units_[offset - 1]) && isLowSurrogate(units_[offset]);
}

bool VXNormalizingStringIterator::offsetIsOnParagraphBoundary(uint64_t offset) const
{
    if (offset == 0 || offset >= length_)
        return true;
    // Looks at the unit before the offset: with a line feed as the break, "ab", line feed, "cd"
    // has boundaries at 0, 3 and 5.
    return VXUDBCharacterIsParagraphBreak(units_[offset - 1]);
}

bool VXNormalizingStringIterator::offsetIsOnTextEnd(uint64_t offset) const
{
    if (offset >= length_)
        return true;
    uint64_t consumed = 0;
    // The position before an end-of-text character counts as an end, as well as the end of the
    // string.
    return VXUDB_IsEOT(quickCharacterAtOffset(offset, &consumed));
}

// Decides by the roles of the character at the offset, its neighbours and, across a joining
// character, the one before those. In "don't" there is no boundary at the apostrophe, which has
// letters on both sides, nor at the t, which looks past the apostrophe to the n.
bool VXNormalizingStringIterator::offsetIsOnWordBoundary(uint64_t offset) const
{
    if (offset == 0 || offset >= length_)
        return true;
    uint64_t cLength = 0, pLength = 0, ppLength = 0, nLength = 0;
    const uint32_t c = quickCharacterAtOffset(offset, &cLength);
    const uint32_t p = quickCharacterBeforeOffset(offset, &pLength);
    const uint64_t pStart = offset - pLength;
    const bool pIsFirst = pStart == 0;
    // pp means nothing when p is the first character, so the cases below test pIsFirst before they
    // use it.
    const uint32_t pp = pIsFirst ? 0 : quickCharacterBeforeOffset(pStart, &ppLength);
    const bool hasNext = offset + cLength < length_;
    const uint32_t n = hasNext ? quickCharacterAtOffset(offset + cLength, &nLength) : 0;
    const int32_t rc = roleOf(c);
    const int32_t rp = roleOf(p);
    switch (rc) {
    case VXWordBreakDigit:
    case VXWordBreakSpace:
    case VXWordBreakGreek:
    case VXWordBreakCyrillic:
    case VXWordBreakArabicIndicDigit:
    case VXWordBreakKana:
        // Kana joins its own kind as digits and the other scripts do.
        return rp != rc;
    case VXWordBreakInlineObject:
        // One object's run of placeholders is one word; neighbouring objects
        // or a placeholder after text are apart.
        return p != c;
    case VXWordBreakSoftHyphen:
        return false;
    case VXWordBreakHebrew:
        if (rp == VXWordBreakSoftHyphen || rp == VXWordBreakHebrew)
            return false;
        // A mark joins two Hebrew letters only if the character before the mark belongs to the
        // word too.
        if (rp == VXWordBreakApostrophe || rp == VXWordBreakQuotationMark) {
            if (pIsFirst)
                return true;
            const int32_t rpp = roleOf(pp);
            return !(rpp == VXWordBreakHebrew || rpp == VXWordBreakSoftHyphen);
        }
        return true;
    case VXWordBreakApostrophe:
        // An apostrophe at the end of the text has nothing to join and starts a new piece.
        if (hasNext) {
            const int32_t rn = roleOf(n);
            if (rn == VXWordBreakLetter && (rp == VXWordBreakSoftHyphen || rp == VXWordBreakLetter))
                return false;
            if (rn == VXWordBreakHebrew && (rp == VXWordBreakSoftHyphen || rp == VXWordBreakHebrew))
                return false;
        }
        return true;
    case VXWordBreakQuotationMark:
        if (hasNext && roleOf(n) == VXWordBreakHebrew && rp != VXWordBreakHebrew && rp != VXWordBreakSoftHyphen)
            return false;
        return true;
    case VXWordBreakLetter:
    case VXWordBreakCombiningMark:
        if (rp == VXWordBreakLetter || rp == VXWordBreakCombiningMark)
            return false;
        // A soft hyphen or apostrophe keeps the word going only when a letter or combining mark
        // stands before it.
        if (rp == VXWordBreakSoftHyphen || rp == VXWordBreakApostrophe) {
            if (pIsFirst)
                return true;
            const int32_t rpp = roleOf(pp);
            return !(rpp == VXWordBreakLetter || rpp == VXWordBreakCombiningMark);
        }
        return true;
    default:
        // Depends on the order of the role values: those up to the object replacement role make a
        // boundary, later ones do not.
        return rc <= VXWordBreakObjectReplacement;
    }
}

// Gives the number of units matched, 1 or 0. The character alone is not enough, as its attribute
// has to be present too.
uint64_t VXNormalizingStringIterator::matchBookmarkAtOffset(uint64_t offset) const
{
    if (!attributedString_ || offset >= length_ || offset >= attributedString_->length())
        return 0;
    if (units_[offset] != VXBookmarkCharacter)
        return 0;
    pf::Dictionary* attributes = attributedString_->attributesAtIndex(offset, nullptr);
    return attributes && attributes->objectForKey(QStringLiteral("inlineBookmarkKey")) ? 1 : 0;
}

// Gives the length of the object's run of placeholders, or 0. If one object fills the units 4 to
// 6, offset 4 gives 3 and offset 5 gives 0, so a run is found once and as a whole.
uint64_t VXNormalizingStringIterator::matchVariableLengthInlineOfTypeAtOffset(VXVariableLengthInlineType type,
                                                                             uint64_t offset) const
{
    if (!attributedString_ || offset >= length_ || offset >= attributedString_->length())
        return 0;
    const char16_t placeholder = VXVariableLengthInlineTypeCharacter(type);
    const std::optional<QString> key = VXVariableLengthInlineTypeKey(type);
    // A type without a character or a key cannot be matched.
    if (!placeholder || !key || units_[offset] != placeholder)
        return 0;
    pf::Dictionary* attributes = attributedString_->attributesAtIndex(offset, nullptr);
    pf::Object* object = attributes ? attributes->objectForKey(*key) : nullptr;
    if (!object)
        return 0;
    // Objects are compared by identity, so a different object directly before this one does not
    // hide its start.
    if (offset > 0 && units_[offset - 1] == placeholder) {
        pf::Dictionary* before = attributedString_->attributesAtIndex(offset - 1, nullptr);
        if (before && before->objectForKey(*key) == object)
            return 0;   // inside the run, not at its start
    }
    const pf::Range run = rangeOfVariableLengthInlineOfTypeAtOffset(attributedString_, type, offset);
    const uint64_t runEnd = pf::maxRange(run);
    // The lengths are unsigned, so a run that ends at or before the offset must give 0 rather than
    // wrap around.
    return runEnd > offset ? runEnd - offset : 0;
}
