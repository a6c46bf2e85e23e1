// Spelling marks and spell-as-you-type: which words are checked while the
// user types (the word just finished in mode 1, the paragraph just ended in
// mode 2), and which marks show: the word holding the caret shows none, a
// word gets its mark once the caret leaves it.

#include "text-editing/typing/VXTextEditor.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/spelling/VXSpellingMarkRenderer.h"

#include "foundation/logging/VXLog.h"
#include "attributes/language/VXTextLanguage.h"
#include "structures/shared/VXContextualActionItem.h"
#include "structure-operations/spelling/VXSpellChecker.h"
#include "structure-operations/spelling/VXSpellingMarks.h"
#include "structure-operations/textpart/VXStringAttributeOperations.h"
#include "unicode/database/VXUDB.h"

#include "pf/Array.h"
#include "pf/String.h"

namespace {

// The shared answer for "no misspelled word here". Callers test its location against NotFound.
const pf::Range kNoWord{pf::NotFound, 0};

// The word-break role of the ASCII double quote.
constexpr int32_t kDoubleQuoteRole = 10;

} // namespace

// The gate for operations that change marks. A call while not working is logged under the given
// name, while an editor without marks or text is refused silently. After true, callers may use
// stringModel() without testing it for null.
bool VXTextEditor::marksAreWorked(const char* operation)
{
    if (!working_) {
        VXLog_imp(1, "%s called while not working", operation);
        return false;
    }
    return allowSpellingMarks_ && stringModel();
}

// Finds the misspelled word that holds the offset or ends right at it. Text without a spelling
// language is not checked and gives kNoWord.
pf::Range VXTextEditor::misspelledWordRangeForOffset(uint64_t offset)
{
    VXString* string = stringModel();
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(this) : nullptr;
    if (!string || !checker)
        return kNoWord;
    auto at = [&](uint64_t o) {
        // The last character position is not looked up. Adding to o instead of subtracting from
        // the length keeps the test right for an empty text, where length() - 1 would wrap.
        if (o + 1 >= string->length())
            return kNoWord;
        VXTextLanguage* language = nullptr;
        getLanguageRangeInRange(string->attributedString(), pf::makeRange(o, 1), &language);
        if (!language || language->spellingLanguage().isEmpty())
            return kNoWord;
        return checker->misspelledWordRangeAtOffsetInStringLanguage(o, string->getString(), language->spellingLanguage());
    };
    // A caret right behind a word has the offset of the next character. In "teh cat" offset 3 is
    // the space, so the second try at offset 2 is the one that can find {0, 3}.
    pf::Range found = at(offset);
    if (found.location == pf::NotFound && offset > 0)
        found = at(offset - 1);
    // Turns any empty result into kNoWord, so callers need only test the location and two misses
    // compare equal.
    return found.length == 0 ? kNoWord : found;
}

bool VXTextEditor::selectionIsSingleMissplelledWord()
{
    if (!allowSpellingMarks_ || !selection_->isRange())
        return false;
    // The selection has to match the word exactly; a larger or smaller one does not count. The
    // menu relies on this, since a chosen guess replaces the whole selection.
    return misspelledWordRangeForOffset(selection_->lowerOffset()) == selection_->asNSRange();
}

// Uses the string without a null test, so callers have to make sure there is one, as
// marksAreWorked() does.
void VXTextEditor::rerenderMarksOfParagraphAt(uint64_t offset)
{
    // The lines showing the paragraph take its marks afresh; a line that
    // is set again later takes them from the text's attributes itself.
    VXString* string = stringModel();
    const pf::Range paragraph = string->getParagraphRangeAtOffset(offset);
    pf::Ref<VXTextFrameAccessorProvider> provider =
        owner_ ? owner_->textFrameAccessorProviderForTextEditor(this) : nullptr;
    if (provider) {
        pf::Ref<VXSpellingMarkRenderer> renderer = VXSpellingMarkRenderer::initWithTextFrameAccessorProviderTextRange(
            provider.get(), string->attributedString(), paragraph);
        // The old rendering has to go first, or a mark whose attribute was just removed would stay
        // visible.
        renderer->removeRenderingAndInvalidate();
        renderer->renderMarks();
    }
    refreshRenderingInRange(paragraph);
}

