// Typing and deletion: the edit frame every change of the text follows,
// insertion at the selection, typed-character conversion with typographer
// quotes, the next paragraph style and auto text, typing over a range,
// breaks, deletion by character and word, and the typing sequence that
// makes consecutive keystrokes one undo step.

#include "text-editing/typing/VXTextEditor.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXSettingsEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "attributes/styles/VXTextModelStyleAdditions.h"
#include "attributes/styles/paragraph/VXParagraphStyle.h"
#include "attributes/styles/set/VXDocumentStyleEnvironment.h"
#include "attributes/styles/set/VXStyleSet.h"
#include "attributes/styles/set/VXStyleSetStyleArray.h"
#include "attributes/values/VXOptional.h"
#include "structure-operations/editing/VXStringEditing.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "text/attributes/VXAttributeDictionaries.h"
#include "unicode/database/VXUDB.h"

#include "pf/String.h"

namespace {

// Conversion turns a typed character of this value into a question mark, so a keystroke does not
// put a second end mark into the text.
constexpr char16_t kEndOfText = 0x0003;
constexpr char16_t kParagraphBreak = 0x000D;
constexpr char16_t kLineBreak = 0x2028;

// Characters a word is made of when words are deleted.
bool isWordDeletionCharacter(char16_t c)
{
    // The two role lists in this file differ: role 16 counts here but not for spelling, while 9
    // and 10 count for spelling but not here. A change to one list should not be copied to the
    // other unchecked.
    switch (VXUDBGetCharacterWordBreakRole(c)) {
    case 2: case 8: case 12: case 13: case 14: case 15: case 16: return true;
    default: return false;
    }
}

// Roles that keep a word going in spell-as-you-type per word.
bool continuesWordForSpelling(char16_t c)
{
    switch (VXUDBGetCharacterWordBreakRole(c)) {
    case 2: case 8: case 9: case 10: case 12: case 13: case 14: case 15: return true;
    default: return false;
    }
}

} // namespace

// Null when there is no owner or the owner supplies no manager, which is why callers test the
// result each time. The const_cast is needed because the owner's callbacks take a non-const
// editor.
VXUndoManager* VXTextEditor::undoManager() const { return owner_ ? owner_->undoManagerForTextEditor(const_cast<VXTextEditor*>(this)) : nullptr; }

// A null author means the edit is made without change tracking; blockTrackChanges relies on this
// by passing null in place of this result.
VXChangeAuthor* VXTextEditor::changeAuthor() const
{
    VXTrackChangesInfoProvider* provider =
        owner_ ? owner_->trackChangesInfoProviderForTextEditor(const_cast<VXTextEditor*>(this)) : nullptr;
    return provider ? provider->changeAuthor() : nullptr;
}

bool VXTextEditor::hideDeletions() const
{
    const VXTrackChangesDisplayMode* mode =
        owner_ ? owner_->trackChangesDisplayModeForTextEditor(const_cast<VXTextEditor*>(this)) : nullptr;
    return mode && mode->shouldHideDeletions();
}

// The range is the one from before the change, and delta is the new length minus the old:
// replacing 3 characters by 5 reports +2. Insertion at the selection does not come through here;
// it hands the client to the replacement call instead.
void VXTextEditor::tellLengthChange(pf::Range replaced, int64_t delta)
{
    VXElementLengthChangeNotificationClient* client =
        owner_ ? owner_->lengthChangeNotificationClientForTextEditor(this) : nullptr;
    if (client)
        client->elementLengthChangedAtTextLocationRangeDelta(VXDocumentTextRange::plainRange(replaced).get(), delta);
}

// ---- the typing sequence ----

void VXTextEditor::willContinueTyping(bool force)
{
    // A run continues when the caret still stands where the last keystroke left it. Typing one
    // character at 4 stores 5, so a key pressed at 5 joins the run, while one pressed after a
    // click at 2 starts another. Call this before the undo manager's willChange, and pair it with
    // didType after the edit, which reads the flag set here.
    if (force || (inTypingSequance_ && selection_->isCaretAt(caretOffset_))) {
        if (VXUndoManager* undo = undoManager())
            undo->leaveOpen();
        willStartTyping_ = false;
    } else {
        willStartTyping_ = true;
    }
}

