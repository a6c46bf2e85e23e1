/*
 * Finds one match at a time by walking a document in numbered phases: main text 0, notes 1,
 * headers 2, footers 3, floating text boxes 4, and the same downwards for a backward search. A
 * search state carries the place to go on from; a phase either returns a match or moves the state
 * one step and asks to be called again. One driver loop runs the phases and passes from each to
 * the next. The find-next entry adds wrapping and remembers its result, and replacing accepts only
 * that remembered range. A null answer can also mean a stopped search, which the last status tells
 * apart.
 */
#include "find/document/VXDocumentSearch.h"

#include "find/document/VXAttributedStringSearch.h"
#include "find/replace/VXMatchReplacement.h"

#include "table-editing/access/VXCachingTableCellAccessor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/changes/VXCharacterInsertionDeletion.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/navigation/VXNoteTextLocation.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"
#include "structures/notes/VXNoteStreamContainer.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXTextBox.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "text/locations/VXTextLocationAccess.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextView.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"

#include "pf/Array.h"

#include <functional>

namespace {

// As the root offset of a plain location this stands for the end of a text whose length is not
// known yet. Backward steps set it before the next note, header or box is looked up, and
// searchText turns it into the real length.
constexpr uint64_t kAllBits = ~uint64_t(0);
// As a text box index this says that the boxes of the page range are still to be counted, which a
// backward search can do only once it has reached that range.
constexpr uint64_t kNotCounted = ~uint64_t(0);

bool atTextEnd(VXTextLocation location)
{
    return VXTextLocationIsPlainLocation(location) && location.rootOffset == kAllBits;
}

// The page style range around the offset. If none that holds the offset comes back, the rest of
// the text serves instead, so that a phase stepping by these ranges still gets ahead. The offset
// must not lie past the end of the text, or the subtraction would wrap.
pf::Range pageStyleRange(const pf::AttributedString* text, uint64_t offset)
{
    pf::Range range = extendRangeToPageStyleRangeBounderies(VXTextView(*text), pf::makeRange(offset, 0));
    if (range.length == 0 || !pf::locationInRange(offset, range))
        range = pf::makeRange(offset, text->length() - offset);
    return range;
}

// The boxes come from the container on the first character of the page range, in the container's
// own order; the text box index of the search state counts in this list. Elements with other
// graphics are left out, so the index is not a position among all floating elements.
std::vector<pf::Ref<VXFloatingElement>> textBoxesAt(const pf::AttributedString* text, uint64_t pageRangeStart)
{
    std::vector<pf::Ref<VXFloatingElement>> boxes;
    if (pageRangeStart >= text->length())
        return boxes;
    auto* container = dynamic_cast<VXFloatingElementsContainer*>(
        text->attributeAtIndex(kFloatingElementsKey, pageRangeStart, nullptr));
    if (container)
        for (const pf::Ref<VXFloatingElement>& element : container->allElements())
            if (dynamic_cast<VXTextBox*>(element->graphicObject()))
                boxes.push_back(element);
    return boxes;
}

// The header or footer text a page type of the range shows; none when that
// page type has no pages of its own (the first page without a different
// first page, even pages without different odd and even) or hides it.
pf::AttributedString* hooterText(const pf::AttributedString* text, uint64_t pageRangeStart, int32_t pageType, bool header)
{
    const pf::Ref<VXEffectivePageAttributes> page =
        VXEffectivePageAttributes::initWithPageAttributes(text->attributesAtIndex(pageRangeStart, nullptr));
    if ((pageType == VXPageTypeFirst && !page->differentFirstPage())
        || (pageType == VXPageTypeEven && !page->differentOddAndEven()))
        return nullptr;
    const VXSpreadPartAttributes* part = page->spreadPartAttributesForPageType(pageType);
    if (!part)
        return nullptr;
    if (header)
        return VXBool::isYes(part->hasHeader()) ? part->headerText() : nullptr;
    return VXBool::isYes(part->hasFooter()) ? part->footerText() : nullptr;
}

// A stream that is not in the container gives 0 as well, the index of the first stream, so the
// answer alone does not show that the stream was found.
uint64_t streamIndex(const VXNoteStreamContainer* container, const VXNoteStream* stream)
{
    pf::Array* streams = container ? container->streams() : nullptr;
    for (uint64_t i = 0; streams && i < streams->count(); ++i)
        if (streams->objectAtIndex(i) == stream)
            return i;
    return 0;
}

// Without a container or a stream list the count is 0, which ends a forward note phase before it
// touches the container.
uint64_t streamCount(const VXNoteStreamContainer* container)
{
    return container && container->streams() ? container->streams()->count() : 0;
}

// The note whose placeholder a note search answered (backwards the answer
// may stand one past it).
VXNote* noteAt(const pf::AttributedString* text, VXTextLocation found, bool backwards, uint64_t* placeholder)
{
    const uint64_t offset = VXTextLocationRootOffset(found);
    // The answered offset is tried before the one in front of it. With a note at 7 and a backward
    // answer of 8, a look at 8 finds no note and the look at 7 does.
    for (const uint64_t at : {offset, backwards && offset > 0 ? offset - 1 : offset}) {
        if (at >= text->length())
            continue;
        if (auto* note = dynamic_cast<VXNote*>(text->attributeAtIndex(kInlineNoteKey, at, nullptr))) {
            *placeholder = at;
            return note;
        }
    }
    return nullptr;
}

} // namespace

