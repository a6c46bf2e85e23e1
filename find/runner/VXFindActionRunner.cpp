/*
 * Runs one find-and-replace over a document, phase by phase: main text, notes, headers and
 * footers, then text boxes. The phases work on a mutable copy that is made when first needed, and
 * they read the document through documentString(), so a later phase sees what an earlier one
 * changed. The main text is edited in place, while the other phases change a copy of each note,
 * header or box and put it back as an attribute. A failed search ends the run through stopWith,
 * which records status, phase and reason. An abort is noticed between two searches, and
 * replacements already stored stay in the copy.
 */
#include "find/runner/VXFindActionRunner.h"

#include "find/document/VXAttributedStringSearch.h"
#include "find/replace/VXMatchReplacement.h"

#include "table-editing/access/VXCachingTableCellAccessor.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "structures/notes/VXNote.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXTextBox.h"
#include "text/ranges/VXParagraphRanges.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "text/vocabulary/VXTextView.h"
#include "paragraph/attributes/VXEffectivePageAttributes.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"

#include <QDateTime>

namespace {

// Wall-clock time, used to space out the progress calls.
double secondsNow() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// Just past the replacement (and a kept tracked deletion before it). An
// empty replacement leaves the search at the match's start, where the
// character after the deleted ones now stands: it may match too. Matches are
// never empty, so each replacement either shortens the text or moves on.
uint64_t offsetAfterReplacement(pf::Range match, int64_t change)
{
    // For a match at 10 of length 5: a replacement of 8 characters changes the length by 3, and
    // the search goes on at 18. An empty one changes it by -5 and stays at 10. If the 5 characters
    // are kept as a tracked deletion, the change is 8 and the search goes on at 23. The sum is
    // signed because the change can be negative.
    return uint64_t(std::max<int64_t>(int64_t(match.location), int64_t(pf::maxRange(match)) + change));
}

// The phase names are reported through lastPhase_ when a search fails.
const QString kMainTextPhase = QStringLiteral("main text");
const QString kNotesPhase = QStringLiteral("notes");
const QString kHootersPhase = QStringLiteral("headers and footers");
const QString kTextBoxesPhase = QStringLiteral("text boxes");

// The page-style range that holds the offset; never empty inside the text.
pf::Range pageStyleRangeAt(const pf::AttributedString* text, uint64_t offset)
{
    // Both page phases step from the end of one range to the next. If the range found is empty or
    // does not hold the offset, the rest of the text is taken, so that each step moves forward and
    // the loops end.
    pf::Range range = extendRangeToPageStyleRangeBounderies(VXTextView(*text), pf::makeRange(offset, 0));
    if (range.length == 0 || !pf::locationInRange(offset, range))
        range = pf::makeRange(offset, text->length() - offset);
    return range;
}

// Headers and footers of a page range under the keys of their overrides: the
// first page's when it differs, the even pages' when they differ, and always
// the odd pages'.
std::vector<std::pair<QString, pf::Ref<pf::AttributedString>>> hooterTexts(const VXEffectivePageAttributes* page)
{
    // The texts are held by reference, so they live on while the caller writes overrides into the
    // document they came from.
    std::vector<std::pair<QString, pf::Ref<pf::AttributedString>>> texts;
    const auto collect = [&](const VXSpreadPartAttributes* part, int32_t pageType) {
        if (!part)
            return;
        // A header counts when it is switched on and has text; a text left over under a
        // switched-off header is not searched.
        if (VXBool::isYes(part->hasHeader()) && part->headerText())
            texts.emplace_back(hooterTextOverrideKeyForPageTypeHeader(pageType, true), pf::Ref<pf::AttributedString>(part->headerText()));
        if (VXBool::isYes(part->hasFooter()) && part->footerText())
            texts.emplace_back(hooterTextOverrideKeyForPageTypeHeader(pageType, false), pf::Ref<pf::AttributedString>(part->footerText()));
    };
    if (page->differentFirstPage())
        collect(page->firstAttributes(), VXPageTypeFirst);
    if (page->differentOddAndEven())
        collect(page->evenAttributes(), VXPageTypeEven);
    collect(page->oddAttributes(), VXPageTypeOdd);
    return texts;
}

// Whether a search from an offset depends only on the text from there on:
// literals alone, with no whole-words test and no searched attributes, look
// neither behind their start nor at attributes that a replacement before
// them may have patched.
bool searchReadsOnlyAhead(const VXRegex& regex, VXMatchOptions options, const pf::Dictionary* searchedAttributes)
{
    if ((options & VXMatchWholeWords) || (searchedAttributes && !searchedAttributes->isEmpty()))
        return false;
    // An expression that is not a group is turned down, and so is an empty group, which the loop
    // below would let pass.
    const auto* group = dynamic_cast<const VXRegexGroup*>(&regex);
    if (!group || group->elements().empty())
        return false;
    for (const pf::Ref<VXRegex>& element : group->elements())
        if (!element || !element->isLiteral())
            return false;
    return true;
}

} // namespace

