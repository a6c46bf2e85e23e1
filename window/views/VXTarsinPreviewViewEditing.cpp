// The preview's keys, typing and deleting, the clipboard, the mouse, focus
// and its part in an input method's composition. Every change puts the
// preview's own attributes over the whole text and lays it out again.

#include "window/views/VXTarsinPreviewView.h"

#include "window/views/VXFieldViewKeyEvents.h"
#include "window/views/VXCommandTable.h"

#include "document/format/VXTarsinXMLAttributedStringWrapper.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/pasteboard/VXPlatformPasteboard.h"
#include "rtf/rtfexport/VXRTFExporter.h"
#include "structure-operations/conversions/VXRTFTextImport.h"
#include "strikes/clusters/VXVerticalStrikeCluster.h"
#include "unicode/database/VXNormalizationFixup.h"

#include "pf/ui/Window.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr char16_t kPreviewCarriageReturn = 0x000D;
constexpr char16_t kPreviewTab = 0x0009;

} // namespace

// ---- editing

// The range as far as it lies before the end-of-text character.
pf::Range VXTarsinPreviewView::clampedToEditable(pf::Range range) const
{
    // The last character is the end-of-text mark and stays out of reach, so length() must be at
    // least 1 here: the subtraction is unsigned. With a length of 6, the range {4, 10} becomes {4,
    // 1}, and {9, 2} becomes the empty range {5, 0}.
    const uint64_t editable = length() - 1;
    const uint64_t start = std::min<uint64_t>(range.location, editable);
    return pf::makeRange(start, std::min<uint64_t>(range.length, editable - start));
}

// The one place here where characters change. It neither lays out the text nor moves the
// selection: callers follow it with recalcText and then put the selection right.
void VXTarsinPreviewView::replaceRangeWithString(pf::Range range, const QString& string)
{
    text_->replaceCharactersInRangeWithString(clampedToEditable(range), string);
    // Has to come after the replacement, so that the new characters are covered too.
    synchTextWithCurrentAttributes();
}

// Leaves the selection at its old offsets, which may no longer fit the new text; the caller must
// adapt it.
void VXTarsinPreviewView::insertTextInRange(const QString& string, pf::Range range)
{
    replaceRangeWithString(range, string);
    recalcText();
}

void VXTarsinPreviewView::insertTextAtSelection(const QString& string)
{
    // The selected range is read before the change and replaced as a whole; a caret gives an empty
    // range, so the same call serves for plain insertion. The selection is then adapted by the
    // string's length in UTF-16 units, the unit QString counts in.
    insertTextInRange(string, selection_->asNSRange());
    selection_->adaptToTextInsertionWithLength(uint64_t(string.size()));
}

void VXTarsinPreviewView::insertNewline() { insertTextAtSelection(QString(QChar(kPreviewCarriageReturn))); }

void VXTarsinPreviewView::insertTab()
{
    // A preview set to tab between fields gives up the focus and leaves its text unchanged.
    if (shouldTabToNextField_)
        selectNextKeyView();
    else
        insertTextAtSelection(QString(QChar(kPreviewTab)));
}

// Does not adapt the selection, because the backward and forward deletes each finish with an
// adaptation of their own.
void VXTarsinPreviewView::deleteSelectedRange()
{
    replaceRangeWithString(selection_->asNSRange(), QString());
    recalcText();
}

void VXTarsinPreviewView::deleteSelectionOrBackward()
{
    if (selection_->isRange()) {
        deleteSelectedRange();
    } else {
        const uint64_t caret = selection_->lowerOffset();
        // Nothing lies before the start. Going on would wrap the unsigned caret - 1 round to a
        // huge offset. For a caret at 5 the range removed is {4, 1}.
        if (caret == 0)
            return;
        replaceRangeWithString(pf::makeRange(caret - 1, 1), QString());
        recalcText();
    }
    // Shared by both branches and run after the text has changed; the early return above skips it,
    // since nothing was deleted.
    selection_->adaptToBackDelete();
}