void VXTextEditor::addSpellingMarksForMisspelledWordRange(pf::Range range)
{
    // Accepting NotFound here lets callers pass on the result of misspelledWordRangeForOffset()
    // without testing it.
    if (!marksAreWorked("-[VXTextEditor addSpellingMarksForMisspelledWordRange:]") || range.location == pf::NotFound)
        return;
    setMisspelledRangePassOn(stringModel(), range, true);
    rerenderMarksOfParagraphAt(range.location);
}

void VXTextEditor::removeSpellingMarksForMisspelledWordRange(pf::Range range)
{
    if (!marksAreWorked("-[VXTextEditor removeSpellingMarksForMisspelledWordRange:]") || range.location == pf::NotFound)
        return;
    // If no mark was removed, the paragraph's lines need no new rendering.
    if (!removeSpellingMarksInRange(stringModel(), range))
        return;
    rerenderMarksOfParagraphAt(range.location);
}

void VXTextEditor::setSpellingMarksForOffset(uint64_t offset)
{
    if (allowSpellingMarks_)
        addSpellingMarksForMisspelledWordRange(misspelledWordRangeForOffset(offset));
}

void VXTextEditor::removeSpellingMarksForOffset(uint64_t offset)
{
    if (allowSpellingMarks_)
        removeSpellingMarksForMisspelledWordRange(misspelledWordRangeForOffset(offset));
}

void VXTextEditor::updateSpellingMarksForMoveFromTo(uint64_t from, uint64_t to)
{
    const pf::Range left = misspelledWordRangeForOffset(from);
    const pf::Range entered = misspelledWordRangeForOffset(to);
    // Equal ranges mean that the caret stayed within one misspelled word or that neither place has
    // one, so no mark changes. When the caret goes from 2 to 6 in "teh cat", with only "teh"
    // misspelled, left is {0, 3} and gets its mark, while entered is kNoWord and its removal does
    // nothing.
    if (left == entered)
        return;
    removeSpellingMarksForMisspelledWordRange(entered);
    addSpellingMarksForMisspelledWordRange(left);
}

// Has to run before the selection changes, because didChangeSelection() needs the old lower offset
// to find the word the caret left.
void VXTextEditor::willChangeSelection()
{
    if (allowSpellingMarks_ && spellAsYouTypeMode() != 0)
        selectionLowerOffsetBeforeMove_ = selection_->lowerOffset();
}

void VXTextEditor::didChangeSelection()
{
    // Reset on every selection change, whatever the spelling settings.
    checkpointAutoText_ = pf::NotFound;
    // Only the lower end counts, so extending a selection at its upper end changes no marks.
    if (allowSpellingMarks_ && spellAsYouTypeMode() != 0 && selection_->lowerOffset() != selectionLowerOffsetBeforeMove_)
        updateSpellingMarksForMoveFromTo(selectionLowerOffsetBeforeMove_, selection_->lowerOffset());
    // The owner is told last, when the marks already fit the new selection.
    if (owner_)
        owner_->selectionDidChangeForTextEditor(this);
}

// Clears the marks of the words at the two ends of the selection; misspelled words wholly between
// them keep theirs. updateSpellingMarksBeforeLeavingEditor() later puts marks back at both ends.
void VXTextEditor::updateSpellingMarksAroundSelection()
{
    if (!allowSpellingMarks_ || spellAsYouTypeMode() == 0)
        return;
    removeSpellingMarksForOffset(selection_->lowerOffset());
    if (selection_->isRange())
        removeSpellingMarksForOffset(selection_->higherOffset());
}

// Checks one paragraph without going into notes, text boxes or tables; the caller decides about
// inlines. The string is not tested for null, so callers go through marksAreWorked() first.
void VXTextEditor::checkParagraphAt(uint64_t offset, bool digInInlines)
{
    VXString* string = stringModel();
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(this) : nullptr;
    if (!checker)
        return;
    const pf::Range paragraph = string->getParagraphRangeAtOffset(offset);
    checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
        string->attributedString(), paragraph, checker, false, false, false, digInInlines, nullptr);
    // The flush comes before the rendering, and it keeps the new marks from becoming an undo step
    // of their own.
    string->flushChangesWithoutUndo();
    rerenderMarksOfParagraphAt(paragraph.location);
}

