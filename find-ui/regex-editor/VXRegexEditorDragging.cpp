// Fragments dragged out of the expression editor and dropped into it: a
// drop lands on an element boundary, a fragment dragged from this editor
// moves (never into its own selection), any other is copied; the dropped
// fragment ends up selected.

#include "find-ui/regex-editor/VXRegexEditor.h"

#include "find/expressions/VXRegexCharacterClasses.h"
#include "find/expressions/VXRegexLiteral.h"

void VXRegexEditor::tarsinInsertBreak(const QString& represented)
{
    if (represented.isEmpty())
        return;
    // Only the first UTF-16 unit counts; anything after it in the string is ignored.
    insertElementAtSelection(VXRegexSpecialCharacter::specialCharacterWithUnilong(represented.at(0).unicode()));
}

void VXRegexEditor::tarsinInsertSpacialCharacter(const QString& represented)
{
    if (!represented.isEmpty())
        insertElementAtSelection(VXRegexLiteral::literalWithString(represented));
}

// The tab goes into the expression directly; the delegate's regexEditorInsertTab is not consulted
// on this path.
void VXRegexEditor::insertTabIgnoringFieldEditor()
{
    insertElementAtSelection(VXRegexSpecialCharacter::specialCharacterWithUnilong(9));
}

pf::ui::DragOperation VXRegexEditor::initiateDrag()
{
    pf::ui::MemoryPasteboard fragment;
    // Without a selection there is no fragment, and no drag starts.
    if (!copySelectionToPasteboard(fragment))
        return pf::ui::DragOperation::None;
    // The flag has to stand while beginDragging runs, because draggingUpdated and
    // performDragOperation read it to tell a move from a copy. Nothing is deleted here: a move
    // removes its source in performDragOperation.
    draggingFromSelf_ = true;
    const pf::ui::DragOperation done = beginDragging(fragment, nullptr, pf::Point{});
    draggingFromSelf_ = false;
    return done;
}

pf::ui::DragOperation VXRegexEditor::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    dragContainsGoodStuff_ = false;
    dropSpotIndicatorOn_ = false;
    // The types are checked once, on entry. draggingUpdated ignores its pasteboard and relies on
    // dragContainsGoodStuff_.
    if (pasteboard.availableTypeFromArray({kVXRegexXMLType, kVXRegexGroupOffsetType, kVXRegexPlainStringType})
            .isEmpty())
        return pf::ui::DragOperation::None;
    dragContainsGoodStuff_ = true;
    return draggingUpdated(pasteboard, location);
}

pf::ui::DragOperation VXRegexEditor::draggingUpdated(const pf::ui::Pasteboard&, pf::Point location)
{
    if (!dragContainsGoodStuff_)
        return pf::ui::DragOperation::None;
    const VXCharacterEdge edge = quantizeEdge(hitTestView(location));
    // Turning the indicator off does more than hide it: performDragOperation refuses a drop while
    // it is off, so a fragment let go over its own selection stays where it was.
    if (draggingFromSelf_ && VXCharacterEdgeInRange(edge, selection_)) {
        dropSpotIndicatorOn_ = false;
        setNeedsDisplay();
        return pf::ui::DragOperation::None;
    }
    dropSpotIndicatorOn_ = true;
    dropSpotIndicatorEdge_ = edge;
    setNeedsDisplay();
    return draggingFromSelf_ ? pf::ui::DragOperation::Move : pf::ui::DragOperation::Copy;
}

void VXRegexEditor::draggingExited()
{
    dragContainsGoodStuff_ = false;
    dropSpotIndicatorOn_ = false;
    setNeedsDisplay();
}

bool VXRegexEditor::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point)
{
    // Both values are read before draggingExited, which clears the two flags. The drop's own
    // location is unused: the fragment lands at the edge last shown by the indicator.
    const bool ready = dragContainsGoodStuff_ && dropSpotIndicatorOn_;
    VXCharacterEdge edge = dropSpotIndicatorEdge_;
    draggingExited();
    if (!ready)
        return false;
    if (draggingFromSelf_) {
        // The fragment leaves its place first; a drop after it moves back
        // by its length.
        if (edge.offset >= selection_.location + selection_.length)
            edge.offset -= selection_.length;
        // The fragment was written to the pasteboard when the drag began, so it survives this
        // deletion. With a selection at 2 of length 3, a drop at 7 has become 4 by now, while a
        // drop at 1 stays 1.
        deleteSelection(false);
    }
    // This overrides the caret that deleteSelection left at the start of the removed fragment.
    setOriginalSelectionAnchore(edge);
    pasteFromPasteboardSelect(pasteboard, true);
    return true;
}
