/*
 * Replaces texts held by objects inside an outer text, without touching the original text.
 * rewriteNestedObjectAtOffset picks a rewriter by the attributes of a run; the rewriter fetches
 * the object, hands its nested text to the caller's processor and compares the answer with what it
 * passed in. Another pointer means a change, so a new object is built and goes in through
 * text.writable(), which makes the copy on the first write. Objects on one character are swapped
 * as an attribute and keep the length, while tables, autotitles, citations and hyperlinks are
 * replaced by a model string that may be longer or shorter. Returned offsets therefore count in
 * the changed text. rewriteNestedPageTexts works on page ranges instead of runs and belongs after
 * the runs.
 */
#include "structure-operations/revisions/VXNestedTextRewriting.h"

#include "structures/autotitles/VXAutotitle.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "attributes/styles/autotitle/VXAutotitleFormat.h"
#include "structures/autotitles/VXAutotitleStream.h"
#include "structures/citations/VXExternalCitation.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXHyperlink.h"
#include "text/helpers/VXModelTextHelpers.h"
#include "structures/tables/VXNewTableDefinition.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "structures/notes/VXNote.h"
#include "text/ranges/VXQuantizing.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"

#include "pf/Dictionary.h"

namespace {

// Runs the processor over every cell of the row group; a copy of the group
// holding the changed cells, or none.
pf::Ref<VXNewTableRowGroup> nestedRowGroupWithProcessedCells(const VXNewTableRowGroup* rowGroup, uint64_t offset,
                                                             const VXNestedTextProcessor& process)
{
    auto changed = rowGroup->tableRowGroupByModifyingCellContentsInRangeWithBlock(
        pf::makeRange(0, rowGroup->cellCount()), [&](uint64_t cellIndex, pf::MutableAttributedString* contents) {
            // The processor gets the mutable cell text itself, so "unchanged" means answering that
            // same pointer. An equal text in another object still counts as a change, and a null
            // answer leaves the cell as it was.
            VXNestedTextPlace place;
            place.kind = VXNestedTextKind::TableCell;
            place.offset = offset;
            place.cellIndex = cellIndex;
            auto result = process(contents, place);
            if (!result || result.get() == contents)
                return false;
            contents->setAttributedString(result.get());
            return true;
        });
    return pf::dynamicCast<VXNewTableRowGroup>(changed);
}

// The Ref holds the dictionary while a caller builds a model string from it or runs the processor
// on texts it contains.
pf::Ref<pf::Dictionary> nestedAttributesAt(const pf::AttributedString* s, uint64_t offset)
{
    return pf::Ref<pf::Dictionary>(s->attributesAtIndex(offset, nullptr));
}

} // namespace

uint64_t rewriteTableRowGroupAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process)
{
    auto* rowGroup = pf::as<VXNewTableRowGroup>(text.current()->attributeAtIndex(kInlineTableRowGroupKey, offset, nullptr));
    if (rowGroup) {
        // Only the attribute of this one character is replaced, so offset + 1 is right with or
        // without a change. Cell flags and formulas are not updated on this path;
        // rewriteTableAtOffset does that.
        if (auto changed = nestedRowGroupWithProcessedCells(rowGroup, offset, process))
            text.writable()->addAttributeValueRange(kInlineTableRowGroupKey, changed, pf::makeRange(offset, 1));
    }
    return offset + 1;
}

