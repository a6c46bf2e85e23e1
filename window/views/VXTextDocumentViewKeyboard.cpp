// The keyboard and input-method side of the paged document view: keys are
// turned into text or commands for the pane's editor, fast typing is merged
// into one editor call, and an input method's composition is shown as
// marked text until it commits.
#include "window/views/VXFieldViewKeyEvents.h"
#include "window/views/VXCommandTable.h"
#include "window/views/VXTextDocumentView.h"
#include "window/views/VXTextDocumentViewAccessibility.h"
#include "window/pages/VXPageView.h"

#include "multipart-editing/controller/VXEditorController.h"

#include "multipart-editing/editor/VXMultipartEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/language/VXTextLanguageManager.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text-editing/typing/VXAttributesEditor.h"
#include "pf/ui/Application.h"
#include "text-editing/typing/VXTextEditor.h"

#include <algorithm>
#include <vector>

namespace {

// The language typed text takes: the one the user chose, followed to the
// keyboard's input source when they asked for that.
VXTextLanguage* keyboardInputLanguage()
{
    return VXTextLanguageManager::sharedManager()->currentInputLanguage(true);
}

// Control+L (with Shift, Control+Shift+L) on whichever key the layout
// labels L; with Alt as well the key goes on to the editor.
bool keyboardIsInputLanguageKey(const pf::ui::KeyEvent& event)
{
    // Only a key that gives exactly one character can match. The character is lower-cased first,
    // so the "L" that Shift produces matches as well as "l"; performKeyEquivalent looks at Shift
    // afterwards to pick the action.
    return (event.modifiers & pf::ui::ModifierCommand) && !(event.modifiers & pf::ui::ModifierOption) &&
           event.charactersIgnoringModifiers.size() == 1 &&
           event.charactersIgnoringModifiers.at(0).toLower() == QLatin1Char('l');
}

constexpr char16_t kKeyboardDirectionBreakingSpace = 0xF500;
constexpr char16_t kKeyboardLineBreak = 0x2028;
constexpr char16_t kKeyboardSoftHyphen = 0x00AD;
constexpr char16_t kKeyboardPageBreak = 0x000C;

} // namespace

// The editor is asked for afresh on each call and not kept, because entering a table cell or a
// title changes which editor is current. Null means the view has no owner or the owner has no
// editor, so callers test it. The cast lets const queries such as hasMarkedText use an owner
// method that takes a non-const view.
VXMultipartEditor* VXTextDocumentView::keyboardEditor() const
{
    return owner_ ? owner_->multipartEditorForDocumentView(const_cast<VXTextDocumentView&>(*this)) : nullptr;
}

bool VXTextDocumentView::performKeyEquivalent(const pf::ui::KeyEvent& event)
{
    // A view without the keyboard focus leaves the key alone, so that it neither changes the
    // language nor runs a shortcut in an editor the user is not typing in.
    if (!isFirstResponder())
        return false;
    if (keyboardIsInputLanguageKey(event)) {
        // What was typed before keeps the language it was typed in.
        flushKeyBuffer();
        VXTextLanguageManager* languages = VXTextLanguageManager::sharedManager();
        if (event.modifiers & pf::ui::ModifierShift)
            languages->cycleInputLanguage();
        else
            languages->toggleInputLanguage();
        return true;
    }
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    if (!text)
        return false;
    // The editor's shortcuts (bold, italic, underline) act on the text as
    // typed so far.
    flushKeyBuffer();
    // The key's characters are taken without modifiers, and Shift and Command travel separately as
    // flags. The editor's answer is returned as it is, so a shortcut it declines can still be
    // handled elsewhere.
    VXKeyEquivalentEvent equivalent;
    equivalent.key.characters = event.charactersIgnoringModifiers;
    if (event.modifiers & pf::ui::ModifierShift)
        equivalent.modifiers |= VXKeyEquivalentShift;
    if (event.modifiers & pf::ui::ModifierCommand)
        equivalent.modifiers |= VXKeyEquivalentCommand;
    return text->performKeyEquivalent(equivalent);
}

