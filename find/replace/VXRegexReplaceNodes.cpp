/*
 * Turns a match into the text of a freshly made note, hyperlink, autotitle or citation, and writes
 * the nodes that ask for this as XML. A make node first lets compileContent compile its own
 * expression against the match, then builds the object from that text and returns the object's
 * model string, carrying the attributes the caller gives for the location. What an object needs
 * from the document, a note stream or the autotitle format, comes in through the environment and
 * may be absent. When no object comes about, the result is empty text rather than null, so the
 * enclosing group can append it like any other piece.
 */
#include "find/replace/VXRegexReplaceNodes.h"

#include "find/expressions/VXRegexLiteral.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/citations/VXCitationScanning.h"
#include "structures/citations/VXExternalCitation.h"
#include "structure-operations/editing/VXNotesAndBookmarksFromText.h"
#include "structure-operations/maintenance/VXAutotitleStringAdditions.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXHyperlink.h"

#include "foundation/strings/VXStringAdditions.h"
#include "foundation/xml/VXXMLCoding.h"

#include "pf/Array.h"
#include "pf/MutableAttributedString.h"

namespace {

// The single node is wrapped in a group, so the default content runs through
// VXRegexGroup::compileReplacement like other group content. For the match "abc" it gives "abc"
// with the attributes it has in the original.
pf::Ref<VXRegex> foundTextGroup()
{
    return VXRegexGroup::groupWithElements({VXRegexFoundExpression::foundExpression()});
}

// A null text becomes a new empty one; otherwise the caller gets a copy it may change without
// touching the object's own text.
pf::Ref<pf::MutableAttributedString> mutableOrEmpty(const pf::Ref<pf::AttributedString>& text)
{
    return text ? text->mutableCopy() : pf::MutableAttributedString::create();
}

} // namespace

void VXRegexFoundExpression::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->standAloneTag(QStringLiteral("found-expression"));
}

// The stream name is a preference: where the document has no stream called "Footnote",
// compileReplacement takes the container's first stream.
pf::Ref<VXRegexMakeNote> VXRegexMakeNote::makeNote()
{
    return makeNoteWithStreamNameNoteContentExpression(QStringLiteral("Footnote"), foundTextGroup());
}
pf::Ref<VXRegexMakeHyperlink> VXRegexMakeHyperlink::makeHyperlink()
{
    return makeHyperlinkWithHyperlinkURLExpression(foundTextGroup());
}
// The stream "title" is looked up when a match is compiled. Without it the title is built with no
// format, and an autotitle still results.
pf::Ref<VXRegexMakeAutotitle> VXRegexMakeAutotitle::makeAutotitle()
{
    return makeAutotitleWithStreamIDTitleExpression(QStringLiteral("title"), foundTextGroup());
}
pf::Ref<VXRegexMakeCitation> VXRegexMakeCitation::makeCitation()
{
    return makeCitationWithCitationContentExpression(foundTextGroup());
}

// Returns null when the expression is missing or empty and `emptyGivesEOT` is false. The citation
// passes false and tests for null; the other three nodes pass true and use the result as it comes.
pf::Ref<pf::MutableAttributedString> VXRegexMakeNode::compileContent(const pf::AttributedString* original,
                                                                     const std::array<pf::Range, 10>& backreferences,
                                                                     const VXReplaceEnvironment& environment,
                                                                     bool emptyGivesEOT) const
{
    pf::Ref<VXRegex> content = expression_;
    if (!content || content->isEmpty()) {
        if (!emptyGivesEOT)
            return nullptr;
        content = VXRegexGroup::groupWithElements({VXRegexLiteral::literalWithString(eotString())});
    }
    // The author is cleared in a copy. The caller's environment keeps its author for the pieces
    // that are compiled after this one.
    VXReplaceEnvironment untracked = environment;
    untracked.changeAuthor = nullptr;
    // No replace attributes and no attributes at the location are handed down. The outer group
    // lays the replace attributes over the finished piece, and a content group works out the
    // attributes for its new text from the match itself.
    return content->compileReplacement(original, backreferences, nullptr, true, nullptr, untracked);
}

