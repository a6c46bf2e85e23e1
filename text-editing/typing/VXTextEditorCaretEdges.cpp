// Where a movement starts and where the selection goes at a character edge:
// the keys' and the document view's movements, and the mouse.

#include "text-editing/typing/VXTextEditor.h"

#include "attributes/enums/VXParagraphEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "unicode/database/VXUDB.h"

// A caret answers at once, so the hint and the direction matter only for a range. A vertical
// movement never looks at the writing direction; only a horizontal one reads the text to decide
// which end is meant.
VXCharacterEdge VXTextEditor::getEndCharacterEdgeForHorizontalRightOrDownUseHint(bool horizontal, bool rightOrDown,
                                                                                bool useHint)
{
    if (selection_->isCaret())
        return selection_->caretCharacterEdge();
    if (useHint && selection_->endLeadingEdgeHintON())
        return selection_->selectionEndCharacterEdge();
    const VXCharacterEdge higher = VXCharacterEdgeMake(selection_->higherOffset(), false);
    const VXCharacterEdge lower = VXCharacterEdgeMake(selection_->lowerOffset(), true);
    if (!horizontal)
        return rightOrDown ? higher : lower;
    // Right in left-to-right text and left in right-to-left text both go
    // to the logical end.
    bool rightToLeft = false;
    // The attribute at the lower offset decides for the whole selection, even if its later
    // paragraphs run the other way. Without a string model, at the end of the text or with no
    // direction set, left to right applies.
    if (VXString* string = stringModel()) {
        const pf::AttributedString* text = string->attributedString();
        if (text && selection_->lowerOffset() < text->length())
            if (auto* direction = pf::as<VXParagraphDirection>(
                    text->attributeAtIndex(xml_direction, selection_->lowerOffset(), nullptr)))
                rightToLeft = direction->isRTL();
    }
    // For a selection from 5 to 9, moving right gives 9 in left-to-right text. In right-to-left
    // text both flags are true, so the comparison fails and the answer is 5.
    return rightToLeft != rightOrDown ? higher : lower;
}

VXCharacterEdge VXTextEditor::getEndCharacterEdgeForDirectionUseHint(int32_t direction, bool useHint)
{
    switch (direction) {
    case 2:
        return getEndCharacterEdgeForHorizontalRightOrDownUseHint(true, false, useHint);
    case 3:
        return getEndCharacterEdgeForHorizontalRightOrDownUseHint(false, false, useHint);
    case 0:
    case 4:
        return getEndCharacterEdgeForHorizontalRightOrDownUseHint(false, true, useHint);
    // Takes 1 and any value outside 0 to 4 as a movement to the right.
    default:
        return getEndCharacterEdgeForHorizontalRightOrDownUseHint(true, true, useHint);
    }
}

VXCharacterEdge VXTextEditor::selectionEndEdgeForMovementInDirectionUseHint(int32_t direction, bool useHint)
{
    // The edge must be worked out before the next line stores its offset, because with the hint it
    // may come from the end the selection remembers already.
    const VXCharacterEdge edge = getEndCharacterEdgeForDirectionUseHint(direction, useHint);
    selection_->setEndCharacterOffset(edge.offset);
    return edge;
}

void VXTextEditor::markOffsetAsSelectionEnd(uint64_t offset)
{
    selection_->setEndCharacterOffset(offset);
}

void VXTextEditor::setSelectionCharacterEdge(VXCharacterEdge edge)
{
    // Called before and after the change, so that both the old place and the new one are covered.
    selection_->invalidate();
    // Holds back the triggers raised below until the matching enable. An early return between the
    // two would leave the nesting level raised.
    disableEditorTriggers();
    selection_->adaptToSinglePositionLeadingEdge(edge.offset, edge.leadingEdge);
    triggerScrollToShowCharacterEdge(edge);
    // Has to follow the move, since it reads the attributes at the new caret.
    pickNullStyleFromCaret();
    triggerStatusAdjust();
    clearTypingSequance();
    didChangeSelection();
    enableEditorTriggers();
    selection_->invalidate();
}

void VXTextEditor::extendSelectionToCharacterEdge(VXCharacterEdge edge)
{
    selection_->invalidate();
    disableEditorTriggers();
    // The one step that differs from setSelectionCharacterEdge; the order around it matters for
    // the same reasons.
    selection_->adaptToSingleExtensionLeadingEdge(edge.offset, edge.leadingEdge);
    triggerScrollToShowCharacterEdge(edge);
    pickNullStyleFromCaret();
    triggerStatusAdjust();
    clearTypingSequance();
    didChangeSelection();
    enableEditorTriggers();
    selection_->invalidate();
}

void VXTextEditor::setSelectionEndEdgeExtend(VXCharacterEdge edge, bool extend)
{
    // Runs while the old selection still stands. The two methods called below don't do this
    // themselves, so a direct caller of either goes without it.
    willChangeSelection();
    if (extend)
        extendSelectionToCharacterEdge(edge);
    else
        setSelectionCharacterEdge(edge);
}

bool VXTextEditor::characterEdgeInsideSelection(VXCharacterEdge edge) const
{
    return selection_->containesCharacterEdge(edge.offset, edge.leadingEdge);
}

void VXTextEditor::userClickedEdgeClickCountClickForMenuModifierFlags(VXCharacterEdge edge, int64_t clickCount,
                                                                     bool, uint64_t modifierFlags)
{
    willChangeSelection();
    clearTypingSequance();
    // Clicked at a paragraph's end, the typing goes on in its last
    // character's attributes, not the break's.
    uint64_t from = VXCharacterEdgeGetRealOffset(edge);
    // With "ab" and a break at offset 2, a click on the leading edge of 2 takes the attributes of
    // offset 1. The test for an offset above 0 keeps the subtraction from wrapping around.
    if (VXString* string = stringModel())
        if (edge.leadingEdge && edge.offset > 0 && edge.offset < string->length()
            && VXUDBCharacterIsParagraphBreak(string->getCharacterAtIndex(edge.offset)))
            from = edge.offset - 1;
    setNullStyleFromIndex(from);
    selection_->mouseClickLeadingEdgeClickCountModifierFlags(edge.offset, edge.leadingEdge, clickCount, modifierFlags);
}

void VXTextEditor::userDraggedToEdge(VXCharacterEdge edge)
{
    selection_->mouseDraggedLeadingEdge(edge.offset, edge.leadingEdge);
}

void VXTextEditor::userReleasedMouseButton()
{
    selection_->mouseReleased();
    // Closes what willChangeSelection opened at the click; dragging in between reports neither.
    didChangeSelection();
}