// Every phase searches its text through here. A match moves *location to it and fills the query's
// ranges; otherwise *location stays as it was. Null stands for a missing text, no match and a
// stopped or failed search alike, so callers must ask stopped() before they go on to the next
// text.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::searchText(const Query& query, const pf::AttributedString* text,
                                                          VXMatchLocation matchLocation,
                                                          const VXAutotitleConfiguration* configuration,
                                                          VXTextLocation* location,
                                                          const pf::Ref<VXDocumentPart>& part, bool inFloatingBox)
{
    if (!text)
        return nullptr;
    VXTextLocation at = atTextEnd(*location) ? VXTextLocationMakePlain(text->length()) : *location;
    const VXRegexSearchResult result = searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
        text, query.regex, query.attributes, query.options, &at, query.backwards, matchLocation, configuration,
        workBudget_);
    // The status and reason are kept in members because the returned range cannot carry them; the
    // phases and the driver loop look at them through stopped().
    if (result.status == VXRegexSearchResult::Stopped || result.status == VXRegexSearchResult::Failed) {
        lastStatus_ = result.status;
        lastReason_ = result.reason;
        return nullptr;
    }
    if (!result.found() || result.wholeMatch().length == 0)
        return nullptr;
    *location = at;
    if (query.matches)
        *query.matches = result.ranges;
    // A backward walk answers locations in its backward form.
    VXTextLocation start = VXTextLocationMakeByChangingFineOffset(result.wholeMatch().location, at);
    if (query.backwards)
        start = VXTextLocationAdaptFromBackwards(start);
    // The box's text was searched as a text of its own, so the start is wrapped as a location
    // inside a text box. searchStateForLocationBackwards checks for this type and takes the fine
    // offset out again when a search resumes here.
    if (inFloatingBox)
        start = VXTextLocationMakeByEnclosingInInline(kILT_TextBox, start);
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        part, VXTextLocationRangeMake(start, result.wholeMatch().length));
}

// Leaves phaseContinues off, so the driver calls it once: a single search covers the main text
// together with the nested texts that the match location selects.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::mainTextPhase(const Query& query, VXMatchLocation matchLocation,
                                                             VXDocumentSearchState* state)
{
    return searchText(query, model_->mainTextString(), matchLocation, model_->autotitleConfiguration(),
                      &state->location, VXDocumentPart::mainColumnPart(), false);
}

