/*
 * Replaces a match that lies inside an object nested in the text: an autotitle title, the shown
 * string of a citation or hyperlink, a text box or a comment. The entry function at the end picks
 * a helper by inline type, and the helpers follow one pattern: find the object, copy its text,
 * check that the match fits, replace in the copy, build a changed object from it and put that into
 * the container. Checks that can fail come before the container is edited, so an empty result
 * leaves its characters as they were. The length change answered is that of the nested text, not
 * of the container.
 */
#include "find/replace/VXNestedMatchReplacement.h"

#include "find/replace/VXMatchReplacement.h"

#include "table-editing/access/VXCachingTableCellAccessor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/crossrefs/VXXRefTargetServices.h"
#include "structures/objects/VXAnnotation.h"
#include "structures/objects/VXAnnotationBottleneck.h"
#include "structures/objects/VXHyperlink.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXNewTableCell.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/ranges/VXQuantizing.h"

#include "pf/Dictionary.h"

#include <functional>

namespace {

// How one replacement is recorded: not at all, as attribute changes on found text that stays, or
// as a deletion plus an insertion.
enum class Tracking { Untracked, TrackedAttributes, TrackedReplacement };

// The text that holds the object: the cell's contents for a location in a
// cell (through the accessor, so the table is copied once), else the text.
pf::MutableAttributedString* containerOf(pf::MutableAttributedString* text, VXTextLocation location,
                                         VXCachingTableCellAccessor* cells)
{
    if (!VXTextLocationInTableCell(location))
        return text;
    // Without an accessor, or without a cell at the location, the answer is null and the callers
    // give up with an empty result; a cell's contents are never edited through `text`.
    VXNewTableCell* cell = cells ? cells->editableTableCellForTextLocation(location) : nullptr;
    return cell ? cell->contents() : nullptr;
}

// An object the author inserted (tracked) is edited inside without tracking.
bool insertedByAuthor(const pf::AttributedString* container, uint64_t offset, const VXChangeAuthor* author)
{
    // The offset is checked first because the attribute lookup below needs an index inside the
    // container.
    if (!author || offset >= container->length())
        return false;
    auto* insertion =
        dynamic_cast<VXCharacterInsertionDeletion*>(container->attributeAtIndex(kCharacterInsertionKey, offset, nullptr));
    // Authors are compared by identity, so an insertion by a different author object does not
    // count and the edit stays tracked.
    return insertion && insertion->author() == author;
}

// An author's own insertion is already marked as new in the container, so changes inside it need
// no marks of their own. Otherwise the choice matches that for plain text: an expression that only
// keeps the found text tracks attributes, any other tracks a whole replacement.
Tracking trackingFor(const VXRegexGroup& expression, const VXReplaceEnvironment& environment, bool ownInsertion)
{
    if (!environment.changeAuthor || ownInsertion)
        return Tracking::Untracked;
    return expression.isReplaceFoundAlone(true) ? Tracking::TrackedAttributes : Tracking::TrackedReplacement;
}

// Replaces the match in a copy of a nested text; answers the change of the
// copy's length.
int64_t replaceInCopy(pf::MutableAttributedString* copy, const VXRegexMatchResult& backreferences,
                      const VXRegexGroup& expression, const pf::Dictionary* replaceAttributes,
                      const VXReplaceEnvironment& environment, Tracking tracking, bool insideTable, bool hideDeletions)
{
    // The callers have already run matchFits on this copy; the range is not checked again here.
    const pf::Range match = backreferences[0];
    VXReplaceEnvironment compileEnvironment = environment;
    // The author reaches the compile step only when attribute changes are to be tracked. For a
    // tracked replacement the inserted text as a whole is marked later, so the compiled text must
    // carry no changes of its own.
    if (tracking != Tracking::TrackedAttributes)
        compileEnvironment.changeAuthor = nullptr;
    const pf::Ref<pf::MutableAttributedString> replacement =
        expression.compileReplacement(copy, backreferences, replaceAttributes, true, nullptr, compileEnvironment);
    if (tracking == Tracking::TrackedReplacement)
        return trackChangesReplaceCharactersInRangeWithAttributedStringChangeAuthorTimeStampHideDeletionsInsideTableAutotitleConfiguration(
            copy, match, replacement.get(), environment.changeAuthor, environment.timeStamp, hideDeletions, insideTable,
            environment.autotitleConfiguration);
    // Reached for untracked edits and for tracked attributes; in the latter case the marks are
    // already in the compiled replacement.
    copy->replaceCharactersInRangeWithAttributedString(match, replacement.get());
    return int64_t(replacement->length()) - int64_t(match.length);
}

// Guards against an unset match and against one that reaches beyond the text: a match at 8 of
// length 3 ends at 11 and fits a text of 11 characters, but not one of 10.
bool matchFits(const pf::AttributedString* text, const VXRegexMatchResult& backreferences)
{
    return text && backreferences[0].location != pf::NotFound && pf::maxRange(backreferences[0]) <= text->length();
}

// Puts a new object's model string in place of the old one's run.
void replaceRun(pf::MutableAttributedString* container, pf::Range run,
                const std::function<pf::Ref<pf::AttributedString>(const pf::Dictionary*)>& modelString)
{
    // The model string is built from the attributes at the start of the run, and this must happen
    // before the run is replaced, since they are read from the characters about to go. The run
    // therefore has to start inside the container.
    const pf::Ref<pf::AttributedString> replacement = modelString(container->attributesAtIndex(run.location, nullptr));
    container->replaceCharactersInRangeWithAttributedString(run, replacement.get());
}

std::optional<int64_t> replaceInAutotitle(pf::MutableAttributedString* text, VXTextLocation location,
                                          const VXRegexMatchResult& backreferences, const VXRegexGroup& expression,
                                          const pf::Dictionary* replaceAttributes,
                                          const VXReplaceEnvironment& environment, bool hideDeletions)
{
    if (VXTextLocationInTableCell(location))
        return std::nullopt;   // autotitles in cells are not searched
    const uint64_t offset = VXTextLocationGetAutotitleOffset(location);
    // The run is the stretch of characters that stands for the autotitle in the text; the title is
    // a separate string held by the object, and the match counts in that title.
    const pf::Range run = getAutotitleRangeAtOffset(text, offset);
    auto* autotitle = dynamic_cast<VXAutotitle*>(autotitleAtTextLocation(text, location));
    if (!autotitle || run.location == pf::NotFound || !autotitle->attributedTitle())
        return std::nullopt;
    // The edit is made in a copy, so the existing autotitle keeps its title and a changed one is
    // created from the copy below.
    const pf::Ref<pf::MutableAttributedString> title = autotitle->attributedTitle()->mutableCopy();
    if (!matchFits(title.get(), backreferences))
        return std::nullopt;
    // Whether the author inserted the autotitle is read at the start of its run in the text, not
    // inside the title.
    const Tracking tracking =
        trackingFor(expression, environment, insertedByAuthor(text, run.location, environment.changeAuthor));
    const int64_t change = replaceInCopy(title.get(), backreferences, expression, replaceAttributes, environment,
                                         tracking, false, hideDeletions);
    // The title's format says how long the autotitle's run becomes; without
    // the stream the run keeps its length.
    uint64_t runLength = autotitle->modelStringLength();
    const VXAutotitleStream* stream = environment.autotitleConfiguration
                                          ? environment.autotitleConfiguration->streamWithIdentification(
                                                autotitle->streamIdentification())
                                          : nullptr;
    // The length is computed from the edited title, so this has to follow replaceInCopy.
    if (stream && stream->mainFormat())
        runLength = stream->mainFormat()->modelStringLengthWithTitle(title.get());
    const pf::Ref<VXAutotitle> changed = autotitle->autotitleByReplacingAttributedTitleModelStringLength(title.get(), runLength);
    // Cross-reference targets are kept by ID, so the entry is overwritten with the changed
    // autotitle, or with the info the registered services make of it. Without this the collection
    // would still hold the old title.
    if (environment.xrefTargets && !changed->xRefTargetID().isEmpty()) {
        pf::Ref<pf::Object> info(changed);
        if (VXXRefTargetServices* services = VXXRefTargetServices::registeredServices())
            info = services->kimboaInfoWithAutotitle(changed.get());
        environment.xrefTargets->setObjectForKey(info, changed->xRefTargetID());
    }
    replaceRun(text, run, [&](const pf::Dictionary* attributes) { return changed->modelString(attributes); });
    // A title match of 3 replaced by 5 characters answers 2, if untracked, even when the run in
    // the text grows by a different amount.
    return change;
}

std::optional<int64_t> replaceInCitationOrHyperlink(pf::MutableAttributedString* text, VXTextLocation location,
                                                    const VXRegexMatchResult& backreferences,
                                                    const VXRegexGroup& expression,
                                                    const pf::Dictionary* replaceAttributes,
                                                    const VXReplaceEnvironment& environment, bool hideDeletions,
                                                    VXCachingTableCellAccessor* cells)
{
    const bool citation = VXTextLocationInlineType(location) == kILT_Citation;
    // The location's type only chooses the lookup; the casts below decide which object is really
    // there, and exactly one of the two pointers is used from then on.
    pf::Object* object = citation ? citationAtTextLocation(text, location) : hyperlinkAtTextLocation(text, location);
    auto* asCitation = dynamic_cast<VXExternalCitation*>(object);
    auto* asHyperlink = dynamic_cast<VXHyperlink*>(object);
    if (!asCitation && !asHyperlink)
        return std::nullopt;
    // The match was found in the rendered string, so that is the text to edit.
    const pf::Ref<pf::AttributedString> shown = asCitation ? asCitation->renderedString() : asHyperlink->renderedString();
    if (!shown)
        return std::nullopt;
    const pf::Ref<pf::MutableAttributedString> copy = shown->mutableCopy();
    if (!matchFits(copy.get(), backreferences))
        return std::nullopt;
    pf::MutableAttributedString* container = containerOf(text, location, cells);
    if (!container)
        return std::nullopt;
    // Stepping out of the inline turns the location into one in the container, whose offset finds
    // the object's run there.
    const uint64_t offset = VXTextLocationGetFineOffset(VXTextLocationStepOutOfInline(location));
    const pf::Range run = citation ? getCitationRangeAtOffset(container, offset) : getHyperlinkRangeAtOffset(container, offset);
    // An empty run would turn the replacement into a mere insertion and leave the old object in
    // place.
    if (run.location == pf::NotFound || run.length == 0)
        return std::nullopt;
    const Tracking tracking =
        trackingFor(expression, environment, insertedByAuthor(container, run.location, environment.changeAuthor));
    const int64_t change = replaceInCopy(copy.get(), backreferences, expression, replaceAttributes, environment,
                                         tracking, VXTextLocationInTableCell(location), hideDeletions);
    // Both branches do the same with their own type: a new object with the edited string, whose
    // model string takes over the old run.
    if (asCitation) {
        const pf::Ref<VXExternalCitation> changed = asCitation->citationBySettingNewRenderedString(copy.get());
        replaceRun(container, run, [&](const pf::Dictionary* attributes) { return changed->modelString(attributes); });
    } else {
        const pf::Ref<VXHyperlink> changed = asHyperlink->hyperlinkBySettingRenderedString(copy.get());
        replaceRun(container, run, [&](const pf::Dictionary* attributes) { return changed->modelString(attributes); });
    }
    return change;
}

std::optional<int64_t> replaceInTextBox(pf::MutableAttributedString* text, VXTextLocation location,
                                        const VXRegexMatchResult& backreferences, const VXRegexGroup& expression,
                                        const pf::Dictionary* replaceAttributes,
                                        const VXReplaceEnvironment& environment, bool hideDeletions,
                                        VXCachingTableCellAccessor* cells)
{
    auto* box = dynamic_cast<VXTextBox*>(inlineAtTextLocation(text, location));
    if (!box || !box->text())
        return std::nullopt;
    const pf::Ref<pf::MutableAttributedString> copy = box->text()->mutableCopy();
    if (!matchFits(copy.get(), backreferences))
        return std::nullopt;
    pf::MutableAttributedString* container = containerOf(text, location, cells);
    // In the container the text box is a single character at this offset. It must lie inside the
    // container, because the insertion check and the attribute lookup both read there.
    const uint64_t placeholder = VXTextLocationInlineOffset(location);
    if (!container || placeholder >= container->length())
        return std::nullopt;
    const Tracking tracking =
        trackingFor(expression, environment, insertedByAuthor(container, placeholder, environment.changeAuthor));
    const int64_t change = replaceInCopy(copy.get(), backreferences, expression, replaceAttributes, environment,
                                         tracking, VXTextLocationInTableCell(location), hideDeletions);
    const pf::Ref<VXTextBox> changed = box->textBoxByReplacingText(copy.get());
    // Just the one placeholder character is exchanged, however much the text in the box grew or
    // shrank; the change answered is that of the box's text.
    replaceRun(container, pf::makeRange(placeholder, 1),
               [&](const pf::Dictionary* attributes) { return changed->modelString(attributes); });
    return change;
}

std::optional<int64_t> replaceInComment(pf::MutableAttributedString* text, VXTextLocation location,
                                        const VXRegexMatchResult& backreferences, const VXRegexGroup& expression,
                                        const pf::Dictionary* replaceAttributes,
                                        const VXReplaceEnvironment& environment, VXCachingTableCellAccessor* cells)
{
    auto* comment = dynamic_cast<VXAnnotation*>(inlineAtTextLocation(text, location));
    if (!comment || !comment->content())
        return std::nullopt;
    const pf::Ref<pf::MutableAttributedString> copy = comment->content()->mutableCopy();
    if (!matchFits(copy.get(), backreferences))
        return std::nullopt;
    pf::MutableAttributedString* container = containerOf(text, location, cells);
    if (!container)
        return std::nullopt;
    // The comment is found again by its ID near the location's offset; this range in the container
    // is what the operation below is applied to.
    const pf::Range covered =
        rangeOfAnnotationWithIDAtOffset(container, comment->annotationID(), VXTextLocationInlineOffset(location));
    if (covered.location == pf::NotFound || covered.length == 0)
        return std::nullopt;
    // Comment text carries no styles: the replacement is built as if it
    // had the comment style, which is taken off again.
    const pf::Range whole = pf::makeRange(0, copy->length());
    copy->addAttributeValueRange(kCharacterStyleKey, pf::Ref<pf::Object>(VXCharacterStyle::annotationCharacterStyle()), whole);
    // Edits in comments are never tracked: the author is cleared and Untracked is passed, which is
    // also why this helper takes no hideDeletions.
    VXReplaceEnvironment untracked = environment;
    untracked.changeAuthor = nullptr;
    const int64_t change =
        replaceInCopy(copy.get(), backreferences, expression, replaceAttributes, untracked, Tracking::Untracked, false, false);
    // The length is read afresh because the replacement may have changed it: with 20 characters
    // and 4 of them replaced by 10, the style has to come off 26, and the range `whole` would miss
    // the last 6.
    copy->removeAttributeRange(kCharacterStyleKey, pf::makeRange(0, copy->length()));
    const pf::Ref<VXAnnotation> changed = comment->annotationBySettingContent(copy.get());
    // Unlike the other objects, a comment is not exchanged through replaceRun with a model string;
    // the changed annotation is handed over as a replace operation on its range.
    annotationBottleneckWithAnnotationOperationRange(container, changed.get(), VXAnnotationOperationReplace, covered);
    return change;
}

} // namespace

