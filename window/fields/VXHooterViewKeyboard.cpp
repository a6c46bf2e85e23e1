// The field's keys, its part in an input method's composition, and its
// commands. Typing, deleting and the clipboard are the text editor's; the
// field adds what is particular to a field: its owner sees every command
// first, Return leaves a one-paragraph field for the window's default
// button, Tab may go on to the next field, and a paste is bounded.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewTextBoxText.h"
#include "window/views/VXFieldViewKeyEvents.h"
#include "window/views/VXCommandTable.h"
#include "window/pages/VXPageEditorView.h"

#include "table-editing/editor/VXTableEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "text-editing/attributes/VXEditUIProvider.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "text-editing/typing/VXAttributesEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text/locations/VXTextLocation.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/language/VXTextLanguageManager.h"

#include "pf/ui/Application.h"
#include "pf/ui/Window.h"

#include <algorithm>

namespace {

VXTextLanguage* fieldInputLanguage() { return VXTextLanguageManager::sharedManager()->currentInputLanguage(true); }

// The shortcut key with the key the layout labels L (Shift too or not).
bool fieldIsInputLanguageKey(const pf::ui::KeyEvent& event)
{
    return (event.modifiers & pf::ui::ModifierCommand) && !(event.modifiers & pf::ui::ModifierOption)
           && event.charactersIgnoringModifiers.size() == 1
           && event.charactersIgnoringModifiers.at(0).toLower() == QLatin1Char('l');
}

constexpr char16_t kFieldDirectionBreakingSpace = 0xF500;
constexpr char16_t kFieldLineBreak = 0x2028;
constexpr char16_t kFieldSoftHyphen = 0x00AD;
constexpr char16_t kFieldParagraphBreak = 0x000D;

} // namespace

// ---- keys

void VXHooterView::keyDown(const pf::ui::KeyEvent& incoming)
{
    ensureEditorWorks();
    overridingSelector_.clear();
    pf::ui::KeyEvent event = incoming;
    if (!currentEditor()->hasMarkedText())
        event = VXConvertKeyEventForSpecialFeatures(event, VXTextEditor::fixHebrewQuotes(),
                                                    VXTextEditor::typographerQuotesEnabled());
    const QString overriding = VXOverrideSelectorForKeyEvent(event, false);
    if (!overriding.isEmpty()) {
        doCommandBySelector(overriding);
        return;
    }
    if (event.key == pf::ui::Key::Function && event.functionKey >= 1 && event.functionKey <= 8) {
        if (hasCellSelection())
            return;
        // F1 to F8 set the variation of the character style at the
        // selection (of a cell's text while the caret is in a cell).
        auto* characters = dynamic_cast<VXCharacterAttributesUIClient*>(
            currentEditor()->attributesEditorForKey(VXCharacterAttributesEditorKey));
        if (characters)
            characters->setCurrentCharacterAttribute(
                QStringLiteral("characterStyleVariation"),
                pf::Ref<pf::Object>(VXCharacterStyleVariation::characterStyleVariationWithValue(event.functionKey - 1)));
        return;
    }
    VXInterpretKeyEvent(*this, event);
}

void VXHooterView::passKeyOn(const pf::ui::KeyEvent& event) { View::keyDown(event); }

bool VXHooterView::performKeyEquivalent(const pf::ui::KeyEvent& event)
{
    if (!isFirstResponder())
        return false;
    if (hooterViewPerformKeyEquivalent(event))
        return true;
    if (fieldIsInputLanguageKey(event)) {
        VXTextLanguageManager* languages = VXTextLanguageManager::sharedManager();
        if (event.modifiers & pf::ui::ModifierShift)
            languages->cycleInputLanguage();
        else
            languages->toggleInputLanguage();
        return true;
    }
    VXKeyEquivalentEvent equivalent;
    equivalent.key.characters = event.charactersIgnoringModifiers;
    if (event.modifiers & pf::ui::ModifierShift)
        equivalent.modifiers |= VXKeyEquivalentShift;
    if (event.modifiers & pf::ui::ModifierCommand)
        equivalent.modifiers |= VXKeyEquivalentCommand;
    // Selected cells take no text editor's key equivalents.
    if (hasCellSelection())
        return false;
    disableTriggers();
    const bool handled = currentEditor()->performKeyEquivalent(equivalent);
    enableTriggers();
    return handled;
}

// ---- text input

void VXHooterView::insertText(const QString& text) { insertTextReplacementRange(text, pf::makeRange(pf::NotFound, 0)); }

