/*
 * Marks misspelled words in a model text by setting an attribute over each word, removes those
 * marks again, and finds the first misspelled word without marking it. Marking and searching go
 * through the text in stretches of one language, because the checker is given one spelling
 * language per call. Marking and removal share two visitors, one for texts hanging on placeholder
 * characters and one for floating text boxes, and the flags they pass down decide how deep the
 * recursion goes. Titles, citations and hyperlinks are edited on copies and put back as new
 * objects; text boxes, cells and notes are edited in place.
 */
#include "structure-operations/spelling/VXSpellingMarks.h"

#include "structures/shared/VXOperationProgressNotifier.h"
#include "structures/segments/VXSegmentTraversal.h"
#include "structure-operations/spelling/VXSpellChecker.h"

#include "text/attributes/VXAttributeDictionaries.h"
#include "structures/autotitles/VXAutotitle.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "text/vocabulary/VXCharacterSet.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "text/vocabulary/VXInlineObjectInterfaces.h"
#include "attributes/interface/VXLocalization.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/noteediting/VXNewNoteEnumerator.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXParagraphRanges.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "attributes/language/VXTextLanguage.h"
#include "text/vocabulary/VXTextView.h"

namespace {

// Chunks handed to the checker in a search hold whole paragraphs, at least
// this many characters unless the run ends first.
constexpr uint64_t kSpellingSearchChunkLength = 2000;

// Inlines whose texts a check enters (1052), and the same with tables (1053).
constexpr VXDiggingPlaceType kSpellingInlinePlaces =
    VXDiggingPlaceInlineElement | VXDiggingPlaceHyperlink | VXDiggingPlaceCitation | VXDiggingPlaceAutotitle;
constexpr VXDiggingPlaceType kSpellingInlineAndTablePlaces = kSpellingInlinePlaces | VXDiggingPlaceTableRowGroup;

// Ties one progress phase to a block: the destructor finishes it however the block is left. With a
// null notifier nothing is reported, which keeps the recursive checks from opening phases inside
// the caller's phase.
struct SpellingPhase {
    SpellingPhase(VXOperationProgressNotifier* notifier, const char* title) : notifier_(notifier)
    {
        if (notifier_)
            notifier_->phaseDidStart(VXLocalizedString(title));
    }
    ~SpellingPhase()
    {
        if (notifier_)
            notifier_->phaseDidFinish();
    }
    // Turns a count into a percentage, so 500 of 2000 reports 25; a total of 0 is skipped to avoid
    // dividing by zero.
    void report(uint64_t done, uint64_t total) const
    {
        if (notifier_ && total > 0)
            notifier_->updatePhaseProgress(double(done) / double(total) * 100.0);
    }
    VXOperationProgressNotifier* notifier_;
};

// Adds marks and removes none, so the caller has to clear old ones first. The main check passes a
// run that already has one language, in which case the loop runs once.
void markMisspelledWords(pf::MutableAttributedString* text, pf::Range range, VXSpellChecker* checker)
{
    const uint64_t end = range.location + range.length;
    for (uint64_t position = range.location; position < end;) {
        VXTextLanguage* language = nullptr;
        const pf::Range run = getLanguageRangeInRange(text, pf::makeRange(position, end - position), &language);
        if (run.length == 0)
            break;
        // A run with no language, or with one that names no spelling language, stays unmarked, yet
        // the walk still steps over it.
        const QString spelling = language ? language->spellingLanguage() : QString();
        if (!spelling.isEmpty() && checker)
            for (const pf::Range& word : checker->checkSpellingOfStringRangeLanguage(text, run, spelling))
                if (word.location + word.length <= text->length())
                    text->addAttributeValueRange(kCharacterSpellingKey, pf::Ref<pf::Object>(VXBool::yes()), word);
        position = run.location + run.length;
    }
}

// What a nested text of an inline object is checked or cleared with, and
// how the changed copy goes back: the object at the placeholder, a copy of
// its text and the length to work on; none when the object has no text to
// work on. Text boxes and tables are changed in place.
struct NestedSpellingText {
    pf::Ref<pf::MutableAttributedString> text;
    // Counted from the start of the text; it may be shorter than the text, as for citations.
    uint64_t length = 0;
    // Builds the replacement object from the copy as it stands when called, so it has to run after
    // the edits.
    std::function<pf::Ref<pf::Object>()> rebuilt;
};

// Chooses the object by its placeholder character. A result with a null text tells the visitor to
// leave the object alone; that happens for a missing object, a missing text, a text too short, or
// some other placeholder.
NestedSpellingText nestedInlineText(pf::Dictionary* attributes, char16_t placeholder)
{
    NestedSpellingText nested;
    if (placeholder == VXAutotitleCharacter) {
        auto* autotitle = pf::as<VXAutotitle>(attributes->objectForKey(kInlineAutotitleKey));
        pf::Ref<pf::AttributedString> title = autotitle ? autotitle->attributedTitle() : nullptr;
        if (!title)
            return {};
        nested.text = title->mutableCopy();
        nested.length = nested.text->length();
        // The lambda shares the copy with nested.text, so edits made by the visitor reach the new
        // object. The autotitle itself is held as a plain pointer and belongs to the text's
        // attributes, so the lambda must be called before that attribute is replaced.
        nested.rebuilt = [autotitle, copy = nested.text] {
            return pf::Ref<pf::Object>(autotitle->autotitleByReplacingAttributedTitleModelStringLength(copy.get(), autotitle->modelStringLength()));
        };
    } else if (placeholder == VXCitationCharacter) {
        auto* citation = pf::as<VXExternalCitation>(attributes->objectForKey(kInlineExternalCitationKey));
        pf::Ref<pf::AttributedString> shown = citation ? citation->renderedString() : nullptr;
        // With at least two characters required, the length below is never less than 1 and cannot
        // wrap.
        if (!shown || shown->length() < 2)
            return {};
        nested.text = shown->mutableCopy();
        // The last character stays outside the range worked on: a rendered string of 8 characters
        // is checked over its first 7.
        nested.length = nested.text->length() - 1;
        nested.rebuilt = [citation, copy = nested.text] {
            return pf::Ref<pf::Object>(citation->citationBySettingNewRenderedString(copy.get()));
        };
    } else if (placeholder == VXHyperlinkCharacter) {
        auto* link = pf::as<VXHyperlink>(attributes->objectForKey(kHyperlinkKey));
        pf::AttributedString* shown = link ? link->displayText() : nullptr;
        if (!shown || shown->length() < 2)
            return {};
        nested.text = shown->mutableCopy();
        // Unlike a citation, a hyperlink has its display text worked on up to and including the
        // last character.
        nested.length = nested.text->length();
        nested.rebuilt = [link, copy = nested.text] {
            return pf::Ref<pf::Object>(link->hyperlinkBySettingDisplayText(copy.get()));
        };
    }
    return nested;
}

// Any other character falls through to the hyperlink key. That holds because the visitor asks only
// after nestedInlineText found a text, which it does for these three placeholders alone.
const QString& inlineKeyOfPlaceholder(char16_t placeholder)
{
    if (placeholder == VXAutotitleCharacter)
        return kInlineAutotitleKey;
    if (placeholder == VXCitationCharacter)
        return kInlineExternalCitationKey;
    return kHyperlinkKey;
}

// Calls `visit` with each nested text of the placeholders in the range, in
// text order: inline texts on copies (put back over the object's run when
// `visit` changed them), text boxes and cells in place (a cell's whole text,
// the length to work on given separately). Answers nothing; `visit` gets the
// text, the length to work on, whether it is a cell, and the placeholder's
// offset for progress.
void visitNestedSpellingTexts(pf::MutableAttributedString* text, pf::Range range, bool withTables,
                              const std::function<void(pf::MutableAttributedString*, uint64_t, bool, uint64_t)>& visit)
{
    const VXCharacterSet& places =
        diggingPlacesCharacterSetWithDiggingPlaceType(withTables ? kSpellingInlineAndTablePlaces : kSpellingInlinePlaces);
    // Computed once for the whole walk, which relies on visits changing attributes and nested
    // texts but never the length of this text.
    uint64_t end = std::min(range.location + range.length, text->length());
    for (uint64_t position = range.location; position < end;) {
        const uint64_t at = rangeOfCharacterFromSet(VXTextView(*text), places, pf::makeRange(position, end - position), false).location;
        if (at == pf::NotFound)
            break;
        pf::Dictionary* attributes = text->attributesAtIndex(at, nullptr);
        const char16_t c = text->characterAtIndex(at).unicode();
        if (c == VXInlineElementCharacter) {
            // The box keeps its own mutable text, so nothing has to be put back into the
            // attributes afterwards.
            if (auto* box = pf::as<VXTextBox>(attributes->objectForKey(kInlineElementObjectKey)); box && box->mutableTextString())
                visit(box->mutableTextString(), box->mutableTextString()->length(), false, at);
            position = at + 1;
            continue;
        }
        if (c == VXTableRowGroupCharacter) {
            // One placeholder stands for a whole row group, so each of its cells is visited with
            // the same offset. Empty cells are left out, which also keeps the length minus one
            // from wrapping; the last character of a cell is not part of the length to work on.
            if (auto* rowGroup = pf::as<VXTableRowGroupInterface>(attributes->objectForKey(kInlineTableRowGroupKey)))
                for (uint64_t i = 0; i < rowGroup->cellCount(); ++i)
                    if (VXTableCellInterface* cell = rowGroup->cellAtIndex(i); cell && cell->contents() && cell->contents()->length() > 0)
                        visit(cell->contents(), cell->contents()->length() - 1, true, at);
            position = at + 1;
            continue;
        }
        const pf::Range run = rangeOfVariableLengthInlineAtOffset(text, at);
        // An inline can cover several characters, and the walk resumes behind all of them: an
        // object at 5 whose run is 5 to 9 continues at 9. If no run is found, one character is
        // stepped over so that the loop still advances.
        const uint64_t runEnd = run.location == pf::NotFound || run.length == 0 ? at + 1 : run.location + run.length;
        NestedSpellingText nested = nestedInlineText(attributes, c);
        if (nested.text) {
            // The order matters: visit edits the copy, rebuilt wraps it in a new object, and only
            // then is the old object replaced over its run. No comparison is made, so the new
            // object is set even if visit changed nothing.
            visit(nested.text.get(), nested.length, false, at);
            if (pf::Ref<pf::Object> changed = nested.rebuilt())
                text->addAttributeValueRange(inlineKeyOfPlaceholder(c), changed, pf::makeRange(at, runEnd - at));
        }
        position = runEnd;
    }
}

// Goes page range by page range and calls visit with each text box found there. A range starting
// in the middle of a page range still reaches the boxes of that whole page range.
template <class Visit> void visitFloatingTextBoxes(pf::MutableAttributedString* text, pf::Range range, Visit visit)
{
    VXTextView view(*text);
    const uint64_t end = std::min(range.location + range.length, text->length());
    // The second condition gives an empty range one pass, for the page range it stands in.
    for (uint64_t position = range.location; position < end || (position == range.location && range.length == 0);) {
        const pf::Range pageRange = extendRangeToPageStyleRangeBounderies(view, pf::makeRange(position, 0));
        // The floating elements are read from the first character of the page range; the length
        // test keeps an empty text from being read at an index it lacks.
        if (pageRange.location < text->length())
            if (auto* container = pf::as<VXFloatingElementsContainer>(
                    text->attributeAtIndex(kFloatingElementsKey, pageRange.location, nullptr)))
                for (const auto& element : container->allTextBoxes())
                    if (auto* box = element ? pf::as<VXTextBox>(element->graphicObject()) : nullptr; box && box->mutableTextString())
                        visit(box->mutableTextString());
        const uint64_t next = pageRange.location + pageRange.length;
        // A page range that does not move the walk forward ends it, instead of looping on the same
        // position.
        if (next <= position)
            break;
        position = next;
    }
}

} // namespace