// The element `tag` is written even when there is no sub-expression; it is then empty.
void VXRegexMakeNode::encodeExpression(VXXMLEncoder* coder, const QString& tag) const
{
    coder->startChildWithTag(tag);
    if (expression_)
        expression_->encodeWithVXXMLCoderExternalGroup(coder, true);
    coder->endChild();
}

// If either side has no expression, the pointers are compared, which is true just when both are
// null. Otherwise the contents decide, so two separately built but equal expressions count as the
// same. `other` must not be null.
bool VXRegexMakeNode::sameExpression(const VXRegexMakeNode* other) const
{
    if (!expression_ || !other->expression_)
        return expression_ == other->expression_;
    return expression_->isEqual(other->expression_.get());
}

pf::Ref<pf::MutableAttributedString> VXRegexMakeNote::compileReplacement(
    const pf::AttributedString* original, const std::array<pf::Range, 10>& backreferences, const pf::Dictionary*,
    bool, const pf::Dictionary* attributesAtLocation, const VXReplaceEnvironment& environment) const
{
    // The stream is sought by name, then the container's first stream is taken. If "Footnote" is
    // asked for and the container holds a single stream named "Endnote", the note goes into
    // "Endnote". With no container or no streams the pointer stays null and is passed on as null.
    const VXNoteStreamContainer* container = environment.noteStreamContainer;
    VXNoteStream* stream = container ? container->streamNamed(noteStreamName_) : nullptr;
    if (!stream && container && container->streams() && container->streams()->count() > 0)
        stream = dynamic_cast<VXNoteStream*>(container->streams()->objectAtIndex(0));
    const pf::Ref<pf::MutableAttributedString> content = compileContent(original, backreferences, environment, true);
    const pf::Ref<VXNote> note = noteWithTarsinAttributedStringNoteStream(content.get(), stream);
    return note ? mutableOrEmpty(note->modelString(attributesAtLocation)) : pf::MutableAttributedString::create();
}

// The compiled text is the link's one input; an empty expression still hands over the end-of-text
// string.
pf::Ref<pf::MutableAttributedString> VXRegexMakeHyperlink::compileReplacement(
    const pf::AttributedString* original, const std::array<pf::Range, 10>& backreferences, const pf::Dictionary*,
    bool, const pf::Dictionary* attributesAtLocation, const VXReplaceEnvironment& environment) const
{
    const pf::Ref<pf::MutableAttributedString> content = compileContent(original, backreferences, environment, true);
    const pf::Ref<VXHyperlink> link = VXHyperlink::hyperlinkWithTarsinAttributedString(content.get());
    return link ? mutableOrEmpty(link->modelString(attributesAtLocation)) : pf::MutableAttributedString::create();
}

// Unlike its siblings, a citation with an empty expression inserts nothing: the match is replaced
// by empty text.
pf::Ref<pf::MutableAttributedString> VXRegexMakeCitation::compileReplacement(
    const pf::AttributedString* original, const std::array<pf::Range, 10>& backreferences, const pf::Dictionary*,
    bool, const pf::Dictionary* attributesAtLocation, const VXReplaceEnvironment& environment) const
{
    const pf::Ref<pf::MutableAttributedString> content = compileContent(original, backreferences, environment, false);
    if (!content)
        return pf::MutableAttributedString::create();
    // The options are taken out of a plain string copy, and the attributed text is rebuilt from
    // what is left. The filter writes its three answers straight into `values`, so it has to run
    // before tempCitation is made from `text`.
    QString text = content->string();
    VXExternalCitation::Values values;
    filterForTempCitationAndExtractOptionsSelfRemoveDontEncloseSuppressSuperscript(
        &text, &values.selfRemove, &values.dontEnclose, &values.suppressSuperscript);
    // The filter takes characters from anywhere in the text: the citation's
    // text carries the attributes of the compiled text's first character.
    pf::Dictionary* first = content->length() > 0 ? content->attributesAtIndex(0, nullptr) : nullptr;
    // The content can be empty text although the expression is not, for instance a backreference
    // to a group that took no part in the match. Then there is no first character to ask, and the
    // citation's text gets no attributes.
    values.tempCitation = pf::AttributedString::create(text, first ? pf::Ref<pf::Dictionary>(first) : nullptr);
    values.finalCitation = pf::AttributedString::create();
    const pf::Ref<VXExternalCitation> citation = VXExternalCitation::initWithValues(std::move(values));
    return mutableOrEmpty(citation->modelString(attributesAtLocation));
}

