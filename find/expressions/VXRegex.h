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
