// Tables in the field under the mouse: a press on a line of a table's grid
// that is held or dragged moves the line (the edge tracker of the pages, its
// size in the field's value box while it moves), and the line's new place is
// written into the field's text as one step of undo; a double click on a line
// opens the value box with the line's size for typing one; a quick click on
// a line selects the table as a whole. A press in a cell of a table the
// selection is not in selects that table as a whole too, and a press on the
// table so selected that moves drags it out.
//
// The field's text is the table's host: the table editor's adapter reads the
// row groups from it and writes new ones back through the field's own undo.

#include "window/fields/VXHooterView.h"

#include "window/controls/VXValuePopupBox.h"
#include "window/fields/VXHooterViewCellText.h"
#include "window/trackers/VXDocumentViewTableEdges.h"
#include "window/trackers/VXWindowTrackingEvents.h"
#include "window/views/VXMouseWaiting.h"

#include "object-editing/tables/VXTableGridTracker.h"
#include "object-editing/trackers/VXTrackingLoop.h"
#include "text-editing/selection/VXSelection.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structures/tables/VXNewTableRowGroup.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/parts/VXDocumentPart.h"
#include "strikes/box/VXNewTableRowGroupRendering.h"

#include <algorithm>

namespace {

// A press on a line shorter than this, unmoved, is a click.
constexpr double kFieldTableEdgeHoldSeconds = 0.2;
// The table editor's bits for the keys that choose how a line moves.
constexpr uint32_t kFieldTableEdgeShiftFlag = 0x20000;
constexpr uint32_t kFieldTableEdgeOptionFlag = 0x80000;
// A row keeps at least this height when one is typed.
constexpr double kFieldTableMinimumRowHeight = 2.0;

uint32_t fieldTableEdgeModifierFlags(uint32_t modifiers)
{
    uint32_t flags = 0;
    if (modifiers & pf::ui::ModifierShift)
        flags |= kFieldTableEdgeShiftFlag;
    if (modifiers & pf::ui::ModifierOption)
        flags |= kFieldTableEdgeOptionFlag;
    return flags;
}

} // namespace

pf::Ref<VXDocumentTextRange> VXHooterView::rangeOfTableAtLocation(const VXDocumentTextRange* location) const
{
    if (!location || !location->isTableLocation())
        return nullptr;
    const pf::Range run = text_->getTableRangeAtOffset(location->tableOffset());
    if (run.location == pf::NotFound || run.length == 0)
        return nullptr;
    return VXDocumentTextRange::documentTextRangeWithDocumentPartFineRange(VXDocumentPart::mainColumnPart(), run);
}

bool VXHooterView::selectionInTable(const VXDocumentTextRange* table) const
{
    if (pf::Ref<VXDocumentTextRange> cell = currentCellRange())
        return cell->tableOffset() >= table->fineRange().location && cell->tableOffset() < pf::maxRange(table->fineRange());
    const pf::Range selected = editor_->selectedRange();
    const pf::Range run = table->fineRange();
    return selected.location >= run.location && pf::maxRange(selected) <= pf::maxRange(run)
           && !(selected.length == 0 && selected.location == pf::maxRange(run));
}