// One call deals with one note, or with the change to the next stream. Backwards the stream index
// is one past the stream being searched, so that 0 can mean that none is left: with two streams it
// starts at 2 and reads stream 1 first.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::notePhase(const Query& query, VXMatchLocation matchLocation,
                                                         VXDocumentSearchState* state)
{
    const VXNoteStreamContainer* container = model_->noteStreamContainer();
    const uint64_t streams = streamCount(container);
    const pf::AttributedString* main = model_->mainTextString();
    if (query.backwards ? state->noteStreamIndex == 0 : state->noteStreamIndex >= streams)
        return nullptr;
    auto* stream = dynamic_cast<VXNoteStream*>(
        container->streams()->objectAtIndex(query.backwards ? state->noteStreamIndex - 1 : state->noteStreamIndex));
    VXTextLocation from = state->noteSearchLocation;
    if (atTextEnd(from))
        from = VXTextLocationMakePlain(main->length());
    const VXTextLocation found = searchForNextNoteStartingAtNoteStreamBackwards(main, from, stream, query.backwards);
    uint64_t placeholder = 0;
    VXNote* note = VXTextLocationNotFound(found) ? nullptr : noteAt(main, found, query.backwards, &placeholder);
    // Set before the note is searched because both ways on from here, next stream and next note,
    // need another call. On a match it does no harm, since the driver returns before looking at
    // it.
    state->phaseContinues = true;
    if (!note) {
        // This stream is done: the next (previous) one from its first (last) note.
        state->noteStreamIndex = query.backwards ? state->noteStreamIndex - 1 : state->noteStreamIndex + 1;
        state->noteSearchLocation = VXTextLocationMakePlain(query.backwards ? main->length() : 0);
        state->location = VXTextLocationMakePlain(query.backwards ? kAllBits : 0);
        return nullptr;
    }
    // Inside notes the notes bit searches the notes' own text; the others
    // what is nested in them.
    VXMatchLocation inNotes = VXMatchLocation(matchLocation & ~VXMatchLocationMainText);
    // Taking 1 away changes the notes bit into the main text bit, so the note's own text is
    // searched as a main text. This depends on the two bits being neighbours and on the main text
    // bit having been cleared just above; the higher bits stay as they are.
    if (inNotes & VXMatchLocationNotes)
        inNotes = VXMatchLocation(inNotes - 1);
    // The placeholder's offset travels in the note pointer, and searchStateForLocationBackwards
    // reads it from there to resume in this note.
    const pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithNotePointer(
        VXNotePointerMake(note->runtimeID(), VXTextLocationMakePlain(placeholder)));
    pf::Ref<VXDocumentTextRange> match = searchText(query, note->text(), inNotes, nullptr, &state->location, part, false);
    if (match || stopped())
        return match;
    // Forward the next search must start past this placeholder or it would meet the same note
    // again; backward it starts at the placeholder and looks at what lies before. For a note at 7
    // that is 8 and 7.
    state->noteSearchLocation = VXTextLocationMakePlain(query.backwards ? placeholder : placeholder + 1);
    state->location = VXTextLocationMakePlain(query.backwards ? kAllBits : 0);
    return nullptr;
}

// One call searches the header or footer of one page type in one page style range. The range is
// left only after its last page type, so a range can take several calls.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::hooterPhase(const Query& query, VXDocumentSearchState* state,
                                                           bool header)
{
    const pf::AttributedString* main = model_->mainTextString();
    // Also keeps an empty main text and a backward start of 0 away from the subtraction of 1
    // below.
    if (query.backwards ? state->pageRangeStart == 0 : state->pageRangeStart >= main->length())
        return nullptr;
    // Forward pageRangeStart is the first offset of the range to search, backward the offset just
    // past it. With ranges 0 to 99 and 100 to 199 a backward search starts at 200, looks up the
    // range around 199, then goes on with 100 and looks up the one around 99.
    const pf::Range range = query.backwards ? pageStyleRange(main, std::min(state->pageRangeStart, main->length()) - 1)
                                            : pageStyleRange(main, state->pageRangeStart);
    if (pf::AttributedString* text = hooterText(main, range.location, state->pageType, header)) {
        const pf::Ref<VXDocumentPart> part =
            header ? VXDocumentPart::documentPartWithHeaderAtPageIndexPageTypeRangeStart(0, state->pageType, range.location)
                   : VXDocumentPart::documentPartWithFooterAtPageIndexPageTypeRangeStart(0, state->pageType, range.location);
        pf::Ref<VXDocumentTextRange> match =
            searchText(query, text, VXMatchLocationMainText, nullptr, &state->location, part, false);
        if (match || stopped())
            return match;
    }
    if (!query.backwards) {
        // Past the last page type the count starts over at the first and the search moves to the
        // next page style range; the backward branch does the same in reverse.
        if (++state->pageType > VXPageTypeEven) {
            state->pageType = VXPageTypeFirst;
            state->pageRangeStart = pf::maxRange(range);
        }
        state->location = VXTextLocationMakePlain(0);
    } else {
        if (--state->pageType < VXPageTypeFirst) {
            state->pageType = VXPageTypeEven;
            state->pageRangeStart = range.location;
        }
        state->location = VXTextLocationMakePlain(kAllBits);
    }
    // Set even after the last range. The next call then leaves at the check at the top without
    // setting it, and that ends the phase.
    state->phaseContinues = true;
    return nullptr;
}