void VXTextEditor::didType()
{
    // The first keystroke of a run leaves its undo step open here, after its change is made. Later
    // keystrokes have already done so in willContinueTyping.
    if (willStartTyping_)
        if (VXUndoManager* undo = undoManager())
            undo->leaveOpen();
    inTypingSequance_ = true;
    willStartTyping_ = false;
    // The next willContinueTyping compares against this offset, so it must be taken after the edit
    // has placed the caret.
    caretOffset_ = selection_->lowerOffset();
}

// ---- insertion ----

void VXTextEditor::insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
    const pf::AttributedString* text, bool respectRangingAttributes, bool select, bool clearTypingSequance,
    bool blockTrackChanges, bool checkSpellingIfOn)
{
    // Both checks come before the triggers are disabled, so this early return leaves no disable
    // without its enable.
    VXString* string = stringModel();
    if (!string || !text)
        return;
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    // These pairs nest: insertion of plain characters and typing hold their own disable around
    // this one. Each disable needs its enable on the same path, whatever is added in between.
    disableEditorTriggers();
    abortMarkedText();
    if (VXUndoManager* undo = undoManager())
        undo->willChange();
    // The selection is read as the range to replace, so whatever moves it must run before this
    // point. The range that comes back may cover more than the new text, because a tracked
    // deletion can stay in the model.
    const pf::Range replaced =
        replaceTextInRangeWithAttributedStringLocationLengthChangeClientChangeAuthorShouldHideDeletionRespectRangingAttributesPreferRangingAttributesAtStartAutotitleConfiguration(
            VXTextReplacement{.string = string,
                              .range = selection_->asNSRange(),
                              .replacement = text,
                              .client = owner_ ? owner_->lengthChangeNotificationClientForTextEditor(this) : nullptr,
                              .author = blockTrackChanges ? nullptr : changeAuthor(),
                              .shouldHideDeletion = hideDeletions(),
                              .respectRangingAttributes = respectRangingAttributes,
                              .configuration = owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr});
    const uint64_t end = pf::maxRange(replaced);
    // The new text is counted back from the end of the returned range. If 3 deleted characters
    // stay at 10 and 5 are inserted after them, the range is 10 to 18, and the new text is 13 to
    // 18.
    const uint64_t n = text->length();
    if (checkSpellingIfOn && allowSpellingMarks_ && spellAsYouTypeMode() != 0)
        checkSpellingInRange(pf::makeRange(end - n, n));
    if (select)
        selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(end - n, end, true));
    else
        selection_->setCaretLeadingEdge(end, true);
    // The parameter hides the method of the same name, so the call needs this-> to compile.
    if (clearTypingSequance)
        this->clearTypingSequance();
    triggerScrollToSelection(1);
    enableEditorTriggers();
}

// Gives plain characters the null style, the formatting held for text about to be typed, and
// passes them on as attributed text. The owner is told of the edit here and again by the call
// below, so its handler must accept more than one notice for a single insertion.
void VXTextEditor::insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(
    const QString& characters, bool select, bool clearTypingSequance, bool checkSpellingIfOn, VXTextLanguage* language)
{
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    disableEditorTriggers();
    // When text is being replaced, the formatting is taken from the first replaced character. This
    // has to happen before the insertion, while that character is still there.
    if (selection_->isRange())
        setNullStyleFromIndex(selection_->lowerOffset());
    setNullStyleLanguage(language);
    // The entries are copied into a new dictionary, so later changes to the null style do not
    // reach text already inserted.
    auto attributes = pf::MutableDictionary::create();
    attributes->addEntriesFromDictionary(mutableNullStyle());
    pf::Ref<pf::AttributedString> text = pf::AttributedString::create(characters, attributes);
    insertAttributedCharactersAtSelectionRespectRangingAttributesSelectClearTypingSequanceBlockTrackChangesCheckSpellingIfOn(
        text.get(), false, select, clearTypingSequance, false, checkSpellingIfOn);
    enableEditorTriggers();
}

void VXTextEditor::replaceSelectionWithString(const QString& string)
{
    // Leaves the new text selected, whereas insertStringAtSelection leaves a caret after it. Both
    // end the typing run, so the next keystroke is not merged into this step.
    insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(string, true, true, false,
                                                                                     nullptr);
}