bool VXHooterView::handleTableClick(const pf::ui::MouseEvent& event)
{
    VXTableHitTestResult deepTable{};
    pf::Object* deepest = nullptr;
    const VXTextLocationEdge hit =
        strikeBox_->deepHitTestContainerTableHitTestResultMostDeepContainer(event.location, &deepTable, &deepest);
    if (VXTextLocationNotFound(hit.location))
        return false;
    pf::Ref<VXDocumentTextRange> location =
        VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(VXDocumentPart::mainColumnPart(), hit);
    pf::Ref<VXDocumentTextRange> table = rangeOfTableAtLocation(location.get());
    if (!table)
        return false;
    // The row group's own hit, with the lines of its grid reported.
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForTextEditor(editor_.get());
    const VXTableHitTestResult onTable =
        VXHitTestTableAtViewPointInFrames(*this, event.location, location.get(), provider.get(), false);
    if (onTable.part == VXTableHitCell)
        return handleTableCellClick(event, location.get(), table.get());
    if (onTable.part != VXTableHitColumnEdge && onTable.part != VXTableHitRowEdge)
        return false;
    if (event.clickCount == 2) {
        openTableEdgeValuePopup(event, location.get(), table.get());
        return true;
    }
    if (VXWaitForMouseHoldOrDragTimeout(*this, event, kFieldTableEdgeHoldSeconds))
        return trackTableEdge(event, location.get(), table.get(), onTable);
    // A quick click on a line: the table as a whole, unless the selection
    // is in it already.
    if (!selectionInTable(table.get())) {
        disableTriggers();
        editor_->setSelectedRange(table->fineRange());
        triggerStatusAdjust();
        enableTriggers();
    }
    return true;
}

// A press in a cell of a table the selection is not in takes the table as
// a whole; a press in a cell of the table the selection is in (or of the
// table selected as a whole, unless it moves: then it drags the table out)
// puts the caret there and follows the mouse through the table tracker;
// a press in the edited cell's selection that moves drags that text. Shift
// outside the table extends the field's own selection over it.
bool VXHooterView::handleTableCellClick(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location,
                                        const VXDocumentTextRange* table)
{
    if (selectionInTable(table)) {
        bool mouseWentUp = false;
        if (!currentCellRange() && event.clickCount == 1 && editor_->selectedRange() == table->fineRange()
            && !VXWaitMouseMovedMouseWentUp(*this, event, &mouseWentUp)) {
            dragSelectedText(event);
            return true;
        }
        // A press in the edited cell's selection that moves drags the
        // selected text out.
        if (pressInCellSelection(event, location) && !VXWaitMouseMovedMouseWentUp(*this, event, &mouseWentUp)
            && dragSelectedText(event))
            return true;
        return trackTableCellPress(event, location, table, mouseWentUp);
    }
    if (event.modifiers & pf::ui::ModifierShift)
        return false;
    leaveTableCell(editor_->selectedRange());
    disableTriggers();
    editor_->setSelectedRange(table->fineRange());
    triggerStatusAdjust();
    enableTriggers();
    // Held or moved, the table goes out as a drag; a click leaves it
    // selected.
    bool mouseWentUp = false;
    if (event.clickCount == 1 && !VXWaitMouseMovedMouseWentUp(*this, event, &mouseWentUp))
        dragSelectedText(event);
    return true;
}

bool VXHooterView::pressInCellSelection(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location) const
{
    return event.clickCount == 1 && location->inTableCell() && cellText_
           && cellText_->isCellAt(location->tableOffset(), location->cellIndex()) && cellEditor_->hasSelection()
           && cellEditor_->characterEdgeInsideSelection(location->characterEdge());
}

bool VXHooterView::trackTableEdge(const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                                  const VXDocumentTextRange* table, const VXTableHitTestResult& hit)
{
    const uint32_t flags = fieldTableEdgeModifierFlags(press.modifiers);
    const int32_t mode = VXTableEdgeResizeMode(flags, hit.part == VXTableHitRowEdge);
    pf::Ref<VXDocumentTextRange> heldTable = pf::dynamicCast<VXDocumentTextRange>(table->copy());
    auto tracker = VXTableEdgeTracker::
        initWithTableRangeMasterTextFrameAccessorProviderTableHitTestResultTableOffsetOwnerResizeModeCompletion(
            heldTable, textFrameAccessorProviderForTextEditor(editor_.get()), hit, location->tableOffset(),
            trackerOwner(), mode, [this, heldTable](VXTableEdgeTracker* t) {
                if (!t->innerTracker() || t->index() < 0)
                    return;
                resizeTableDimentionAtRange(heldTable.get(), t->value(), t->horizontal(), uint64_t(t->index()),
                                            t->resizeMode(), t->maxTableWidth());
            });
    VXWindowTrackingEvents events(*this);
    VXTrackingEvent down = VXWindowTrackingEvents::trackingEventForMouseEvent(*this, press);
    down.modifierFlags = flags;
    VXTrackingLoop(&events, &events).runTrackerWithMouseDown(tracker.get(), down);
    return true;
}