// Made when first asked for and kept over several runs, until another document is set.
pf::MutableDictionary* VXFindActionRunner::xrefTargets()
{
    if (!xrefTargets_)
        xrefTargets_ = pf::MutableDictionary::create();
    return xrefTargets_.get();
}

// Starts afresh: the working copy, the total count and the cross-reference targets of the former
// document are dropped. The const is cast away for storing alone; edits go to the copy made by
// mutableDocumentString().
void VXFindActionRunner::setDocumentString(const pf::AttributedString* text)
{
    documentString_ = const_cast<pf::AttributedString*>(text);
    mutableDocumentString_ = nullptr;
    replaceCount_ = 0;
    xrefTargets_ = nullptr;
}

// The answer changes once the working copy exists. The phases therefore ask again after an edit
// instead of keeping the pointer.
const pf::AttributedString* VXFindActionRunner::documentString() const
{
    return mutableDocumentString_ ? mutableDocumentString_.get() : documentString_.get();
}

pf::MutableAttributedString* VXFindActionRunner::mutableDocumentString()
{
    // The first call copies the document, and from then on reading and editing use the copy.
    // Without a document it is an empty text.
    if (!mutableDocumentString_)
        mutableDocumentString_ = documentString_ ? documentString_->mutableCopy() : pf::MutableAttributedString::create();
    return mutableDocumentString_.get();
}

void VXFindActionRunner::updatePhaseProgress(double progress, bool force)
{
    if (!progress_)
        return;
    const double now = secondsNow();
    // Unforced reports are at least a tenth of a second apart. With calls at 0, 0.05 and 0.12
    // seconds, the first and the third get through. A negative time means that nothing has been
    // reported in this run yet.
    if (force || lastProgressTime_ < 0 || now - lastProgressTime_ > 0.1) {
        progress_(progress);
        lastProgressTime_ = now;
    }
}

// Returns false so that a phase can assign it to `going` and end the run in the same step.
bool VXFindActionRunner::stopWith(const VXRegexSearchResult& result, const QString& phase)
{
    lastStatus_ = result.status;
    lastPhase_ = phase;
    lastReason_ = result.reason;
    return false;
}

// Returns the replacements of this run, while replaceCount_ adds up the runs since the document
// was set. Each phase starts only if the earlier ones neither failed nor were aborted.
uint64_t VXFindActionRunner::applyRegexSearcheAttributesMatchOptionsMatchLocationReplaceRegexReplaceAttributes(
    const VXRegex& findRegex, const pf::Dictionary* searchAttributes, VXMatchOptions options,
    VXMatchLocation matchLocation, const VXRegexGroup& replaceRegex, const pf::Dictionary* replaceAttributes)
{
    aborted_ = false;
    lastStatus_ = VXRegexSearchResult::NotFound;
    lastPhase_.clear();
    lastReason_.clear();
    lastProgressTime_ = -1;
    // Taken once, so the tracked changes of one run share a single time.
    environment_.timeStamp = VXTrackedEditTimeStampNow();
    // Searched attributes that let every run through are no test at all:
    // without them a literal's search may read only ahead (below), and no
    // match looks at its runs.
    const pf::Dictionary* searched = searchedAttributesNarrowSearch(searchAttributes) ? searchAttributes : nullptr;
    const Action action{findRegex, searched, options, replaceRegex, replaceAttributes};
    // Notes and autotitles are made in the main text alone. Hyperlinks and citations may also be
    // made inside notes, but not in headers, footers or text boxes.
    const bool makesObjects = replaceRegex.containsMakeAutotitle() || replaceRegex.containsMakeNote();
    const bool makesInlines = makesObjects || replaceRegex.containsMakeTextInline();
    uint64_t count = 0;
    bool going = true;
    // The main text first, then the notes its placeholders hold after it.
    if (going && (matchLocation & 0xF5))
        going = mainTextPhase(action, VXMatchLocation(matchLocation & 0xF5), &count);
    if (going && !aborted_ && (matchLocation & 0xF2) && !makesObjects)
        going = notesPhase(action, matchLocation, &count);
    if (going && !aborted_ && (matchLocation & VXMatchLocationHeadersAndFooters) && !makesInlines)
        going = headersAndFootersPhase(action, &count);
    // The result is not needed, as no phase follows.
    if (going && !aborted_ && (matchLocation & VXMatchLocationTextBoxes) && !makesInlines)
        textBoxesPhase(action, &count);
    // A phase that runs to its end leaves the status at NotFound, since only stopWith sets it. A
    // failure keeps its own status even when replacements were made before it.
    if (lastStatus_ == VXRegexSearchResult::NotFound && count > 0)
        lastStatus_ = VXRegexSearchResult::Found;
    replaceCount_ += count;
    return count;
}

