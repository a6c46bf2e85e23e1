/*
 * Supplies the building blocks that put the found text, or an object made from it, into a
 * replacement. All of them refuse to be part of a search expression, so a conversion to a search
 * drops them. The make nodes share a base that keeps and compiles their sub-expression, while each
 * derived node adds the object it makes. Through the containsMake... answers a group learns what
 * its elements create, and the find runner uses that to leave out parts of the document. The nodes
 * are not changed after construction, which lets several groups share one node.
 */
#pragma once
// The nodes that only replace expressions hold: the whole found text, and
// four nodes that make an inline object of the text their own expression
// compiles to: a note, a hyperlink, an autotitle and a citation.

#include "find/expressions/VXRegexGroup.h"

// Has no state of its own: what it compiles to comes from slot 0 of the backreferences, the whole
// match. Two instances are therefore equal as soon as their types are.
class VXRegexFoundExpression : public VXRegex {
public:
    static pf::Ref<VXRegexFoundExpression> foundExpression() { return pf::make<VXRegexFoundExpression>(); }
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    // VXRegexGroup::regexGroupByConvertingToSearchExpression asks this and leaves the node out.
    bool canBePartOfASearchExpression() const override { return false; }
    // Holds no characters itself but stands for those of the match, so it does not count as empty.
    bool isEmpty() const override { return false; }
    bool isEqual(const pf::Object* other) const override { return other && typeid(*other) == typeid(*this); }
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    // Follows the numbering of the backreferences, in which 0 is the whole match and 1 to 9 are
    // the groups.
    QString plainTextRepresentation(bool) const override { return QStringLiteral("\\0"); }
    const char* className() const override { return "VXRegexFoundExpression"; }
};

// The base of the four make nodes: one sub-expression, compiled to text
// first (never tracked: the object itself is what is inserted).
class VXRegexMakeNode : public VXRegex {
public:
    // Holds for all four make nodes: an object can be inserted but not searched for this way, so a
    // conversion to a search expression drops them.
    bool canBePartOfASearchExpression() const override { return false; }
    // False even when the sub-expression is empty: a note, hyperlink or autotitle is then made
    // with the end-of-text string as its content.
    bool isEmpty() const override { return false; }
    // Borrowed from the node and valid as long as the node lives; null when the node was built
    // without an expression.
    const VXRegex* expression() const { return expression_.get(); }

protected:
    // Takes over the reference. Null is allowed: compiling, encoding and comparing test for it.
    explicit VXRegexMakeNode(pf::Ref<VXRegex> expression) : expression_(std::move(expression)) {}
    // The sub-expression's text for the match; an empty expression gives the
    // end-of-text string when `emptyGivesEOT`, else none.
    pf::Ref<pf::MutableAttributedString> compileContent(const pf::AttributedString* original,
                                                        const std::array<pf::Range, 10>& backreferences,
                                                        const VXReplaceEnvironment& environment,
                                                        bool emptyGivesEOT) const;
    // The sub-expression inside the element `tag`.
    void encodeExpression(VXXMLEncoder* coder, const QString& tag) const;
    // Compares the sub-expressions and nothing else. A derived isEqual has to check the type and
    // its own names as well, or nodes for different streams would count as equal.
    bool sameExpression(const VXRegexMakeNode* other) const;

    // May be null or empty; compileContent decides what that means for the object being made.
    pf::Ref<VXRegex> expression_;
};

// Makes a note in a named stream. A replace expression that holds this node is applied to the main
// text alone: the runner leaves out notes, headers, footers and text boxes.
class VXRegexMakeNote : public VXRegexMakeNode {
public:
    VXRegexMakeNote(const QString& noteStreamName, pf::Ref<VXRegex> content)
        : VXRegexMakeNode(std::move(content)), noteStreamName_(noteStreamName)
    {
    }
    static pf::Ref<VXRegexMakeNote> makeNoteWithStreamNameNoteContentExpression(const QString& name,
                                                                                pf::Ref<VXRegex> content)
    {
        return pf::make<VXRegexMakeNote>(name, std::move(content));
    }
    // Stream "Footnote", content the found text.
    static pf::Ref<VXRegexMakeNote> makeNote();
    const QString& noteStreamName() const { return noteStreamName_; }
    const VXRegex* noteContentExpression() const { return expression(); }
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    // Asked through the group, which remembers the first answer it worked out.
    bool containsMakeNote() const override { return true; }
    bool isEqual(const pf::Object* other) const override;
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    // Stands for the node as a whole. Neither the stream nor the content shows, so two different
    // note nodes read the same here and must be told apart with isEqual.
    QString plainTextRepresentation(bool) const override { return QStringLiteral("\\n"); }
    const char* className() const override { return "VXRegexMakeNote"; }

private:
    // Kept as a name and resolved anew for each match, so the node can serve documents with
    // different note streams.
    QString noteStreamName_;
};