// The word at the caret is kept free of marks while the user works in it, so it has to get its
// mark when the editor is left. For a range both ends are handled. Mode 2 then checks the whole
// paragraph, mode 1 only the word.
void VXTextEditor::updateSpellingMarksBeforeLeavingEditor()
{
    if (!marksAreWorked("-[VXTextEditor updateSpellingMarksBeforeLeavingEditor]"))
        return;
    const int32_t mode = spellAsYouTypeMode();
    if (selection_->isRange() && mode != 0) {
        setSpellingMarksForOffset(selection_->lowerOffset());
        setSpellingMarksForOffset(selection_->higherOffset());
    }
    if (mode == 2)
        checkParagraphAt(selection_->lowerOffset(), false);
    else if (mode == 1)
        setSpellingMarksForOffset(selection_->lowerOffset());
}

void VXTextEditor::spellingTriggerAtOffsetIsParagraphTrigger(uint64_t offset, bool paragraphTrigger)
{
    // The work starts from the character before the offset. At 0 there is none, and the
    // subtraction would wrap.
    if (!marksAreWorked("-[VXTextEditor spellingTriggerAtOffset:isParagraphTrigger:]") || offset == 0)
        return;
    VXString* string = stringModel();
    if (paragraphTrigger) {
        const pf::Range ended = string->getParagraphRangeAtOffset(offset - 1);
        // A paragraph of one character is skipped; an empty one holds nothing but its break.
        if (ended.length > 1)
            checkParagraphAt(offset - 1, true);
        return;
    }
    uint64_t at = offset - 1;
    // In a text that starts with "teh" in double quotes, offset 5 gives at = 4, the closing quote.
    // Stepping back to 3 puts the lookup inside the word at {1, 3}.
    if (VXUDBGetCharacterWordBreakRole(string->getCharacterAtIndex(at)) == kDoubleQuoteRole && at > 0)
        --at;   // a word followed by a closing quote
    const pf::Range word = misspelledWordRangeForOffset(at);
    // Sets the mark on the text only. Unlike addSpellingMarksForMisspelledWordRange(), it does not
    // render the paragraph again.
    if (word.location != pf::NotFound)
        setMisspelledRangePassOn(string, word, false);
}

// Does not test allowSpellingMarks_ itself; checkSpellingInSelection() and learnSelectedWord() do
// that before they call it.
void VXTextEditor::checkSpellingInRange(pf::Range range)
{
    VXString* string = stringModel();
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(this) : nullptr;
    if (!string || !checker)
        return;
    // Both ends are widened to whole words so that no fragment is checked as a word. In "teh cat
    // sat" the range {5, 1} gives start = 4 and end = 7, so all of "cat" is checked. The std::max
    // keeps the requested end if the word found there ends earlier.
    const uint64_t start = string->getWordRangeAtOffset(range.location).location;
    const uint64_t end = pf::maxRange(string->getWordRangeAtOffset(pf::maxRange(range)));
    const pf::Range words = pf::makeRange(start, std::max(end, pf::maxRange(range)) - start);
    checkSpellingInRangeSpellCheckerDigInNotesDigInFloatingTextBoxesDigInTablesDigInInlinesProgressNotifier(
        string->attributedString(), words, checker, true, true, true, true, nullptr);
    string->flushChangesWithoutUndo();
    // The range can cover many paragraphs, so it is marked for redrawing as a whole instead of
    // paragraph by paragraph.
    string->demageRenderingAtRange(words);
}

void VXTextEditor::checkSpellingInSelection()
{
    if (allowSpellingMarks_)
        checkSpellingInRange(selection_->asNSRange());
}

// ---- the context menu ----

namespace {

// The menu items carry these strings and performContextualActionWithItem() compares against them,
// so both sides have to use the same constants.
const QString kCorrectSpelling = QStringLiteral("tarsinCorrectSpelling:");
const QString kIgnoreSpelling = QStringLiteral("tarsinIgnoreSpelling:");
const QString kLearnSpelling = QStringLiteral("tarsinLearnSpelling:");
const QString kNoSuggestions = QStringLiteral("tarsinNoSpellingSuggestions:");

} // namespace

pf::Ref<pf::MutableArray> VXTextEditor::spellingContextualItems()
{
    auto items = pf::MutableArray::create();
    addSpellingContextualActions(items.get());
    return items;
}

