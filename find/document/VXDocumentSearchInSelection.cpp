// Find and replace-all inside the selection, and putting a changed text back
// into its part.

#include "find/document/VXDocumentSearch.h"

#include "find/document/VXAttributedStringSearch.h"
#include "find/document/VXChangedStretch.h"
#include "find/replace/VXMatchReplacement.h"

#include "table-editing/access/VXCachingTableCellAccessor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/maintenance/VXStringStructureMaintenance.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "text/editing/VXString.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/vocabulary/VXTextKeyLists.h"

namespace {

// The parts whose text a selection search reads: the main text, a header, a
// footer and a note.
bool selectionPartHasText(const VXDocumentPart* part)
{
    return part && (part->isMainColumn() || part->isHooterType() || part->type() == kDP_Note);
}

// Inside the main text everything but headers and footers is searched (the
// caller's header bit kept); another part's own text only.
VXMatchLocation selectionMatchLocation(const VXDocumentPart* part, VXMatchLocation matchLocation)
{
    if (!part->isMainColumn())
        return VXMatchLocationMainText;
    // The mask 0xF7 holds the low eight bits except 0x08, so that bit alone among them is not
    // forced on.
    return VXMatchLocation((matchLocation & ~VXMatchLocationSelection) | 0xF7);
}

// Past a replacement, never before one past the match's start.
uint64_t selectionOffsetAfterReplacement(pf::Range match, int64_t change)
{
    // The sum is signed because a change can be negative. A match at 10 of length 3 replaced by
    // five characters (+2) goes on at 15; replaced by nothing (-3) it goes on at 11, not 10, so
    // each step moves forward.
    return uint64_t(std::max<int64_t>(int64_t(match.location) + 1, int64_t(pf::maxRange(match)) + change));
}

} // namespace

// Rebuilds the range stored by recordSelection against the text as it is now. The end is kept as a
// distance from the text's end, so an edit inside the selection moves it along: with start 20 and
// distance 50, a text of 100 gives 20 to 50, and after four characters are inserted in the
// selection it gives 20 to 54.
std::optional<VXTextLocationRange> VXDocumentSearch::recordedSelection(const pf::AttributedString* text,
                                                                       const VXDocumentPart* part) const
{
    // A distance of 0 means the selection ran to the end of the text, where no following character
    // exists to check against, so such a selection is not taken up again. The part must equal that
    // of the last range, since offsets from one part mean nothing in another.
    if (!inSelectionOn_ || inSelectionDistanceFromEnd_ == 0 || !lastDocumentTextRange_
        || !lastDocumentTextRange_->documentPart() || !part->isEqual(lastDocumentTextRange_->documentPart()))
        return std::nullopt;
    const QString plain = stringAtTextLocation(text, inSelectionStart_);
    const uint64_t length = uint64_t(plain.size());
    const uint64_t start = VXTextLocationGetFineOffset(inSelectionStart_);
    const uint64_t distance = inSelectionDistanceFromEnd_;
    // The first test rules out an empty or reversed range and keeps the index and the subtraction
    // below from wrapping under zero. The second gives the range up when the character behind it
    // is no longer the recorded one, a sign that the text changed elsewhere.
    if (start + distance >= length || plain.at(qsizetype(length - distance)).unicode() != inSelectionNextCharacter_)
        return std::nullopt;
    return VXTextLocationRangeMake(inSelectionStart_, length - distance - start);
}

void VXDocumentSearch::recordSelection(const pf::AttributedString* text, VXTextLocationRange searched)
{
    const QString plain = stringAtTextLocation(text, searched.location);
    const uint64_t length = uint64_t(plain.size());
    // The end is clipped to the text, so the distance below cannot wrap around.
    const uint64_t end = std::min(length, VXTextLocationGetFineOffset(VXTextLocationRangeGetLocationAfter(searched)));
    inSelectionStart_ = searched.location;
    inSelectionDistanceFromEnd_ = length - end;
    inSelectionNextCharacter_ = end < length ? plain.at(qsizetype(end)).unicode() : 0;
    inSelectionOn_ = true;
}