void VXHooterView::insertTextReplacementRange(const QString& text, pf::Range replacement)
{
    // Nothing is typed over selected cells.
    if (!enabled_ || hasCellSelection())
        return;
    disableTriggers();
    if (currentEditor()->hasMarkedText()) {
        // An input method commits: its text takes the composition's place.
        setMarkedTextSelectedRangeReplacementRange(text, pf::makeRange(uint64_t(text.size()), 0), replacement);
        currentEditor()->unmarkText();
    } else {
        replacement = VXReplacementRangeInText(replacement, currentEditor()->textLength());
        if (replacement.location == pf::NotFound) {
            currentEditor()->typeStringAtSelectionTextLanguage(text, fieldInputLanguage());
        } else {
            currentEditor()->unmarkText();
            currentEditor()->typeStringInRangeTextLanguage(text, replacement, fieldInputLanguage());
        }
    }
    enableTriggers();
}

void VXHooterView::setMarkedText(const QString& text, pf::Range selected)
{
    setMarkedTextSelectedRangeReplacementRange(text, selected, pf::makeRange(pf::NotFound, 0));
}

void VXHooterView::setMarkedTextSelectedRangeReplacementRange(const QString& text, pf::Range selected,
                                                              pf::Range replacement)
{
    if (!enabled_ || hasCellSelection())
        return;
    ensureEditorWorks();
    // The selection changes the composition makes must not end it.
    ++inhibitMarkedTextValidation_;
    disableTriggers();
    currentEditor()->setMarkedTextSelectedRangeReplacementRangeTextLanguage(
        text, VXClampedInputRange(selected, uint64_t(text.size())),
        VXReplacementRangeInText(replacement, currentEditor()->textLength()), fieldInputLanguage());
    enableTriggers();
    --inhibitMarkedTextValidation_;
}

void VXHooterView::unmarkText() { currentEditor()->unmarkText(); }

bool VXHooterView::hasMarkedText() const { return currentEditor()->hasMarkedText(); }

pf::Range VXHooterView::markedRange() const
{
    return currentEditor()->hasMarkedText() ? currentEditor()->markedRange() : pf::makeRange(pf::NotFound, 0);
}

pf::Range VXHooterView::selectedRange() const { return currentEditor()->selectedRange(); }

QString VXHooterView::substringForProposedRange(pf::Range range, pf::Range* actualRange) const
{
    const uint64_t length = currentEditor()->textLength();
    const uint64_t start = std::min(range.location, length);
    const uint64_t end = range.location >= length ? length : std::min(range.location + std::min(range.length, length), length);
    if (end <= start)
        return QString();
    if (actualRange)
        *actualRange = pf::makeRange(start, end - start);
    return currentEditor()->getStringOfRange(pf::makeRange(start, end - start));
}

pf::Rect VXHooterView::firstRectForMarkedText() const
{
    if (!strikeBox_)
        return pf::makeRect(0, 0, 0, 0);
    const pf::Range range = currentEditor()->hasMarkedText() ? currentEditor()->markedRange() : currentEditor()->selectedRange();
    if (cellText_ || boxText_) {
        // In a cell or a text box, its own box lays the range out.
        pf::Ref<VXTextFrameAccessorProvider> provider =
            const_cast<VXHooterView*>(this)->textFrameAccessorProviderForTextEditor(currentEditor());
        pf::Ref<VXTextFrameAccessorImp> accessor = provider ? provider->textFrameAccessorAtOffset(range.location) : nullptr;
        const std::optional<std::vector<pf::Rect>> rects = accessor
            ? accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, true, true)
            : std::nullopt;
        if (!rects || rects->empty())
            return pf::makeRect(0, 0, 0, 0);
        return accessor->transRectToView(rects->front(), editorView_.get());
    }
    const std::optional<std::vector<pf::Rect>> rects =
        strikeBox_->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(range.location, range.length), true, true);
    if (!rects || rects->empty())
        return pf::makeRect(0, 0, 0, 0);
    const pf::Rect r = rects->front();
    const pf::Point origin = strikeBox_->box().origin;
    return pf::makeRect(origin.x + r.origin.x, origin.y + r.origin.y, r.size.width, r.size.height);
}

void VXHooterView::validateMarkedText()
{
    if (inhibitMarkedTextValidation_ > 0 || !currentEditor()->hasMarkedText())
        return;
    const pf::Range marked = currentEditor()->markedRange();
    const pf::Range selected = currentEditor()->selectedRange();
    if (marked.length == 0)
        return;
    if (marked.location < selected.location || pf::maxRange(marked) > pf::maxRange(selected)) {
        discardInputMethodComposition();
        currentEditor()->unmarkText();
    }
}