// The title is formatted first, because the model string's length is computed from the formatted
// title. Without a configuration, or when it gives no length for this stream and title, the
// default length is used.
pf::Ref<pf::MutableAttributedString> VXRegexMakeAutotitle::compileReplacement(
    const pf::AttributedString* original, const std::array<pf::Range, 10>& backreferences, const pf::Dictionary*,
    bool, const pf::Dictionary* attributesAtLocation, const VXReplaceEnvironment& environment) const
{
    const VXAutotitleConfiguration* configuration = environment.autotitleConfiguration;
    const VXAutotitleStream* stream = configuration ? configuration->streamWithIdentification(streamID_) : nullptr;
    const pf::Ref<pf::MutableAttributedString> content = compileContent(original, backreferences, environment, true);
    const pf::Ref<pf::AttributedString> title = autotitleTitleFromRangeWithFormat(
        content.get(), pf::makeRange(0, content->length()), stream ? stream->mainFormat() : nullptr);
    VXAutotitle::Values values;
    values.streamIdentification = streamID_;
    values.attributedTitle = title;
    const std::optional<uint64_t> length =
        configuration ? configuration->mainFormatModelStringLengthWithTitle(streamID_, title.get()) : std::nullopt;
    values.modelStringLength = length.value_or(VXAutotitle::defaultModelStringLength());
    const pf::Ref<VXAutotitle> autotitle = VXAutotitle::initWithValues(std::move(values));
    return mutableOrEmpty(autotitle->modelString(attributesAtLocation));
}

// The exact type is compared after the cast, so an object of a derived class is not equal; this
// keeps the answer the same whichever side asks. A null `other` fails the cast and gives false.
bool VXRegexMakeNote::isEqual(const pf::Object* other) const
{
    const auto* o = dynamic_cast<const VXRegexMakeNote*>(other);
    return o && typeid(*o) == typeid(*this) && o->noteStreamName_ == noteStreamName_ && sameExpression(o);
}
bool VXRegexMakeHyperlink::isEqual(const pf::Object* other) const
{
    const auto* o = dynamic_cast<const VXRegexMakeHyperlink*>(other);
    return o && typeid(*o) == typeid(*this) && sameExpression(o);
}
bool VXRegexMakeAutotitle::isEqual(const pf::Object* other) const
{
    const auto* o = dynamic_cast<const VXRegexMakeAutotitle*>(other);
    return o && typeid(*o) == typeid(*this) && o->streamID_ == streamID_ && sameExpression(o);
}
bool VXRegexMakeCitation::isEqual(const pf::Object* other) const
{
    const auto* o = dynamic_cast<const VXRegexMakeCitation*>(other);
    return o && typeid(*o) == typeid(*this) && sameExpression(o);
}

// Inside the element the stream's name comes first, then the content. The tag names and their
// order are the stored form of the node, so a change here changes what is written for expressions.
void VXRegexMakeNote::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->startChildWithTag(QStringLiteral("insert-note"));
    coder->encodeStringWithTag(noteStreamName_, QStringLiteral("note-stream-name"));
    encodeExpression(coder, QStringLiteral("note-content-expression"));
    coder->endChild();
}
void VXRegexMakeHyperlink::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->startChildWithTag(QStringLiteral("insert-hyperlink"));
    encodeExpression(coder, QStringLiteral("hyperlink-url-expression"));
    coder->endChild();
}
void VXRegexMakeAutotitle::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->startChildWithTag(QStringLiteral("insert-autotitle"));
    coder->encodeStringWithTag(streamID_, QStringLiteral("stream-identification"));
    encodeExpression(coder, QStringLiteral("title-expression"));
    coder->endChild();
}
// Like the hyperlink, the citation has no stream to name, so the element holds the content
// expression alone.
void VXRegexMakeCitation::encodeWithVXXMLCoderExternalGroup(VXXMLEncoder* coder, bool) const
{
    coder->startChildWithTag(QStringLiteral("insert-citation"));
    encodeExpression(coder, QStringLiteral("citation-content-expression"));
    coder->endChild();
}
