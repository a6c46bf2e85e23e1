/*
 * Walks an attributed text by page range, paragraph and run, either to collect the character and
 * paragraph combinations it uses or to put chosen replacements in their place. The two walks share
 * the item arrays: collecting fills them, and replacing looks each combination up in them, so the
 * choices must be in the arrays before the replacing walk starts. Both walks recurse into texts
 * held by inline objects. When replacing, an object's own operation copies its text, runs the same
 * walk on the copy and answers a new object, or null when nothing changed, and that null travels
 * up so that the holder keeps its old value. Both walks cut the text in the same way, so what was
 * collected can be found again.
 */
#include "structure-operations/replace/VXAttributedStringStyleReplacement.h"

#include "structure-operations/replace/VXAttributeReplacementAdditions.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structure-operations/replace/VXCharacterAttributeReplaceItem.h"
#include "attributes/styles/character/VXCharacterStyle.h"
#include "structure-operations/deepattributes/VXDeepAttributeApplication.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "attributes/styles/list/VXListLevelAttributesOverride.h"
#include "attributes/interface/VXLocalization.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "structures/shared/VXOperationProgressNotifier.h"
#include "structure-operations/replace/VXParagraphAttributeReplaceItem.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "structures/objects/VXReference.h"
#include "structures/objects/VXReferenceFormat.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "text/vocabulary/VXTextView.h"
#include "structures/changes/VXTrackChangesRecording.h"

#include <algorithm>

namespace {

// Progress is told about once every this many runs.
constexpr uint64_t kStyleReplacementRunsPerReport = 201;

// Counts runs and passes the position on to the notifier, which may be null. The count is tested
// before it is raised: runs 1 to 201 only count, run 202 reports and starts again, and the next
// report comes at run 403.
class StyleReplacementProgress {
public:
    StyleReplacementProgress(VXOperationProgressNotifier* notifier, uint64_t length) : notifier_(notifier), length_(length) {}
    // Before each run.
    void runStartsAt(uint64_t offset)
    {
        if (notifier_ && runs_ >= kStyleReplacementRunsPerReport) {
            // A percentage of the text's characters, not of its runs: offset 500 in a text of 2000
            // gives 25. The length cannot be zero here, because the walks don't enter their loops
            // for an empty text.
            notifier_->updatePhaseProgress(double(offset) / double(length_) * 100.0);
            runs_ = 0;
        }
        ++runs_;
    }

private:
    VXOperationProgressNotifier* notifier_;
    uint64_t length_;
    uint64_t runs_ = 0;
};

// The inline objects whose texts the walks enter, by the first key a run
// holds.
const QString* const kStyleReplacementInlineKeys[] = {
    &kInlineTableRowGroupKey, &kInlineNoteKey, &kInlineExternalCitationKey, &kHyperlinkKey,
    &kInlineAutotitleKey,     &kInlineReferenceKey, &kInlineElementObjectKey,
};

// Answers the address of the key constant itself, not a copy. The callers tell the kinds apart by
// comparing addresses, so a new kind needs both an entry in the table and a branch in the
// collecting and the replacing function.
const QString* styleReplacementInlineKey(const pf::Dictionary* attributes)
{
    // The table's order decides when a run holds several of these keys: a run with both a note and
    // a hyperlink is handled as a note only.
    for (const QString* key : kStyleReplacementInlineKeys)
        if (attributes->objectForKey(*key))
            return key;
    return nullptr;
}

// Sets the run's end to the element's, when the element reaches further.
void extendStyleReplacementRun(pf::Range* run, pf::Range element)
{
    // Only the end moves; the start stays at the walk's offset. A run 10 to 14 in an element 8 to
    // 20 becomes 10 to 20, so its length goes from 4 to 10. An element that ends earlier, or was
    // not found, leaves the run as it is.
    if (element.location != pf::NotFound && pf::maxRange(element) > pf::maxRange(*run))
        run->length = pf::maxRange(element) - run->location;
}

// The arguments of one collecting walk, bundled so that nested texts are collected into the same
// arrays under the same area and filter. It borrows its pointers and must not outlive the call
// that built it.
struct StyleCollection {
    VXAttributeReplaceItemArray* characterItems;
    VXAttributeReplaceItemArray* paragraphItems;
    int32_t area;
    VXStyleSet* styleSet;
    bool onlyDocumentStyles;