void VXHooterView::resetMarkedText()
{
    if (!currentEditor()->hasMarkedText() || currentEditor()->markedRange().length == 0)
        return;
    // The input method drops what it was composing, or sends it once more
    // as a commit when it means to keep it: the half-typed characters are
    // not the user's text yet and go, untracked, before the click or the
    // focus moves on. Kept, they would stay as a bare accent, or come
    // twice.
    discardInputMethodComposition();
    disableTriggers();
    currentEditor()->abortMarkedText();
    enableTriggers();
}

// ---- commands

bool VXHooterView::doCommandBySelector(const QString& selector)
{
    if (const std::optional<VXCommand> command = VXCommandNamed(selector))
        return performCommand(*command);
    if (hooterViewDoCommandBySelector(selector))
        return true;
    disableTriggers();
    const bool handled = performNamedFieldCommand(selector);
    enableTriggers();
    return handled;
}

bool VXHooterView::performCommand(VXCommand command)
{
    // The owner sees every command first.
    if (hooterViewDoCommandBySelector(VXCommandSelector(command)))
        return true;
    disableTriggers();
    const bool handled = performFieldCommand(command);
    enableTriggers();
    return handled;
}

bool VXHooterView::textEditorDoCommand(VXTextEditor* editor, VXCommand command)
{
    if (hooterViewDoCommandBySelector(VXCommandSelector(command)))
        return true;
    const bool tab = command == VXCommand::InsertTab;
    if (editor && editor == cellEditor_.get() && cellText_ && (tab || command == VXCommand::InsertBacktab))
        return switchToAdjacentCellForward(tab);
    return tab && tabToNextField();
}

bool VXHooterView::performFieldCommand(VXCommand command)
{
    if (hasCellSelection() && performCellSelectionCommand(VXCommandSelector(command)))
        return true;
    // Escape takes the caret out of a text box, to the box's place.
    if (boxText_ && command == VXCommand::CancelOperation) {
        leaveTextBox(pf::makeRange(boxText_->boxOffset(), 0));
        return true;
    }
    if (const VXKeyMovement* movement = VXCommandMovement(command)) {
        moveSelectionEndInDirectionGranularityExtend(movement->direction, movement->granularity, movement->extend);
        return true;
    }
    switch (command) {
    case VXCommand::MoveForward:
    case VXCommand::MoveBackward:
        return true;
    case VXCommand::SelectAll:
        selectAll();
        return true;
    case VXCommand::Undo:
        undo();
        return true;
    case VXCommand::Redo:
        redo();
        return true;
    case VXCommand::Copy:
        copy();
        return true;
    case VXCommand::Cut:
        cut();
        return true;
    case VXCommand::Paste:
        paste();
        return true;
    case VXCommand::InsertNewline:
        insertNewlineCommand();
        return true;
    case VXCommand::InsertLineBreak:
        insertText(QString(QChar(kFieldLineBreak)));
        return true;
    case VXCommand::InsertDirectionBreakingSpace:
        insertText(QString(QChar(kFieldDirectionBreakingSpace)));
        return true;
    case VXCommand::InsertSoftHyphen:
        insertText(QString(QChar(kFieldSoftHyphen)));
        return true;
    default:
        break;
    }
    const bool typing = VXCommandSelector(command).startsWith(QLatin1String("insert")) ||
                        VXCommandSelector(command).startsWith(QLatin1String("delete"));
    // A field that is not editable swallows the keys that would change it.
    if (!enabled_ && typing)
        return true;
    switch (command) {
    case VXCommand::InsertTab:
        // In a table cell Tab goes on to the next cell, never to the next
        // field.
        if (cellText_)
            switchToAdjacentCellForward(true);
        else if (!tabToNextField())
            currentEditor()->insertTab();
        return true;
    case VXCommand::InsertBacktab:
        if (cellText_)
            switchToAdjacentCellForward(false);
        else
            currentEditor()->insertBacktab();
        return true;
    case VXCommand::DeleteBackward:
        currentEditor()->deleteBackward();
        return true;
    case VXCommand::DeleteForward:
        currentEditor()->deleteForward();
        return true;
    case VXCommand::DeleteWordBackward:
        currentEditor()->deleteWordBackward();
        return true;
    case VXCommand::DeleteWordForward:
        currentEditor()->deleteWordForward();
        return true;
    case VXCommand::Delete:
        currentEditor()->clear();
        return true;
    case VXCommand::GoToNoteReference:
    case VXCommand::EditSelectedNote:
    case VXCommand::EditSelectedStoryPoint:
    case VXCommand::LookUpInDictionary:
        return currentEditor()->performOwnMenuCommand(command);
    default:
        return performInsertCommand(command);
    }
}