void VXTarsinPreviewView::deleteForward()
{
    if (selection_->isRange()) {
        deleteSelectedRange();
    } else {
        const uint64_t caret = selection_->lowerOffset();
        // Keeps the end-of-text character from being deleted. With a length of 6, a caret at 5
        // stops here, while one at 4 removes {4, 1}. Adding to the caret, not subtracting from the
        // length, keeps the unsigned arithmetic from going below zero.
        if (caret + 1 >= length())
            return;
        replaceRangeWithString(pf::makeRange(caret, 1), QString());
        recalcText();
    }
    selection_->adaptToForwardDelete();
}

void VXTarsinPreviewView::selectAll()
{
    selection_->selectAll();
    // The selection has changed without the input method taking part, so a running composition is
    // checked against it.
    verifyMarkedText();
}

bool VXTarsinPreviewView::validateMenuItem(const QString& selector) const
{
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    return command && validateCommand(*command);
}

// Answers for menus and key equivalents only. Commands such as InsertNewline are refused here, yet
// performCommand carries them out when they come from typing.
bool VXTarsinPreviewView::validateCommand(VXCommand command) const
{
    switch (command) {
    case VXCommand::Copy:
    case VXCommand::Cut:
    case VXCommand::Clear:
    case VXCommand::Delete:
        // Delete needs a range here, although performCommand would let it remove the character
        // before a caret.
        return selection_->isRange();
    case VXCommand::Paste:
    case VXCommand::SelectAll:
        // Paste is offered without looking at the clipboard; paste itself inserts nothing when it
        // finds no usable text.
        return true;
    default:
        return false;
    }
}

bool VXTarsinPreviewView::doCommandBySelector(const QString& selector)
{
    const std::optional<VXCommand> command = VXCommandNamed(selector);
    return command && performCommand(*command);
}

// Does not ask validateCommand first, so each action has to cope with an empty selection itself.
// False means that the command is not one the preview handles, not that it had no effect.
bool VXTarsinPreviewView::performCommand(VXCommand command)
{
    VXPlatformPasteboard* general = VXPlatformPasteboard::generalPasteboard();
    switch (command) {
    case VXCommand::InsertNewline:
        insertNewline();
        break;
    case VXCommand::InsertTab:
        insertTab();
        break;
    case VXCommand::DeleteBackward:
    case VXCommand::Delete:
        deleteSelectionOrBackward();
        break;
    case VXCommand::DeleteForward:
        deleteForward();
        break;
    case VXCommand::SelectAll:
        selectAll();
        break;
    case VXCommand::Copy:
        copy(general);
        break;
    case VXCommand::Cut:
        cut(general);
        break;
    case VXCommand::Paste:
        paste(general);
        break;
    case VXCommand::Clear:
        clear();
        break;
    default:
        return false;
    }
    return true;
}

// ---- the clipboard

void VXTarsinPreviewView::copy(VXPlatformPasteboard* pasteboard)
{
    // Checked before the pasteboard is cleared, so copying with a mere caret keeps what was there.
    if (!pasteboard || !selection_->isRange())
        return;
    const pf::Range range = clampedToEditable(selection_->asNSRange());
    pf::Ref<pf::AttributedString> selected = text_->attributedSubstringFromRange(range);
    // Clearing comes first, then the same text is put down in three forms, from the richest to
    // plain characters. paste looks for them in that order.
    pasteboard->clearContents();
    pasteboard->setDataForType(
        VXTarsinXMLAttributedStringWrapper::dataWithStringDoPagesAndSectionsDoParagraphsAndLists(selected, false, true),
        VXTarsinPasteboardType);
    pasteboard->setDataForType(
        VXRTFExporter::produceRTFDataWithString(selected.get(), nullptr, nullptr, nullptr, false), VXRTFPboardType);
    pasteboard->setStringForType(selected->string(), VXPasteboardTypeString);
}

void VXTarsinPreviewView::cut(VXPlatformPasteboard* pasteboard)
{
    if (!selection_->isRange())
        return;
    // The copy has to be taken while the selected text is still there.
    copy(pasteboard);
    deleteSelectionOrBackward();
}