    void addCharacterCombination(const pf::Dictionary* combination) const
    {
        VXAddCharacterReplaceCombination(characterItems, combination, area, styleSet, onlyDocumentStyles);
    }
    void addParagraphCombination(const pf::Dictionary* combination) const
    {
        VXAddParagraphReplaceCombination(paragraphItems, combination, area, styleSet, onlyDocumentStyles);
    }
    // Starts the collecting walk again on a text inside the text, which is how a note inside a
    // table cell is reached. It passes no notifier, so the phase is not started a second time, and
    // leaves page ranges out. A null text adds nothing.
    void addNested(const pf::AttributedString* text, bool doParagraphs) const
    {
        if (text)
            addCharacterAttributeItemsToArrayParagraphAttributeItemsToArrayAreaStyleSetProgressIndicatorDoPageRangesDoParagraphsOnlyDocumentStyles(
                text, characterItems, paragraphItems, area, styleSet, nullptr, false, doParagraphs, onlyDocumentStyles);
    }
};

// The texts of a run's inline object; answers the run, extended over an
// element that spans several runs.
pf::Range collectStyleCombinationsOfInline(const StyleCollection& collection, const pf::AttributedString* text,
                             const pf::Dictionary* attributes, pf::Range run)
{
    const QString* key = styleReplacementInlineKey(attributes);
    if (!key)
        return run;
    pf::Object* object = attributes->objectForKey(*key);
    // Comparing addresses is enough, since the key comes from the table of constants.
    if (key == &kInlineTableRowGroupKey) {
        // Cells are collected from their contents as rendered with the cell's resolved attributes,
        // not from the stored contents. A cell without resolved attributes is passed over.
        if (auto* group = pf::as<VXNewTableRowGroup>(object))
            for (uint64_t i = 0; i < group->cellCount(); ++i)
                if (pf::Ref<VXResolvedTableCellAttributes> resolved = group->resolvedAttributesForCellAtIndex(i))
                    collection.addNested(resolved->renderCellContents(group->cellAtIndex(i)->contents()).get(), true);
    } else if (key == &kInlineNoteKey) {
        if (auto* note = pf::as<VXNote>(object))
            collection.addNested(note->text(), true);
    } else if (key == &kInlineExternalCitationKey) {
        if (auto* citation = pf::as<VXExternalCitation>(object)) {
            // Citations, hyperlinks and autotitles are collected with paragraphs off, so their
            // texts add run combinations but no paragraph combinations or list symbols. Table
            // cells, notes and text boxes add both.
            collection.addNested(citation->tempCitation(), false);
            collection.addNested(citation->finalCitation(), false);
        }
        // The element may be cut into several runs that all carry the same object. Moving the
        // run's end to the element's end makes the walk jump over the rest; otherwise the object's
        // texts would be walked once for each run. The same holds for hyperlinks, autotitles and
        // references below.
        extendStyleReplacementRun(&run, getCitationRangeAtOffset(text, run.location));
    } else if (key == &kHyperlinkKey) {
        if (auto* link = pf::as<VXHyperlink>(object))
            collection.addNested(link->displayText(), false);
        extendStyleReplacementRun(&run, getHyperlinkRangeAtOffset(text, run.location));
    } else if (key == &kInlineAutotitleKey) {
        if (auto* autotitle = pf::as<VXAutotitle>(object))
            collection.addNested(autotitle->attributedTitle().get(), false);
        extendStyleReplacementRun(&run, getAutotitleRangeAtOffset(text, run.location));
    } else if (key == &kInlineReferenceKey) {
        // A reference has no text to walk. Its format keeps attribute dictionaries, which it adds
        // to the character array itself.
        if (auto* reference = pf::as<VXReference>(object); reference && reference->format())
            reference->format()->addCharacterAttributesToArrayAreaStyleSetOnlyDocumentStyles(
                collection.characterItems, collection.area, collection.styleSet, collection.onlyDocumentStyles);
        extendStyleReplacementRun(&run, getReferenceRangeAtOffset(text, run.location));
    } else if (auto* box = pf::as<VXTextBox>(object)) {
        // What is left is the element object key, whose object need not be a text box; other
        // objects add nothing.
        collection.addNested(box->text(), true);
    }
    return run;
}

// Collects the texts that hang on a page range rather than stand in the text: floating text boxes
// and the text overrides. The caller passes the attributes at the range's first character, which
// stand for the whole range.
void collectStyleCombinationsOfPageRange(const StyleCollection& collection, const pf::Dictionary* attributes)
{
    if (!attributes)
        return;
    if (auto* floating = pf::as<VXFloatingElementsContainer>(attributes->objectForKey(kFloatingElementsKey)))
        for (const auto& element : floating->allTextBoxes())
            if (auto* box = pf::as<VXTextBox>(element->graphicObject()))
                collection.addNested(box->text(), true);
    for (const QString& key : allHooterTextOverrideKeys())
        collection.addNested(pf::as<pf::AttributedString>(attributes->objectForKey(key)), true);
}

void collectListSymbolCombinations(const StyleCollection& collection, const pf::Dictionary* attributes)
{
    if (!attributes)
        return;
    // Each list level can override its symbol's attributes. Only a symbol that names a character
    // style is collected, and it goes to the character array, as a run's combination does.
    for (const QString& key : allListLevelOverrideKeys()) {
        auto* override = pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(key));
        pf::Dictionary* symbol = override ? override->symbolCharacterAttributes() : nullptr;
        if (symbol && symbol->objectForKey(kCharacterStyleKey))
            collection.addCharacterCombination(symbol);
    }
}