// Makes a hyperlink from a single compiled text. Such a replacement also runs inside notes, but
// matches within inline objects there are passed over, and headers, footers and text boxes are
// left out.
class VXRegexMakeHyperlink : public VXRegexMakeNode {
public:
    explicit VXRegexMakeHyperlink(pf::Ref<VXRegex> content) : VXRegexMakeNode(std::move(content)) {}
    static pf::Ref<VXRegexMakeHyperlink> makeHyperlinkWithHyperlinkURLExpression(pf::Ref<VXRegex> content)
    {
        return pf::make<VXRegexMakeHyperlink>(std::move(content));
    }
    // Takes the found text as content, so the match "example" becomes a link made from "example".
    static pf::Ref<VXRegexMakeHyperlink> makeHyperlink();
    const VXRegex* hyperlinkURLExpression() const { return expression(); }
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    // Answers the inline question and not the note or autotitle one; this is what keeps the notes
    // phase open to hyperlinks and citations.
    bool containsMakeTextInline() const override { return true; }
    bool isEqual(const pf::Object* other) const override;
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool) const override { return QStringLiteral("\\h"); }
    const char* className() const override { return "VXRegexMakeHyperlink"; }
};

// Makes an autotitle in the stream with the given identification. As with notes, the runner
// applies such an expression to the main text alone.
class VXRegexMakeAutotitle : public VXRegexMakeNode {
public:
    VXRegexMakeAutotitle(const QString& streamID, pf::Ref<VXRegex> title)
        : VXRegexMakeNode(std::move(title)), streamID_(streamID)
    {
    }
    static pf::Ref<VXRegexMakeAutotitle> makeAutotitleWithStreamIDTitleExpression(const QString& streamID,
                                                                                  pf::Ref<VXRegex> title)
    {
        return pf::make<VXRegexMakeAutotitle>(streamID, std::move(title));
    }
    // Stream "title", title the found text.
    static pf::Ref<VXRegexMakeAutotitle> makeAutotitle();
    const QString& streamID() const { return streamID_; }
    const VXRegex* titleExpression() const { return expression(); }
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    // Also makes the runner skip the phases it skips for inline objects, as it joins this answer
    // with the inline one.
    bool containsMakeAutotitle() const override { return true; }
    bool isEqual(const pf::Object* other) const override;
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool) const override { return QStringLiteral("\\a"); }
    const char* className() const override { return "VXRegexMakeAutotitle"; }

private:
    // Stored in the autotitle itself as well, even when the configuration has no stream of this
    // identification.
    QString streamID_;
};

// Makes a citation from the compiled text, after options written in that text have been taken out.
// An empty expression makes no object.
class VXRegexMakeCitation : public VXRegexMakeNode {
public:
    explicit VXRegexMakeCitation(pf::Ref<VXRegex> content) : VXRegexMakeNode(std::move(content)) {}
    static pf::Ref<VXRegexMakeCitation> makeCitationWithCitationContentExpression(pf::Ref<VXRegex> content)
    {
        return pf::make<VXRegexMakeCitation>(std::move(content));
    }
    // Takes the found text as the citation's content.
    static pf::Ref<VXRegexMakeCitation> makeCitation();
    const VXRegex* citationContentExpression() const { return expression(); }
    pf::Ref<pf::MutableAttributedString> compileReplacement(const pf::AttributedString* original,
                                                            const std::array<pf::Range, 10>& backreferences,
                                                            const pf::Dictionary* attributes, bool externalGroup,
                                                            const pf::Dictionary* attributesAtLocation,
                                                            const VXReplaceEnvironment& environment) const override;
    bool containsMakeTextInline() const override { return true; }
    bool isEqual(const pf::Object* other) const override;
    void encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool externalGroup) const override;
    QString plainTextRepresentation(bool) const override { return QStringLiteral("\\c"); }
    const char* className() const override { return "VXRegexMakeCitation"; }
};
