#pragma once
// Reads an expression from its XML form: the element "regex" (the root
// group) whose content is the root's nodes, each one child element, a
// literal being the character data itself.
//
// Expressions come in other people's files, so the reader is bounded: it
// keeps its own stack of open groups (no recursion) and refuses nesting
// deeper than kMaximumNesting, and a negative or oversized repeat count is
// refused with a clear error rather than read as a huge unsigned number.
// An element of an unknown tag is skipped with all it holds.

#include "find/expressions/VXRegexGroup.h"

#include "foundation/xml/VXXMLObjectBuilding.h"

#include "pf/Error.h"

#include <vector>

inline const QString kVXRegexXMLErrorDomain = QStringLiteral("VXRegexXMLErrorDomain");

class VXRegexGroupXMLBuilder : public VXXMLObjectBuilding {
public:
    static constexpr size_t kMaximumNesting = 200;
    enum ErrorCode : int64_t { NestedTooDeeply = 1, NegativeRepeatCount = 2, RepeatCountTooLarge = 3, NoExpression = 4 };

    static pf::Ref<VXRegexGroupXMLBuilder> create() { return pf::make<VXRegexGroupXMLBuilder>(); }

    void attachToParserAttributes(VXXMLParser* parser, pf::Dictionary* attributes) override;
    // The root group read, or none (see error()).
    pf::Ref<pf::Object> makeObject(pf::Object* context) override;
    pf::Ref<VXXMLObjectBuilding> freshCopy() const override { return create(); }
    pf::Error* error() const { return error_.get(); }

    bool parserDidStartElementAttributes(VXXMLParser* parser, const QString& name, pf::Dictionary* attributes) override;
    bool parserDidEndElement(VXXMLParser* parser, const QString& name) override;
    bool parserFoundCharacters(VXXMLParser* parser, const QString& characters) override;
    const char* className() const override { return "VXRegexGroupXMLBuilder"; }

private:
    // A group (or the root, or a make node's expression) collects elements;
    // a leaf holds its node; a make node collects its name and expression
    // from its children, a text child its characters.
    enum class Kind { Group, Leaf, Make, Text, Expression };
    struct Frame {
        Kind kind = Kind::Group;
        bool isGroup() const { return kind == Kind::Group || kind == Kind::Expression; }
        QString tag;
        pf::Ref<pf::Dictionary> attributes;
        VXRegexGroup::Elements elements;
        pf::Ref<VXRegex> leaf;
        QString text;
        pf::Ref<VXRegex> expression;
    };
    pf::Ref<VXRegex> makeMakeNode(const Frame& frame) const;
    // Closes the innermost frame into its parent; false on a refused value.
    bool closeFrame();
    bool fail(ErrorCode code, const QString& description);
    // The repetition of an element's attributes; false (with the error set)
    // for a refused count.
    bool readRepetition(pf::Dictionary* attributes, uint64_t* minRepeats, uint64_t* maxRepeats, bool* greedy);
    // The node of a leaf element, none for an unknown tag; false on a refused value.
    bool makeLeaf(const QString& name, pf::Dictionary* attributes, pf::Ref<VXRegex>* node);
    pf::Ref<VXRegexGroup> makeGroup(Frame& frame, bool root);

    std::vector<Frame> frames_;
    uint64_t skipDepth_ = 0;
    uint64_t regexDepth_ = 0;
    pf::Ref<VXRegexGroup> result_;
    pf::Ref<pf::Error> error_;
};
