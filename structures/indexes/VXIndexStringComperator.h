#pragma once
// Sorting keys of index records. Beside a plain comparison of whole strings
// ("simple"), two rules of indexing practice: letter-by-letter, where spaces
// inside a heading are ignored ("new york" reads as "newyork"), and
// word-by-word, where a word is compared as a unit (so "new york" sorts
// before "newark"). Both cut a key into typed slices and compare slice by
// slice: numbers by value, words with the caller's collation, and slices of
// different kinds by a fixed precedence (end, parenthesis, comma, number,
// other, letters). In a sort string, a solidus before one of the ignorable
// punctuation marks makes that mark count as a character of its own.

#include "pf/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Kinds of slice, in the order in which they sort.
enum VXIndexSliceType : int32_t {
    VXIndexSliceEnd = 0,
    VXIndexSliceParenthesis = 1,
    VXIndexSliceComma = 2,
    VXIndexSliceNumber = 3,
    VXIndexSliceOther = 4,
    VXIndexSliceLetters = 5,
};

// Classes of input code points.
enum VXIndexCharacterType : int32_t {
    VXIndexCharacterEnd = 0,
    VXIndexCharacterIgnorable = 1,
    VXIndexCharacterLetter = 2,
    VXIndexCharacterNonSpacingMark = 3,
    VXIndexCharacterDigit = 4,
    VXIndexCharacterComma = 5,
    VXIndexCharacterParenthesis = 6,
    VXIndexCharacterWhitespace = 7,
    VXIndexCharacterOther = 8,
};

// Cuts a string into slices. Set the string and the rules before the first
// slice is read.
class VXIndexStringComperatorScanner : public pf::Object {
public:
    static pf::Ref<VXIndexStringComperatorScanner> create() { return pf::make<VXIndexStringComperatorScanner>(); }

    const QString& string() const { return string_; }
    void setString(const QString& string) { string_ = string; }
    bool letterByLetter() const { return letterByLetter_; }
    void setLetterByLetter(bool letterByLetter) { letterByLetter_ = letterByLetter; }
    bool allowEscapes() const { return allowEscapes_; }
    void setAllowEscapes(bool allowEscapes) { allowEscapes_ = allowEscapes; }

    // The next slice's text (empty for the end) and, through the pointer,
    // its type.
    QString nextSlice(int32_t* type);
    // The next code point; 0 at the end.
    uint32_t nextUnilong();
    // Moves the read position back; more than was read raises.
    void stepBack(uint64_t count);
    void appendUnilong(uint32_t c);
    // The collected code points (a null string when none), emptying the
    // collection.
    QString flushOutput();
    int32_t characterTypeForUnilong(uint32_t c) const;
    // A name of a slice type for diagnostics.
    static QString sliceTypeString(int32_t type);

    const char* className() const override { return "VXIndexStringComperatorScanner"; }

private:
    void buildInputBuffer();

    QString string_;
    bool letterByLetter_ = false;
    bool allowEscapes_ = false;
    bool inputBuilt_ = false;
    std::vector<uint32_t> inputBuffer_;
    uint64_t inputBufferPos_ = 0;
    std::vector<uint32_t> outputBuffer_;
};

// Option bits of a comparison.
enum VXIndexStringCompareOptions : uint32_t {
    VXIndexCompareLetterByLetter = 1,
    VXIndexCompareWordByWord = 2,
    VXIndexCompareEscapesInFirst = 4,
    VXIndexCompareEscapesInSecond = 8,
};

class VXIndexStringComperator {
public:
    // Compares two strings of text (a negative, zero or positive answer).
    using Comparator = std::function<int(const QString&, const QString&)>;

    // Without either rule bit the comparator alone decides on the whole
    // strings; else the strings are compared slice by slice.
    static int compareStringWithStringOptionsComparator(const QString& first, const QString& second, uint32_t options,
                                                        const Comparator& comparator);
};