// Searches the given selection, or goes on through the recorded one when the given range is just
// the last match or a caret inside it. This is needed because the caller selects each match: on
// the next call the range passed in is that match and no longer the stretch the search began with.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::searchForRegexAttributesMatchOptionsMatchLocationInRangeBackwardsMatches(
    const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
    const VXDocumentTextRange* selection, bool backwards, VXRegexMatchResult* matches)
{
    if (matches)
        matches->fill(pf::makeRange(pf::NotFound, 0));
    lastStatus_ = VXRegexSearchResult::NotFound;
    lastReason_.clear();
    const VXDocumentPart* part = selection ? selection->documentPart() : nullptr;
    if (!model_ || !selectionPartHasText(part))
        return nullptr;
    const pf::Ref<pf::AttributedString> text = model_->stringForDocumentPart(part);
    if (!text)
        return nullptr;
    const VXTextLocationRange current = selection->range();
    // Must be read before recordSelection further down overwrites the stored start and distance.
    const std::optional<VXTextLocationRange> recorded = recordedSelection(text.get(), part);
    bool same = false;
    const bool restart = shouldRestartSearchFromTop(regex, attributes, options, matchLocation, selection, &same);
    // Going on through the selection first searched: the same expression,
    // from the match it found last (or a caret) inside it.
    const bool goesOn = recorded && recorded->length > 0 && (lastLocation_ & VXMatchLocationSelection)
                        && (current.length == 0 || selection->isEqualToDocumentTextRange(lastDocumentTextRange_.get()))
                        && VXTextLocationWithinRange(current.location, *recorded) && lastExpression_
                        && regex.isEqual(lastExpression_.get());
    VXTextLocationRange searched = current;
    VXTextLocation from = backwards ? VXTextLocationRangeMax(current) : current.location;
    // With a recorded selection of 20 to 50 and a current match of 30 to 33, going on starts at 33
    // forwards and at 30 backwards, so the same match is not found again. A restart begins at 20
    // or at 50.
    if (goesOn) {
        searched = *recorded;
        if (restart)
            from = backwards ? VXTextLocationRangeMax(searched) : searched.location;
        else
            from = backwards ? current.location : VXTextLocationRangeMax(current);
    }
    if (searched.length == 0) {
        inSelectionOn_ = false;
        return nullptr;
    }
    // Recorded on each call that searches, also when going on, so the distance and the next
    // character are measured on the present text.
    recordSelection(text.get(), searched);

    if (backwards)
        from = VXTextLocationAdaptToBackwards(from);
    const Query query{regex, attributes, options, backwards, matches};
    // Only the starting point is handed over, not the end of the selection, so a match may lie
    // past it; the check below then drops it.
    pf::Ref<VXDocumentTextRange> found =
        searchText(query, text.get(), selectionMatchLocation(part, matchLocation),
                   part->isMainColumn() ? model_->autotitleConfiguration() : nullptr, &from,
                   pf::Ref<VXDocumentPart>(const_cast<VXDocumentPart*>(part)), false);
    if (!found || !VXTextLocationRangeContainsRange(searched, found->range())) {
        // The ranges may already be filled for a match that lies outside. They are cleared again,
        // except after a stopped search, where they stay as they are.
        if (matches && !stopped())
            matches->fill(pf::makeRange(pf::NotFound, 0));
        return nullptr;
    }
    lastStatus_ = VXRegexSearchResult::Found;
    return found;
}

pf::Ref<VXDocumentTextRange> VXDocumentSearch::findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationInRangeBackwards(
    const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
    const VXDocumentTextRange* selection, bool backwards)
{
    VXRegexMatchResult match;
    pf::Ref<VXDocumentTextRange> found = searchForRegexAttributesMatchOptionsMatchLocationInRangeBackwardsMatches(
        regex, attributes, options, matchLocation, selection, backwards, &match);
    didSearch(regex, attributes, options, matchLocation, match, found.get());
    return found;
}

