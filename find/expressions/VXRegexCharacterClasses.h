/*
 * Splits the work of a one-character node between a shared base and small derived types.
 * Repetition comes from VXRegexRepeater, and a derived type answers for a single repetition in
 * doSingleMatchInString. VXRegexCharacterClass adds the negation, the XML frame and the code point
 * match, so a class mostly brings a test and its written forms. Before matching, a search can use
 * mayStartWith and appendStartTests to pass over offsets, so these must never exclude a character
 * the match would accept. Classes without fields of their own are declared by macros, with their
 * bodies made by matching macros in the implementation.
 */
#pragma once
// The nodes that match one character (or one whole inline object) per
// repetition: any character, and the classes, which can be negated: sets,
// ranges, one special character, letters, digits, white space,
// letters-or-digits (by the character database), bookmarks and the inline
// objects kept as runs of placeholders (citations, hyperlinks, autotitles,
// cross-references, table formulas).

#include "find/expressions/VXRegexRepeater.h"

#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <vector>

// Any character but a paragraph break; an inline object's whole run.
class VXRegexAnyCharacter : public VXRegexRepeater {
public:
    // The defaults ask for exactly one character.
    static pf::Ref<VXRegexAnyCharacter> anyCharacter(uint64_t minRepeats = 1, uint64_t maxRepeats = 1,
                                                     bool greedy = false)
    {
        return pf::make<VXRegexAnyCharacter>(minRepeats, maxRepeats, greedy);
    }
    VXRegexAnyCharacter(uint64_t minRepeats, uint64_t maxRepeats, bool greedy)
        : VXRegexRepeater(minRepeats, maxRepeats, greedy)
    {
    }
    // The limits and the options belong to the shared signature; this node's answer depends on
    // neither.
    const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                              VXBackreferenceContext& context, VXMatchOptions options,
                                              const VXRegexMatch* lastMatch) const override;
    // Excludes paragraph breaks and nothing else.
    bool mayStartWith(uint32_t c, VXMatchOptions options) const override;
    // It may take a whole inline object's run at once: what follows it
    // stands at no known offset.
    bool appendStartTests(VXRegexStartTests& tests) const override
    {
        // A test is added only if it is certain and there is room. With minRepeats 0 the match may
        // be empty and begin with whatever follows; with normalizing options set, a class must not
        // be a test; and at kMost, 8 tests, the list is full. The entry carries the node, so its
        // character stays 0.
        if (minRepeats() > 0 && !tests.full() && !tests.normalizingOptions)
            tests.tests.push_back({this, 0});
        return false;
    }
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    // The quantifier is the only variable part, as there is no negated form.
    QString plainTextRepresentation(bool) const override { return QStringLiteral(".") + quantifierString(); }
    const char* className() const override { return "VXRegexAnyCharacter"; }
};

// Base of the nodes that can be negated. A derived class has to name its XML element and provide
// its match, and it can add attributes of its own. The body of matchOneCodePoint, a template,
// stands in the implementation file, so only code there can use it with a new test.
class VXRegexCharacterClass : public VXRegexRepeater {
public:
    bool negated() const { return negated_; }
    // Adds the negation to what the repeater compares, so \d and \D are unequal even with the same
    // repetition.
    bool isEqual(const pf::Object* other) const override;
    // The element name of the XML form.
    virtual QString xmlTag() const = 0;
    // Derived classes leave this alone and override encodeClassAttributes, which keeps the order
    // of the attributes the same for all of them.
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    // The class's own attributes, after the repetition and "negated".
    virtual void encodeClassAttributes(VXXMLEncoder*) const {}

protected:
    // Protected because the class is abstract; derived constructors pass the negation and the
    // repetition through.
    VXRegexCharacterClass(bool negated, uint64_t minRepeats, uint64_t maxRepeats, bool greedy)
        : VXRegexRepeater(minRepeats, maxRepeats, greedy), negated_(negated)
    {
    }
    // One character that passes `test` (as many units as the iterator reads
    // for it), when the answer differs from negated.
    template <class Test>
    const VXRegexMatch* matchOneCodePoint(VXNormalizingStringIterator& string, uint64_t offset,
                                          VXBackreferenceContext& context, const VXRegexMatch* lastMatch,
                                          Test test) const;
    // Picks one of two complete spellings instead of adding a sign to the plain one, since
    // negation is written in different ways: \d becomes \D, but [a-zA-Z] becomes [^a-zA-Z].
    QString plainForm(const QString& plain, const QString& negatedForm) const
    {
        return (negated_ ? negatedForm : plain) + quantifierString();
    }

private:
    // Set by the constructor and read by every test. A test result equal to it means no match.
    bool negated_;
};