// One call either searches one box or, when the range has none left, moves to the next page style
// range. The backward forms match the other phases: pageRangeStart is the end of the range and
// textBoxIndex is one past the box to search.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::floatingTextBoxPhase(const Query& query, VXDocumentSearchState* state)
{
    const pf::AttributedString* main = model_->mainTextString();
    if (query.backwards ? state->pageRangeStart == 0 : state->pageRangeStart >= main->length())
        return nullptr;
    const pf::Range range = query.backwards ? pageStyleRange(main, std::min(state->pageRangeStart, main->length()) - 1)
                                            : pageStyleRange(main, state->pageRangeStart);
    const std::vector<pf::Ref<VXFloatingElement>> boxes = textBoxesAt(main, range.location);
    // A backward search enters a range at its last box, and the number of boxes is known only now.
    // With three boxes the index becomes 3 and box 2 is searched first.
    if (state->textBoxIndex == kNotCounted)
        state->textBoxIndex = boxes.size();
    const bool hasBox = query.backwards ? state->textBoxIndex > 0 : state->textBoxIndex < boxes.size();
    if (hasBox) {
        const VXFloatingElement* element = boxes[query.backwards ? state->textBoxIndex - 1 : state->textBoxIndex].get();
        // The static cast holds because textBoxesAt keeps only elements whose graphic object is a
        // text box.
        const auto* box = static_cast<const VXTextBox*>(element->graphicObject());
        const pf::Ref<VXDocumentPart> part = VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(
            range.location, element->identification());
        pf::Ref<VXDocumentTextRange> match =
            searchText(query, box->text(), VXMatchLocationMainText, nullptr, &state->location, part, true);
        if (match || stopped())
            return match;
        state->textBoxIndex = query.backwards ? state->textBoxIndex - 1 : state->textBoxIndex + 1;
    } else if (!query.backwards) {
        state->pageRangeStart = pf::maxRange(range);
        state->textBoxIndex = 0;
    } else {
        state->pageRangeStart = range.location;
        // The range before this one has a box list of its own, so its count is left to the next
        // call.
        state->textBoxIndex = kNotCounted;
    }
    state->location = VXTextLocationMakePlain(query.backwards ? kAllBits : 0);
    state->phaseContinues = true;
    return nullptr;
}