// Walks the text from start to end, nested texts included, and changes the working copy in place.
// Returns false when a search failed; running out of matches returns true and lets the next phase
// start.
bool VXFindActionRunner::mainTextPhase(const Action& action, VXMatchLocation matchLocation, uint64_t* count)
{
    updatePhaseProgress(0, true);
    pf::MutableAttributedString* text = mutableDocumentString();
    const pf::Ref<VXCachingTableCellAccessor> cells = VXCachingTableCellAccessor::initWithContainerString(text);
    // The targets go into a local copy of the environment; the other phases pass the member
    // itself, without them.
    VXReplaceEnvironment environment = environment_;
    environment.xrefTargets = xrefTargets();
    // Every replacement lies before the next search's start, so the text
    // from there on is still the text as it was. A search that reads only
    // ahead runs in an unchanging copy of it (whose characters are read in
    // place), not in the copy being changed (whose characters each search
    // would have to gather anew), shifted by the change in length so far.
    const pf::Ref<pf::AttributedString> unchanged =
        searchReadsOnlyAhead(action.findRegex, action.options, action.searchAttributes)
            ? pf::dynamicCast<pf::AttributedString>(text->copy())
            : nullptr;
    // Without a comment in the text, the walk need not look for one at
    // every search.
    const VXMatchLocation aheadLocation =
        unchanged && !searchMeetsComments(unchanged.get(), matchLocation, environment_.autotitleConfiguration)
                                              ? VXMatchLocation(matchLocation & ~VXMatchLocationComments)
                                              : matchLocation;
    VXTextLocation location = VXTextLocationMakePlain(0);
    bool going = true;
    while (going && !aborted_) {
        // Inside a nested text the copy being changed is searched: the
        // object holding it may be a new one already.
        const bool ahead = unchanged && VXTextLocationIsPlainLocation(location);
        // If the text grew from 1000 to 1006 characters, the shift is 6: a search due at 206
        // starts at 200 in the unchanged copy, and a match found there at 250 lies at 256 in the
        // changed one. It is computed anew in each round from the two lengths, so no running sum
        // has to be kept.
        const int64_t shift = ahead ? int64_t(text->length()) - int64_t(unchanged->length()) : 0;
        VXTextLocation found = VXTextLocationMakeByOffsettingEnclosingOffset(-shift, location);
        VXRegexSearchResult match =
            searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
                ahead ? unchanged.get() : text, action.findRegex, action.searchAttributes, action.options, &found,
                false, ahead ? aheadLocation : matchLocation, environment_.autotitleConfiguration);
        if (match.status == VXRegexSearchResult::NotFound)
            break;
        if (match.status != VXRegexSearchResult::Found) {
            going = stopWith(match, kMainTextPhase);
            break;
        }
        // From here on positions count in the changed text. The match's ranges are moved along for
        // a plain location alone: inside a nested object they count from the start of the nested
        // text, which the shift does not touch. Unset ranges keep their marker.
        found = VXTextLocationMakeByOffsettingEnclosingOffset(shift, found);
        if (VXTextLocationIsPlainLocation(found))
            for (pf::Range& range : match.ranges)
                if (range.location != pf::NotFound)
                    range.location = uint64_t(int64_t(range.location) + shift);
        // Read after the ranges were shifted, so that it counts in the same text as they do.
        const pf::Range whole = match.wholeMatch();
        const std::optional<int64_t> change =
            replaceCharactersInLocation(text, found, match.ranges, action.replaceRegex, action.replaceAttributes, true,
                                        environment, hideDeletions_, cells.get());
        // When nothing could be replaced, the search moves on by one character; from the same
        // offset it would find the same match again without end.
        uint64_t next = whole.location + 1;
        if (change) {
            ++*count;
            next = offsetAfterReplacement(whole, *change);
        }
        // The offset counts in the innermost text, so after a match in a nested object the walk
        // goes on inside that object.
        location = VXTextLocationMakeByChangingFineOffset(next, found);
        // The replacements may have emptied the text, which would make the division one by zero.
        if (text->length() > 0)
            updatePhaseProgress(double(VXTextLocationRootOffset(location)) / double(text->length()), false);
    }
    // Reached on each way out of the loop, so cells changed before a failure or an abort are
    // flushed too.
    cells->flush();
    updatePhaseProgress(1, true);
    return going;
}