// A key passes through these tests in order: movement keys flush, quotes are converted, an
// overriding command runs, F1 to F8 go to the owner, and what is left is interpreted as text or a
// command. Only that last step can leave keys in the buffer. Backspace and Delete are spared the
// first flush so that a run of deletions can be merged like a run of letters.
void VXTextDocumentView::keyDown(const pf::ui::KeyEvent& incoming)
{
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* text = editor ? editor->currentEditor() : nullptr;
    pf::ui::KeyEvent event = incoming;
    // Movement and function keys never wait behind buffered text.
    if (event.key != pf::ui::Key::Other && event.key != pf::ui::Key::Backspace && event.key != pf::ui::Key::Delete)
        flushKeyBuffer();
    // A selector left from an earlier key would otherwise turn this key's text into that command.
    overridingSelector_.clear();
    // During a composition the key is passed on unconverted and is never buffered, since the
    // composition has to be updated key by key.
    const bool marked = text && text->hasMarkedText();
    if (!marked)
        event = VXConvertKeyEventForSpecialFeatures(event, VXTextEditor::fixHebrewQuotes(),
                                                    VXTextEditor::typographerQuotesEnabled());
    const QString overriding = VXOverrideSelectorForKeyEvent(event, false);
    if (!overriding.isEmpty()) {
        flushKeyBuffer();
        // Stored as well as passed, because insertTextReplacementRange and doCommandBySelector
        // both give a stored selector precedence. It is cleared again after the command so that it
        // cannot reach the next key.
        overridingSelector_ = overriding;
        doCommandBySelector(overriding);
        overridingSelector_.clear();
        return;
    }
    // The owner counts these keys from zero: F1 arrives as 0 and F8 as 7. Higher function keys
    // fall through to the ordinary interpretation below.
    if (event.key == pf::ui::Key::Function && event.functionKey >= 1 && event.functionKey <= 8) {
        flushKeyBuffer();
        if (owner_)
            owner_->functionKeyForDocumentView(uint32_t(event.functionKey - 1), *this);
        return;
    }
    if (event.modifiers & pf::ui::ModifierCommand)
        flushKeyBuffer();
    // While another key is waiting, this one's text or deletion is only collected. If "a" and "b"
    // each find a key waiting and "c" does not, the buffer grows to "ab", then "c" is added and
    // "abc" goes to the editor in one call. With no keyDownIsWaiting callback set, each key is
    // written at once.
    if (!marked && keyDownIsWaiting && keyDownIsWaiting()) {
        doBufferKeys_ = true;
        VXInterpretKeyEvent(*this, event);
        doBufferKeys_ = false;
        return;
    }
    VXInterpretKeyEvent(*this, event);
    // The last key of a run may itself produce neither text nor a deletion; this flush then writes
    // what the earlier keys left behind.
    flushKeyBuffer();
}

void VXTextDocumentView::didBecomeFirstResponder()
{
    if (owner_)
        owner_->textViewBecameFirstResponder(*this);
}

void VXTextDocumentView::didResignFirstResponder()
{
    // Buffered keys are written before the owner hears of the change, while the editor they were
    // typed for can still be reached through it.
    flushKeyBuffer();
    if (owner_)
        owner_->textViewResignedFirstResponder(*this);
}

// The clipboard's keys belong to the window's Edit menu, as does every
// other key the view has no command for.
void VXTextDocumentView::passKeyOn(const pf::ui::KeyEvent& event) { View::keyDown(event); }

void VXTextDocumentView::insertText(const QString& text)
{
    // A location of NotFound stands for "no range given", which sends the text to the selection by
    // way of the key buffer.
    insertTextReplacementRange(text, pf::makeRange(pf::NotFound, 0));
}