// Runs the phases from the one in the state until a match, a stop or the last phase. In the switch
// a continue goes on with the next phase, while a break leaves for the common return at the end.
// The state is changed in place.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::matchRegexAttributesMatchOptionsMatchLocationBackwardsSearchStateMatches(
    const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
    bool backwards, VXDocumentSearchState* state, VXRegexMatchResult* matches)
{
    // Cleared first, so that after a search without a match the caller does not read ranges from
    // an earlier one.
    if (matches)
        matches->fill(pf::makeRange(pf::NotFound, 0));
    lastStatus_ = VXRegexSearchResult::NotFound;
    lastReason_.clear();
    const Query query{regex, attributes, options, backwards, matches};
    const uint64_t mainLength = model_->mainTextString()->length();
    const auto runWhileContinuing = [&](const std::function<pf::Ref<VXDocumentTextRange>()>& phase) {
        do {
            // Cleared before each call, so a phase that has nothing left needs only to return
            // null.
            state->phaseContinues = false;
            if (pf::Ref<VXDocumentTextRange> found = phase())
                return found;
            if (stopped())
                return pf::Ref<VXDocumentTextRange>();
        } while (state->phaseContinues);
        return pf::Ref<VXDocumentTextRange>();
    };
    for (;;) {
        pf::Ref<VXDocumentTextRange> found;
        switch (state->phase) {
        case 0:
            if (matchLocation & 0xF5)
                found = runWhileContinuing([&] { return mainTextPhase(query, matchLocation, state); });
            // Backwards the main text is the last phase, so the search ends here with or without a
            // match.
            if (found || stopped() || backwards)
                break;
            *state = VXDocumentSearchState{};
            state->phase = 1;
            continue;
        case 1:
            if (matchLocation & 0xF2)
                found = runWhileContinuing([&] { return notePhase(query, matchLocation, state); });
            if (found || stopped())
                break;
            if (!backwards) {
                *state = VXDocumentSearchState{};
                state->phase = 2;
                state->pageType = VXPageTypeFirst;
            } else {
                *state = VXDocumentSearchState{};
                // The fresh state stands at the main text, and the backward search has to enter it
                // from its end. The length is at hand here, so the end marker is not needed.
                state->location = VXTextLocationMakePlain(mainLength);
            }
            continue;
        case 2:
        case 3: {
            const bool header = state->phase == 2;
            if (matchLocation & VXMatchLocationHeadersAndFooters)
                found = runWhileContinuing([&] { return hooterPhase(query, state, header); });
            if (found || stopped())
                break;
            // Kept before the state is reset, because the reset wipes the phase that the next one
            // is worked out from.
            const int32_t phase = state->phase;
            *state = VXDocumentSearchState{};
            if (!backwards) {
                state->phase = phase + 1;
                state->pageType = VXPageTypeFirst;
            } else if (header) {
                state->phase = 1;
                state->noteSearchLocation = VXTextLocationMakePlain(mainLength);
                // The count itself, not the last index, since a backward note phase reads the
                // stream one below.
                state->noteStreamIndex = streamCount(model_->noteStreamContainer());
                state->location = VXTextLocationMakePlain(kAllBits);
            } else {
                // From the footers a backward search goes to the headers, again from the last page
                // style range and the last page type.
                state->phase = 2;
                state->pageRangeStart = mainLength;
                state->pageType = VXPageTypeEven;
                state->location = VXTextLocationMakePlain(kAllBits);
            }
            continue;
        }
        case 4:
            if (matchLocation & VXMatchLocationTextBoxes)
                found = runWhileContinuing([&] { return floatingTextBoxPhase(query, state); });
            if (found || stopped() || !backwards)
                break;
            *state = VXDocumentSearchState{};
            state->phase = 3;
            state->pageRangeStart = mainLength;
            state->pageType = VXPageTypeEven;
            state->location = VXTextLocationMakePlain(kAllBits);
            continue;
        case 5:
            state->phase = 0;
            continue;
        default:
            break;
        }
        // Without a match the status stays NotFound as set at the start, or Stopped or Failed as
        // searchText left it.
        if (found)
            lastStatus_ = VXRegexSearchResult::Found;
        return found;
    }
}