// ---- Replacement ----

struct StyleReplacement {
    // The arguments of one replacing walk, handed down unchanged through all nested texts, so that
    // changes in a note or a cell carry the same author and time as those in the outer text. The
    // pointers are borrowed.
    VXAttributeReplaceItemArray* characterItems;
    VXAttributeReplaceItemArray* paragraphItems;
    int32_t area;
    VXChangeAuthor* author;
    double timeStamp;

    // The replacement chosen for a combination, when it has an entry.
    pf::Dictionary* replacementIn(VXAttributeReplaceItemArray* items, const pf::Dictionary* combination) const
    {
        return VXChosenReplacement(items, combination, area);
    }
    // A changed copy of a nested text; none when nothing in it changed.
    pf::Ref<pf::MutableAttributedString> replacedCopy(const pf::AttributedString* text) const
    {
        if (!text)
            return nullptr;
        // The walk edits in place, so it works on a copy and the object that owns the text stays
        // untouched. If the walk reports no change the copy is dropped, and null tells the owner
        // that it needs no new object.
        auto copy = text->mutableCopy();
        if (!replaceInPlace(copy.get()))
            return nullptr;
        return copy;
    }
    bool replaceInPlace(pf::MutableAttributedString* text) const
    {
        // Nested texts are walked with page ranges off, paragraphs on and no notifier, so the
        // outer walk's progress phase goes on undisturbed. The answer must be exact, because
        // replacedCopy and the table cells decide by it whether to keep the result.
        return replaceCharacterStylesParagraphStylesAreaDoPageRangesDoParagraphsProgressIndicatorChangeAuthorTimeStamp(
            text, characterItems, paragraphItems, area, false, true, nullptr, author, timeStamp);
    }
    // The inline objects with their texts replaced; none when unchanged.
    pf::Ref<VXNote> replaced(const VXNote* note) const
    {
        return note->noteByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(characterItems, paragraphItems,
                                                                                                    area, author, timeStamp);
    }
    pf::Ref<VXExternalCitation> replaced(const VXExternalCitation* citation) const
    {
        return citation->citationByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
            characterItems, paragraphItems, area, author, timeStamp);
    }
    pf::Ref<VXHyperlink> replaced(const VXHyperlink* link) const
    {
        return link->hyperlinkByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
            characterItems, paragraphItems, area, author, timeStamp);
    }
    pf::Ref<VXAutotitle> replaced(const VXAutotitle* autotitle) const
    {
        return autotitle->autotitleByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
            characterItems, paragraphItems, area, author, timeStamp);
    }
    pf::Ref<VXReference> replaced(const VXReference* reference) const
    {
        return reference->referenceByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
            characterItems, paragraphItems, area, author, timeStamp);
    }
    pf::Ref<VXTextBox> replaced(const VXTextBox* box) const
    {
        return box->textBoxByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(characterItems, paragraphItems,
                                                                                                      area, author, timeStamp);
    }
};