// Text takes one of four ways: a stored selector runs instead of it, a composition is committed
// with it, text without a range goes to the key buffer, and text with a range is typed straight
// into that range.
void VXTextDocumentView::insertTextReplacementRange(const QString& text, pf::Range replacement)
{
    if (!overridingSelector_.isEmpty()) {
        // The selector is copied and the member cleared before the command runs. A command that
        // itself inserts text comes back through this method and must not find the selector still
        // set, or it would start again.
        const QString selector = overridingSelector_;
        overridingSelector_.clear();
        flushKeyBuffer();
        doCommandBySelector(selector);
        return;
    }
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    // Typing can open a table cell that is pressed but has no editor yet. If that gives no editor
    // either, the text is dropped.
    if (!current && editor)
        current = enterPressedTableCell(*editor);
    if (!current)
        return;
    if (current->hasMarkedText()) {
        // An input method commits: its text takes the composition's place.
        setMarkedTextSelectedRangeReplacementRange(text, pf::makeRange(uint64_t(text.size()), 0), replacement);
        current->unmarkText();
        return;
    }
    // The range is checked against the current text before it is used. NotFound, whether passed in
    // or returned here, means the selection.
    replacement = VXReplacementRangeInText(replacement, current->textLength());
    if (replacement.location == pf::NotFound) {
        bufferInsertedText(text);
        return;
    }
    if (owner_ && !owner_->editingEnabledForDocumentView(*this))
        return;
    flushKeyBuffer();
    current->unmarkText();
    current->typeStringInRangeTextLanguage(text, replacement, keyboardInputLanguage());
}

void VXTextDocumentView::doCommandBySelector(const QString& incoming)
{
    QString selector = incoming;
    // A stored selector wins over the one passed in and is used up here, so it runs once.
    if (!overridingSelector_.isEmpty()) {
        selector = overridingSelector_;
        overridingSelector_.clear();
    }
    // A selector that names no known command still writes out the buffered keys, so they do not
    // wait for a later event.
    if (const std::optional<VXCommand> command = VXCommandNamed(selector))
        performCommand(*command);
    else
        flushKeyBuffer();
}

// Deletions are collected, and every other command first flushes and then goes to the editor, with
// undo, redo and cancel left to the owner. The result is true on each path, even when the command
// only beeped or found nothing to do.
bool VXTextDocumentView::performCommand(VXCommand command)
{
    VXMultipartEditor* editor = keyboardEditor();
    if (editor && editor->currentEditor()) {
        // Single deletions must branch off before the flush below, or a run of them could never
        // build up in the buffer.
        if (command == VXCommand::DeleteForward || command == VXCommand::DeleteBackward) {
            bufferDeletion(command == VXCommand::DeleteForward);
            return true;
        }
    }
    // Every other command acts on the text as it stands, buffered keys in.
    flushKeyBuffer();
    // Escape leaves a header or footer being edited for the page's text.
    if (command == VXCommand::CancelOperation && owner_)
        if (VXEditorController* controller = owner_->editorControllerForDocumentView(*this);
            controller && controller->acceptHooter())
            return true;
    if (performEditorCommand(command) || !owner_)
        return true;
    switch (command) {
    case VXCommand::Undo:
        if (owner_->canUndoForDocumentView(*this))
            owner_->undoForDocumentView(*this);
        else
            pf::ui::Application::beep();
        break;
    case VXCommand::Redo:
        if (owner_->canRedoForDocumentView(*this))
            owner_->redoForDocumentView(*this);
        else
            pf::ui::Application::beep();
        break;
    case VXCommand::CancelOperation:
        owner_->cancelOperationForDocumentView(*this);
        break;
    default:
        break;
    }
    return true;
}