// Attribute runs change for many reasons besides language, so neighbours are joined while they
// resolve to the same language. For range 3 to 13 over runs 0–5 and 5–9 in one language and 9–20
// in another, the answer starts at 3 and has length 6.
pf::Range getLanguageRangeInRange(const pf::AttributedString* text, pf::Range range, VXTextLanguage** language)
{
    const uint64_t end = std::min(range.location + range.length, text->length());
    // The callers' loops take length 0 as their signal to stop, and language is then null. The
    // language pointer itself may be null if the caller does not need it.
    if (range.location >= end) {
        if (language)
            *language = nullptr;
        return pf::makeRange(range.location, 0);
    }
    pf::Range run{};
    VXTextLanguage* first = resolveTextLanguage(text->attributesAtIndex(range.location, &run));
    uint64_t runEnd = run.location + run.length;
    // The call overwrites run even when the comparison fails, so the end reached so far is kept
    // apart in runEnd.
    while (runEnd < end && resolveTextLanguage(text->attributesAtIndex(runEnd, &run)) == first)
        runEnd = run.location + run.length;
    if (language)
        *language = first;
    return pf::makeRange(range.location, std::min(runEnd, end) - range.location);
}

pf::Range getNextMispelledRangeInRange(const pf::AttributedString* text, pf::Range range)
{
    const uint64_t end = std::min(range.location + range.length, text->length());
    for (uint64_t position = range.location; position < end;) {
        pf::Range run{};
        // Limiting the run to the rest of the range clips a mark that reaches past it, and lets an
        // unmarked stretch be skipped in one step.
        pf::Object* mark = text->attributeAtIndexLongestEffectiveRangeInRange(kCharacterSpellingKey, position, &run,
                                                                             pf::makeRange(position, end - position));
        if (mark)
            return run;
        position = run.location + run.length;
    }
    return pf::makeRange(pf::NotFound, 0);
}

