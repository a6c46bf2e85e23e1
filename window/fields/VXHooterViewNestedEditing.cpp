// What the field does alike for each text nested in its text, a table
// cell's and a text box's: the field's editor resting at the nested text's
// place while the nested editor takes the keys, the way back to the
// field's text, a change written into the nested text as a step of the
// field's undo, and the arrows within the nested text. What the cell and
// the box do of their own (how their location is found, where the caret
// goes when it steps out, the table's formulas) stays in their files.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewCellText.h"
#include "window/fields/VXHooterViewTextBoxText.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/arrows/VXArrowMovementsHelper.h"
#include "text-editing/typing/VXTextEditor.h"
#include "foundation/logging/VXLog.h"
#include "text/locations/VXTextLocation.h"
#include "text/ranges/VXParagraphRanges.h"

#include "pf/ui/Window.h"

#include <algorithm>

// ---- which nested text

bool VXHooterView::editingNestedTextAt(const VXDocumentTextRange* location) const
{
    if (location->inTableCell())
        return cellText_ && cellText_->isCellAt(location->tableOffset(), location->cellIndex());
    return boxText_ && boxText_->boxOffset() == location->inlineOffset();
}

VXTextEditor& VXHooterView::nestedEditorFor(const VXDocumentTextRange* location) const
{
    return location->inTableCell() ? *cellEditor_ : *boxEditor_;
}

bool VXHooterView::selectNestedTextRange(const VXDocumentTextRange* location)
{
    return location->inTableCell() ? selectTableCellRange(location) : selectTextBoxRange(location);
}

// ---- going in and out

void VXHooterView::wakeEditorIfFocused(VXTextEditor* editor)
{
    if (enabled_ && isFirstResponder() && !editor->isWorking()) {
        editor->startWorking();
        editor->setIsFocused(!window() || window()->isKeyWindow());
    }
}

// The field's own caret rests at the nested text's place: nothing of the
// text around stays selected as an object meanwhile.
void VXHooterView::restFieldEditorAt(uint64_t offset, VXTextEditor& nested, bool nestedOpen)
{
    resetMarkedText();
    if (editor_->isWorking())
        editor_->stopWorking(true);
    editor_->setSelectedRange(pf::makeRange(offset, 0));
    if (nestedOpen && nested.isWorking())
        nested.stopWorking(true);
}

void VXHooterView::showNestedSelection(VXTextEditor& nested, pf::Range wanted, bool entered)
{
    wakeEditorIfFocused(&nested);
    const uint64_t editable =
        nested.stringModel() ? VXHooterViewNestedText::editableLength(nested.stringModel()->attributedString()) : 0;
    const uint64_t start = std::min(wanted.location, editable);
    nested.setSelectedRange(pf::makeRange(start, std::min(wanted.length, editable - start)));
    nested.pickNullStyleFromCaret();
    if (entered)
        accessibilityEditorChanged();
    triggerStatusAdjust();
    setNeedsDisplay();
}

void VXHooterView::returnToFieldText(pf::Range selection)
{
    const uint64_t last = text_->length() > 0 ? text_->length() - 1 : 0;
    const uint64_t start = std::min(selection.location, last);
    editor_->setSelectedRange(pf::makeRange(start, std::min(selection.length, last - start)));
    wakeEditorIfFocused(editor_.get());
    accessibilityEditorChanged();
    triggerStatusAdjust();
    setNeedsDisplay();
}

// ---- writing a nested text

bool VXHooterView::replaceNestedContents(const VXDocumentTextRange* location, pf::MutableAttributedString* target,
                                         const pf::AttributedString* text, const NestedWrite& write)
{
    const pf::Range fine = location->fineRange();
    if (fine.location > target->length() || fine.length > target->length() - fine.location) {
        VXLog_imp(1, "VXHooterView: the replaced range lies outside %s text", write.whose);
        return false;
    }
    pf::Ref<pf::AttributedString> old = target->attributedSubstringFromRange(fine);
    pf::Ref<VXDocumentTextRange> inverse = location->locationBySettingFineRange(pf::makeRange(fine.location, text->length()));
    disableTriggers();
    undoManager_->willChange()->registerUndo([this, inverse, old] {
        replaceTextInRangeWithAttributedString(inverse.get(), old.get());
    });
    target->replaceCharactersInRangeWithAttributedString(fine, text);
    if (write.written)
        write.written();
    // The character that stands for the nested text in the field's text
    // (the table's placeholder, the box's character): its paragraph is laid
    // out again, the field's length unchanged.
    const pf::Range damage = extendRangeToParagraphBounderiesIncludeEOT(
        VXTextView(*text_->attributedString()), pf::makeRange(write.standIn, 1), true);
    text_->invalidateStatisticsCache();
    text_->applyRawDamageDelta(damage, 0);
    enableTriggers();
    return true;
}

// ---- the arrows in a nested text

// Within the nested text's own string; true, nothing moved, when the move
// steps out of it. A plain move left or right collapses a selection to its
// end.
bool VXHooterView::moveWithinNestedText(VXTextEditor& nested, VXString* string, pf::Range selected,
                                        VXCharacterEdge end, int32_t direction, int32_t granularity, bool extend)
{
    if (!extend && selected.length > 0 && granularity == 0 && (direction == 1 || direction == 2)) {
        nested.setSelectionEndEdgeExtend(end, false);
        return false;
    }
    pf::Ref<VXArrowMovementsHelper> helper = VXArrowMovementsHelper::create();
    helper->setString(pf::Ref<pf::AttributedString>(string->attributedString()));
    helper->setTextFrameAccessorProvider(textFrameAccessorProviderForTextEditor(&nested));
    bool steppedOut = false;
    const VXTextLocationEdge moved =
        helper->moveCharacterEdgeInDirectionGranularityDidStepOut(end, direction, granularity, &steppedOut);
    if (steppedOut || VXTextLocationNotFound(moved.location))
        return true;
    const uint64_t editable = VXHooterViewNestedText::editableLength(string->attributedString());
    const uint64_t offset = std::min(VXTextLocationGetFineOffset(moved.location), editable);
    nested.setSelectionEndEdgeExtend(VXCharacterEdgeMake(offset, offset == editable || moved.leadingEdge), extend);
    return false;
}
