/*
 * Position nodes share a base that does the matching and leaves each subclass a test, a tag and a
 * plain form. One macro declares those subclasses and a twin in the .cpp supplies their bodies, so
 * the two lists have to stay in step. The anything node refuses every match without looking at the
 * text, while the back-reference compares real text and may consume characters. Apart from the
 * index of the back-reference, the classes here declare no fields.
 */
#pragma once
// The zero-width position tests (word and paragraph boundaries and their
// negations, text start and end), the anything node (searched by attributes
// alone) and the back-reference to a captured group.

#include "find/expressions/VXRegex.h"

// The subclasses differ in behaviour but hold no data, which lets this base settle equality, start
// filtering and encoding for them.
class VXRegexPositionAssertion : public VXRegex {
public:
    const VXRegexMatch* matchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                      VXBackreferenceContext& context, VXMatchOptions options,
                                      const VXRegexMatch* lastMatch) const override;
    // The iterator comes in as const, so a test can look at the text around the offset but cannot
    // disturb a pass in progress.
    virtual bool testAtOffset(const VXNormalizingStringIterator& string, uint64_t offset) const = 0;
    // This tag is all that encoding writes for a position, so two positions with the same tag
    // would be indistinguishable in the archive.
    virtual QString xmlTag() const = 0;
    // A position consumes nothing: what follows it begins the match.
    bool mayStartWith(uint32_t, VXMatchOptions) const override { return false; }
    // Has to be read together with mayStartWith: the false given there does not rule a position
    // out, because it can match without consuming a character.
    bool mayMatchEmpty(VXMatchOptions) const override { return true; }
    // Adds no test and still answers true, since a position covers no character that the list
    // would be lacking.
    bool appendStartTests(VXRegexStartTests&) const override { return true; }
    // The exact type is the whole identity, so \b equals \b but not \B. A subclass that gains a
    // field has to compare it as well.
    bool isEqual(const pf::Object* other) const override { return other && typeid(*other) == typeid(*this); }
    bool isEmpty() const override { return false; }
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
};

// The second argument names the static factory method, as in VXRegexWordBoundary::wordBoundary().
// The class name is turned into a string from the first argument, so the two cannot differ.
#define VX_REGEX_POSITION(Name, constructor)                                                                      \
    class Name : public VXRegexPositionAssertion {                                                               \
    public:                                                                                                      \
        static pf::Ref<Name> constructor() { return pf::make<Name>(); }                                          \
        bool testAtOffset(const VXNormalizingStringIterator& string, uint64_t offset) const override;           \
        QString xmlTag() const override;                                                                         \
        QString plainTextRepresentation(bool) const override;                                                   \
        const char* className() const override { return #Name; }                                                \
    };
// A class added to this list also needs a line in the .cpp, where testAtOffset, xmlTag and
// plainTextRepresentation get their bodies.
VX_REGEX_POSITION(VXRegexWordBoundary, wordBoundary)
VX_REGEX_POSITION(VXRegexNegatedWordBoundary, negatedWordBoundary)
VX_REGEX_POSITION(VXRegexParagraphBoundary, paragraphBoundary)
VX_REGEX_POSITION(VXRegexNegatedParagraphBoundary, negatedParagraphBoundary)
VX_REGEX_POSITION(VXRegexTextStart, textStart)
VX_REGEX_POSITION(VXRegexTextEnd, textEnd)
#undef VX_REGEX_POSITION

// Never matches text: an expression of this node alone finds by attributes.
class VXRegexAnything : public VXRegex {
public:
    static pf::Ref<VXRegexAnything> anything() { return pf::make<VXRegexAnything>(); }
    const VXRegexMatch* matchInString(VXNormalizingStringIterator&, uint64_t, pf::Range, VXBackreferenceContext&,
                                      VXMatchOptions, const VXRegexMatch*) const override
    {
        return nullptr;
    }
    // There is nothing but the type to compare, so any two of these nodes are equal.
    bool isEqual(const pf::Object* other) const override { return other && typeid(*other) == typeid(*this); }
    bool isEmpty() const override { return false; }
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool) const override { return QStringLiteral("\\n"); }
    const char* className() const override { return "VXRegexAnything"; }
};

// The text captured by group `backreferenceIndex` (1 to 9) again, with the
// same options; nothing when the group captured nothing.
class VXRegexBackreference : public VXRegex {
public:
    // The index is stored as given; keeping it within 1 to 9 is up to the caller.
    static pf::Ref<VXRegexBackreference> backreferenceWithIndex(int64_t index)
    {
        return pf::make<VXRegexBackreference>(index);
    }
    explicit VXRegexBackreference(int64_t index) : backreferenceIndex_(index) {}
    int64_t backreferenceIndex() const { return backreferenceIndex_; }
    const VXRegexMatch* matchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                      VXBackreferenceContext& context, VXMatchOptions options,
                                      const VXRegexMatch* lastMatch) const override;
    bool isEqual(const pf::Object* other) const override;
    // Stays false even for a group that captured empty text, as that is known only while matching.
    bool isEmpty() const override { return false; }
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool) const override;
    const char* className() const override { return "VXRegexBackreference"; }
    // The array has ten slots, so only the indexes 0 to 9 have an entry in it.
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;

private:
    int64_t backreferenceIndex_;
};
