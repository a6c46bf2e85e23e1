// The caret in a text box of the field. A box's text is a text of its own,
// so the field's text-box editor edits it while the field's editor rests
// at the box's place, as a cell's editor does for a cell: a click in the
// box puts that editor's caret there and a drag selects in the box (a
// press in the box's selection that moves drags the text out), the
// keys go to it, every change it makes is written into the box's text as
// a replacement on the field's undo, and a click outside the box, Escape or
// an arrow leaving the box's text give the keys back to the field's editor.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewTextBoxText.h"
#include "window/views/VXMouseWaiting.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/logging/VXLog.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXTextBox.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"

#include "pf/ui/Application.h"
#include "pf/ui/TrackingLoop.h"

// ---- the box's string

pf::Ref<pf::AttributedString> VXHooterViewTextBoxText::readContents() const
{
    VXTextBox* box = field_.textBoxAtLocation(location());
    return box ? pf::Ref<pf::AttributedString>(box->text()) : nullptr;
}

bool VXHooterViewTextBoxText::writeBack(pf::Range replaced, const pf::AttributedString* shown)
{
    return field_.replaceTextInRangeWithAttributedString(location()->locationBySettingFineRange(replaced).get(), shown);
}

// ---- which box

pf::Ref<VXDocumentTextRange> VXHooterView::textBoxLocationAtOffset(uint64_t boxOffset, pf::Range range)
{
    const VXTextLocation box = VXTextLocationMakeByMakingInline(kILT_TextBox, range.location, VXTextLocationMakePlain(boxOffset));
    return VXDocumentTextRange::documentTextRangeWithDocumentPartRange(VXDocumentPart::mainColumnPart(),
                                                                        VXTextLocationRangeMake(box, range.length));
}

VXTextBox* VXHooterView::textBoxAtLocation(const VXDocumentTextRange* location) const
{
    if (!location || location->inlineType() != kILT_TextBox || location->inTableCell())
        return nullptr;
    const uint64_t offset = location->inlineOffset();
    if (offset + 1 >= text_->length())
        return nullptr;
    return pf::as<VXTextBox>(text_->attributedString()->attributeAtIndex(kInlineElementObjectKey, offset, nullptr));
}

pf::Ref<VXDocumentTextRange> VXHooterView::currentTextBoxRange() const
{
    if (!boxText_)
        return nullptr;
    return boxText_->location()->locationBySettingFineRange(boxEditor_->selectedRange());
}

// ---- going in and out

bool VXHooterView::selectTextBoxRange(const VXDocumentTextRange* location)
{
    if (!textBoxAtLocation(location))
        return false;
    disableTriggers();
    const uint64_t boxOffset = location->inlineOffset();
    const bool same = editingNestedTextAt(location);
    if (!same) {
        // Out of a cell, or of another box, first.
        if (cellText_ || hasCellSelection())
            leaveTableCell(pf::makeRange(boxOffset, 0));
        restFieldEditorAt(boxOffset, *boxEditor_, boxText_ != nullptr);
        boxText_ = pf::make<VXHooterViewTextBoxText>(*this, textBoxLocationAtOffset(boxOffset, pf::makeRange(0, 0)));
        // A box's text holds paragraphs whatever the field allows.
        boxText_->openIn(*boxEditor_, true);
    }
    showNestedSelection(*boxEditor_, location->fineRange(), !same);
    enableTriggers();
    return true;
}

void VXHooterView::leaveTextBox(pf::Range selection)
{
    if (!boxText_)
        return;
    disableTriggers();
    resetMarkedText();
    VXHooterViewNestedText::closeIn(*boxEditor_);
    boxText_ = nullptr;
    returnToFieldText(selection);
    enableTriggers();
}

// After a change of the field's text (an undo that took the box away) the
// edited box may be gone: the caret goes to the box's place.
void VXHooterView::leaveTextBoxIfGone()
{
    if (boxText_ && !textBoxAtLocation(boxText_->location()))
        leaveTextBox(pf::makeRange(boxText_->boxOffset(), 0));
}

// ---- writing a box's text