// Replaces in the texts of a run's inline object, setting a changed object
// where the old one stood; answers the run, extended over an element that
// spans several runs.
pf::Range replaceStylesOfInline(const StyleReplacement& replacement, pf::MutableAttributedString* text,
                             const pf::Dictionary* attributes, pf::Range run, bool* changed)
{
    const QString* key = styleReplacementInlineKey(attributes);
    if (!key)
        return run;
    pf::Object* object = attributes->objectForKey(*key);
    // Sets the new object under the key that held the old one. A null object means nothing was
    // replaced; it and a missing or empty range leave both the text and the changed flag alone.
    auto put = [&](const pf::Ref<pf::Object>& replaced, pf::Range range) {
        if (!replaced || range.location == pf::NotFound || range.length == 0)
            return;
        text->addAttributeValueRange(*key, replaced, range);
        *changed = true;
    };
    if (key == &kInlineTableRowGroupKey) {
        // The block edits one cell's contents in place and answers whether they changed. A null
        // group coming back is ignored by put.
        if (auto* group = pf::as<VXNewTableRowGroup>(object))
            put(group->tableRowGroupByModifyingCellContentsInRangeWithBlock(
                    pf::makeRange(0, group->cellCount()),
                    [&](uint64_t, pf::MutableAttributedString* contents) { return replacement.replaceInPlace(contents); }),
                run);
    } else if (key == &kInlineNoteKey) {
        if (auto* note = pf::as<VXNote>(object))
            put(replacement.replaced(note), run);
    } else if (key == &kInlineExternalCitationKey) {
        // The new object must cover the whole element, not just the current run. With a run 10 to
        // 14 in an element 10 to 20, setting it on the run alone would leave the old object on 14
        // to 20 and split the element in two.
        const pf::Range element = getCitationRangeAtOffset(text, run.location);
        if (auto* citation = pf::as<VXExternalCitation>(object))
            put(replacement.replaced(citation), element);
        extendStyleReplacementRun(&run, element);
    } else if (key == &kHyperlinkKey) {
        const pf::Range element = getHyperlinkRangeAtOffset(text, run.location);
        if (auto* link = pf::as<VXHyperlink>(object))
            put(replacement.replaced(link), element);
        // The run grows even when nothing was replaced, so the caller matches the element once, by
        // its first run, and gives a chosen combination to all of it. This mirrors the collecting
        // walk, which adds only that first run's combination.
        extendStyleReplacementRun(&run, element);
    } else if (key == &kInlineAutotitleKey) {
        // The run is not extended: the autotitle's later runs are met again
        // and find the new autotitle, whose title is already replaced.
        if (auto* autotitle = pf::as<VXAutotitle>(object))
            if (pf::Ref<VXAutotitle> replaced = replacement.replaced(autotitle))
                put(replaced, getAutotitleRangeAtOffset(text, run.location));
    } else if (key == &kInlineReferenceKey) {
        if (auto* reference = pf::as<VXReference>(object))
            if (pf::Ref<VXReference> replaced = replacement.replaced(reference))
                put(replaced, getReferenceRangeAtOffset(text, run.location));
        extendStyleReplacementRun(&run, getReferenceRangeAtOffset(text, run.location));
    } else if (auto* box = pf::as<VXTextBox>(object)) {
        put(replacement.replaced(box), run);
    }
    return run;
}