void VXTextEditor::insertStringAtSelection(const QString& string)
{
    insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(string, false, true, false,
                                                                                     nullptr);
    triggerSpellingMarksUpdate();
}

// ---- typing ----

void VXTextEditor::typeStringAtSelectionTextLanguage(const QString& string, VXTextLanguage* language)
{
    VXString* model = stringModel();
    if (!model)
        return;
    disableEditorTriggers();
    // The whole string is one modification of the model, closed after didType. Every start needs
    // its end, so a new early return must not be placed between them.
    model->startModification();
    // While an input method has marked text, the run is continued by force, without comparing the
    // caret to the stored offset.
    willContinueTyping(markedText_->hasRange());
    if (VXUndoManager* undo = undoManager())
        undo->willChange();
    // Characters go in one UTF-16 unit at a time because conversion looks at the character before
    // the caret. A quote in the middle of the string therefore sees the unit inserted just before
    // it.
    for (QChar unit : string)
        typeCharacterAtSelectionTextLanguage(unit.unicode(), language);
    didType();
    model->endModification();
    enableEditorTriggers();
    triggerSpellingMarksUpdate();
}

// Gives the style for the paragraph a break opens, or null when none applies. It applies just at
// the end of a paragraph: in a paragraph of five letters, a break at 5 finds the mark there and
// looks up the next style, while a break at 3 splits the paragraph and returns null.
pf::Ref<VXParagraphStyle> VXTextEditor::nextStyleForBreakAtSelection(char16_t character) const
{
    VXString* string = stringModel();
    if (!string || !VXUDBCharacterIsParagraphBreak(character))
        return nullptr;
    const uint64_t higher = selection_->higherOffset();
    if (higher >= string->length() || !VXUDBCharacterIsParagraphBreak(string->getCharacterAtIndex(higher)))
        return nullptr;
    // The paragraph's style is read from its closing mark, which is the character at the caret
    // here.
    auto* style = pf::as<VXParagraphStyle>(string->attributedString()->attributeAtIndex(xml_paragraph_style, higher, nullptr));
    auto* next = style ? pf::as<VXOptional>(style->attributeForKey(xml_x_next_style_name)) : nullptr;
    auto* name = next ? pf::as<pf::String>(next->object()) : nullptr;
    VXDocumentStyleEnvironment* environment =
        owner_ ? owner_->styleEnvironmentForTextEditor(const_cast<VXTextEditor*>(this)) : nullptr;
    VXStyleSet* set = environment ? environment->styleSet() : nullptr;
    VXStyleSetStyleArray* styles = set ? set->paragraphStylesArray() : nullptr;
    if (!name || !styles)
        return nullptr;
    return pf::Ref<VXParagraphStyle>(pf::as<VXParagraphStyle>(styles->styleWithName(name->value())));
}