void VXHooterView::openTableEdgeValuePopup(const pf::ui::MouseEvent& press, const VXDocumentTextRange* location,
                                           const VXDocumentTextRange* table)
{
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForTextEditor(editor_.get());
    const VXTableEdgeValue line = VXTableEdgeValueAtViewPointInFrames(
        *this, press.location, location, pf::dynamicCast<VXDocumentTextRange>(table->copy()), provider.get());
    if (!line.valid)
        return;
    auto box = std::make_unique<VXValuePopupBox>(this);
    box->setInputEnabled(true);
    box->setValue(line.value);
    box->setPopupPosition(line.boxPosition);
    const uint32_t flags = fieldTableEdgeModifierFlags(press.modifiers);
    pf::Ref<VXDocumentTextRange> at = pf::dynamicCast<VXDocumentTextRange>(location->copy());
    box->setAction([this, line, flags, at](VXValuePopupBox& sender) {
        const double value = line.horizontal ? std::max(sender.value(), kFieldTableMinimumRowHeight) : sender.value();
        // The table as it stands now: the typing may have taken a while.
        if (pf::Ref<VXDocumentTextRange> now = rangeOfTableAtLocation(at.get()))
            resizeTableDimentionAtRange(now.get(), value, line.horizontal, line.index,
                                        VXTableEdgeResizeMode(flags, line.horizontal), line.maxTableWidth);
        sender.close();
    });
    box->setEscape([](VXValuePopupBox& sender) { sender.close(); });
    setValuePopupBox(std::move(box));
    valuePopupBox()->show();
}

bool VXHooterView::resizeTableDimentionAtRange(const VXDocumentTextRange* tableRange, double value, bool horizontal,
                                               uint64_t index, int32_t resizeMode, double maxTableWidth)
{
    if (!tableRange || !enabled_)
        return false;
    // A step of its own, apart from any typing before it.
    undoManager_->closeAllOpenGroups();
    bool resized = false;
    wrapChangesBlock([&](VXTextEditor*) {
        resized = VXResizeTableDimension(*this, tableRange, value, horizontal, index, resizeMode, maxTableWidth);
    });
    undoManager_->closeAllOpenGroups();
    return resized;
}

// ---- the table's host

// A field's text is its one part, whatever part a location names.
pf::Ref<pf::AttributedString> VXHooterView::tableHostStringForDocumentPart(const VXDocumentPart*)
{
    return pf::Ref<pf::AttributedString>(text_->attributedString());
}

void VXHooterView::tableHostReplaceTableRowsInRangeWithTableRows(const VXDocumentTextRange* range,
                                                                 const VXTableRowGroupArray& rowGroups)
{
    if (!range || rowGroups.empty())
        return;
    const pf::Range fine = range->fineRange();
    pf::Ref<pf::AttributedString> placeholders = VXNewTableRowGroup::modelStringWithRowGroupArraySurroundingAttributes(
        rowGroups, text_->attributesAtIndex(fine.location));
    const pf::Range selected = currentCellRange() ? pf::makeRange(fine.location, 0) : editor_->selectedRange();
    disableTriggers();
    undoManager_->willChange();
    text_->startModification();
    text_->_removeCharactersInRangeDoDemageExtendOverParagraph(fine, true, false);
    text_->_insertAttributedCharactersInLocationDoDemageExtendOverParagraph(placeholders.get(), fine.location, true,
                                                                           false);
    text_->endModification();
    // A selection reaching into rows that changed in number goes to the
    // table's start.
    if (placeholders->length() != fine.length && pf::maxRange(selected) > fine.location)
        editor_->setSelectedRange(pf::makeRange(fine.location, 0));
    triggerTextFlow();
    enableTriggers();
}
