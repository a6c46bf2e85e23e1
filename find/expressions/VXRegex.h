#pragma once
// The base of every node of a find or replace expression. An expression is
// a tree whose root is a group; the tree is matched directly by its nodes
// with backtracking: each node answers how it matches at an offset and, handed
// its own previous answer, its next way to match there (none when it has no
// further way). Nodes are immutable once built, except the caches that
// literals and groups fill while matching, so one tree is never matched by
// two threads at once.
//
// Programming errors inside the engine throw pf::Exception named
// "VXRegexError" with the reason.

#include "find/matching/VXBackreferenceContext.h"
#include "find/matching/VXMatchOptions.h"
#include "find/matching/VXRegexMatch.h"

#include "foundation/xml/VXXMLCoding.h"

#include "pf/Error.h"
#include "pf/Object.h"

#include <QString>

#include <array>
#include <vector>

class VXAutotitleConfiguration;
class VXChangeAuthor;
class VXNormalizingStringIterator;
class VXNoteStreamContainer;
class VXXMLEncoder;
namespace pf {
class AttributedString;
class Dictionary;
class MutableDictionary;
class MutableAttributedString;
}

// What compiling a replace expression needs of the document: its autotitle
// configuration and note streams, and the author and time of tracked
// changes (no author: untracked).
struct VXReplaceEnvironment {
    const VXAutotitleConfiguration* autotitleConfiguration = nullptr;
    const VXNoteStreamContainer* noteStreamContainer = nullptr;
    VXChangeAuthor* changeAuthor = nullptr;
    double timeStamp = 0;
    // Where a replacement in an autotitle's title stores what references to
    // its cross-reference target show (by target identifier); may be none.
    pf::MutableDictionary* xrefTargets = nullptr;
};

class VXRegex;

// The code points every match of an expression begins with, one test each,
// as far as they are certain: a character of a literal, or a class that
// tests one code point. Text that fails them cannot begin a match.
struct VXRegexStartTest {
    const VXRegex* node = nullptr;   // a class; none for a literal character
    uint32_t character = 0;
};
struct VXRegexStartTests {
    static constexpr size_t kMost = 8;
    std::vector<VXRegexStartTest> tests;
    // Where the expression is a choice of alternatives: the tests of each
    // (a text passes when it passes those of one); `tests` is then empty.
    std::vector<VXRegexStartTests> alternatives;
    // Made for text read with folding or marks stripped: then only
    // literals' characters, as those options read them, are tests (a class
    // takes a whole source character, which may read as several).
    VXMatchOptions normalizingOptions = 0;
    bool full() const { return tests.size() >= kMost; }
    bool empty() const { return tests.empty() && alternatives.empty(); }
};

inline const QString kVXRegexErrorName = QStringLiteral("VXRegexError");
[[noreturn]] void VXRegexRaise(const QString& reason);

class VXRegex : public pf::Object, public VXXMLCoding {
public:
    // Counts one step of the search's budget, then asks the node.
    const VXRegexMatch* match(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                              VXBackreferenceContext& context, VXMatchOptions options,
                              const VXRegexMatch* lastMatch) const
    {
        context.step();
        return matchInString(string, offset, limits, context, options, lastMatch);
    }
    // The node's answers at `offset`, one per call (see above).
    virtual const VXRegexMatch* matchInString(VXNormalizingStringIterator& string, uint64_t offset, pf::Range limits,
                                              VXBackreferenceContext& context, VXMatchOptions options,
                                              const VXRegexMatch* lastMatch) const;
    // Capturing groups take their numbers in the order they open.
    virtual void computeGroupIndexs(VXBackreferenceContext& context, int64_t* capturingGroupIndex,
                                    bool externalGroup) const;
    virtual bool isEmpty() const;
    virtual bool isLeafNode() const { return true; }
    virtual bool isGroup() const { return false; }
    virtual bool isLiteral() const { return false; }
    // Whether a match of the node may begin by consuming the code point `c`
    // (as the options read the text: case folded, marks stripped): false
    // only where it never can. The search passes over start offsets at which
    // no match can begin without trying them.
    virtual bool mayStartWith(uint32_t /*c*/, VXMatchOptions /*options*/) const { return true; }
    // Whether the node may match consuming nothing, so that what follows it
    // may begin the match; true unless known otherwise.
    virtual bool mayMatchEmpty(VXMatchOptions /*options*/) const { return true; }
    // Adds the tests of the code points every match of the node begins with,
    // and answers whether they are the whole of every match, so that the
    // next node's tests may follow.
    virtual bool appendStartTests(VXRegexStartTests& /*tests*/) const { return false; }

    // ---- replace expressions ----
    // The text that replaces one match: `backreferences` is the match result
    // (the whole match, then groups 1 to 9) over `original`; `attributes`,
    // when given, go over the whole result; `attributesAtLocation` are what
    // new text takes.
    virtual pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                                    const std::array<pf::Range, 10>& backreferences,
                                                                    const pf::Dictionary* attributes,
                                                                    bool externalGroup,
                                                                    const pf::Dictionary* attributesAtLocation,
                                                                    const VXReplaceEnvironment& environment) const;
    virtual bool canBePartOfASearchExpression() const { return true; }
    virtual bool containsMakeNote() const { return false; }
    virtual bool containsMakeAutotitle() const { return false; }
    virtual bool containsMakeTextInline() const { return false; }
    virtual bool isAnything(bool) const { return false; }
    virtual bool isReplaceFoundAlone(bool) const { return false; }
    virtual bool canDisturbRangingAttributes(bool) const { return true; }

    // The XML form: the node's element (a literal: its text).
    void encodeWithVXXMLCoder(VXXMLEncoder* coder) const override { encodeWithVXXMLCoderExternalGroup(coder, true); }
    virtual void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const;
    // The plain-text form; `externalGroup` for the root.
    virtual QString plainTextRepresentation(bool externalGroup) const;
    QString description() const override { return plainTextRepresentation(true); }
    const char* className() const override { return "VXRegex"; }
};