// Replaces in the floating text boxes and the text overrides of one page range. Values are read at
// the range's first character and written back over the full range.
bool replaceStylesOfPageRange(const StyleReplacement& replacement, pf::MutableAttributedString* text, pf::Range pageRange)
{
    bool changed = false;
    // The reference keeps these attributes alive while the text is changed below, so the overrides
    // are read from the state before the floating elements were set.
    pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(pageRange.location, nullptr));
    if (!attributes)
        return false;
    if (auto* floating = pf::as<VXFloatingElementsContainer>(attributes->objectForKey(kFloatingElementsKey))) {
        // Takes every floating element, not just the text boxes, because the container is rebuilt
        // from this list; an element missing from it would be lost. Elements without a text box,
        // or with an unchanged one, keep their place as they are.
        std::vector<pf::Ref<VXFloatingElement>> elements = floating->allElements();
        bool replacedOne = false;
        for (auto& element : elements) {
            auto* box = pf::as<VXTextBox>(element->graphicObject());
            if (!box)
                continue;
            if (pf::Ref<VXTextBox> replaced = replacement.replaced(box)) {
                // The loop variable is a reference, so this swaps the entry in the list itself.
                element = element->floatingElementByReplacingGraphicObject(replaced);
                replacedOne = true;
            }
        }
        // A new container is made once, after the loop, and only if some box changed, so an
        // unchanged page range keeps its old one.
        if (replacedOne) {
            text->addAttributeValueRange(kFloatingElementsKey, VXFloatingElementsContainer::initWithAllElements(elements),
                                         pageRange);
            changed = true;
        }
    }
    for (const QString& key : allHooterTextOverrideKeys()) {
        auto* hooter = pf::as<pf::AttributedString>(attributes->objectForKey(key));
        if (pf::Ref<pf::MutableAttributedString> replaced = replacement.replacedCopy(hooter)) {
            text->addAttributeValueRange(key, replaced, pageRange);
            changed = true;
        }
    }
    return changed;
}

// The list symbols and the combination of one paragraph, after its runs.
bool replaceParagraphStyles(const StyleReplacement& replacement, pf::MutableAttributedString* text, pf::Range paragraph)
{
    bool changed = false;
    // Both steps look at the paragraph as its runs left it.
    pf::Ref<pf::Dictionary> attributes(text->attributesAtIndex(paragraph.location, nullptr));
    if (!attributes)
        return false;
    for (const QString& key : allListLevelOverrideKeys()) {
        auto* override = pf::as<VXListLevelAttributesOverride>(attributes->objectForKey(key));
        pf::Dictionary* symbol = override ? override->symbolCharacterAttributes() : nullptr;
        pf::Dictionary* chosen = symbol ? replacement.replacementIn(replacement.characterItems, symbol) : nullptr;
        // The entry is looked up first, so the track changes call is made only for a symbol that
        // is to be replaced. If that call answers false, this level keeps its symbol and the loop
        // goes on with the next.
        if (!chosen
            || !doListTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, paragraph, attributes.get(), replacement.author,
                                                                         replacement.timeStamp))
            continue;
        text->addAttributeValueRange(key, override->listLevelAttributesOverrideByAddingSymbolCharacterAttributes(chosen),
                                     paragraph);
        changed = true;
    }
    // The combination comes from the attributes read before the list symbols were set, so it is
    // matched as the runs left it.
    const pf::Ref<pf::Dictionary> combination = dictionaryByExtractingParagraphAttributes(attributes.get());
    pf::Ref<pf::Dictionary> chosen(replacement.replacementIn(replacement.paragraphItems, combination.get()));
    // As with the symbols, the track changes call is reached only with a chosen replacement and
    // can turn it down. The answer is then the flag and not false, since a list symbol may already
    // have been replaced.
    if (!chosen
        || !doParagraphTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, paragraph, attributes.get(), replacement.author,
                                                                          replacement.timeStamp))
        return changed;
    // The overrides must go before the new attributes are added. Adding only sets the keys the
    // replacement holds, so an old override it lacks would otherwise stay on the paragraph.
    removeParagraphOverridesInRange(text, paragraph);
    text->addAttributesRange(chosen.get(), paragraph);
    // A paragraph style that brings a character style gives it to the whole
    // paragraph, over what the runs were given.
    auto* style = pf::as<VXParagraphStyle>(chosen->objectForKey(xml_paragraph_style));
    // The character style is taken from the replacement's paragraph style and may be missing, in
    // which case the runs keep what the run loop gave them.
    if (auto* characterStyle = style ? pf::as<VXCharacterStyle>(style->associatedCharacterStyle()) : nullptr)
        deepApplyCharacterStyleRangeSmartDigInTablesAutotitleConfigurationChangeAuthorTimeStamp(
            text, characterStyle, paragraph, false, false, nullptr, replacement.author, replacement.timeStamp);
    return true;
}

} // namespace