// Replaces in one self-contained text without touching the source. `changed` stays null as long as
// no replacement is tried, so a part without matches is not copied; callers also test the count,
// since a tried replacement may come to nothing. Returns false when a search failed.
bool VXFindActionRunner::replaceAllInPart(const pf::AttributedString* text, const Action& action,
                                          VXMatchLocation matchLocation, bool skipInlines, const QString& phase,
                                          pf::Ref<pf::MutableAttributedString>* changed, uint64_t* count)
{
    pf::Ref<VXCachingTableCellAccessor> cells;
    VXTextLocation location = VXTextLocationMakePlain(0);
    bool going = true;
    while (going && !aborted_) {
        // Once a copy exists the search has to run in it, as `location` counts in the changed
        // text.
        const pf::AttributedString* searched = *changed ? changed->get() : text;
        VXTextLocation found = location;
        const VXRegexSearchResult match =
            searchForRegexAttributesOptionsLocationBackwardsMatchLocationAutotitleConfiguration(
                searched, action.findRegex, action.searchAttributes, action.options, &found, false, matchLocation,
                nullptr);
        if (match.status == VXRegexSearchResult::NotFound)
            break;
        if (match.status != VXRegexSearchResult::Found) {
            going = stopWith(match, phase);
            break;
        }
        const pf::Range whole = match.wholeMatch();
        // This is the step for a match that is passed over or cannot be replaced; a replacement
        // made below overrides it.
        uint64_t next = whole.location + 1;
        // A match within an inline object is left alone when the replacement itself makes one, so
        // no object is put inside another here.
        if (!(skipInlines && VXTextLocationInlineType(found) != kILT_None)) {
            if (!*changed) {
                *changed = text->mutableCopy();
                // The accessor is tied to the copy, so it can be made only once the copy exists.
                cells = VXCachingTableCellAccessor::initWithContainerString(changed->get());
            }
            const std::optional<int64_t> change =
                replaceCharactersInLocation(changed->get(), found, match.ranges, action.replaceRegex,
                                            action.replaceAttributes, false, environment_, hideDeletions_, cells.get());
            if (change) {
                ++*count;
                next = offsetAfterReplacement(whole, *change);
            }
        }
        location = VXTextLocationMakeByChangingFineOffset(next, found);
    }
    // There is no accessor when nothing was copied, and then nothing to flush.
    if (cells)
        cells->flush();
    return going;
}

// Finds the notes by their placeholder characters and gives each changed note back to its place as
// a new object.
bool VXFindActionRunner::notesPhase(const Action& action, VXMatchLocation matchLocation, uint64_t* count)
{
    updatePhaseProgress(0, true);
    const pf::AttributedString* source = documentString();
    if (!source)
        return true;
    // Inside notes the notes bit searches the notes' own text; the others
    // what is nested in them.
    VXMatchLocation inNotes = VXMatchLocation(matchLocation & ~VXMatchLocationMainText);
    if (inNotes & VXMatchLocationNotes)
        inNotes = VXMatchLocation(inNotes - 1);
    const bool skipInlines = action.replaceRegex.containsMakeTextInline();
    // One snapshot of the characters serves the whole phase. Notes are exchanged as attributes on
    // their placeholder, which leaves the length and all positions as they were.
    const QString plain = source->string();
    bool going = true;
    for (qsizetype at = plain.indexOf(QChar(VXNoteCharacter)); going && !aborted_ && at >= 0;
         at = plain.indexOf(QChar(VXNoteCharacter), at + 1)) {
        // A placeholder character may stand in the text without a note behind it, or the note may
        // have no text; both are passed over. The note is read from the current document, which
        // may by now be the working copy.
        auto* note = dynamic_cast<VXNote*>(documentString()->attributeAtIndex(kInlineNoteKey, uint64_t(at), nullptr));
        if (!note || !note->text())
            continue;
        pf::Ref<pf::MutableAttributedString> changed;
        uint64_t noteCount = 0;
        going = replaceAllInPart(note->text(), action, inNotes, skipInlines, kNotesPhase, &changed, &noteCount);
        // An aborted note keeps its old text; its replacements do not count.
        if (changed && noteCount > 0 && !aborted_) {
            // The new note keeps the old one's stream and runtime ID, so it takes over its
            // identity and differs in its text alone.
            const pf::Ref<VXNote> replaced =
                VXNote::initWithTextStreamRuntimeID(changed.get(), note->stream().get(), note->runtimeID());
            mutableDocumentString()->addAttributeValueRange(kInlineNoteKey, pf::Ref<pf::Object>(replaced),
                                                            pf::makeRange(uint64_t(at), 1));
            *count += noteCount;
        }
        if (!plain.isEmpty())
            updatePhaseProgress(double(at + 1) / double(plain.size()), false);
    }
    updatePhaseProgress(1, true);
    return going;
}