std::optional<int64_t> replaceCharactersInNestedLocation(pf::MutableAttributedString* text, VXTextLocation location,
                                                         const VXRegexMatchResult& backreferences,
                                                         const VXRegexGroup& replaceExpression,
                                                         const pf::Dictionary* replaceAttributes,
                                                         const VXReplaceEnvironment& environment, bool hideDeletions,
                                                         VXCachingTableCellAccessor* tableCellAccessor)
{
    // Each type goes to the helper that knows how its object is stored. Autotitles get no accessor
    // because matches in cells are refused there, and an inline type not listed answers an empty
    // result without touching the text.
    switch (VXTextLocationInlineType(location)) {
    case kILT_Autotitle:
        return replaceInAutotitle(text, location, backreferences, replaceExpression, replaceAttributes, environment,
                                  hideDeletions);
    case kILT_Citation:
    case kILT_Hyperlink:
        return replaceInCitationOrHyperlink(text, location, backreferences, replaceExpression, replaceAttributes,
                                            environment, hideDeletions, tableCellAccessor);
    case kILT_TextBox:
        return replaceInTextBox(text, location, backreferences, replaceExpression, replaceAttributes, environment,
                                hideDeletions, tableCellAccessor);
    case kILT_Annotation:
        return replaceInComment(text, location, backreferences, replaceExpression, replaceAttributes, environment,
                                tableCellAccessor);
    default:
        return std::nullopt;
    }
}