// Collects from the text into the arrays, either of which may be null to leave that kind out. The
// text may be null too: it counts as empty, and a notifier still gets both its start and its
// finish.
void addCharacterAttributeItemsToArrayParagraphAttributeItemsToArrayAreaStyleSetProgressIndicatorDoPageRangesDoParagraphsOnlyDocumentStyles(
    const pf::AttributedString* text, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, VXStyleSet* styleSet,
    VXOperationProgressNotifier* progress, bool doPageRanges, bool doParagraphs, bool onlyDocumentStyles)
{
    if (progress)
        progress->phaseDidStart(VXLocalizedString("Collecting Styles..."));
    const uint64_t length = text ? text->length() : 0;
    const StyleCollection collection{characterItems, paragraphItems, area, styleSet, onlyDocumentStyles};
    StyleReplacementProgress runs(progress, length);
    for (uint64_t pageStart = 0; pageStart < length;) {
        const VXTextView view(*text);
        // The end is at least one past the start, so the loop moves on even if no later end is
        // found.
        const uint64_t pageEnd = std::max(pageStart + 1, findPageRangeEnd(view, pageStart));
        if (doPageRanges)
            collectStyleCombinationsOfPageRange(collection, text->attributesAtIndex(pageStart, nullptr));
        for (uint64_t paragraphStart = pageStart; paragraphStart < pageEnd;) {
            // A paragraph is cut off at the page range's end. With a page range ending at 40, a
            // paragraph that starts at 30 and is found to end at 55 gives the piece 30 to 40, and
            // the next page range begins its own piece at 40.
            const uint64_t paragraphEnd = std::min(pageEnd, std::max(paragraphStart + 1, findParagraphEnd(view, paragraphStart)));
            const pf::Range paragraph = pf::makeRange(paragraphStart, paragraphEnd - paragraphStart);
            if (doParagraphs) {
                // The attributes at the first character stand for the whole paragraph, which is
                // also how the replacing walk reads them.
                pf::Dictionary* attributes = text->attributesAtIndex(paragraphStart, nullptr);
                collectListSymbolCombinations(collection, attributes);
                // The list symbols above don't depend on this array, since they go to the
                // character array.
                if (paragraphItems)
                    collection.addParagraphCombination(dictionaryByExtractingParagraphAttributes(attributes).get());
            }
            for (uint64_t offset = paragraphStart; offset < paragraphEnd;) {
                runs.runStartsAt(offset);
                pf::Range run;
                // Limited to the paragraph, so text with equal attributes on both sides of a
                // paragraph end still gives two runs. The reference holds the attributes while
                // nested texts are walked.
                pf::Ref<pf::Dictionary> attributes(text->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, paragraph));
                // Text without attributes is still a run: it takes part with an empty combination
                // rather than being skipped, and the replacing walk does the same.
                if (!attributes)
                    attributes = pf::Dictionary::create();
                run = collectStyleCombinationsOfInline(collection, text, attributes.get(), run);
                if (characterItems)
                    collection.addCharacterCombination(dictionaryByExtractingCharacterAttributes(attributes.get()).get());
                // Goes on after the run, which may by now reach to the end of a spanning element.
                // Moving at least one character keeps an empty run from stopping the walk.
                offset = std::max(offset + 1, pf::maxRange(run));
            }
            paragraphStart = paragraphEnd;
        }
        pageStart = pageEnd;
    }
    if (progress)
        progress->phaseDidFinish();
}