// True means the command needs no further handling, including when it was refused or had no
// effect; false lets performCommand try the owner. The groups are ordered by what they need:
// scrolling needs no editor, movement and insertion check for one themselves, and the rest require
// a current editor.
bool VXTextDocumentView::performEditorCommand(VXCommand command)
{
    // The scrolling keys work with or without an editor.
    switch (command) {
    case VXCommand::ScrollPageUp:
        scrollPageUp();
        return true;
    case VXCommand::ScrollPageDown:
        scrollPageDown();
        return true;
    case VXCommand::PageUp:
        pageUp();
        return true;
    case VXCommand::PageDown:
        pageDown();
        return true;
    case VXCommand::MoveScreenUp:
    case VXCommand::MoveScreenDown:
    case VXCommand::MoveScreenUpAndModifySelection:
    case VXCommand::MoveScreenDownAndModifySelection:
        // Four commands share one call: the first argument is true for the two downward ones, the
        // second for the two that extend the selection.
        moveScreenExtend(command == VXCommand::MoveScreenDown || command == VXCommand::MoveScreenDownAndModifySelection,
                         command == VXCommand::MoveScreenUpAndModifySelection ||
                             command == VXCommand::MoveScreenDownAndModifySelection);
        return true;
    case VXCommand::MoveToPreviousPage:
    case VXCommand::MoveToNextPage:
    case VXCommand::MoveToPreviousPageAndModifySelection:
    case VXCommand::MoveToNextPageAndModifySelection:
        moveToNeighbourPageExtend(command == VXCommand::MoveToNextPage ||
                                      command == VXCommand::MoveToNextPageAndModifySelection,
                                  command == VXCommand::MoveToPreviousPageAndModifySelection ||
                                      command == VXCommand::MoveToNextPageAndModifySelection);
        return true;
    default:
        break;
    }
    VXMultipartEditor* editor = keyboardEditor();
    // As the tests here and in the movement code show, directions 1 and 2 are forward and
    // backward, 3 and 4 up and down; granularity 2 is a line and 4 the document.
    if (const VXKeyMovement* movement = VXCommandMovement(command)) {
        if (!editor) {
            // Without an editor the keys of lines and the document scroll.
            if (movement->granularity >= 2 && movement->direction == 2)
                scrollToBeginningOfDocument();
            else if (movement->granularity >= 2 && movement->direction == 1)
                scrollToEndOfDocument();
            else if (movement->granularity == 4)
                movement->direction == 3 ? scrollToBeginningOfDocument() : scrollToEndOfDocument();
            // Smaller movements, by character for instance, have nothing to move without an
            // editor, but they still count as handled.
            return true;
        }
        moveSelectionEndInDirectionGranularityExtend(movement->direction, movement->granularity, movement->extend);
        return true;
    }
    switch (command) {
    // Reached only if VXCommandMovement has no movement for these two; they are then taken without
    // any effect.
    case VXCommand::MoveBackward:
    case VXCommand::MoveForward:
        return true;
    case VXCommand::InsertLineBreak:
        insertLineBreak();
        return true;
    case VXCommand::InsertPageBreak:
        insertPageBreak();
        return true;
    // This and the soft hyphen are handled before a current editor is required, because
    // insertTextReplacementRange can open a pressed table cell for them.
    case VXCommand::InsertDirectionBreakingSpace:
        insertDirectionBreakingSpace();
        return true;
    case VXCommand::InsertSoftHyphen:
        insertSoftHyphen();
        return true;
    default:
        break;
    }
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    if (!current)
        return false;
    // Where editing is off, commands are told apart by their selector: one beginning with "insert"
    // or "delete" is swallowed and reported as handled, while selecting all still works.
    const QString selector = VXCommandSelector(command);
    if (owner_ && !owner_->editingEnabledForDocumentView(*this) &&
        (selector.startsWith(QLatin1String("insert")) || selector.startsWith(QLatin1String("delete"))))
        return true;
    switch (command) {
    case VXCommand::SelectAll:
        current->selectAll();
        return true;
    case VXCommand::InsertNewline:
        // Return on a selected cross-reference edits it.
        if (pf::Ref<VXDocumentTextRange> selected = editor->selectedInlineLocation(); selected && selected->inlineType() == kILT_XRef) {
            editor->editSelectedInlineObjectOfType(kILT_XRef);
            return true;
        }
        // The first argument tells the kind of change, and the same numbers are used throughout: 0
        // for typed text, 1 for deleting backward, 2 for deleting forward, 3 for marked text.
        wrapTypingChangeWithType(0, [current] { current->insertNewline(); });
        return true;
    case VXCommand::InsertTab:
        wrapTypingChangeWithType(0, [current] { current->insertTab(); });
        return true;
    case VXCommand::InsertBacktab:
        current->insertBacktab();
        return true;
    case VXCommand::DeleteWordBackward:
        wrapTypingChangeWithType(1, [current] { current->deleteWordBackward(); });
        return true;
    case VXCommand::DeleteWordForward:
        wrapTypingChangeWithType(2, [current] { current->deleteWordForward(); });
        return true;
    default:
        // Undo, redo and cancel end here when there is an editor, and performCommand passes them
        // to the owner.
        return false;
    }
}