// A name outside the table: it ends a cell selection like any command, and a
// field that is not editable swallows it when it would insert or delete.
bool VXHooterView::performNamedFieldCommand(const QString& selector)
{
    if (hasCellSelection() && performCellSelectionCommand(selector))
        return true;
    return !enabled_ && (selector.startsWith(QLatin1String("insert")) || selector.startsWith(QLatin1String("delete")));
}

// Return types a paragraph break where the field holds paragraphs; in a
// field of one paragraph it goes to the window (its default button).
void VXHooterView::insertNewlineCommand()
{
    if (flags_.allowMultipleParagraphs) {
        if (enabled_)
            currentEditor()->insertBreak(kFieldParagraphBreak);
        return;
    }
    pf::ui::KeyEvent enter;
    enter.key = pf::ui::Key::Return;
    enter.characters = enter.charactersIgnoringModifiers = QStringLiteral("\r");
    View::keyDown(enter);
}

// Tab goes on to the next field, all of it selected, where the field is
// one of a row of fields.
bool VXHooterView::tabToNextField()
{
    if (!flags_.tabMovesToNextField)
        return false;
    if (auto* next = dynamic_cast<VXHooterView*>(selectNextKeyView()))
        next->selectAll();
    return true;
}

bool VXHooterView::validateAction(const QString& action) const
{
    bool insertAction = false;
    const bool insertable = validateInsertAction(action, &insertAction);
    if (insertAction)
        return insertable;
    const std::optional<VXCommand> command = VXCommandNamed(action);
    return !command || validateCommand(*command);
}

bool VXHooterView::validateCommand(VXCommand command) const
{
    const VXPlatformUndoManager* undo = undoManager_->undoManager();
    if (command == VXCommand::Undo)
        return undo->canUndo();
    if (command == VXCommand::Redo)
        return undo->canRedo();
    const bool cutting = command == VXCommand::Cut || command == VXCommand::Delete;
    if (VXTableEditor* cells = cellSelectionEditor()) {
        if (cutting)
            return enabled_ && cells->hasSelection();
        if (command == VXCommand::Copy)
            return cells->hasSelection();
        if (command == VXCommand::Paste)
            return false;
    }
    if (cutting)
        return enabled_ && currentEditor()->canCut();
    if (command == VXCommand::Copy)
        return currentEditor()->hasSelection();
    if (command == VXCommand::Paste)
        return enabled_;
    return true;
}

// ---- moving the selection