uint64_t rewriteTableAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process)
{
    // The offset may lie anywhere in the table, as the range found covers all of it. Without a
    // table the walk still moves on by one character.
    const pf::Range table = getTableRangeAtOffset(text.current(), offset);
    if (table.length == 0)
        return offset + 1;
    VXTableRowGroupArray rowGroups = VXNewTableRowGroup::rowGroupArrayOfTableAtOffset(text.current(), offset);
    bool anyChanged = false;
    bool flagsChanged = false;
    for (uint64_t i = 0; i < rowGroups.size(); ++i) {
        // Row group i sits on character table.location + i: in a table starting at 40 the third
        // group is announced with offset 42. The text is not written during this loop, so these
        // places stay valid to its end.
        auto changed = nestedRowGroupWithProcessedCells(rowGroups[i].get(), table.location + i, process);
        if (!changed)
            continue;
        anyChanged = true;
        // Flags are brought up to date on the new copy before it enters the array, so the formula
        // check below already sees them.
        if (changed->updateCellFlags())
            flagsChanged = true;
        rowGroups[i] = changed;
    }
    if (!anyChanged)
        return table.location + table.length;
    // Changed flags alone are enough to resolve formulas again. Otherwise the table definition of
    // the first row group decides, and the empty test has to come before front().
    if (flagsChanged || (!rowGroups.empty() && rowGroups.front()->tableDefinition() &&
                         rowGroups.front()->tableDefinition()->containsFormulas()))
        rowGroups = VXNewTableRowGroup::tableRowGroupsByCheckingAndResolvingFormulas(rowGroups);
    // The model string is built before the replacement because it takes its surrounding attributes
    // from the character at the offset, which the replacement overwrites.
    auto model = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
        rowGroups, nestedAttributesAt(text.current(), offset).get());
    text.writable()->replaceCharactersInRangeWithAttributedString(table, model.get());
    // Counted with the new model's length, not the old table's, so that the walk neither skips
    // text behind the table nor enters it twice.
    return table.location + model->length();
}

uint64_t rewriteNoteAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process)
{
    auto* note = pf::as<VXNote>(text.current()->attributeAtIndex(kInlineNoteKey, offset, nullptr));
    if (!note || !note->text())
        return offset + 1;
    VXNestedTextPlace place;
    place.kind = VXNestedTextKind::Note;
    place.offset = offset;
    place.noteRuntimeID = note->runtimeID();
    auto result = process(note->text(), place);
    if (result && result.get() != note->text()) {
        // The new note takes over the stream and runtime ID of the old one, so that only its text
        // differs. If no note can be made, the outer text stays as it is.
        auto replacement = VXNote::initWithTextStreamRuntimeID(result.get(), note->stream().get(), note->runtimeID());
        if (replacement)
            text.writable()->addAttributeValueRange(kInlineNoteKey, replacement, pf::makeRange(offset, 1));
    }
    return offset + 1;
}

uint64_t rewriteAutotitleAtOffset(VXCopyOnWriteText& text, uint64_t offset,
                                  const VXAutotitleConfiguration* configuration, const VXNestedTextProcessor& process)
{
    const pf::Range range = getAutotitleRangeAtOffset(text.current(), offset);
    auto* autotitle = pf::as<VXAutotitle>(text.current()->attributeAtIndex(kInlineAutotitleKey, offset, nullptr));
    // With nothing to process the walk goes to the end of the run, but at least one character on.
    // At offset 20, a run at 20 of length 5 gives 25, and an empty range at 0 gives 21; without
    // the maximum the walk could stand still or go back.
    if (!autotitle || range.length == 0 || !autotitle->attributedTitle())
        return std::max(range.location + range.length, offset + 1);
    VXAutotitleStream* stream =
        configuration ? configuration->streamWithIdentification(autotitle->streamIdentification()) : nullptr;
    // Without a configuration, a stream or a main format the title counts as not shown, but it is
    // processed all the same.
    VXAutotitleFormat* mainFormat = stream ? stream->mainFormat() : nullptr;
    VXNestedTextPlace place;
    place.kind = VXNestedTextKind::AutotitleTitle;
    place.offset = range.location;
    place.shown = mainFormat && mainFormat->containsTitleElement();
    auto title = autotitle->attributedTitle();
    auto result = process(title.get(), place);
    if (!result || result.get() == title.get())
        return range.location + range.length;
    // Without its stream's main format the run keeps its length: nothing
    // else can tell how long the title shows.
    const uint64_t modelLength =
        mainFormat ? mainFormat->modelStringLengthWithTitle(result.get()) : autotitle->modelStringLength();
    auto replaced = autotitle->autotitleByReplacingAttributedTitleModelStringLength(result.get(), modelLength);
    // Read before the run is replaced. The marker type found there is handed on to the new model
    // string along with the other attributes.
    auto attributes = nestedAttributesAt(text.current(), offset);
    auto model = replaced->modelStringMarker(attributes.get(), pf::as<VXMarkerType>(attributes->objectForKey(kMarkerKey)));
    text.writable()->replaceCharactersInRangeWithAttributedString(range, model.get());
    // If a run at 100 had 6 characters and its new model has 9, the walk goes on at 109, not at
    // 106.
    return range.location + model->length();
}