// Turns a place in the document into the state from which a search goes on there, reading back
// from the document part what the phases put into it. Only the location of the range counts, not
// its length.
VXDocumentSearchState VXDocumentSearch::searchStateForLocationBackwards(const VXDocumentTextRange* range,
                                                                        bool backwards) const
{
    VXDocumentSearchState state;
    state.location = backwards ? VXTextLocationAdaptToBackwards(range->location()) : range->location();
    const VXDocumentPart* part = range->documentPart();
    const pf::AttributedString* main = model_->mainTextString();
    // A part holds the start of its page style range, while a backward phase expects the end. For
    // a range from 100 to 199 the start 100 becomes 200 backward and stays 100 forward.
    const auto pageRangeOf = [&](uint64_t start) {
        return backwards && start < main->length() ? pf::maxRange(pageStyleRange(main, start)) : start;
    };
    if (!part || part->isMainColumn())
        return state;
    if (part->isHooterType()) {
        state.phase = part->type() == kDP_Header ? 2 : 3;
        state.pageRangeStart = pageRangeOf(part->pageRangeStart());
        state.pageType = part->pageType();
    } else if (part->isNoteType()) {
        state.phase = 1;
        const uint64_t placeholder = VXTextLocationRootOffset(part->notePointer().cache_noteTextLocation);
        // Chosen so that the first note met is the one the search starts in, where the location
        // inside its text still applies: for a placeholder at 7, forward from 7 and backward from
        // 8.
        state.noteSearchLocation = VXTextLocationMakePlain(backwards ? placeholder + 1 : placeholder);
        const auto* note = placeholder < main->length()
                               ? dynamic_cast<VXNote*>(main->attributeAtIndex(kInlineNoteKey, placeholder, nullptr))
                               : nullptr;
        // If no note stands at the stored offset, the first stream is taken.
        state.noteStreamIndex = note ? streamIndex(model_->noteStreamContainer(), note->stream().get()) : 0;
        if (backwards)
            ++state.noteStreamIndex;
    } else if (part->type() == kDP_FloatingElement) {
        if (VXTextLocationInlineType(range->location()) != kILT_TextBox) {
            state.phase = 5;   // a start on another floating element: the main text
            state.location = VXTextLocationMakePlain(0);
            return state;
        }
        state.phase = 4;
        state.pageRangeStart = pageRangeOf(part->pageRangeStart());
        // The box is looked up by its identification, since the part holds no index. If it is no
        // longer in the list, the index stays at the first box.
        const std::vector<pf::Ref<VXFloatingElement>> boxes = textBoxesAt(main, part->pageRangeStart());
        state.textBoxIndex = 0;
        for (uint64_t i = 0; i < boxes.size(); ++i)
            if (boxes[i]->identification() == part->uniqueID())
                state.textBoxIndex = i;
        if (backwards)
            ++state.textBoxIndex;
        // Undoes the wrapping done by searchText: the box's text is searched as a flat text, so
        // only the offset inside it is wanted.
        state.location = VXTextLocationMakePlain(VXTextLocationGetFineOffset(range->location()));
    }
    return state;
}

VXDocumentSearchState VXDocumentSearch::documentSearchStateWithDocumentRangeBackwards(const VXDocumentTextRange* range,
                                                                                      bool backwards) const
{
    if (range) {
        // A search goes on from the far edge of the range, so that it does not find the range
        // itself again. A selection at 4 of length 3 is left at 7 going forward and at 4 going
        // backward.
        VXTextLocationRange edge = range->range();
        if (!backwards)
            edge.location = VXTextLocationRangeMax(edge);
        edge.length = 0;
        return searchStateForLocationBackwards(
            VXDocumentTextRange::documentTextRangeWithDocumentPartRange(range->documentPartRef(), edge).get(), backwards);
    }
    // Without a range the search covers the whole document: forward from the start of the main
    // text, backward from the last text box of the last page style range.
    VXDocumentSearchState state;
    if (backwards) {
        state.phase = 4;
        state.pageRangeStart = model_->mainTextString()->length();
        state.textBoxIndex = kNotCounted;
        state.location = VXTextLocationMakePlain(kAllBits);
    }
    return state;
}

bool VXDocumentSearch::shouldRestartSearchFromTop(const VXRegex& regex, const pf::Dictionary* attributes,
                                                  VXMatchOptions options, VXMatchLocation matchLocation,
                                                  const VXDocumentTextRange* selection, bool* sameSearchAsLast) const
{
    const bool sameAttributes = attributes ? (lastAttributes_ && attributes->isEqual(lastAttributes_.get()))
                                           : !lastAttributes_;
    // The search counts as repeated only if the selection still stands on the last find and
    // expression, attributes, options and match location are all unchanged. A moved selection
    // alone makes it a new search.
    const bool same = selection && lastDocumentTextRange_ && selection->isEqualToDocumentTextRange(lastDocumentTextRange_.get())
                      && lastExpression_ && regex.isEqual(lastExpression_.get()) && sameAttributes
                      && options == lastOptions_ && matchLocation == lastLocation_;
    if (sameSearchAsLast)
        *sameSearchAsLast = same;
    if (same)
        return lastSearchFailed_;
    // For a new search the option alone decides whether the selection is ignored.
    return options & VXMatchSearchFromTop;
}