bool removeSpellingMarksInRange(pf::MutableAttributedString* text, pf::Range range)
{
    // Searching first leaves a text without marks untouched and gives the caller a true answer
    // only when there was something to remove.
    if (getNextMispelledRangeInRange(text, range).location == pf::NotFound)
        return false;
    text->removeAttributeRange(kCharacterSpellingKey, range);
    return true;
}

// Nested calls pass narrower flags: a cell still has its inlines cleared but no table inside it,
// while an inline text or text box loses only its own marks. The flag order here is notes, tables,
// inlines, floating boxes; the checking function takes floating boxes second. The answer is true
// whether or not a mark was found.
bool removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(pf::MutableAttributedString* text,
                                                                           bool digInNotes, bool digInTables,
                                                                           bool digInInlines,
                                                                           bool digInFloatingTextBoxes)
{
    const pf::Range whole = pf::makeRange(0, text->length());
    text->removeAttributeRange(kCharacterSpellingKey, whole);
    // Asking for tables alone also clears inlines, because the visitor looks for inline
    // placeholders in both cases.
    if (digInInlines || digInTables)
        visitNestedSpellingTexts(text, whole, digInTables, [](pf::MutableAttributedString* nested, uint64_t, bool cell, uint64_t) {
            removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(nested, false, false, cell, false);
        });
    if (digInNotes) {
        // Notes are cleared in place together with their tables and inlines.
        auto notes = VXNewNoteEnumerator::noteEmumeratorWithString(text);
        while (VXNote* note = notes->nextNote())
            if (note->text())
                removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(note->text(), false, true, true, false);
    }
    if (digInFloatingTextBoxes)
        visitFloatingTextBoxes(text, whole, [](pf::MutableAttributedString* box) {
            removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(box, false, false, false, false);
        });
    return true;
}