uint64_t rewriteCitationAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process)
{
    const pf::Range range = getCitationRangeAtOffset(text.current(), offset);
    auto* citation =
        pf::as<VXExternalCitation>(text.current()->attributeAtIndex(kInlineExternalCitationKey, offset, nullptr));
    if (!citation || range.length == 0)
        return std::max(range.location + range.length, offset + 1);
    VXNestedTextPlace place;
    place.offset = range.location;
    pf::Ref<pf::AttributedString> temporary(citation->tempCitation());
    pf::Ref<pf::AttributedString> final(citation->finalCitation());
    // Both texts share one place, whose kind and shown flag are set anew for each call. A missing
    // text stays missing without a call, and a null answer becomes the old text, so the pointer
    // comparison below reads it as unchanged.
    auto processed = [&](const pf::Ref<pf::AttributedString>& nested, VXNestedTextKind kind, bool shown) {
        if (!nested)
            return nested;
        place.kind = kind;
        place.shown = shown;
        auto result = process(nested.get(), place);
        return result ? result : nested;
    };
    // Both texts are processed, whichever is displayed, so that the hidden one keeps step. The two
    // shown flags are opposites: exactly one text is announced as shown.
    auto newTemporary = processed(temporary, VXNestedTextKind::CitationTemporaryText, !citation->renderAsFinal());
    auto newFinal = processed(final, VXNestedTextKind::CitationFinalText, citation->renderAsFinal());
    // One changed text is enough to rebuild the citation; the other is then passed on as it was.
    if (newTemporary.get() == temporary.get() && newFinal.get() == final.get())
        return range.location + range.length;
    auto replaced = citation->citationBySettingTempCitationFinalCitation(newTemporary.get(), newFinal.get());
    auto model = replaced->modelString(nestedAttributesAt(text.current(), offset).get());
    text.writable()->replaceCharactersInRangeWithAttributedString(range, model.get());
    return range.location + model->length();
}

uint64_t rewriteHyperlinkAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process)
{
    const pf::Range range = getHyperlinkRangeAtOffset(text.current(), offset);
    auto* hyperlink = pf::as<VXHyperlink>(text.current()->attributeAtIndex(kHyperlinkKey, offset, nullptr));
    if (!hyperlink || range.length == 0 || !hyperlink->displayText())
        return std::max(range.location + range.length, offset + 1);
    VXNestedTextPlace place;
    place.kind = VXNestedTextKind::HyperlinkText;
    place.offset = range.location;
    auto result = process(hyperlink->displayText(), place);
    if (!result || result.get() == hyperlink->displayText())
        return range.location + range.length;
    auto replaced = hyperlink->hyperlinkBySettingDisplayText(result.get());
    // Like the other runs, the model string needs the attributes at the offset and so comes before
    // the replacement.
    auto model = replaced->modelString(nestedAttributesAt(text.current(), offset).get());
    text.writable()->replaceCharactersInRangeWithAttributedString(range, model.get());
    return range.location + model->length();
}

bool rewriteInlineTextBoxAtOffset(VXCopyOnWriteText& text, uint64_t offset, const VXNestedTextProcessor& process)
{
    auto* box = pf::as<VXTextBox>(text.current()->attributeAtIndex(kInlineElementObjectKey, offset, nullptr));
    if (!box)
        return false;
    // A box without text still answers true: the character is dealt with and the caller steps over
    // it.
    if (!box->text())
        return true;
    VXNestedTextPlace place;
    place.kind = VXNestedTextKind::InlineTextBox;
    place.offset = offset;
    auto result = process(box->text(), place);
    if (result && result.get() != box->text())
        text.writable()->addAttributeValueRange(kInlineElementObjectKey, box->textBoxByReplacingText(result.get()),
                                                pf::makeRange(offset, 1));
    return true;
}