// The common shape of the classes without fields of their own.
#define VX_REGEX_SIMPLE_CLASS(Name, constructor, startTests)                                                                  \
    class Name : public VXRegexCharacterClass {                                                                  \
    public:                                                                                                      \
        static pf::Ref<Name> constructor(bool negated = false, uint64_t minRepeats = 1, uint64_t maxRepeats = 1, \
                                         bool greedy = false)                                                    \
        {                                                                                                        \
            return pf::make<Name>(negated, minRepeats, maxRepeats, greedy);                                      \
        }                                                                                                        \
        Name(bool negated, uint64_t minRepeats, uint64_t maxRepeats, bool greedy)                                \
            : VXRegexCharacterClass(negated, minRepeats, maxRepeats, greedy)                                     \
        {                                                                                                        \
        }                                                                                                        \
        const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset,         \
                                                  pf::Range limits, VXBackreferenceContext& context,             \
                                                  VXMatchOptions options,                                        \
                                                  const VXRegexMatch* lastMatch) const override;                 \
        bool mayStartWith(uint32_t c, VXMatchOptions options) const override;                                    \
        bool appendStartTests([[maybe_unused]] VXRegexStartTests& tests) const override { return startTests; }   \
        QString xmlTag() const override;                                                                         \
        QString plainTextRepresentation(bool) const override;                                                   \
        const char* className() const override { return #Name; }                                                \
    };

// The third argument becomes the whole body of appendStartTests. The classes that test one code
// point offer their start tests through the repeater; the bookmark passes false and adds none,
// because it is recognised by its offset in the text. Its unused parameter is why the macro marks
// tests as maybe_unused.
VX_REGEX_SIMPLE_CLASS(VXRegexLetter, letter, appendRepeatedStartTests(tests))
VX_REGEX_SIMPLE_CLASS(VXRegexDigit, digit, appendRepeatedStartTests(tests))
VX_REGEX_SIMPLE_CLASS(VXRegexWhitespace, whitespace, appendRepeatedStartTests(tests))
VX_REGEX_SIMPLE_CLASS(VXRegexAlphanumeric, alphanumeric, appendRepeatedStartTests(tests))
VX_REGEX_SIMPLE_CLASS(VXRegexBookmark, bookmark, false)
#undef VX_REGEX_SIMPLE_CLASS

// The members are code points, compared as stored; with ignore case each
// member's folding is compared with the text.
class VXRegexCharacterSet : public VXRegexCharacterClass {
public:
    // Takes the members as text and converts them; the constructor wants them already split into
    // code points.
    static pf::Ref<VXRegexCharacterSet> characterSetWithString(const QString& members, bool negated = false,
                                                               uint64_t minRepeats = 1, uint64_t maxRepeats = 1,
                                                               bool greedy = false);
    VXRegexCharacterSet(std::vector<uint32_t> members, bool negated, uint64_t minRepeats, uint64_t maxRepeats,
                        bool greedy);
    // The reference points into the node and is valid only as long as the node lives.
    const std::vector<uint32_t>& members() const { return members_; }
    QString memberString() const;
    // The member's case folding, or the member alone.
    std::vector<uint32_t> getCaseFoldedMemberString(size_t index) const;
    // Static, because the factory needs the converted members before there is a node.
    static std::vector<uint32_t> convertStringToMemberBuffer(const QString& string);

    // The one match among these nodes that looks at the options: ignore case switches from a
    // lookup of the stored code point to a comparison of foldings, which may take several code
    // points of the text for one member.
    const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                              VXBackreferenceContext& context, VXMatchOptions options,
                                              const VXRegexMatch* lastMatch) const override;
    // Has to follow the same switch on ignore case as the match. For a negated set it answers true
    // for every character.
    bool mayStartWith(uint32_t c, VXMatchOptions options) const override;
    // Without folding, a member is compared as stored: one test.
    bool appendStartTests(VXRegexStartTests& tests) const override { return appendRepeatedStartTests(tests); }
    // Compares the members as a sequence, not as a mathematical set.
    bool isEqual(const pf::Object* other) const override;
    QString xmlTag() const override { return QStringLiteral("character-set"); }
    // Writes the members as one string, in the order they are held.
    void encodeClassAttributes(VXXMLEncoder* coder) const override;
    QString plainTextRepresentation(bool) const override;
    const char* className() const override { return "VXRegexCharacterSet"; }