void VXTextEditor::typeCharacterAtSelectionTextLanguage(char16_t character, VXTextLanguage* language)
{
    VXString* string = stringModel();
    if (!string)
        return;
    // Replacing a range can remove the text the checkpoint points into, so the auto text candidate
    // starts afresh.
    if (selection_->isRange())
        checkpointAutoText_ = pf::NotFound;
    QString insert;
    bool spellingTrigger = false, paragraphTrigger = false;
    // Must run before the insertion, since it reads the character in front of the caret. The
    // returned character drives the decisions about breaks below, while the string is what gets
    // inserted; the two can differ.
    const char16_t c =
        convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(character, &insert, &spellingTrigger,
                                                                            &paragraphTrigger);
    // Looked up before the insertion too: afterwards the caret has moved past the new break, and
    // the test for the end of a paragraph would look at another place.
    pf::Ref<VXParagraphStyle> nextStyle = nextStyleForBreakAtSelection(c);

    if (markedText_->hasRange()) {
        // The typed text takes the place of what the input method composed.
        disableEditorTriggers();
        const pf::Range marked = markedText_->range();
        // Selecting the marked range makes the ordinary insertion replace it.
        selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(marked.location, pf::maxRange(marked), true));
        insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(insert, false, false, false,
                                                                                         language);
        markedText_->setRangeIsReplace(pf::makeRange(pf::NotFound, 0), false);
        enableEditorTriggers();
        // Leaving here means that text committed over a composition gets no next style, spelling
        // trigger or auto text.
        return;
    }
    insertCharactersAtSelectionSelectClearTypingSequanceCheckSpellingIfOnTextLanguage(insert, false, false, false,
                                                                                     language);
    if (nextStyle) {
        // The caret is now in the paragraph after the break. With five letters and a mark, a break
        // typed at 5 puts the caret at 6, so the second paragraph gets the style and the first
        // keeps its own.
        const pf::Range paragraph = string->getParagraphRangeAtOffset(selection_->lowerOffset());
        // Keeps the undo step open, so that the style change joins the break that caused it.
        if (VXUndoManager* undo = undoManager())
            undo->leaveOpen();
        applyParagraphAttributeValueRangeAutotitleConfigurationApplyAssociatedCharacterStyleSmartCharacterStyleApplicationChangeAuthor(
            string, xml_paragraph_style, pf::Ref<pf::Object>(nextStyle), paragraph,
            owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr, true, true, changeAuthor());
        // The null style still describes the paragraph before the break. Without picking it again,
        // the next character would be typed in the old formatting.
        pickNullStyleFromCaret();
    }
    // The offset where the typed text begins is the caret less the length of the inserted string,
    // not less one, as conversion may yield several units. The comparison keeps the unsigned
    // subtraction from wrapping.
    const uint64_t lower = selection_->lowerOffset();
    const uint64_t inserted = uint64_t(insert.size());
    if (spellingTrigger)
        spellingTriggerAtOffsetIsParagraphTrigger(lower >= inserted ? lower - inserted : 0, paragraphTrigger);
    // Auto text: the candidate runs from the checkpoint to the caret.
    const uint64_t typedAt = lower >= inserted ? lower - inserted : 0;
    // The checkpoint stays at the start of the run and moves back when typing happens before it.
    // Typing three letters from 10 sets it to 10 at the first, and after the third the candidate
    // is 10 to 13.
    if (checkpointAutoText_ == pf::NotFound || checkpointAutoText_ > typedAt)
        checkpointAutoText_ = typedAt;
    // After a paragraph break the checkpoint equals the caret, so the candidate is empty and
    // cannot reach back into the previous paragraph.
    if (VXUDBCharacterIsParagraphBreak(c))
        checkpointAutoText_ = lower;
    VXSnippetExpander* expander = owner_ ? owner_->snippetExpanderForTextEditor(this) : nullptr;
    if (expander && checkpointAutoText_ < lower) {
        uint64_t replaced = 0;
        // The expander may match just the tail of the candidate and reports that tail's length.
        // With the caret at 13 and a reported 3, the range 10 to 13 is replaced. The bound against
        // the caret keeps the start from wrapping below zero.
        const QString expansion = expander->expansionForCandidateTextReplacedLength(
            string->substringWithRange(pf::makeRange(checkpointAutoText_, lower - checkpointAutoText_)), &replaced);
        if (!expansion.isEmpty() && replaced <= lower)
            typeStringInRangeTextLanguage(expansion, pf::makeRange(lower - replaced, replaced), nullptr);
    }
}