bool VXHooterView::replaceTextInTextBox(const VXDocumentTextRange* location, const pf::AttributedString* text)
{
    VXTextBox* box = textBoxAtLocation(location);
    if (!box) {
        VXLog_imp(1, "%s", "VXHooterView: no text box of the field stands at the replaced location");
        return false;
    }
    return replaceNestedContents(location, box->mutableTextString(), text,
                                 {"the text box's", location->inlineOffset(), nullptr});
}

// ---- the arrows in a box

// Within the box's text; a move past its start or end (by character or
// word) leaves the box before or after it. An extension stays in the box.
void VXHooterView::moveSelectionEndInTextBox(int32_t direction, int32_t granularity, bool extend)
{
    VXString* string = boxEditor_->stringModel();
    if (!string)
        return;
    const pf::Range selected = boxEditor_->selectedRange();
    const VXCharacterEdge end = boxEditor_->selectionEndEdgeForMovementInDirectionUseHint(direction, extend);
    if (!moveWithinNestedText(*boxEditor_, string, selected, end, direction, granularity, extend))
        return;
    if (extend || granularity > 1) {
        pf::ui::Application::beep();
        return;
    }
    const uint64_t boxOffset = boxText_->boxOffset();
    const bool backward = direction == 2 || direction == 3;
    leaveTextBox(pf::makeRange(backward ? boxOffset : boxOffset + 1, 0));
}

// ---- the mouse in a box

std::optional<VXCharacterEdge> VXHooterView::textBoxEdgeAtPoint(pf::Point point, uint64_t boxOffset) const
{
    VXTableHitTestResult table{};
    pf::Object* deepest = nullptr;
    const VXTextLocationEdge hit =
        strikeBox_->deepHitTestContainerTableHitTestResultMostDeepContainer(point, &table, &deepest);
    if (VXTextLocationNotFound(hit.location) || hit.location.inTableCell
        || hit.location.inlineLocationType != kILT_TextBox || hit.location.rootOffset != boxOffset)
        return std::nullopt;
    return VXCharacterEdgeMake(hit.location.offsetInInline, hit.leadingEdge);
}

// A press in a text box puts the caret in its text (two and three clicks
// take a word and a paragraph, Shift extends in the box being edited) and a
// drag selects there; a press anywhere else leaves the box being edited
// and is the field's own.
bool VXHooterView::handleTextBoxClick(const pf::ui::MouseEvent& event)
{
    VXTableHitTestResult table{};
    pf::Object* deepest = nullptr;
    const VXTextLocation hit =
        strikeBox_->deepHitTestContainerTableHitTestResultMostDeepContainer(event.location, &table, &deepest).location;
    const bool inBox = !VXTextLocationNotFound(hit) && !hit.inTableCell && hit.inlineLocationType == kILT_TextBox;
    if (!inBox) {
        if (boxText_)
            leaveTextBox(pf::makeRange(boxText_->boxOffset(), 0));
        return false;
    }
    pf::Ref<VXDocumentTextRange> pressed = textBoxLocationAtOffset(hit.rootOffset, pf::makeRange(0, 0));
    const bool sameBox = editingNestedTextAt(pressed.get());
    if (!sameBox && !selectTextBoxRange(pressed.get()))
        return false;
    const std::optional<VXCharacterEdge> edge = textBoxEdgeAtPoint(event.location, hit.rootOffset);
    if (!edge)
        return true;
    // A press inside the box's selection that moves drags the selected
    // text out.
    bool mouseWentUp = false;
    if (sameBox && event.clickCount == 1 && boxEditor_->hasSelection() && boxEditor_->characterEdgeInsideSelection(*edge)
        && !VXWaitMouseMovedMouseWentUp(*this, event, &mouseWentUp) && dragSelectedText(event))
        return true;
    const uint64_t modifiers = sameBox && (event.modifiers & pf::ui::ModifierShift) ? VXShiftKeyMask : 0;
    disableTriggers();
    boxEditor_->userClickedEdgeClickCountClickForMenuModifierFlags(*edge, event.clickCount, false, modifiers);
    enableTriggers();
    if (mouseWentUp) {
        boxEditor_->userReleasedMouseButton();
        return true;
    }
    const uint64_t boxOffset = hit.rootOffset;
    followEditorDrag(*boxEditor_, [this, boxOffset](pf::Point point) { return textBoxEdgeAtPoint(point, boxOffset); });
    return true;
}