// Goes through the page-style ranges and searches the headers and footers in force at the start of
// each. A changed text is set as an override over that range, so a header shared by two ranges is
// handled and counted once in each.
bool VXFindActionRunner::headersAndFootersPhase(const Action& action, uint64_t* count)
{
    updatePhaseProgress(0, true);
    bool going = true;
    for (uint64_t offset = 0; going && !aborted_ && offset < documentString()->length();) {
        const pf::Range range = pageStyleRangeAt(documentString(), offset);
        const pf::Ref<VXEffectivePageAttributes> page =
            VXEffectivePageAttributes::initWithPageAttributes(documentString()->attributesAtIndex(offset, nullptr));
        // The texts were collected before any change, so an override written for the first page
        // does not alter what is searched for the even or odd pages.
        for (const auto& [key, text] : hooterTexts(page.get())) {
            if (!going || aborted_)
                break;
            pf::Ref<pf::MutableAttributedString> changed;
            uint64_t partCount = 0;
            going = replaceAllInPart(text.get(), action, VXMatchLocationMainText, false, kHootersPhase, &changed,
                                     &partCount);
            // Replacements made before a failure or an abort are kept and counted here.
            if (changed && partCount > 0) {
                // A copy is stored rather than the text that was being edited.
                mutableDocumentString()->addAttributeValueRange(key, pf::Ref<pf::Object>(changed->copy()), range);
                *count += partCount;
            }
        }
        // The range holds the offset, so this lies beyond it and the loop moves on.
        offset = pf::maxRange(range);
        updatePhaseProgress(double(offset) / double(documentString()->length()), false);
    }
    updatePhaseProgress(1, true);
    return going;
}

// Works like the phase for headers, but on the floating elements of a range: changed boxes are
// swapped into a list, and the list becomes a new container.
bool VXFindActionRunner::textBoxesPhase(const Action& action, uint64_t* count)
{
    updatePhaseProgress(0, true);
    bool going = true;
    for (uint64_t offset = 0; going && !aborted_ && offset < documentString()->length();) {
        const pf::Range range = pageStyleRangeAt(documentString(), offset);
        // Moved on before the tests below, so that a range without floating elements can be
        // skipped with `continue`.
        offset = pf::maxRange(range);
        auto* container = dynamic_cast<VXFloatingElementsContainer*>(
            documentString()->attributeAtIndex(kFloatingElementsKey, range.location, nullptr));
        if (!container)
            continue;
        // A list of its own: swapping an element here leaves the document's container as it is
        // until the new one is stored.
        std::vector<pf::Ref<VXFloatingElement>> elements = container->allElements();
        uint64_t rangeCount = 0;
        for (pf::Ref<VXFloatingElement>& element : elements) {
            auto* box = dynamic_cast<VXTextBox*>(element->graphicObject());
            // After a failure or an abort the remaining elements are passed over but stay in the
            // list, so the new container still holds them all. Elements that are not text boxes
            // stay in it in the same way.
            if (!going || aborted_ || !box || !box->text())
                continue;
            pf::Ref<pf::MutableAttributedString> changed;
            uint64_t boxCount = 0;
            going = replaceAllInPart(box->text(), action, VXMatchLocationMainText, false, kTextBoxesPhase, &changed,
                                     &boxCount);
            if (changed && boxCount > 0) {
                // The floating element is rebuilt around the new box; `box` belongs to the old
                // element and is not used after this.
                element = element->floatingElementByReplacingGraphicObject(
                    pf::Ref<VXGraphicObject>(box->textBoxByReplacingText(changed.get())));
                rangeCount += boxCount;
            }
        }
        if (rangeCount > 0) {
            // Stored once per range, after all its boxes are done, and only when something was
            // replaced; otherwise the old container stays in place.
            mutableDocumentString()->addAttributeValueRange(
                kFloatingElementsKey, pf::Ref<pf::Object>(VXFloatingElementsContainer::initWithAllElements(elements)),
                range);
            *count += rangeCount;
        }
        updatePhaseProgress(double(offset) / double(documentString()->length()), false);
    }
    updatePhaseProgress(1, true);
    return going;
}