// Returns the normalised character and fills in the text to insert, which follows the typographer
// options when they supply a conversion. It changes neither text nor selection, so it can run
// ahead of the edit.
char16_t VXTextEditor::convertTypedCharacterStringToInsertIsSpellingTriggerParagraphTrigger(char16_t character,
                                                                                           QString* stringToInsert,
                                                                                           bool* isSpellingTrigger,
                                                                                           bool* paragraphTrigger)
{
    *isSpellingTrigger = false;
    *paragraphTrigger = false;
    std::optional<QString> converted;
    const VXTypographerQuotesOptions* options = typographerQuotesOptions();
    VXString* string = stringModel();
    char16_t c = character;
    // During composition, straight quotes are handed to the options as marker characters, and the
    // preceding character is the one before the marked range, since the marked text is about to be
    // replaced.
    if (markedText_->hasRange() && options) {
        if (c == u'"')
            c = VXDoubleQuoteMarker;
        else if (c == u'\'')
            c = VXSingleQuoteMarker;
        const uint64_t at = markedText_->range().location;
        const char16_t preceding = at > 0 && string ? string->getCharacterAtIndex(at - 1) : 0;
        converted = options->convertCharacterToBeinsertedAfterCharacter(&c, preceding);
    } else {
        const uint64_t at = selection_->lowerOffset();
        const char16_t preceding = at > 0 && string ? string->getCharacterAtIndex(at - 1) : 0;
        if (options)
            converted = options->convertCharacterToBeinsertedAfterCharacter(&c, preceding);
    }
    // This runs after the options so that markers they leave unconverted turn back into plain
    // quotes and do not reach the text. A line feed becomes the paragraph break the model uses.
    if (c == kEndOfText)
        c = u'?';
    else if (c == 0x000A)
        c = kParagraphBreak;
    else if (c == VXSingleQuoteMarker)
        c = u'\'';
    else if (c == VXDoubleQuoteMarker)
        c = u'"';
    // Mode 1 triggers on a character that does not continue a word, mode 2 on a paragraph break.
    // The test uses the normalised character, so a typed line feed counts as a paragraph break.
    if (allowSpellingMarks_) {
        const int32_t mode = spellAsYouTypeMode();
        if (mode == 1)
            *isSpellingTrigger = !continuesWordForSpelling(c);
        else if (mode == 2 && VXUDBCharacterIsParagraphBreak(c))
            *isSpellingTrigger = *paragraphTrigger = true;
    }
    *stringToInsert = converted ? *converted : QString(QChar(c));
    return c;
}

// Replaces a given range rather than the selection, then shifts the selection to fit; auto text
// uses it to put in an expansion.
void VXTextEditor::typeStringInRangeTextLanguage(const QString& string, pf::Range range, VXTextLanguage*)
{
    VXString* model = stringModel();
    if (!model)
        return;
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    disableEditorTriggers();
    willContinueTyping();
    // Read before the removal, so the new text takes the formatting of the first character it
    // replaces.
    pf::Ref<pf::Dictionary> attributes = characterAttributesAtIndex(range.location);
    pf::Ref<pf::AttributedString> text = pf::AttributedString::create(string, attributes);
    model->startModification();
    if (VXUndoManager* undo = undoManager())
        undo->willChange();
    uint64_t start = range.location, remaining = 0;
    if (range.length > 0) {
        // The removal is given no author while the insertion below is given one, so an expansion
        // records the new text as a change but not the loss of the typed shortcut.
        const pf::Range removed =
            removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(model, range, nullptr,
                                                                                                    false, false, true);
        start = removed.location;
        remaining = removed.length;
    }
    // The text goes in after whatever the removal left in place, and is marked as a replacement
    // when there was something to remove.
    insertAttributedCharactersOffsetRespectRangingAttributesVirtualBreakSpecChangeAuthorIsReplaceAutotitleConfiguration(
        model, text.get(), start + remaining, false, 0, changeAuthor(), range.length > 0,
        owner_ ? owner_->autotitleConfigurationForTextEditor(this) : nullptr);
    // Replacing 3 characters by 12 with nothing left over gives +9. When the lengths match, the
    // delta is 0, and both the notice to the client and the selection update are skipped.
    const int64_t delta = int64_t(remaining + text->length()) - int64_t(range.length);
    if (delta != 0) {
        VXTextLocationRange selected =
            VXTextLocationRangeMake(VXTextLocationMakePlain(selection_->lowerOffset()), selection_->length());
        selected = VXTextLocationRangeAdjustForChangeInRange(selected, delta, VXTextLocationRangeMake(VXTextLocationMakePlain(range.location), range.length));
        tellLengthChange(range, delta);
        const pf::Range r = VXTextLocationRangeGetRange(selected);
        selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(r.location, pf::maxRange(r), true));
    }
    model->endModification();
    didType();
    enableEditorTriggers();
}