void VXTarsinPreviewView::clear()
{
    // Without this test a caret would lose the character before it, as the shared delete works
    // backward from a caret.
    if (selection_->isRange())
        deleteSelectionOrBackward();
}

// Only the characters come over: the pasted text takes the preview's own
// attributes.
void VXTarsinPreviewView::paste(VXPlatformPasteboard* pasteboard)
{
    if (!pasteboard)
        return;
    const QStringList types = pasteboard->types();
    QString plain;
    // Set only once a form has really been read, so a type that is listed but has no data or
    // cannot be decoded falls through to the next simpler one.
    bool found = false;
    if (types.contains(VXTarsinPasteboardType)) {
        if (std::optional<QByteArray> data = pasteboard->dataForType(VXTarsinPasteboardType))
            if (pf::Ref<pf::AttributedString> read =
                    VXTarsinXMLAttributedStringWrapper::stringWithDataUnarchiverEnvironmentWantsUniqueObjects(*data,
                                                                                                            nullptr, true)) {
                plain = read->string();
                found = true;
            }
    }
    if (!found && types.contains(VXRTFPboardType)) {
        if (std::optional<QByteArray> data = pasteboard->dataForType(VXRTFPboardType))
            if (pf::Ref<pf::AttributedString> read =
                    tarsinAttributedStringWithRTFDataStyleContextNoteStreamContextChangesAuthorTextLanguage(
                        *data, nullptr, nullptr, nullptr, nullptr)) {
                plain = read->string();
                found = true;
            }
    }
    if (!found && (types.contains(VXStringPboardType) || types.contains(VXPasteboardTypeString))) {
        std::optional<QString> string = pasteboard->stringForType(VXStringPboardType);
        if (!string)
            string = pasteboard->stringForType(VXPasteboardTypeString);
        if (string) {
            // Only a plain string goes through this normalization; text read from the two richer
            // forms is taken as it is.
            plain = precomposedStringWithCanonicalMapping_WithAdditionalFixes(*string);
            found = true;
        }
    }
    // A text read from our own types may bring its end-of-text mark.
    plain.remove(QChar(0x0003));
    // Inserting an empty string would replace the selected text with nothing, so a paste without
    // characters must stop here.
    if (found && !plain.isEmpty())
        insertTextAtSelection(plain);
}

// ---- keys and focus

void VXTarsinPreviewView::keyDown(const pf::ui::KeyEvent& event)
{
    // F1 to F8 belong to the responder chain.
    if (event.key == pf::ui::Key::Function && event.functionKey >= 1 && event.functionKey <= 8) {
        View::keyDown(event);
        return;
    }
    VXInterpretKeyEvent(*this, event);
}

// Calls the base class by name: the preview's own keyDown would give the event to
// VXInterpretKeyEvent again.
void VXTarsinPreviewView::passKeyOn(const pf::ui::KeyEvent& event) { View::keyDown(event); }

// The clipboard's keys and Select All act here, ahead of the window's
// menus; one that cannot act now does nothing.
bool VXTarsinPreviewView::performKeyEquivalent(const pf::ui::KeyEvent& event)
{
    // Without the focus or the Command key the event is declined, leaving it for others to handle.
    if (!isFirstResponder() || !(event.modifiers & pf::ui::ModifierCommand))
        return false;
    const std::optional<VXCommand> command = VXCommandForKeyEquivalent(event, VXCommandContextPreviewView);
    if (!command)
        return false;
    if (validateCommand(*command))
        performCommand(*command);
    return true;
}

void VXTarsinPreviewView::setIsFocused(bool focused)
{
    // Focus news comes both from the responder changes and from the window's status, so repeats
    // are dropped before they cause a redraw.
    if (focused == hasFocus_)
        return;
    hasFocus_ = focused;
    selection_->setIsFocused(focused);
    setNeedsDisplay();
}