void rewriteHooterOverrides(VXCopyOnWriteText& text, const VXNestedTextProcessor& process)
{
    uint64_t start = 0;
    while (start < text.current()->length()) {
        // The view is made anew in each round because a write in the round before may have
        // replaced the current text by its copy. The maximum makes every round advance by at least
        // one character.
        const uint64_t end = std::max(findPageRangeEnd(VXTextView(*text.current()), start), start + 1);
        auto attributes = nestedAttributesAt(text.current(), start);
        // Changed overrides are gathered first and added in one go; keys that did not change are
        // not in this dictionary and keep their values.
        auto changed = pf::MutableDictionary::create();
        for (const QString& key : allHooterTextOverrideKeys()) {
            auto* override = pf::as<pf::AttributedString>(attributes->objectForKey(key));
            if (!override)
                continue;
            VXNestedTextPlace place;
            place.kind = VXNestedTextKind::HooterOverride;
            place.offset = start;
            place.hooterKey = key;
            auto result = process(override, place);
            if (result && result.get() != override)
                changed->setObjectForKey(result, key);
        }
        // The values were read at the first character but are written over the whole page range.
        // Only attributes change, so the end found above still holds.
        if (changed->count())
            text.writable()->addAttributesRange(changed.get(), pf::makeRange(start, end - start));
        start = end;
    }
}

void rewriteFloatingTextBoxes(VXCopyOnWriteText& text, const VXNestedTextProcessor& process)
{
    uint64_t start = 0;
    while (start < text.current()->length()) {
        const uint64_t end = std::max(findPageRangeEnd(VXTextView(*text.current()), start), start + 1);
        auto* container =
            pf::as<VXFloatingElementsContainer>(text.current()->attributeAtIndex(kFloatingElementsKey, start, nullptr));
        if (container) {
            bool changed = false;
            // The loop works on its own list of elements. Assigning through the reference puts a
            // new element in the old one's position, and elements without a text box go into the
            // new container unchanged.
            std::vector<pf::Ref<VXFloatingElement>> elements = container->allElements();
            for (auto& element : elements) {
                auto* box = pf::as<VXTextBox>(element->graphicObject());
                if (!box || !box->text())
                    continue;
                VXNestedTextPlace place;
                place.kind = VXNestedTextKind::FloatingTextBox;
                place.offset = start;
                place.floatingElementID = element->identification();
                auto result = process(box->text(), place);
                if (!result || result.get() == box->text())
                    continue;
                element = element->floatingElementByReplacingGraphicObject(box->textBoxByReplacingText(result.get()));
                changed = true;
            }
            if (changed)
                text.writable()->addAttributeValueRange(kFloatingElementsKey,
                                                        VXFloatingElementsContainer::initWithAllElements(elements),
                                                        pf::makeRange(start, end - start));
        }
        start = end;
    }
}

// The attributes must be those at the offset in the current text: they only choose the branch, and
// the rewriters read the object from the text again. After a call the caller has to ask for the
// text's length anew, since a run may have grown or shrunk.
uint64_t rewriteNestedObjectAtOffset(VXCopyOnWriteText& text, uint64_t offset, const pf::Dictionary* attributes,
                                     const VXNestedTextDigging& digging, const VXNestedTextProcessor& process)
{
    // Tables and notes are entered whatever the digging says; the later branches depend on its
    // flags.
    if (attributes->objectForKey(kInlineTableRowGroupKey))
        return digging.wholeTables ? rewriteTableAtOffset(text, offset, process)
                                   : rewriteTableRowGroupAtOffset(text, offset, process);
    if (attributes->objectForKey(kInlineNoteKey))
        return rewriteNoteAtOffset(text, offset, process);
    if (digging.digInAutotitles && attributes->objectForKey(kInlineAutotitleKey))
        return rewriteAutotitleAtOffset(text, offset, digging.configuration, process);
    if (!digging.digInInlines)
        return pf::NotFound;
    if (attributes->objectForKey(kInlineExternalCitationKey))
        return rewriteCitationAtOffset(text, offset, process);
    if (attributes->objectForKey(kHyperlinkKey))
        return rewriteHyperlinkAtOffset(text, offset, process);
    // Comes last because no key is tested beforehand: the call itself finds out whether there is a
    // text box. On pf::NotFound the caller has to move on by itself.
    if (rewriteInlineTextBoxAtOffset(text, offset, process))
        return offset + 1;
    return pf::NotFound;
}

// Page ranges are looked up in the text as it stands now, so a run replaced afterwards could shift
// them. Floating text boxes are read after the overrides are written and so start from that
// result.
void rewriteNestedPageTexts(VXCopyOnWriteText& text, const VXNestedTextDigging& digging,
                            const VXNestedTextProcessor& process)
{
    if (digging.digInHooters && text.current()->length())
        rewriteHooterOverrides(text, process);
    if (digging.digInFloatingTextBoxes && text.current()->length())
        rewriteFloatingTextBoxes(text, process);
}