private:
    // Neither sorted nor freed of duplicates, so that the written forms give back what was put in.
    // Lookups run through the list from the front, and their cost grows with its length.
    std::vector<uint32_t> members_;
};

// Code points from rangeStart to rangeEnd inclusive (the bounds are not
// case-folded). Built with the smaller bound first.
class VXRegexCharacterRange : public VXRegexCharacterClass {
public:
    // Accepts the bounds in either order; the constructor sorts them.
    static pf::Ref<VXRegexCharacterRange> characterRangeWithStartEnd(uint32_t start, uint32_t end,
                                                                     bool negated = false, uint64_t minRepeats = 1,
                                                                     uint64_t maxRepeats = 1, bool greedy = false)
    {
        return pf::make<VXRegexCharacterRange>(start, end, negated, minRepeats, maxRepeats, greedy);
    }
    // With start 0x7A and end 0x61 the node holds 0x61 to 0x7A. The initialisers use the
    // parameters and not the fields, so neither bound depends on the other having been set.
    VXRegexCharacterRange(uint32_t start, uint32_t end, bool negated, uint64_t minRepeats, uint64_t maxRepeats,
                          bool greedy)
        : VXRegexCharacterClass(negated, minRepeats, maxRepeats, greedy),
          rangeStart_(std::min(start, end)),
          rangeEnd_(std::max(start, end))
    {
    }
    // Bounds as a stored expression holds them, not reordered.
    static pf::Ref<VXRegexCharacterRange> characterRangeWithStoredBounds(uint32_t start, uint32_t end, bool negated,
                                                                         uint64_t minRepeats, uint64_t maxRepeats,
                                                                         bool greedy)
    {
        // The constructor sorts the bounds, so they are written again afterwards: 0x7A and 0x61
        // come out of it as 0x61 and 0x7A, and the assignments put 0x7A first again. This has to
        // happen before the reference is returned, since a node must not change once others hold
        // it.
        pf::Ref<VXRegexCharacterRange> range =
            pf::make<VXRegexCharacterRange>(start, end, negated, minRepeats, maxRepeats, greedy);
        range->rangeStart_ = start;
        range->rangeEnd_ = end;
        return range;
    }
    // Can be greater than rangeEnd when the node was built from stored bounds, so a caller that
    // needs a size has to compare the two first.
    uint32_t rangeStart() const { return rangeStart_; }
    uint32_t rangeEnd() const { return rangeEnd_; }
    const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                              VXBackreferenceContext& context, VXMatchOptions options,
                                              const VXRegexMatch* lastMatch) const override;
    // Applies the range and the negation to c as it is given; the options are not consulted.
    bool mayStartWith(uint32_t c, VXMatchOptions options) const override;
    bool appendStartTests(VXRegexStartTests& tests) const override { return appendRepeatedStartTests(tests); }
    // Bounds are compared one by one, so a reversed range differs from the same range in order.
    bool isEqual(const pf::Object* other) const override;
    QString xmlTag() const override { return QStringLiteral("character-range"); }
    void encodeClassAttributes(VXXMLEncoder* coder) const override;
    QString plainTextRepresentation(bool) const override;
    const char* className() const override { return "VXRegexCharacterRange"; }

private:
    // The lower bound, itself part of the range, unless stored bounds were reversed.
    uint32_t rangeStart_;
    uint32_t rangeEnd_;
};