// Replaces in place and answers whether anything was set. For each paragraph the runs come first
// and the paragraph itself last, and the page range's own texts are done before its paragraphs. A
// null text is treated as empty and answers false.
bool replaceCharacterStylesParagraphStylesAreaDoPageRangesDoParagraphsProgressIndicatorChangeAuthorTimeStamp(
    pf::MutableAttributedString* text, VXAttributeReplaceItemArray* characterItems,
    VXAttributeReplaceItemArray* paragraphItems, int32_t area, bool doPageRanges, bool doParagraphs,
    VXOperationProgressNotifier* progress, VXChangeAuthor* author, double timeStamp)
{
    if (progress)
        progress->phaseDidStart(VXLocalizedString("Replacing Styles..."));
    const uint64_t length = text ? text->length() : 0;
    const StyleReplacement replacement{characterItems, paragraphItems, area, author, timeStamp};
    StyleReplacementProgress runs(progress, length);
    bool changed = false;
    for (uint64_t pageStart = 0; pageStart < length;) {
        // Replacement changes attributes only, so the characters (and the
        // paragraph and page range ends) stay where they are.
        const VXTextView view(*text);
        const uint64_t pageEnd = std::max(pageStart + 1, findPageRangeEnd(view, pageStart));
        if (doPageRanges && replaceStylesOfPageRange(replacement, text, pf::makeRange(pageStart, pageEnd - pageStart)))
            changed = true;
        for (uint64_t paragraphStart = pageStart; paragraphStart < pageEnd;) {
            const uint64_t paragraphEnd = std::min(pageEnd, std::max(paragraphStart + 1, findParagraphEnd(view, paragraphStart)));
            const pf::Range paragraph = pf::makeRange(paragraphStart, paragraphEnd - paragraphStart);
            for (uint64_t offset = paragraphStart; offset < paragraphEnd;) {
                runs.runStartsAt(offset);
                pf::Range run;
                // A copy: the run's own changes must not change what it is
                // matched by.
                pf::Dictionary* current = text->attributesAtIndexLongestEffectiveRangeInRange(offset, &run, paragraph);
                const pf::Ref<pf::Dictionary> attributes = current ? VXReplaceAttributesCopy(current) : pf::Dictionary::create();
                // The run may come back longer, so the tracking and the replacement below cover
                // the whole element, while the combination is still that of its first run.
                run = replaceStylesOfInline(replacement, text, attributes.get(), run, &changed);
                const pf::Ref<pf::Dictionary> combination = dictionaryByExtractingCharacterAttributes(attributes.get());
                pf::Ref<pf::Dictionary> chosen(replacement.replacementIn(characterItems, combination.get()));
                // A run without a chosen replacement is never passed to the track changes call.
                // When that call answers false the run keeps its attributes, though an inline
                // object in it may already have been replaced.
                if (chosen
                    && doCharacterTrackChangesInRangeAttributesChangeAuthorTimeStamp(text, run, attributes.get(), author, timeStamp)) {
                    // Removed first for the same reason as in paragraphs: a run with an extra
                    // override would keep it if the chosen combination has no value for that key.
                    removeCharacterOverridesInRange(text, run);
                    text->addAttributesRange(chosen.get(), run);
                    changed = true;
                }
                offset = std::max(offset + 1, pf::maxRange(run));
            }
            // Has to follow the run loop. A new paragraph style can apply a character style to the
            // whole paragraph, and done earlier that would change the runs before they were
            // matched with their collected combinations.
            if (doParagraphs && replaceParagraphStyles(replacement, text, paragraph))
                changed = true;
            paragraphStart = paragraphEnd;
        }
        pageStart = pageEnd;
    }
    if (progress)
        progress->phaseDidFinish();
    return changed;
}

// ---- The inline objects' own operations ----

pf::Ref<VXNote> VXNote::noteByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
    VXChangeAuthor* author, double timeStamp) const
{
    const StyleReplacement replacement{characterItems, paragraphItems, area, author, timeStamp};
    pf::Ref<pf::MutableAttributedString> replaced = replacement.replacedCopy(text());
    // The new note takes over the stream and the runtime identification, so it differs from the
    // old one in its text only.
    return replaced ? VXNote::initWithTextStreamRuntimeID(replaced.get(), stream().get(), runtimeID()) : nullptr;
}

pf::Ref<VXExternalCitation> VXExternalCitation::citationByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
    VXChangeAuthor* author, double timeStamp) const
{
    const StyleReplacement replacement{characterItems, paragraphItems, area, author, timeStamp};
    // The two texts are replaced independently. If only the final one changed, the new citation
    // gets the old temporary text and the new final text; null is answered only when neither
    // changed.
    pf::Ref<pf::MutableAttributedString> temp = replacement.replacedCopy(tempCitation());
    pf::Ref<pf::MutableAttributedString> final = replacement.replacedCopy(finalCitation());
    if (!temp && !final)
        return nullptr;
    return citationBySettingTempCitationFinalCitation(temp ? temp.get() : tempCitation(), final ? final.get() : finalCitation());
}