pf::Ref<pf::AttributedString> attributedStringByRemovingSpellingMarks(const pf::AttributedString* text)
{
    auto copy = text->mutableCopy();
    removeSpellingAttributesDigInTablesDigInInlinesDigInFloatingTextBoxes(copy.get(), true, true, true, true);
    return copy;
}

// The outer call may enter everything; nested calls get fewer flags and no notifier, which bounds
// the recursion. The phases run in order: the text itself, inlines and tables, notes, then
// floating boxes.
void checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
    pf::MutableAttributedString* text, pf::Range range, VXSpellChecker* checker, bool digInNotes,
    bool digInFloatingTextBoxes, bool digInTables, bool digInInlines, VXOperationProgressNotifier* notifier)
{
    if (!text)
        return;
    // The location is clamped first so that the subtraction cannot wrap. In a text of 10
    // characters, a range at 8 of length 5 becomes 8 with length 2.
    range.location = std::min(range.location, text->length());
    range.length = std::min(range.length, text->length() - range.location);
    const uint64_t end = range.location + range.length;
    // A range of one character is neither cleared nor checked itself, but the nested texts below
    // are still visited, as that character may be a placeholder.
    if (range.length >= 2) {
        SpellingPhase phase(notifier, "Checking Main Text Body");
        // Clearing comes before marking, otherwise words corrected since the last check would keep
        // their marks.
        text->removeAttributeRange(kCharacterSpellingKey, range);
        for (uint64_t position = range.location; position < end;) {
            VXTextLanguage* language = nullptr;
            const pf::Range run = getLanguageRangeInRange(text, pf::makeRange(position, end - position), &language);
            if (run.length == 0)
                break;
            markMisspelledWords(text, run, checker);
            position = run.location + run.length;
            phase.report(position - range.location, range.length);
        }
    }
    if (range.length == 0)
        return;
    if (digInTables || digInInlines) {
        SpellingPhase phase(notifier, "Checking Inlines and Tables");
        visitNestedSpellingTexts(text, range, digInTables, [&](pf::MutableAttributedString* nested, uint64_t length, bool cell, uint64_t at) {
            // The call below clears marks only for two characters or more, so this line is what
            // clears a nested text of length 1.
            nested->removeAttributeRange(kCharacterSpellingKey, pf::makeRange(0, length));
            checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
                nested, pf::makeRange(0, length), checker, false, false, false, cell, nullptr);
            phase.report(at - range.location, range.length);
        });
    }
    if (digInNotes) {
        SpellingPhase phase(notifier, "Checking Notes");
        // The enumerator starts at the range's beginning and goes forwards, so the first note
        // outside the range ends the loop.
        auto notes = VXNewNoteEnumerator::initWithStringLocationBackwards(text, VXTextLocationMakePlain(range.location), false);
        while (VXNote* note = notes->nextNote()) {
            const VXTextLocation location = notes->noteLocation();
            if (!VXTextLocationInRootRange(range, location))
                break;
            // The last character of a note's text is left out of the check; the length test before
            // it prevents the subtraction from wrapping.
            if (note->text() && note->text()->length() > 0)
                checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
                    note->text(), pf::makeRange(0, note->text()->length() - 1), checker, false, false, true, true, nullptr);
            // Done for each note in the range, including one without text, once its marks are up
            // to date.
            note->flushCaches();
            phase.report(VXTextLocationRootOffset(location) - range.location, range.length);
        }
    }
    if (digInFloatingTextBoxes)
        visitFloatingTextBoxes(text, range, [&](pf::MutableAttributedString* box) {
            checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
                box, pf::makeRange(0, box->length()), checker, false, false, false, false, nullptr);
        });
}