// Writes the result of replace-all back by one of three routes: the main text takes only the
// stretch that differs, a note is rebuilt at its placeholder, and another part is set through its
// text wrapper. False means the text had nowhere to go.
bool VXDocumentSearch::setChangedPartText(const VXDocumentPart* part, const pf::AttributedString* before,
                                          const pf::AttributedString* after)
{
    if (part->isMainColumn()) {
        const std::optional<VXChangedStretch> stretch = changedStretchBetween(before, after);
        if (!stretch)
            return true;
        const auto place = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
            VXDocumentPart::mainColumnPart(),
            VXTextLocationRangeMake(VXTextLocationMakePlain(stretch->before.location), stretch->before.length));
        model_->replaceTextInRangeWithAttributedString(place.get(), after->attributedSubstringFromRange(stretch->after).get());
        return true;
    }
    if (part->type() == kDP_Note) {
        // A note's text goes back as a new note at its placeholder, which
        // stands in the main text itself.
        const VXTextLocation noteAt =
            findNoteTextLocationWithDocumentPart(model_->mainTextString(), const_cast<VXDocumentPart*>(part));
        if (VXTextLocationNotFound(noteAt) || !VXTextLocationIsPlainLocation(noteAt))
            return false;
        const uint64_t at = VXTextLocationRootOffset(noteAt);
        const pf::MutableAttributedString* main = model_->mainTextString();
        auto* note = pf::as<VXNote>(main->attributeAtIndex(kInlineNoteKey, at, nullptr));
        if (!note)
            return false;
        // Copying the placeholder character keeps its other attributes, and putting one character
        // in place of one leaves the offsets in the main text as they were.
        pf::Ref<pf::MutableAttributedString> placeholder =
            main->attributedSubstringFromRange(pf::makeRange(at, 1))->mutableCopy();
        placeholder->addAttributeValueRange(
            kInlineNoteKey, VXNote::initWithTextStreamRuntimeID(after, note->stream().get(), note->runtimeID()),
            pf::makeRange(0, 1));
        model_->replaceTextInRangeWithAttributedString(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                VXDocumentPart::mainColumnPart(), VXTextLocationRangeMake(VXTextLocationMakePlain(at), 1))
                .get(),
            placeholder.get());
        return true;
    }
    if (pf::Ref<VXString> wrapper = model_->textWrapperForDocumentPartUnsafeTemp(part, true)) {
        wrapper->setStringWithUndo(after);
        return true;
    }
    return false;
}