// ---- the key buffer ----

void VXTextDocumentView::bufferInsertedText(const QString& text)
{
    // The buffer holds either text or deletions, never both, because flushKeyBuffer writes only
    // one kind. Pending deletions therefore go out before new text is added, which also keeps the
    // order of typing.
    if (keyBufferDeleteCount_ > 0)
        flushKeyBuffer();
    keyBufferInsert_ += text;
    // Outside a run of waiting keys nothing is held back, so text from a single key or a
    // paste-like call is written straight away.
    if (!doBufferKeys_)
        flushKeyBuffer();
}

// Successive deletions in one direction are only counted. Two backward followed by one forward,
// all buffered, write the two backward first and leave a count of 1 with the direction forward.
void VXTextDocumentView::bufferDeletion(bool forward)
{
    if (!keyBufferInsert_.isEmpty())
        flushKeyBuffer();
    if (keyBufferDeleteCount_ > 0 && keyBufferIsForward_ != forward) {
        flushKeyBuffer();
        keyBufferDeleteCount_ = 1;
    } else {
        ++keyBufferDeleteCount_;
    }
    // Set after any flush above, because flushKeyBuffer resets the direction to backward.
    keyBufferIsForward_ = forward;
    if (!doBufferKeys_)
        flushKeyBuffer();
}

// Everything buffered becomes one change to the editor. Calling it with an empty buffer does
// nothing, so other methods call it freely before they touch the text or the selection.
void VXTextDocumentView::flushKeyBuffer()
{
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    const QString text = keyBufferInsert_;
    const uint64_t deletions = keyBufferDeleteCount_;
    const bool forward = keyBufferIsForward_;
    // The buffer is emptied before the editor is called, so a flush that happens during the edit
    // finds nothing and cannot write the same keys twice. Without a current editor the buffered
    // keys are discarded.
    keyBufferInsert_.clear();
    keyBufferDeleteCount_ = 0;
    keyBufferIsForward_ = false;
    if (!current)
        return;
    VXTarsinDocumentModel* model = editor->documentEditor();
    // Typed over a selected autotitle, the text replaces its title.
    if (!text.isEmpty() && editor->enterSelectedAutotitleTitle())
        current = editor->currentEditor();
    if (!text.isEmpty() && current) {
        wrapTypingChangeWithType(0, [&] {
            // The model's triggers are off only while the text is typed. Each disable needs its
            // matching enable, in this branch and in the deletion branch, so an early return must
            // not come between them.
            if (model)
                model->disableTriggers();
            current->typeStringAtSelectionTextLanguage(text, keyboardInputLanguage());
            if (model)
                model->enableTriggers();
        });
    } else if (deletions > 0) {
        wrapTypingChangeWithType(forward ? 2 : 1, [&] {
            if (model)
                model->disableTriggers();
            // The deletions are made one at a time, since each acts on the selection the previous
            // one left, but all of them lie within one wrapped change.
            for (uint64_t i = 0; i < deletions; ++i)
                forward ? current->deleteForward() : current->deleteBackward();
            if (model)
                model->enableTriggers();
        });
    }
}

// ---- insertion commands ----

void VXTextDocumentView::insertDirectionBreakingSpace()
{
    // Flushing first gives the special character its own editor call instead of appending it to
    // letters typed before it.
    flushKeyBuffer();
    insertTextReplacementRange(QString(QChar(kKeyboardDirectionBreakingSpace)), pf::makeRange(pf::NotFound, 0));
}

void VXTextDocumentView::insertSoftHyphen()
{
    flushKeyBuffer();
    insertTextReplacementRange(QString(QChar(kKeyboardSoftHyphen)), pf::makeRange(pf::NotFound, 0));
}

void VXTextDocumentView::insertLineBreak() { insertBreakCharacter(kKeyboardLineBreak); }

