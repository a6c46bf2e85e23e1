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

class VXNormalizingStringIterator;
class VXXMLEncoder;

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

    // The XML form: the node's element (a literal: its text).
    void encodeWithVXXMLCoder(VXXMLEncoder* coder) const override { encodeWithVXXMLCoderExternalGroup(coder, true); }
    virtual void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const;
    // The plain-text form; `externalGroup` for the root.
    virtual QString plainTextRepresentation(bool externalGroup) const;
    QString description() const override { return plainTextRepresentation(true); }
    const char* className() const override { return "VXRegex"; }
};