// Works on a copy of the part's text: each match is replaced there and the search goes on behind
// it, and at the end the copy goes into the document in one wrapped change.
VXDocumentReplaceAllResult
VXDocumentSearch::replaceAllRegexInDocumentRangeSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
    const VXRegex& findRegex, const VXDocumentTextRange* selection, const pf::Dictionary* searchAttributes,
    VXMatchOptions options, VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex,
    const pf::Dictionary* replaceAttributes)
{
    VXDocumentReplaceAllResult result;
    if (!model_)
        return result;
    VXReplaceEnvironment environment;
    environment.timeStamp = VXTrackedEditTimeStampNow();
    model_->willPerformEdit();
    inSelectionOn_ = false;
    const VXDocumentPart* part = selection ? selection->documentPart() : nullptr;
    if (!selectionPartHasText(part) || selection->length() == 0)
        return result;
    const pf::Ref<pf::AttributedString> text = model_->stringForDocumentPart(part);
    if (!text)
        return result;
    const bool main = part->isMainColumn();
    const VXMatchLocation searchedIn = selectionMatchLocation(part, matchLocation);
    const VXAutotitleConfiguration* configuration = main ? model_->autotitleConfiguration() : nullptr;
    environment.autotitleConfiguration = model_->autotitleConfiguration();
    environment.noteStreamContainer = model_->noteStreamContainer();
    environment.changeAuthor = model_->changeAuthor();
    const pf::Ref<pf::MutableDictionary> xrefTargets = part->isHooterType() ? nullptr : pf::MutableDictionary::create();
    environment.xrefTargets = xrefTargets.get();
    const VXTrackChangesDisplayMode* display = model_->trackChangesDisplayMode();
    const bool hideDeletions = display && display->shouldHideDeletions();

    VXTextLocationRange searched = selection->range();
    VXTextLocation at = searched.location;
    pf::Ref<pf::MutableAttributedString> changed;
    pf::Ref<VXCachingTableCellAccessor> cells;
    for (;;) {
        // Goes in as the place to search from and comes back as the place the match's ranges count
        // from.
        VXTextLocation found = at;
        const VXRegexSearchResult match = searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
            changed ? changed.get() : text.get(), findRegex, searchAttributes, options, &found, false, searchedIn,
            configuration);
        // A stopped search ends only the loop: replacements made so far are still written back
        // below, and the result keeps this status.
        if (match.status == VXRegexSearchResult::Stopped || match.status == VXRegexSearchResult::Failed) {
            result.status = match.status;
            result.phase = QStringLiteral("selection");
            result.reason = match.reason;
            break;
        }
        if (!match.found() || match.wholeMatch().length == 0)
            break;
        const pf::Range whole = match.wholeMatch();
        const VXTextLocationRange matched =
            VXTextLocationRangeMake(VXTextLocationMakeByChangingFineOffset(whole.location, found), whole.length);
        // A match that reaches past the selection would change text outside it.
        if (!VXTextLocationRangeContainsRange(searched, matched))
            break;
        // The copy and its cell accessor are made at the first match inside the selection, so a
        // search without one copies nothing. The old text stays unchanged for the comparison at
        // the end.
        if (!changed) {
            changed = text->mutableCopy();
            cells = VXCachingTableCellAccessor::initWithContainerString(changed.get());
        }
        const std::optional<int64_t> change = replaceCharactersInLocation(
            changed.get(), found, match.ranges, replaceRegex, replaceAttributes, main, environment, hideDeletions, cells.get());
        uint64_t next = whole.location + whole.length;
        // Without a change value the search goes on right behind the match. Otherwise the
        // selection is adjusted as well: with a selection of 10 to 30 and +2 for a match at 12 to
        // 15, the end becomes 32 and the search goes on at 17.
        if (change) {
            ++result.replacements;
            next = selectionOffsetAfterReplacement(whole, *change);
            searched = VXTextLocationRangeAdjustForChangeInRange(searched, *change, matched);
        }
        at = VXTextLocationMakeByChangingFineOffset(next, found);
    }
    // Cell texts held by the accessor have to be in the copy before its length is taken and it is
    // compared with the old text.
    if (cells)
        cells->flush();
    if (result.replacements == 0)
        return result;
    if (result.status == VXRegexSearchResult::NotFound)
        result.status = VXRegexSearchResult::Found;
    const int64_t delta = int64_t(changed->length()) - int64_t(text->length());
    // The order matters: the new text goes in first, and only if the part took it is the client
    // told of the length change and are the xref lengths updated against the new main text.
    model_->wrapChangesBlock([&](VXElementLengthChangeNotificationClient* client) {
        if (!setChangedPartText(part, text.get(), changed.get()))
            return;
        if (client && delta != 0)
            client->elementLengthChangedAtTextLocationRangeDelta(selection, delta);
        if (xrefTargets && xrefTargets->count() > 0)
            updateXRefLengthsForTargetsAutotitleConfigurationLengthChangeClient(
                model_->mainTextWrapper(), xrefTargets.get(), model_->autotitleConfiguration(), client);
    });
    return result;
}