void VXTextDocumentView::insertPageBreak() { insertBreakCharacter(kKeyboardPageBreak); }

// Line and page breaks do not pass through the key buffer. The editor is asked whether the break
// is allowed where the selection stands, so the flush has to come first; a refusal beeps and
// leaves the text as it is.
void VXTextDocumentView::insertBreakCharacter(char16_t character)
{
    flushKeyBuffer();
    VXMultipartEditor* editor = keyboardEditor();
    if (!editor || !editor->currentEditor())
        return;
    if (!editor->canInsertBreak(QString(QChar(character)))) {
        pf::ui::Application::beep();
        return;
    }
    editor->currentEditor()->insertBreak(character);
}

// ---- marked text ----

void VXTextDocumentView::setMarkedText(const QString& text, pf::Range selected)
{
    setMarkedTextSelectedRangeReplacementRange(text, selected, pf::makeRange(pf::NotFound, 0));
}

void VXTextDocumentView::setMarkedTextSelectedRangeReplacementRange(const QString& text, pf::Range selected,
                                                                   pf::Range replacement)
{
    // Letters typed earlier must be in the text before the composition is placed after them.
    // Buffering is then switched off, so that whatever else this key produces is written at once.
    flushKeyBuffer();
    doBufferKeys_ = false;
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    if (!current)
        return;
    // Updating the composition can move the selection, and validateMarkedText would then judge it
    // half-way through. A counter is used and not a flag, so nested updates stay protected until
    // the outermost one ends.
    ++inhibitMarkedTextValidation_;
    wrapTypingChangeWithType(3, [&] {
        // The selection is clamped to the new text, since it is counted from that text's start;
        // the replacement range is checked against the editor's whole text.
        current->setMarkedTextSelectedRangeReplacementRangeTextLanguage(
            text, VXClampedInputRange(selected, uint64_t(text.size())),
            VXReplacementRangeInText(replacement, current->textLength()), keyboardInputLanguage());
    });
    --inhibitMarkedTextValidation_;
}

void VXTextDocumentView::unmarkText()
{
    VXMultipartEditor* editor = keyboardEditor();
    if (VXTextEditor* current = editor ? editor->currentEditor() : nullptr)
        current->unmarkText();
}

bool VXTextDocumentView::hasMarkedText() const
{
    VXMultipartEditor* editor = keyboardEditor();
    return editor && editor->currentEditor() && editor->currentEditor()->hasMarkedText();
}

pf::Range VXTextDocumentView::markedRange() const
{
    VXMultipartEditor* editor = keyboardEditor();
    return editor && editor->currentEditor() ? editor->currentEditor()->markedRange() : pf::makeRange(pf::NotFound, 0);
}

pf::Range VXTextDocumentView::selectedRange() const
{
    VXMultipartEditor* editor = keyboardEditor();
    return editor && editor->currentEditor() ? editor->currentEditor()->selectedRange()
                                             : pf::makeRange(pf::NotFound, 0);
}

// The range is cut to the text: with 10 characters, (8, 5) gives start 8 and end 10, so two
// characters come back and actualRange becomes (8, 2). actualRange may be null, and it is written
// only when there is text to return.
QString VXTextDocumentView::substringForProposedRange(pf::Range range, pf::Range* actualRange) const
{
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    if (!current)
        return QString();
    const uint64_t length = current->textLength();
    const uint64_t start = std::min(range.location, length);
    // A location beyond the text, such as NotFound, is replaced by the text's length before
    // anything is added to it, because the unsigned sum could wrap round to a small number.
    const uint64_t end = std::min(range.location > length ? length : range.location + range.length, length);
    if (end <= start)
        return QString();
    if (actualRange)
        *actualRange = pf::makeRange(start, end - start);
    return current->getStringOfRange(pf::makeRange(start, end - start));
}