void VXTextEditor::insertBreak(char16_t breakCharacter)
{
    VXString* string = stringModel();
    if (!string)
        return;
    // Where paragraphs are not allowed, a line break is the one break that still gets through.
    if (!allowParagraphs_ && breakCharacter != kLineBreak)
        return;
    if (selection_->isCaret() && breakCharacter != kLineBreak && breakCharacter != kParagraphBreak) {
        // A page, column or section break takes the place of a paragraph
        // mark beside the caret that carries no list level.
        const uint64_t at = selection_->anchore();
        auto markWithoutList = [&](uint64_t offset) {
            return string->getCharacterAtIndex(offset) == kParagraphBreak &&
                   !string->attributedString()->attributeAtIndex(kListLevel, offset, nullptr);
        };
        // The mark before the caret is tried first. Selecting it makes the typing below replace
        // it, so the break does not leave an empty paragraph beside it. In the second case the
        // bound excludes the last character of the text: with length 10, a mark at 8 can be taken,
        // one at 9 cannot.
        if (at > 0 && markWithoutList(at - 1))
            selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(at - 1, at, true));
        else if (at + 1 < string->length() && markWithoutList(at))
            selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(at, at + 1, true));
    }
    typeStringAtSelectionTextLanguage(QString(QChar(breakCharacter)), nullptr);
    // A break ends the typing run it closes: undo takes back a paragraph
    // with its Return, and what is typed after the break is a step of its own.
    clearTypingSequance();
}

// ---- deletion ----

pf::Range VXTextEditor::deleteTextAtSelectionForwardSmartAtomic(bool forward, bool smart, bool atomic)
{
    VXString* string = stringModel();
    if (!string)
        return pf::makeRange(pf::NotFound, 0);
    if (owner_)
        owner_->willPerformEditForTextEditor(this);
    markedText_->reset();
    disableEditorTriggers();
    string->startModification();
    if (atomic)
        clearTypingSequance();
    else
        willContinueTyping();
    VXChangeAuthor* author = changeAuthor();
    const bool hide = hideDeletions();
    pf::Range result = pf::makeRange(pf::NotFound, 0);
    bool removed = false;
    // Reports the length that really changed. Removing 5 characters outright returns length 0 and
    // reports -5; if all 5 stay as tracked deletions, the delta is 0.
    auto remove = [&](pf::Range range, bool preferAtStart) {
        if (VXUndoManager* undo = undoManager())
            undo->willChange();
        result = removeCharactersInRangeChangeAuthorHideDeletionsIsReplacePreferRangingAttributesAtStart(
            string, range, author, hide, false, preferAtStart);
        tellLengthChange(range, int64_t(result.length) - int64_t(range.length));
        removed = true;
    };
    if (selection_->isRange()) {
        // The wider smart range is used when both the caller asks for it and the selection was
        // itself made smart.
        const pf::Range range = smart && selection_->isSmart() ? selection_->rangeForSmartDelete() : selection_->asNSRange();
        // Taken before the removal, so text typed next keeps the formatting of what was deleted.
        setNullStyleFromIndex(range.location);
        // Saved before the removal, which may alter the selection.
        const bool wasSmart = selection_->isSmart();
        remove(range, true);
        // Tracked deletions that stay visible remain selected. Otherwise the caret goes to where
        // the text was.
        if (author && !hide && result.length > 0)
            selection_->adaptToRangePositionSmart(result, wasSmart);
        else
            selection_->setCaretLeadingEdge(result.location, true);
    } else if (forward) {
        // The model decides how far one step reaches, so characters made of several units are not
        // split. A length of 0 means there is nothing to delete on that side.
        const pf::Range quantum = string->getQuantizedRangeForOffsetForward(selection_->anchore(), true);
        if (quantum.length > 0) {
            remove(quantum, false);
            // The caret is placed after any text kept as a tracked deletion, so pressing the key
            // again moves on to the next character. Deleting backward places it in front for the
            // same reason.
            selection_->setCaretLeadingEdge(result.location + result.length, true);
        }
    } else if (selection_->anchore() > 0) {
        const pf::Range quantum = string->getQuantizedRangeForOffsetForward(selection_->anchore(), false);
        if (quantum.length > 0) {
            setNullStyleFromIndex(quantum.location);
            remove(quantum, true);
            selection_->setCaretLeadingEdge(result.location, true);
        }
    }
    if (removed)
        triggerScrollToSelection(1);
    string->endModification();
    enableEditorTriggers();
    // An atomic deletion skips this, so the next keystroke starts a new run.
    if (!atomic)
        didType();
    triggerSpellingMarksUpdate();
    return result;
}