void VXDocumentSearch::didSearch(const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options,
                                 VXMatchLocation matchLocation, const VXRegexMatchResult& match,
                                 const VXDocumentTextRange* found)
{
    lastExpression_ = const_cast<VXRegex*>(&regex);
    // Compared with the next search's attributes by value, so a copy is kept; the caller may
    // change its own dictionary in the meantime.
    lastAttributes_ = attributes ? pf::dynamicCast<pf::Dictionary>(attributes->copy()) : nullptr;
    lastOptions_ = options;
    lastLocation_ = matchLocation;
    lastDocumentTextRange_ = const_cast<VXDocumentTextRange*>(found);
    lastSearchFailed_ = !found;
    // The group ranges are kept with the found range because a later replacement needs both.
    // Clearing the flag below opens this match for one replacement.
    lastMatch_ = match;
    lastMatchReplaced_ = false;
}

// Searches from the selection, or from the top when the restart rule says so, and records the
// outcome even if nothing was found.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::findNextOccurrenceOfRegexAttributesMatchOptionsMatchLocationFromLocationBackwards(
    const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
    const VXDocumentTextRange* selection, bool backwards)
{
    bool same = false;
    const bool restart = shouldRestartSearchFromTop(regex, attributes, options, matchLocation, selection, &same);
    VXDocumentSearchState state = documentSearchStateWithDocumentRangeBackwards(restart ? nullptr : selection, backwards);
    VXRegexMatchResult match;
    pf::Ref<VXDocumentTextRange> found = matchRegexAttributesMatchOptionsMatchLocationBackwardsSearchStateMatches(
        regex, attributes, options, matchLocation, backwards, &state, &match);
    // A new search wraps once; a repeated one wraps through the restart rule.
    if (!found && !same && !restart && !stopped()) {
        // The second pass covers the whole document, the part after the selection included. A
        // restarted search has already done that, and after a stop a second pass would reset the
        // status and hide the stop from the caller.
        state = documentSearchStateWithDocumentRangeBackwards(nullptr, backwards);
        found = matchRegexAttributesMatchOptionsMatchLocationBackwardsSearchStateMatches(
            regex, attributes, options, matchLocation, backwards, &state, &match);
    }
    didSearch(regex, attributes, options, matchLocation, match, found.get());
    return found;
}

// Searches from exactly the given start, so a match beginning there is found, and does not wrap.
// It leaves the remembered search alone, so its result cannot be replaced unless it equals the
// last find; the last status and reason do change.
pf::Ref<VXDocumentTextRange> VXDocumentSearch::findRegexAttributesMatchOptionsMatchLocationStartFromBackwards(
    const VXRegex& regex, const pf::Dictionary* attributes, VXMatchOptions options, VXMatchLocation matchLocation,
    const VXDocumentTextRange* start, bool backwards)
{
    VXDocumentSearchState state = start ? searchStateForLocationBackwards(start, backwards)
                                        : documentSearchStateWithDocumentRangeBackwards(nullptr, backwards);
    return matchRegexAttributesMatchOptionsMatchLocationBackwardsSearchStateMatches(
        regex, attributes, options, matchLocation, backwards, &state, nullptr);
}

// The author of the tracked insertion on the placeholder that holds the range, for texts nested in
// an autotitle, a citation or a hyperlink. Any other range gives null, as does a placeholder
// without a tracked insertion.
VXChangeAuthor* VXDocumentSearch::enclosingChangeAuthorForDocumentTextRange(const VXDocumentTextRange* range) const
{
    if (!range || !model_)
        return nullptr;
    const VXTextLocation location = range->location();
    const VXInlineLocationType type = VXTextLocationInlineType(location);
    if (type != kILT_Autotitle && type != kILT_Citation && type != kILT_Hyperlink)
        return nullptr;
    pf::Ref<pf::AttributedString> text = model_->stringForDocumentPart(range->documentPart());
    const VXTextLocation placeholder = VXTextLocationInlineLoation(location);
    if (!text || VXTextLocationRootOffset(placeholder) >= text->length())
        return nullptr;
    const pf::Dictionary* attributes = attributesAtTextLocation(text.get(), placeholder);
    auto* insertion = attributes ? pf::as<VXCharacterInsertionDeletion>(attributes->objectForKey(kCharacterInsertionKey)) : nullptr;
    return insertion ? insertion->author() : nullptr;
}