void VXHooterView::moveSelectionEndInDirectionGranularityExtend(int32_t direction, int32_t granularity, bool extend)
{
    if (cellText_) {
        moveSelectionEndInCell(direction, granularity, extend);
        return;
    }
    if (boxText_) {
        disableTriggers();
        moveSelectionEndInTextBox(direction, granularity, extend);
        enableTriggers();
        return;
    }
    const pf::Range selected = currentEditor()->selectedRange();
    pf::Ref<VXArrowMovementsHelper> helper = VXArrowMovementsHelper::create();
    helper->setString(pf::Ref<pf::AttributedString>(text_->attributedString()));
    helper->setTextFrameAccessorProvider(textFrameAccessorProviderForTextEditor(editor_.get()));
    const uint64_t last = text_->length() > 0 ? text_->length() - 1 : 0;
    auto move = [&](VXCharacterEdge from, int32_t towards, int32_t by) -> std::optional<VXCharacterEdge> {
        bool steppedOut = false;
        const VXTextLocationEdge moved = helper->moveCharacterEdgeInDirectionGranularityDidStepOut(from, towards, by, &steppedOut);
        // A table in the field is stepped over as one character.
        uint64_t offset = VXTextLocationRootOffset(moved.location);
        if (VXTextLocationInTableCell(moved.location) && offset == from.offset)
            offset = towards == 2 || towards == 3 ? (offset > 0 ? offset - 1 : 0) : offset + 1;
        if (offset > last)
            offset = last;
        VXCharacterEdge edge = VXCharacterEdgeMake(offset, moved.leadingEdge);
        if (offset == last)
            edge.leadingEdge = true;
        return edge;
    };
    if (granularity == 2 && extend) {
        // The whole lines the selection touches, to the line's end on the
        // right or to its start on the left.
        const VXCharacterEdge left = VXCharacterEdgeMake(selected.location, true);
        const VXCharacterEdge right = VXCharacterEdgeMake(pf::maxRange(selected), true);
        std::optional<VXCharacterEdge> moved = direction == 1 ? move(right, 1, 2) : move(left, 2, 2);
        if (!moved) {
            pf::ui::Application::beep();
            return;
        }
        const uint64_t a = direction == 1 ? left.offset : moved->offset;
        const uint64_t b = direction == 1 ? moved->offset : right.offset;
        currentEditor()->setSelectedRange(pf::makeRange(std::min(a, b), std::max(a, b) - std::min(a, b)));
        currentEditor()->markOffsetAsSelectionEnd(moved->offset);
        currentEditor()->triggerScrollToSelection(1);
        return;
    }
    const VXCharacterEdge end = currentEditor()->selectionEndEdgeForMovementInDirectionUseHint(direction, extend);
    // Left and Right only collapse a selection to its edge on their side.
    if (!extend && selected.length > 0 && granularity == 0 && (direction == 1 || direction == 2)) {
        currentEditor()->setSelectionEndEdgeExtend(end, false);
        return;
    }
    std::optional<VXCharacterEdge> moved = move(end, direction, granularity);
    if (!moved) {
        pf::ui::Application::beep();
        return;
    }
    // From a caret where two runs meet, the anchor is the offset beside the
    // character crossed, so that the selection is that character.
    VXCharacterEdge from;
    if (extend && selected.length == 0 && helper->characterStepStart(&from) && from.offset != moved->offset &&
        from.offset <= last)
        currentEditor()->setSelectionEndEdgeExtend(from, false);
    currentEditor()->setSelectionEndEdgeExtend(*moved, extend);
}

void VXHooterView::selectAll()
{
    disableTriggers();
    currentEditor()->selectAll();
    enableTriggers();
}

void VXHooterView::selectText()
{
    makeFirstResponder();
    selectAll();
}

void VXHooterView::undo()
{
    if (!undoManager_->undoManager()->canUndo()) {
        pf::ui::Application::beep();
        return;
    }
    undoManager_->undo();
}

void VXHooterView::redo()
{
    if (!undoManager_->undoManager()->canRedo()) {
        pf::ui::Application::beep();
        return;
    }
    undoManager_->redo();
}

// ---- the clipboard

void VXHooterView::copy()
{
    if (VXTableEditor* cells = cellSelectionEditor()) {
        if (cells->hasSelection())
            copyCells();
        return;
    }
    if (currentEditor()->hasSelection())
        currentEditor()->copyToPasteboard(VXPasteboard::generalPasteboard().get());
}

void VXHooterView::cut()
{
    if (VXTableEditor* cells = cellSelectionEditor()) {
        if (!enabled_ || !cells->hasSelection())
            pf::ui::Application::beep();
        else
            cutCells();
        return;
    }
    if (!enabled_ || !currentEditor()->canCut()) {
        pf::ui::Application::beep();
        return;
    }
    currentEditor()->cutToPasteboard(VXPasteboard::generalPasteboard().get());
}

void VXHooterView::paste()
{
    pf::Ref<VXPasteboard> pasteboard = VXPasteboard::generalPasteboard();
    if (!enabled_ || hasCellSelection() || !pasteboardTextFits(pasteboard.get())) {
        pf::ui::Application::beep();
        return;
    }
    currentEditor()->pasteFromPasteboardSelect(pasteboard.get(), false);
}

// Every kind of text on the pasteboard is measured: the editor takes the
// richest, and none may be a book.
bool VXHooterView::pasteboardTextFits(VXPasteboard* pasteboard) const
{
    if (!pasteboard || !pasteboard->platformPasteboard())
        return false;
    for (const QString& type : pasteboard->platformPasteboard()->types()) {
        const std::optional<QByteArray> data = pasteboard->dataForType(type);
        if (data && uint64_t(data->size()) > MaximumPasteLength * 4)
            return false;
        if (type == VXPasteboardTypeString || type == VXStringPboardType) {
            const std::optional<QString> plain = pasteboard->stringForType(type);
            if (plain && uint64_t(plain->size()) > MaximumPasteLength)
                return false;
        }
    }
    return true;
}