void VXTextEditor::deleteWordBackward()
{
    VXString* string = stringModel();
    if (!string)
        return;
    if (selection_->isRange()) {
        deleteTextAtSelectionForwardSmartAtomic(false, true, false);
        return;
    }
    const uint64_t caret = selection_->anchore();
    if (caret == 0)
        return;
    // Steps back over characters that are not part of a word, then takes the whole word before
    // them. With a three-letter word at 4 to 7, then a comma and a space, a caret at 9 stops at 6
    // and deletes 4 to 9, punctuation included.
    uint64_t at = caret - 1;
    while (at > 0 && !isWordDeletionCharacter(string->getCharacterAtIndex(at)))
        --at;
    const uint64_t start = string->getWordRangeAtOffset(at).location;
    if (start == caret)
        return;
    selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(start, caret, true));
    // Smart deletion is off, so exactly the computed range goes and no neighbouring space with it.
    deleteTextAtSelectionForwardSmartAtomic(false, false, false);
}

void VXTextEditor::deleteWordForward()
{
    VXString* string = stringModel();
    if (!string)
        return;
    if (selection_->isRange()) {
        deleteTextAtSelectionForwardSmartAtomic(false, true, false);
        return;
    }
    const uint64_t caret = selection_->anchore();
    // The last index holds the end of text, so it bounds the search and the deletion, and a caret
    // there has nothing to delete.
    const uint64_t last = string->length() - 1;   // the end of text
    if (caret >= last)
        return;
    uint64_t at = caret;
    // Steps over what lies between the caret and the next word. With a caret at 3 before a comma,
    // a space and a word at 5 to 8, the search stops at 5 and 3 to 8 is deleted.
    while (at < last && !isWordDeletionCharacter(string->getCharacterAtIndex(at)))
        ++at;
    const pf::Range word = string->getWordRangeAtOffset(at < last ? at + 1 : last);
    if (word.length == 0)
        return;
    // A word range may reach past the end of text, so it is cut there to leave the final character
    // in place.
    const uint64_t end = std::min(pf::maxRange(word), last);
    if (end <= caret)
        return;
    selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(caret, end, true));
    deleteTextAtSelectionForwardSmartAtomic(false, false, false);
}

// ---- commands ----

void VXTextEditor::insertNewline()
{
    // The owner sees each command first, and a true result means it has dealt with it, so the
    // editor does nothing more. The commands below follow the same pattern.
    if (owner_ && owner_->textEditorDoCommand(this, VXCommand::InsertNewline))
        return;
    insertBreak(kParagraphBreak);
}

void VXTextEditor::insertTab()
{
    if (owner_ && owner_->textEditorDoCommand(this, VXCommand::InsertTab))
        return;
    // A tab goes in as typed text and stays in the typing run, unlike a newline, which ends it.
    typeStringAtSelectionTextLanguage(QStringLiteral("\t"), nullptr);
}

void VXTextEditor::insertBacktab()
{
    if (owner_ && owner_->textEditorDoCommand(this, VXCommand::InsertBacktab))
        return;
    // There is no editing action for this command here, so an owner that declines it is asked to
    // beep.
    if (owner_)
        owner_->beepForTextEditor(this);
}

void VXTextEditor::deleteForwardSmart()
{
    // Differs from deleteForward just in the command offered to the owner; the deletion that
    // follows is the same.
    if (owner_ && owner_->textEditorDoCommand(this, VXCommand::Delete))
        return;
    deleteTextAtSelectionForwardSmartAtomic(true, true, false);
}

void VXTextEditor::deleteBackward()
{
    if (owner_ && owner_->textEditorDoCommand(this, VXCommand::DeleteBackward))
        return;
    deleteTextAtSelectionForwardSmartAtomic(false, true, false);
}

void VXTextEditor::deleteForward()
{
    if (owner_ && owner_->textEditorDoCommand(this, VXCommand::DeleteForward))
        return;
    deleteTextAtSelectionForwardSmartAtomic(true, true, false);
}