pf::Ref<VXDocumentTextRange> VXDocumentSearch::replaceRangeWithRegexAttributes(const VXDocumentTextRange* range,
                                                                               const VXRegexGroup& replaceExpression,
                                                                               const pf::Dictionary* replaceAttributes)
{
    // The kept group ranges fit only the last found range, so any other range is turned away, and
    // so is a match that has already been replaced.
    if (!model_ || !range || !range->documentPart() || lastSearchFailed_ || lastMatchReplaced_ ||
        !lastDocumentTextRange_ || !range->isEqualToDocumentTextRange(lastDocumentTextRange_.get()))
        return nullptr;
    const VXDocumentPart* part = range->documentPart();
    // A note's text goes back as a new note at its placeholder, which must
    // stand in the main text itself.
    VXTextLocation noteAt = VXTextLocationMakePlain(0);
    if (part->type() == kDP_Note) {
        noteAt = findNoteTextLocationWithDocumentPart(model_->mainTextString(), const_cast<VXDocumentPart*>(part));
        if (VXTextLocationNotFound(noteAt) || !VXTextLocationIsPlainLocation(noteAt))
            return nullptr;
    } else if (!part->isMainColumn() && !model_->textWrapperForDocumentPartUnsafeTemp(part, true)) {
        return nullptr;
    }
    model_->willPerformEdit();
    pf::Ref<pf::AttributedString> before = model_->stringForDocumentPart(part);
    if (!before)
        return nullptr;
    VXReplaceEnvironment environment;
    environment.autotitleConfiguration = model_->autotitleConfiguration();
    environment.noteStreamContainer = model_->noteStreamContainer();
    VXChangeAuthor* author = model_->changeAuthor();
    // Inside an object that the same author has inserted no change author is passed on, since the
    // placeholder already carries that author's insertion mark.
    environment.changeAuthor = author && author == enclosingChangeAuthorForDocumentTextRange(range) ? nullptr : author;
    environment.timeStamp = VXTrackedEditTimeStampNow();
    const VXTrackChangesDisplayMode* display = model_->trackChangesDisplayMode();
    const bool hideDeletions = display && display->shouldHideDeletions();

    // The work is done on a copy. A replacement that gives no result returns without touching the
    // part's text, and the unchanged text stays available for setChangedPartText.
    pf::Ref<pf::MutableAttributedString> after = before->mutableCopy();
    const pf::Ref<VXCachingTableCellAccessor> cells = VXCachingTableCellAccessor::initWithContainerString(after.get());
    const std::optional<int64_t> change =
        replaceCharactersInLocation(after.get(), range->location(), lastMatch_, replaceExpression, replaceAttributes,
                                    part->isMainColumn(), environment, hideDeletions, cells.get());
    if (!change)
        return nullptr;
    // Has to come before the copy is handed on, as the accessor may still hold changed cell texts
    // that are not yet in it.
    cells->flush();
    // The new range keeps its start and takes the signed change in length: 5 characters with a
    // change of -2 leave 3, and the result is held at 0 or above before it becomes unsigned.
    const pf::Range fine = range->fineRange();
    model_->wrapChangesBlock([&](VXElementLengthChangeNotificationClient*) { setChangedPartText(part, before.get(), after.get()); });
    pf::Ref<VXDocumentTextRange> replaced =
        range->documentTextRangeBySettingFineRange(pf::makeRange(fine.location, uint64_t(std::max<int64_t>(0, int64_t(fine.length) + *change))));
    didReplace(replaced.get());
    return replaced;
}