// One of the characters that stand for breaks, tabs and text variables.
class VXRegexSpecialCharacter : public VXRegexCharacterClass {
public:
    // Takes any code point as given. Whether a character counts as special is decided only in
    // consumeCharactersAtOffset, so callers that come here directly have to choose a suitable one.
    static pf::Ref<VXRegexSpecialCharacter> specialCharacterWithUnilong(uint32_t character, bool negated = false,
                                                                        uint64_t minRepeats = 1,
                                                                        uint64_t maxRepeats = 1, bool greedy = false)
    {
        return pf::make<VXRegexSpecialCharacter>(character, negated, minRepeats, maxRepeats, greedy);
    }
    VXRegexSpecialCharacter(uint32_t character, bool negated, uint64_t minRepeats, uint64_t maxRepeats, bool greedy)
        : VXRegexCharacterClass(negated, minRepeats, maxRepeats, greedy), character_(character)
    {
    }
    uint32_t character() const { return character_; }
    // The special character whose unit stands at the offset, or none.
    static pf::Ref<VXRegexSpecialCharacter> consumeCharactersAtOffset(uint64_t offset, const QString& string,
                                                                      uint64_t* consumedCharacters);
    // Compares the code point read with character_ exactly, through the shared one-character
    // match, so negation works as in the other classes.
    const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                              VXBackreferenceContext& context, VXMatchOptions options,
                                              const VXRegexMatch* lastMatch) const override;
    // The character counts on top of negation and repetition, so two nodes for different breaks
    // are never equal.
    bool isEqual(const pf::Object* other) const override;
    QString xmlTag() const override { return QStringLiteral("special-character"); }
    // Replaces the base version, which raises, so the node can stand in a replace expression as
    // well as in a find expression.
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    void encodeClassAttributes(VXXMLEncoder* coder) const override;
    QString plainTextRepresentation(bool) const override;
    const char* className() const override { return "VXRegexSpecialCharacter"; }

private:
    // A full code point, although consumeCharactersAtOffset only ever supplies values of one
    // 16-bit unit.
    uint32_t character_;
};

// A whole inline object kept as a run of its placeholder, every unit of
// which carries the same object.
class VXRegexVariableLengthInlineClass : public VXRegexCharacterClass {
public:
    // Tells the shared match which kind of run to ask the iterator for. It is the only thing in
    // which the matches of the derived classes differ.
    virtual VXVariableLengthInlineType variableLengthInlineType() const = 0;
    // A second number for the kind of object, separate from the one above; the match does not use
    // it.
    virtual int32_t regexInlineType() const = 0;
    // Implemented once for all kinds. The plain form takes the whole run as one repetition, so a
    // quantifier counts objects and not placeholder units.
    const VXRegexMatch* doSingleMatchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                              VXBackreferenceContext& context, VXMatchOptions options,
                                              const VXRegexMatch* lastMatch) const override;

protected:
    using VXRegexCharacterClass::VXRegexCharacterClass;
};

// The type argument drives the match, while tokenType is only handed out by regexInlineType. The
// tag and the plain form are just declared here, so each class also needs its line in the
// VX_REGEX_INLINE_FORMS list, or the program will not link.
#define VX_REGEX_INLINE_CLASS(Name, constructor, type, tokenType)                                                 \
    class Name : public VXRegexVariableLengthInlineClass {                                                       \
    public:                                                                                                      \
        static pf::Ref<Name> constructor(bool negated = false, uint64_t minRepeats = 1, uint64_t maxRepeats = 1, \
                                         bool greedy = false)                                                    \
        {                                                                                                        \
            return pf::make<Name>(negated, minRepeats, maxRepeats, greedy);                                      \
        }                                                                                                        \
        Name(bool negated, uint64_t minRepeats, uint64_t maxRepeats, bool greedy)                                \
            : VXRegexVariableLengthInlineClass(negated, minRepeats, maxRepeats, greedy)                          \
        {                                                                                                        \
        }                                                                                                        \
        VXVariableLengthInlineType variableLengthInlineType() const override { return type; }                    \
        int32_t regexInlineType() const override { return tokenType; }                                          \
        QString xmlTag() const override;                                                                         \
        QString plainTextRepresentation(bool) const override;                                                   \
        const char* className() const override { return #Name; }                                                \
    };

// Swapping two type arguments would still compile, and the class would then match another kind of
// object under its own name and tag.
VX_REGEX_INLINE_CLASS(VXRegexAutotitle, autotitle, VXVariableLengthInlineTypeAutotitle, 32)
VX_REGEX_INLINE_CLASS(VXRegexCitation, citation, VXVariableLengthInlineTypeCitation, 30)
VX_REGEX_INLINE_CLASS(VXRegexHyperlink, hyperlink, VXVariableLengthInlineTypeHyperlink, 31)
VX_REGEX_INLINE_CLASS(VXRegexTableFormula, tableFormula, VXVariableLengthInlineTypeTableFormula, 35)
VX_REGEX_INLINE_CLASS(VXRegexReference, reference, VXVariableLengthInlineTypeReference, 34)
#undef VX_REGEX_INLINE_CLASS