void VXTarsinPreviewView::didBecomeFirstResponder() { setIsFocused(true); }

void VXTarsinPreviewView::didResignFirstResponder() { setIsFocused(false); }

// The window's focus is ours even while the window is in the background
// (when the view itself no longer counts as having it).
void VXTarsinPreviewView::windowDidChangeMainStatus()
{
    QWidget* widget = nativeWidget();
    // Qt's focusWidget() still names the window's focus child while the window is inactive, which
    // is what makes this test work in the background.
    if (!widget || widget->window()->focusWidget() != widget)
        return;
    pf::ui::Window* owner = window();
    // With the widget chosen within its window, the focus look follows whether that window is the
    // key one; no window counts as unfocused.
    setIsFocused(owner && owner->isKeyWindow());
}

// ---- the mouse

void VXTarsinPreviewView::mouseDown(const pf::ui::MouseEvent& event)
{
    // Focus is taken before the click reaches the selection.
    if (!isFirstResponder())
        makeFirstResponder();
    const VXCharacterEdge edge = hitTestContainerAdjustForClick(event.location, true);
    selection_->mouseClickLeadingEdgeClickCountModifierFlags(
        edge.offset, edge.leadingEdge, event.clickCount, (event.modifiers & pf::ui::ModifierShift) ? VXShiftKeyMask : 0);
    verifyMarkedText();
}

void VXTarsinPreviewView::mouseDragged(const pf::ui::MouseEvent& event)
{
    const VXCharacterEdge edge = hitTestContainerAdjustForClick(event.location, true);
    selection_->mouseDraggedLeadingEdge(edge.offset, edge.leadingEdge);
    verifyMarkedText();
}

void VXTarsinPreviewView::mouseUp(const pf::ui::MouseEvent&)
{
    selection_->mouseReleased();
    verifyMarkedText();
}

// ---- input methods

bool VXTarsinPreviewView::hasMarkedText() const { return markedText_->hasRange(); }

pf::Range VXTarsinPreviewView::markedRange() const { return markedText_->range(); }

pf::Range VXTarsinPreviewView::selectedRange() const { return selection_->asNSRange(); }

void VXTarsinPreviewView::setMarkedText(const QString& text, pf::Range selected)
{
    setMarkedTextSelectedRangeReplacementRange(text, selected, pf::makeRange(pf::NotFound, 0));
}

void VXTarsinPreviewView::setMarkedTextSelectedRangeReplacementRange(const QString& string, pf::Range selected,
                                                                      pf::Range replacement)
{
    const uint64_t stringLength = uint64_t(string.size());
    // The method's selected range is relative to its own string and is cut to it. No location
    // means a caret at the end: for a string of 3, start 3 and length 0.
    const uint64_t selectedStart = std::min<uint64_t>(selected.location == pf::NotFound ? stringLength : selected.location,
                                                      stringLength);
    const uint64_t selectedLength = std::min<uint64_t>(selected.length, stringLength - selectedStart);
    pf::Range target;
    // A running composition is replaced as a whole, even if a replacement range is given; next
    // comes that range, and last the selection.
    if (hasMarkedText())
        target = markedRange();
    else if (replacement.location == pf::NotFound)
        target = selection_->asNSRange();
    else
        target = replacement;
    target = clampedToEditable(target);
    replaceRangeWithString(target, string);
    recalcText();
    // Recorded after the text has changed, from the clamped target. A string of 3 placed at 10
    // with {1, 1} selected marks {10, 3} and selects 11 to 12.
    markedText_->setRangeIsReplace(pf::makeRange(target.location, stringLength), false);
    selection_->setAnchoredSelectionSpec(VXAnchoredSelectionSpecMake(
        target.location + selectedStart, target.location + selectedStart + selectedLength, true));
}

void VXTarsinPreviewView::insertText(const QString& text) { insertTextReplacementRange(text, pf::makeRange(pf::NotFound, 0)); }