// Every segment is cut into language runs and each run into chunks. The search returns at the
// first hit, so text behind that chunk is never given to the checker. With a null checker the
// segments are walked without a result.
VXTextLocationRange checkSpellingStartingAtTextLocationSpellCheckerAutotitleConfiguration(
    const pf::AttributedString* root, VXTextLocation location, VXSpellChecker* checker,
    const VXAutotitleConfiguration* autotitleConfiguration)
{
    pf::Range segment{};
    while (pf::Ref<pf::AttributedString> text =
               nextSegmentWithTextLocationSegmentRangeBackwardsDigInCitationsDigInHyperlinksDigInAutotitlesDigInAnnotationsDigInTextBoxesAutotitleConfigurationIncludeModelSegments(
                   root, &location, &segment, VXSegmentWalkOptions{.digInCitations = true,
                       .digInHyperlinks = true, .digInAutotitles = true, .digInAnnotations = true,
                       .digInTextBoxes = true, .autotitleConfiguration = autotitleConfiguration})) {
        const uint64_t end = segment.location + segment.length;
        VXTextView view(*text);
        for (uint64_t position = segment.location; position < end && checker;) {
            VXTextLanguage* language = nullptr;
            const pf::Range run = getLanguageRangeInRange(text.get(), pf::makeRange(position, end - position), &language);
            if (run.length == 0)
                break;
            const uint64_t runEnd = run.location + run.length;
            const QString spelling = language ? language->spellingLanguage() : QString();
            for (uint64_t chunkStart = run.location; !spelling.isEmpty() && chunkStart < runEnd;) {
                uint64_t chunkEnd = chunkStart;
                // Whole paragraphs are added until the minimum is reached: paragraphs of 1500 and
                // 900 characters give one chunk of 2400.
                while (chunkEnd < runEnd && chunkEnd - chunkStart < kSpellingSearchChunkLength) {
                    const pf::Range paragraph = getParagraphRangeAtOffsetIncludeEOT(view, chunkEnd, true);
                    const uint64_t paragraphEnd = paragraph.location + paragraph.length;
                    // A paragraph end that does not lie ahead moves the chunk by one character, so
                    // the loop cannot stall.
                    chunkEnd = paragraphEnd > chunkEnd ? paragraphEnd : chunkEnd + 1;
                }
                // The last paragraph may reach beyond the language run, where another spelling
                // language applies; 2400 becomes 1800 if the run ends there.
                chunkEnd = std::min(chunkEnd, runEnd);
                const std::optional<pf::Range> word = checker->firstMisspelledWordInStringRangeLanguage(
                    text.get(), pf::makeRange(chunkStart, chunkEnd - chunkStart), spelling);
                // The word's offset counts within the segment's text, so it replaces the fine
                // offset of the segment's location. That is why location must stay unchanged until
                // the segment is done.
                if (word)
                    return VXTextLocationRangeMake(VXTextLocationMakeByChangingFineOffset(word->location, location),
                                                   word->length);
                chunkStart = chunkEnd;
            }
            position = runEnd;
        }
        // Moves past the segment just searched, so that the next call continues behind it.
        location = VXTextLocationStepCharacters(int64_t(segment.length), location);
    }
    return VXTextLocationRangeMakeEmpty();
}