// Adds at least one item and always returns true. The language is looked up only for a range, so
// with a mere caret it stays null and the menu says there are no suggestions.
bool VXTextEditor::addSpellingContextualActions(pf::MutableArray* items)
{
    VXString* string = stringModel();
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(this) : nullptr;
    VXTextLanguage* language = nullptr;
    if (string && selection_->isRange())
        getLanguageRangeInRange(string->attributedString(), pf::makeRange(selection_->lowerOffset(), 1), &language);
    if (selectionIsSingleMissplelledWord() && language && !language->spellingLanguage().isEmpty()) {
        std::optional<QStringList> guesses = checker ? checker->guessesForWordRangeInStringLanguage(
                                                           selection_->asNSRange(), string->getString(),
                                                           language->spellingLanguage())
                                                     : std::nullopt;
        // Each guess also travels as the item's represented object, which is where
        // performContextualActionWithItem() reads the replacement from. Without guesses the
        // separator is left out too, but ignoring and learning are still offered.
        for (const QString& guess : guesses ? *guesses : QStringList())
            items->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetActionRepresentedObject(
                guess, QString(), this, kCorrectSpelling, pf::String::make(guess)));
        if (guesses && !guesses->isEmpty())
            items->addObject(VXContextualActionItem::seperatorItem());
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction(
            QStringLiteral("Ignore spelling"), this, kIgnoreSpelling));
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction(
            QStringLiteral("Learn spelling"), this, kLearnSpelling));
    } else {
        // respondsToContextualAction() does not list this action, so the entry only informs the
        // user.
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleTargetAction(
            QStringLiteral("No Spelling Suggestions"), this, kNoSuggestions));
    }
    return true;
}

bool VXTextEditor::respondsToContextualCommand(VXCommand command) const { return isOwnMenuCommand(command); }

bool VXTextEditor::performContextualCommandWithItem(VXCommand command, VXContextualActionItem*)
{
    return performOwnMenuCommand(command);
}

bool VXTextEditor::respondsToContextualAction(const QString& action) const
{
    return action == kCorrectSpelling || action == kIgnoreSpelling || action == kLearnSpelling ||
           action == VXTarsinChangeNoteStreamAction;
}

bool VXTextEditor::performContextualActionWithItem(const QString& action, VXContextualActionItem* item)
{
    // An item without a string object changes nothing, yet the action still counts as handled. The
    // guess replaces whatever is selected at this moment.
    if (action == kCorrectSpelling) {
        auto* guess = item ? pf::as<pf::String>(item->representedObject()) : nullptr;
        if (guess)
            replaceSelectionWithString(guess->value());
        return true;
    }
    if (action == VXTarsinChangeNoteStreamAction) {
        tarsinChangeNoteStream(item);
        return true;
    }
    if (action == kLearnSpelling) {
        learnSelectedWord();
        return true;
    }
    if (action == kIgnoreSpelling) {
        VXSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(this) : nullptr;
        if (checker && selection_->isRange()) {
            const pf::Range word = selection_->asNSRange();
            // Only the selected occurrence loses its mark here. Unlike learnSelectedWord(), this
            // does not check the rest of the text again.
            checker->ignoreWord(getStringOfRange(word));
            removeSpellingMarksForMisspelledWordRange(word);
        }
        return true;
    }
    return false;
}

void VXTextEditor::learnSelectedWord()
{
    VXString* string = stringModel();
    VXSpellChecker* checker = owner_ ? owner_->spellCheckerForTextEditor(this) : nullptr;
    if (!string || !checker || !selection_->isRange())
        return;
    const pf::Range word = selection_->asNSRange();
    VXTextLanguage* language = nullptr;
    getLanguageRangeInRange(string->attributedString(), pf::makeRange(word.location, 1), &language);
    // Without a language at the word, an empty one is passed. If the checker does not take the
    // word, its mark stays.
    if (!checker->learnWordLanguage(getStringOfRange(word), language ? language->spellingLanguage() : QString()))
        return;
    // The word is now known everywhere: its other places lose their marks
    // as this text is checked again.
    removeSpellingMarksForMisspelledWordRange(word);
    // With spell-as-you-type off, the full check is skipped and only the selected word loses its
    // mark.
    if (allowSpellingMarks_ && spellAsYouTypeMode() != 0)
        checkSpellingInRange(pf::makeRange(0, string->length()));
}