void VXTarsinPreviewView::insertTextReplacementRange(const QString& string, pf::Range replacement)
{
    const uint64_t stringLength = uint64_t(string.size());
    if (replacement.location == pf::NotFound) {
        if (hasMarkedText()) {
            const pf::Range marked = clampedToEditable(markedRange());
            // Selecting the composed text makes the insertion below replace it. The marked range
            // must be read before unmarkText forgets it.
            selection_->setAnchoredSelectionSpec(
                VXAnchoredSelectionSpecMake(marked.location, marked.location + marked.length, true));
            unmarkText();
        }
        insertTextAtSelection(string);
        return;
    }
    // Ends the composition but keeps its characters as ordinary text, since the replacement names
    // its own range.
    unmarkText();
    const pf::Range target = clampedToEditable(replacement);
    // Taken before the insertion, because the offsets are worked out again from where they stood
    // in the old text.
    const pf::Range before = selection_->asNSRange();
    insertTextInRange(string, target);
    // Equal lengths shift nothing, so the selection stays as it was.
    if (stringLength == target.length)
        return;
    // The selection moves with the text after the replaced range.
    auto moved = [&](uint64_t offset) -> uint64_t {
        if (offset <= target.location)
            return offset;
        if (offset >= target.location + target.length)
            return offset - target.length + stringLength;
        return target.location + stringLength;
    };
    // With {4, 3} replaced by 5 characters, offset 3 stays, 10 becomes 12, and 5, inside the
    // replaced range, goes to the end of the new text at 9.
    selection_->setAnchoredSelectionSpec(
        VXAnchoredSelectionSpecMake(moved(before.location), moved(before.location + before.length), true));
}

// Forgets the range only; the characters stay in the text.
void VXTarsinPreviewView::unmarkText() { markedText_->setRangeIsReplace(pf::makeRange(pf::NotFound, 0), false); }

void VXTarsinPreviewView::verifyMarkedText()
{
    if (!hasMarkedText())
        return;
    const pf::Range marked = markedRange();
    const pf::Range selected = selection_->asNSRange();
    if (marked.location >= selected.location && marked.location + marked.length <= selected.location + selected.length)
        return;
    // Both sides have to let go: the input method drops its composition, and the preview its
    // marked range.
    discardInputMethodComposition();
    unmarkText();
}

pf::Rect VXTarsinPreviewView::firstRectForCharacterRange(pf::Range range) const
{
    if (!window())
        return pf::ZeroRect;
    const std::optional<std::vector<pf::Rect>> rects =
        getSelectionRectsForRangeLeadingEdgeUnifyHeight(range, selection_->leadingEdge(), true);
    if (!rects || rects->empty())
        return pf::ZeroRect;
    // The rectangles are relative to the text, so its origin is added before the conversion to the
    // screen. A range over several lines yields just the first rectangle.
    const pf::Point origin = getTextBounds().origin;
    return convertRectToScreen(pf::offsetRect(rects->front(), origin.x, origin.y));
}

// Stays in the view's own coordinates, unlike the method above, and uses the selection when
// nothing is being composed.
pf::Rect VXTarsinPreviewView::firstRectForMarkedText() const
{
    const std::optional<std::vector<pf::Rect>> rects = getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        hasMarkedText() ? markedRange() : selectedRange(), selection_->leadingEdge(), true);
    if (!rects || rects->empty())
        return pf::ZeroRect;
    const pf::Point origin = getTextBounds().origin;
    return pf::offsetRect(rects->front(), origin.x, origin.y);
}

QString VXTarsinPreviewView::attributedSubstringForProposedRange(pf::Range range, pf::Range* actualRange) const
{
    // Measured against the full length, so the end-of-text character can be included: with a
    // length of 6, {4, 10} gives {4, 2}. A start beyond the text returns an empty string and
    // leaves actualRange untouched.
    const uint64_t textLength = length();
    if (range.location >= textLength)
        return QString();
    const pf::Range met = pf::makeRange(range.location, std::min<uint64_t>(range.length, textLength - range.location));
    if (actualRange)
        *actualRange = met;
    return substringWithRange(met);
}