pf::Ref<VXHyperlink> VXHyperlink::hyperlinkByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
    VXChangeAuthor* author, double timeStamp) const
{
    const StyleReplacement replacement{characterItems, paragraphItems, area, author, timeStamp};
    pf::Ref<pf::MutableAttributedString> replaced = replacement.replacedCopy(displayText());
    return replaced ? hyperlinkBySettingDisplayText(replaced.get()) : nullptr;
}

pf::Ref<VXAutotitle> VXAutotitle::autotitleByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
    VXChangeAuthor* author, double timeStamp) const
{
    const StyleReplacement replacement{characterItems, paragraphItems, area, author, timeStamp};
    // The title may be a temporary, which lives until the end of this statement. That is long
    // enough, because replacedCopy makes its own copy of it.
    pf::Ref<pf::MutableAttributedString> replaced = replacement.replacedCopy(attributedTitle().get());
    // The old model string length can be passed on because replacing changes attributes and not
    // characters.
    return replaced ? autotitleByReplacingAttributedTitleModelStringLength(replaced.get(), modelStringLength()) : nullptr;
}

pf::Ref<VXReference> VXReference::referenceByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray*, int32_t area, VXChangeAuthor*, double) const
{
    // Only the format's character attributes can change here, so the paragraph array, the author
    // and the time go unused.
    pf::Ref<VXReferenceFormat> replaced =
        format() ? format()->referenceFormatByReplacingCharacterAttributesArea(characterItems, area) : nullptr;
    return replaced ? referenceWithNewFormat(replaced) : nullptr;
}

pf::Ref<VXTextBox> VXTextBox::textBoxByReplacingCharacterAttributesParagraphAttributesAreaChangeAuthorTimeStamp(
    VXAttributeReplaceItemArray* characterItems, VXAttributeReplaceItemArray* paragraphItems, int32_t area,
    VXChangeAuthor* author, double timeStamp) const
{
    const StyleReplacement replacement{characterItems, paragraphItems, area, author, timeStamp};
    pf::Ref<pf::MutableAttributedString> replaced = replacement.replacedCopy(text());
    return replaced ? textBoxByReplacingText(replaced.get()) : nullptr;
}

void VXReferenceFormat::addCharacterAttributesToArrayAreaStyleSetOnlyDocumentStyles(VXAttributeReplaceItemArray* characterItems,
                                                                                   int32_t area, VXStyleSet* styleSet,
                                                                                   bool onlyDocumentStyles) const
{
    // Formats hold no paragraph combinations, hence the null paragraph array.
    const StyleCollection collection{characterItems, nullptr, area, styleSet, onlyDocumentStyles};
    // Elements may be null, and those without a character style are passed over.
    for (const auto& element : elements_)
        if (pf::Dictionary* attributes = element ? element->characterAttributes() : nullptr;
            attributes && attributes->objectForKey(kCharacterStyleKey))
            collection.addCharacterCombination(attributes);
}

pf::Ref<VXReferenceFormat> VXReferenceFormat::referenceFormatByReplacingCharacterAttributesArea(
    VXAttributeReplaceItemArray* characterItems, int32_t area) const
{
    // Only the lookup is used, which needs no author or time, so null and 0 do here.
    const StyleReplacement replacement{characterItems, nullptr, area, nullptr, 0};
    std::vector<pf::Ref<VXReferenceFormatElement>> replaced;
    bool changed = false;
    // Each element, null ones included, puts exactly one entry in the new list, so count and order
    // stay the same. With three elements and a replacement for the second, the list is old, new,
    // old.
    for (const auto& element : elements_) {
        pf::Dictionary* attributes = element ? element->characterAttributes() : nullptr;
        if (pf::Dictionary* chosen = attributes ? replacement.replacementIn(characterItems, attributes) : nullptr) {
            replaced.push_back(element->referenceFormatElementByChangingCharacterAttributes(chosen));
            changed = true;
        } else {
            replaced.push_back(element);
        }
    }
    // Without a replacement the new list is dropped and null is answered, which makes the
    // reference answer null as well.
    return changed ? formatWithNewElements(std::move(replaced)) : nullptr;
}