void VXTextDocumentView::validateMarkedText()
{
    // Accessibility is told of each selection change, even when the check of the composition is
    // skipped below.
    accessibility_->accessibility().selectionChanged();
    if (inhibitMarkedTextValidation_ > 0)
        return;
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    if (!current || !current->hasMarkedText())
        return;
    const pf::Range marked = current->markedRange();
    const pf::Range selected = current->selectedRange();
    if (marked.length == 0)
        return;
    if (marked.location < selected.location || pf::maxRange(marked) > pf::maxRange(selected)) {
        discardInputMethodComposition();
        current->unmarkText();
    }
}

void VXTextDocumentView::resetMarkedText()
{
    VXMultipartEditor* editor = keyboardEditor();
    VXTextEditor* current = editor ? editor->currentEditor() : nullptr;
    if (!current || !current->hasMarkedText())
        return;
    // The input method is told to drop its composition before the text is unmarked, so that it
    // does not go on composing text the editor no longer treats as marked.
    discardInputMethodComposition();
    current->unmarkText();
}

// ---- moving the selection ----

void VXTextDocumentView::moveSelectionEndInDirectionGranularityExtend(int32_t direction, int32_t granularity,
                                                                      bool extend)
{
    VXMultipartEditor* editor = keyboardEditor();
    if (!editor)
        return;
    pf::Ref<VXDocumentTextRange> range = editor->currentDocumentTextRange();
    if (!range)
        return;
    // In a table cell the document is the cell's text: Control+Home and
    // Control+End go to its start and end, and Home and End (by lines,
    // below) stay on the cell's own line. Neither steps into another cell.
    if (range->inTableCell() && range->inlineType() == kILT_None && granularity == 4)
        granularity = VXMoveByTableCell;
    // Extending by line moves one logical end and keeps the other. With 10 to 14 selected on a
    // line from 5 to 20, direction 1 moves the end and selects 10 to 20, while direction 2 moves
    // the start and selects 5 to 14.
    if (granularity == 2 && extend) {
        if (!range->isTextLocation()) {
            pf::ui::Application::beep();
            return;
        }
        // The logical start and end of the selection (up and down name them
        // in either direction of text).
        pf::Ref<VXDocumentTextRange> a = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(3, false);
        pf::Ref<VXDocumentTextRange> b = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(4, false);
        if (!a || !b) {
            pf::ui::Application::beep();
            return;
        }
        a = a->locationByIgnoringEdge();
        b = b->locationByIgnoringEdge();
        pf::Ref<VXDocumentTextRange> moved;
        if (direction == 1) {
            moved = editor->moveLocationInDirectionGranularityMaintainLocationFit(b.get(), 1, 2, true);
            if (moved)
                b = moved->locationByIgnoringEdge();
        } else {
            moved = editor->moveLocationInDirectionGranularityMaintainLocationFit(a.get(), 2, 2, true);
            if (moved)
                a = moved->locationByIgnoringEdge();
        }
        if (!moved) {
            pf::ui::Application::beep();
            return;
        }
        // The two ends are put in order first, as an unsigned length taken the wrong way round
        // would wrap to a huge value.
        const uint64_t from = std::min(a->fineOffset(), b->fineOffset());
        const uint64_t to = std::max(a->fineOffset(), b->fineOffset());
        editor->selectDocumentTextRangeScroll(a->documentTextRangeBySettingFineRange(pf::makeRange(from, to - from)).get(),
                                              1);
        // The location recorded as the selection's end is the one that moved, with its edge
        // information, not the stripped copy used for the offsets.
        editor->markLocationAsSelectionEnd(moved.get());
        return;
    }
    // Home and End go to the logical start and end of a line, so they start
    // from the selection's logical start or end, whatever the direction of
    // its paragraph.
    const int32_t side = granularity == 2 ? (direction == 2 ? 3 : 4) : direction;
    pf::Ref<VXDocumentTextRange> end = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(side, extend);
    if (!end) {
        pf::ui::Application::beep();
        return;
    }
    // Left and Right only collapse a selection to its edge on their side;
    // every other key moves on from that edge.
    if (!extend && range->length() > 0 && granularity == 0 && (direction == 1 || direction == 2)) {
        editor->setSelectionEndLocationExtend(end.get(), false);
        return;
    }
    // Filled in by the move and used only when extending, where the selection grows from the place
    // the step began.
    pf::Ref<VXDocumentTextRange> stepStart;
    pf::Ref<VXDocumentTextRange> moved =
        editor->moveLocationInDirectionGranularityMaintainLocationFit(end.get(), direction, granularity, extend, &stepStart);
    if (!moved) {
        pf::ui::Application::beep();
        return;
    }
    if (extend)
        editor->extendSelectionFromStepStartToLocation(stepStart.get(), moved.get());
    else
        editor->setSelectionEndLocationExtend(moved.get(), false);
}

void VXTextDocumentView::moveScreenExtend(bool down, bool extend)
{
    VXMultipartEditor* editor = keyboardEditor();
    // Taken before scrolling, so that the caret can be moved by the distance the view really
    // travelled, which is shorter near either end of the document.
    const double topBefore = visibleRect().origin.y;
    down ? screenDown() : screenUp();
    if (!editor)
        return;
    pf::Ref<VXDocumentTextRange> end = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(down ? 4 : 3, extend);
    const pf::Rect caret = end ? boundingRectForLocation(end.get(), nullptr, false) : pf::ZeroRect;
    // An empty rectangle means that there is no selection end or that it has no place on a page,
    // so there is no height to step from.
    if (caret.size.height <= 0) {
        pf::ui::Application::beep();
        return;
    }
    // As far as the view scrolled; a screen where it could scroll no
    // further (the caret then goes to the first or last line).
    double step = visibleRect().origin.y - topBefore;
    if (step == 0)
        step = (down ? 1 : -1) * std::max(1.0, visibleRect().size.height - 10);
    const pf::Rect bounds = this->bounds();
    // Only the height changes; the caret's left edge is kept. With bounds from 0 to 5400, a caret
    // at 5000 and a step of 690, 5690 is cut to 5399, the last position inside the view.
    const double y = std::clamp(pf::midY(caret) + step, pf::minY(bounds), pf::maxY(bounds) - 1);
    // Within the text the caret is in: the main text across its pages, or
    // the note, cell or header it stands in.
    pf::Ref<VXDocumentTextRange> moved = documentLocationAtPointLimitingLocation({pf::minX(caret), y}, end.get());
    if (!moved) {
        pf::ui::Application::beep();
        return;
    }
    editor->setSelectionEndLocationExtend(moved.get(), extend);
}

void VXTextDocumentView::moveToNeighbourPageExtend(bool next, bool extend)
{
    VXMultipartEditor* editor = keyboardEditor();
    if (!editor || pageCount() == 0) {
        next ? actualPageDown() : actualPageUp();
        return;
    }
    pf::Ref<VXDocumentTextRange> end = editor->selectionEndLocationForMovementInDirectionPreferStoredLocation(next ? 4 : 3, extend);
    std::vector<VXLocationRect> pieces;
    if (end)
        boundingRectForLocation(end.get(), &pieces, false);
    // The caret's page counts, not the one on screen; the visible page is used only if the caret
    // has no rectangle.
    const uint64_t current = pieces.empty() ? getVisiblePageIndex() : pieces.front().pageView->pageIndex();
    // This test must precede the calculation of the target, because subtracting from page 0 would
    // wrap round. With three pages, going on from index 2 gives 3, which is not below the page
    // count, so it beeps.
    if ((!next && current == 0) || (next && current + 1 >= pageCount())) {
        pf::ui::Application::beep();
        return;
    }
    const uint64_t target = next ? current + 1 : current - 1;
    if (!extend) {
        scrollToPagePutCursor(target, true);
        return;
    }
    // The main text's start on that page, as the caret put there finds it.
    scrollToPage(target);
    const pf::Rect frame = map_.frameForPageWithIndex(target, owner_ && owner_->documentBindingRTL());
    const pf::Ref<VXDocumentTextRange> limit = VXDocumentTextRange::plainRange(pf::makeRange(0, 0));
    // If no text location is found there, the view has still scrolled to the page but the
    // selection stays as it was.
    if (pf::Ref<VXDocumentTextRange> location = documentLocationAtPointLimitingLocation(frame.origin, limit.get()))
        editor->setSelectionEndLocationExtend(location.get(), true);
}
