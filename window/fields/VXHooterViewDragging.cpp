// The field as the source of a drag of its selected text and as the target
// of drops: rich and plain text, pictures, text boxes and tables. What a
// drag carries is judged as it enters, by the rules the pages use; a field
// holds no bibliography, so a citation is never taken as one. A drop lands
// on an edge of the field's own text (never onto the dragged selection
// itself or onto a picture), in the text of a table cell or in the text of
// a text box it holds; a cell and a box take text alone, as typing there
// does. The field's own drag carries the selection of the text being
// edited: the field's, the edited box's or the edited cell's.

#include "window/fields/VXHooterView.h"

#include "window/fields/VXHooterViewCellText.h"
#include "window/fields/VXHooterViewTextBoxText.h"
#include "window/aspect/VXDesktopEditingServices.h"
#include "window/views/VXDropSpotRules.h"

#include "window/pages/VXPageEditorView.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXTablePasteboardTypes.h"
#include "text/locations/VXDocumentTextRange.h"
#include "text/locations/VXTextLocation.h"
#include "text/parts/VXDocumentPart.h"
#include "strikes/base/VXStrikeContainer.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "controls/images/VXImageFileReading.h"

#include "pf/ui/Pasteboard.h"

#include <algorithm>
#include <cmath>

namespace {

// Everything a field takes of a drag's content: all but citations.
constexpr int32_t kFieldDragContentMask = kVXDragContentAcceptable | kVXDragContentOutsideImage
                                          | kVXDragContentTextBox | kVXDragContentImage
                                          | kVXDragContentTableObject;
constexpr int32_t kFieldDragObjectContent = kVXDragContentImage | kVXDragContentTextBox | kVXDragContentTableObject;

const QStringList& fieldTextTypes()
{
    static const QStringList types{VXTarsinPasteboardType, pf::ui::PasteboardTypeRTF, pf::ui::PasteboardTypeString,
                                   pf::ui::PasteboardTypeHTML};
    return types;
}

// What left its text before an offset of that text moves the offset back.
uint64_t shiftedBackByRemoval(uint64_t offset, pf::Range moved, pf::Range removed)
{
    if (removed.length > 0 && offset >= pf::maxRange(moved))
        offset -= std::min<uint64_t>(offset, removed.length);
    return offset;
}

bool insideSelection(uint64_t at, pf::Range selected)
{
    return at > selected.location && at < pf::maxRange(selected);
}

// Where a nested text's character stands in the field's text: the table's
// place for a cell, the box's character for a box.
uint64_t nestedTextOffset(const VXDocumentTextRange* nested)
{
    return nested->inTableCell() ? nested->tableOffset() : nested->inlineOffset();
}

} // namespace

// ---- the source

bool VXHooterView::dragSelectedText(const pf::ui::MouseEvent& press)
{
    pf::ui::MemoryPasteboard contents;
    // A press in the edited box's or cell's text drags what is selected
    // there.
    VXTextEditor* source = boxText_ ? boxEditor_.get() : cellText_ ? cellEditor_.get() : editor_.get();
    source->copyToPasteboard(VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&contents)).get());
    if (contents.types().isEmpty())
        return false;
    draggingSelection_ = true;
    dragSource_ = source;
    // Control held as the drag starts leaves the selection where it is.
    dragCopiesSelection_ = (press.modifiers & pf::ui::ModifierControl) != 0;
    if (startDrag)
        startDrag(contents);
    else
        beginDragging(contents, nullptr, pf::ZeroPoint);
    draggingSelection_ = false;
    dragSource_ = nullptr;
    dragCopiesSelection_ = false;
    return true;
}

bool VXHooterView::dragFromNestedText() const
{
    return dragSource_ && dragSource_ != editor_.get();
}

VXTextEditor* VXHooterView::dragSourceEditor() const
{
    // The nested text the drag started in may have closed meanwhile.
    const bool open = (dragSource_ == boxEditor_.get() && boxText_) || (dragSource_ == cellEditor_.get() && cellText_);
    return open ? dragSource_ : editor_.get();
}

// A move takes the dragged selection from its place first; `moved` is
// where it stood in its editor's text.
pf::Range VXHooterView::clearDraggedSelection(pf::Range* moved)
{
    VXTextEditor* source = dragSourceEditor();
    *moved = source->selectedRange();
    return source->clear();
}

// ---- the destination

QStringList VXHooterView::draggedTypes()
{
    return fieldTextTypes()
           + QStringList{pf::ui::PasteboardTypeURL,     VXTarsinTextBoxPasteboardType, VXTarsinTableObjectPasteboardType,
                         pf::ui::PasteboardTypePNG,     pf::ui::PasteboardTypeTIFF,    pf::ui::PasteboardTypePDF};
}

int32_t VXHooterView::dragContentFlagsOfPasteboard(const pf::ui::Pasteboard& pasteboard) const
{
    int32_t flags = VXDragContentFlagsOfTypes(pasteboard.types(), VXPasteboardOffersLocalImageFile(pasteboard))
                    & ~kVXDragContentAcceptable;
    // Pictures, text boxes and tables are inline objects, which a field
    // that takes none would only drop on the floor: there only text goes.
    const QStringList& taken = flags_.allowNormalInlines ? draggedTypes() : fieldTextTypes();
    if (!pasteboard.availableTypeFromArray(taken).isEmpty())
        flags |= kVXDragContentAcceptable;
    if (!flags_.allowNormalInlines && (flags & kFieldDragObjectContent)
        && pasteboard.availableTypeFromArray(fieldTextTypes()).isEmpty())
        flags &= ~kVXDragContentAcceptable;
    return flags & kFieldDragContentMask;
}

pf::ui::DragOperation VXHooterView::dragOperationForSource() const
{
    return draggingSelection_ && !dragCopiesSelection_ ? pf::ui::DragOperation::Move : pf::ui::DragOperation::Copy;
}

pf::ui::DragOperation VXHooterView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    setDropSpot(std::nullopt);
    dragContentFlags_ = dragContentFlagsOfPasteboard(pasteboard);
    if (!(dragContentFlags_ & kVXDragContentAcceptable))
        return pf::ui::DragOperation::None;
    return draggingUpdated(pasteboard, location);
}

bool VXHooterView::dropRefusedAtPoint(pf::Point location, VXCharacterEdge edge)
{
    // The selection is not dropped onto itself.
    const pf::Range selected = editor_->selectedRange();
    if (draggingSelection_ && insideSelection(edge.offset, selected))
        return true;
    VXTableHitTestResult table{};
    pf::Object* deepest = nullptr;
    const VXTextLocation hit =
        strikeBox_->deepHitTestContainerTableHitTestResultMostDeepContainer(location, &table, &deepest).location;
    if (VXTextLocationNotFound(hit))
        return false;
    const VXInlineLocationType kind = hit.inlineLocationType;
    if (kind == kILT_InlineElement || kind == kILT_WrappableInline)
        return true;
    // A table is not dropped into a table of the selection it came from.
    const bool inTable = hit.inTableCell || kind == kILT_Table;
    return (dragContentFlags_ & kVXDragContentTableObject) && inTable && selected.length > 0
           && pf::locationInRange(hit.rootOffset, selected);
}

// Pictures, text boxes and tables go into no cell's nor box's text (they
// take no objects); nor does the field's dragged selection when it holds
// the cell's table or the box, nor a nested text's selection onto itself.
bool VXHooterView::dropRefusedInNestedText(const VXDocumentTextRange* nested) const
{
    const bool exists = nested->inTableCell() ? tableCellAtLocation(nested) != nullptr : textBoxAtLocation(nested) != nullptr;
    if (!exists || (dragContentFlags_ & kFieldDragObjectContent))
        return true;
    if (!draggingSelection_)
        return false;
    VXTextEditor& editor = nestedEditorFor(nested);
    if (dragSource_ == &editor)
        return editingNestedTextAt(nested) && insideSelection(nested->characterEdge().offset, editor.selectedRange());
    const pf::Range selected = editor_->selectedRange();
    return selected.length > 0 && pf::locationInRange(nestedTextOffset(nested), selected);
}

pf::ui::DragOperation VXHooterView::draggingUpdated(const pf::ui::Pasteboard&, pf::Point location)
{
    if (!enabled_ || !strikeBox_ || !(dragContentFlags_ & kVXDragContentAcceptable)) {
        setDropSpot(std::nullopt);
        setDropCell(nullptr);
        setDropTextBox(nullptr);
        return pf::ui::DragOperation::None;
    }
    VXTableHitTestResult table{};
    pf::Object* deepest = nullptr;
    const VXTextLocationEdge hit =
        strikeBox_->deepHitTestContainerTableHitTestResultMostDeepContainer(location, &table, &deepest);
    if (!VXTextLocationNotFound(hit.location) && !hit.location.inTableCell
        && hit.location.inlineLocationType == kILT_TextBox) {
        // Over a box's text the drop lands at the edge under the pointer
        // inside that text.
        VXTextLocationEdge inBox = hit;
        inBox.location = VXTextLocationMakeByMakingInline(kILT_TextBox, hit.location.offsetInInline,
                                                          VXTextLocationMakePlain(hit.location.rootOffset));
        pf::Ref<VXDocumentTextRange> box =
            VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(VXDocumentPart::mainColumnPart(), inBox);
        setDropSpot(std::nullopt);
        setDropCell(nullptr);
        if (dropRefusedInNestedText(box.get())) {
            setDropTextBox(nullptr);
            return pf::ui::DragOperation::None;
        }
        setDropTextBox(box);
        return dragOperationForSource();
    }
    setDropTextBox(nullptr);
    if (!VXTextLocationNotFound(hit.location) && hit.location.inTableCell) {
        pf::Ref<VXDocumentTextRange> cell =
            VXDocumentTextRange::documentTextRangeWithDocumentPartTextLocationEdge(VXDocumentPart::mainColumnPart(), hit);
        setDropSpot(std::nullopt);
        if (dropRefusedInNestedText(cell.get())) {
            setDropCell(nullptr);
            return pf::ui::DragOperation::None;
        }
        setDropCell(cell);
        return dragOperationForSource();
    }
    setDropCell(nullptr);
    const VXCharacterEdge edge = characterEdgeAtPoint(location);
    if (dropRefusedAtPoint(location, edge)) {
        setDropSpot(std::nullopt);
        return pf::ui::DragOperation::None;
    }
    setDropSpot(edge);
    return dragOperationForSource();
}

void VXHooterView::draggingExited()
{
    setDropSpot(std::nullopt);
    setDropCell(nullptr);
    setDropTextBox(nullptr);
    dragContentFlags_ = 0;
}

bool VXHooterView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    // A drop whose entry was not seen is judged now.
    if (!dropSpot_ && !dropCell_ && !dropBox_
        && draggingEntered(pasteboard, location) == pf::ui::DragOperation::None) {
        dragContentFlags_ = 0;
        return false;
    }
    std::optional<VXCharacterEdge> spot = dropSpot_;
    pf::Ref<VXDocumentTextRange> cell = dropCell_;
    pf::Ref<VXDocumentTextRange> box = dropBox_;
    setDropSpot(std::nullopt);
    setDropCell(nullptr);
    setDropTextBox(nullptr);
    dragContentFlags_ = 0;
    if (!spot && !cell && !box)
        return false;
    VXCharacterEdge at = *spot;
    pf::ui::MemoryPasteboard dropped;
    for (const QString& type : pasteboard.types())
        dropped.setDataForType(pasteboard.dataForType(type), type);
    pf::Ref<VXPasteboard> contents = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&dropped));
    if (!pasteboardTextFits(contents.get()))
        return false;
    if (cell || box)
        return dropIntoNestedText(cell ? cell : box, contents.get());
    // One bracket: the move (the selection leaving its place, the text going
    // in at the spot) is one step of undo.
    disableTriggers();
    if (dragOperationForSource() == pf::ui::DragOperation::Move) {
        pf::Range moved;
        const pf::Range removed = clearDraggedSelection(&moved);
        // Under tracked changes the text stays, marked deleted: only what
        // really left moves the spot back. What left a box's or a cell's
        // text leaves the field's length as it was.
        if (!dragFromNestedText())
            at.offset = shiftedBackByRemoval(at.offset, moved, removed);
    }
    // The text goes into the field's own text: the caret leaves the box
    // or the cell.
    if (boxText_)
        leaveTextBox(pf::makeRange(at.offset, 0));
    else if (cellText_)
        leaveTableCell(pf::makeRange(at.offset, 0));
    const bool done = editor_->userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(contents.get(), at, false, 0);
    enableTriggers();
    return done;
}

// The text goes in at the edge of the cell's or the box's text through its
// editor, the caret then in that text; a move takes the dragged selection
// from its place first (from the field's text, a box's or a cell's), in
// the same step of undo.
bool VXHooterView::dropIntoNestedText(pf::Ref<VXDocumentTextRange> nested, VXPasteboard* contents)
{
    const VXCharacterEdge edge = nested->characterEdge();
    const bool inCell = nested->inTableCell();
    VXTextEditor& editor = nestedEditorFor(nested.get());
    uint64_t standIn = nestedTextOffset(nested.get());
    uint64_t fine = edge.offset;
    disableTriggers();
    if (dragOperationForSource() == pf::ui::DragOperation::Move) {
        // Out of a box's or a cell's text the field's length, and the
        // nested text's place, stay as they were: only what left the same
        // nested text before the spot moves it back. Out of the field's
        // text the nested text's place moves back when it stood after.
        if (dragFromNestedText()) {
            const bool sameText = dragSource_ == &editor && editingNestedTextAt(nested.get());
            pf::Range moved;
            const pf::Range removed = clearDraggedSelection(&moved);
            if (sameText)
                fine = shiftedBackByRemoval(fine, moved, removed);
        } else {
            const pf::Range moved = editor_->selectedRange();
            // A cell selected as cells ends first.
            if (inCell)
                leaveTableCell(moved);
            standIn = shiftedBackByRemoval(standIn, moved, editor_->clear());
        }
    }
    pf::Ref<VXDocumentTextRange> target =
        inCell ? VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
                     VXDocumentPart::mainColumnPart(),
                     VXTextLocationRangeMake(VXTextLocationMakeTableCell(standIn, nested->cellIndex(), fine), 0))
               : textBoxLocationAtOffset(standIn, pf::makeRange(fine, 0));
    bool done = selectNestedTextRange(target.get());
    if (done) {
        // The edge as the nested text allows it (before its end mark).
        const pf::Range at = editor.selectedRange();
        done = editor.userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(
            contents, VXCharacterEdgeMake(at.location, at.location == fine ? edge.leadingEdge : true), false, 0);
    }
    enableTriggers();
    return done;
}

// ---- the drop spot

void VXHooterView::setDropSpot(std::optional<VXCharacterEdge> spot)
{
    if (dropSpot_.has_value() == spot.has_value() && (!spot || VXCharacterEdgesEqual(*dropSpot_, *spot)))
        return;
    invalidateDropSpotIndicator();
    dropSpot_ = spot;
    invalidateDropSpotIndicator();
}

void VXHooterView::setDropCell(pf::Ref<VXDocumentTextRange> cell)
{
    if (cell ? dropCell_ && cell->isEqualToDocumentTextRange(dropCell_.get()) : !dropCell_)
        return;
    invalidateDropSpotIndicator();
    dropCell_ = std::move(cell);
    invalidateDropSpotIndicator();
}

void VXHooterView::setDropTextBox(pf::Ref<VXDocumentTextRange> box)
{
    if (box ? dropBox_ && box->isEqualToDocumentTextRange(dropBox_.get()) : !dropBox_)
        return;
    invalidateDropSpotIndicator();
    dropBox_ = std::move(box);
    invalidateDropSpotIndicator();
}

void VXHooterView::invalidateDropSpotIndicator()
{
    if (!dropSpot_ && !dropCell_ && !dropBox_)
        return;
    if (std::optional<pf::Rect> rect = dropSpotRect())
        setNeedsDisplayInRect(pf::insetRect(*rect, -2, -2));
    else
        setNeedsDisplay();
}

// The caret's place at the drop spot, one point wide, on whole points.
std::optional<pf::Rect> VXHooterView::dropSpotRect() const
{
    const VXDocumentTextRange* nested = dropCell_ ? dropCell_.get() : dropBox_.get();
    if (nested && strikeBox_) {
        // In a cell or a text box, the nested text's own box lays it out.
        pf::Ref<VXTextFrameAccessorProvider> provider =
            VXTextFrameAccessorProviderImp::initWithSingleViewLocation(const_cast<VXHooterView*>(this), nested);
        const VXCharacterEdge edge = nested->characterEdge();
        pf::Ref<VXTextFrameAccessorImp> accessor = provider ? provider->textFrameAccessorAtOffset(edge.offset) : nullptr;
        const std::optional<std::vector<pf::Rect>> rects =
            accessor && accessor->strikeContainer()
                ? accessor->strikeContainer()->getSelectionRectsForRangeLeadingEdgeUnifyHeight(
                      pf::makeRange(edge.offset, 0), edge.leadingEdge, true)
                : std::nullopt;
        if (!rects || rects->empty())
            return std::nullopt;
        const pf::Rect r = accessor->transRectToView(rects->front(), editorView_.get());
        return pf::makeRect(std::floor(r.origin.x), std::floor(r.origin.y), 1, std::ceil(r.size.height));
    }
    if (!dropSpot_ || !strikeBox_)
        return std::nullopt;
    const std::optional<std::vector<pf::Rect>> rects = strikeBox_->getSelectionRectsForRangeLeadingEdgeUnifyHeight(
        pf::makeRange(dropSpot_->offset, 0), dropSpot_->leadingEdge, true);
    if (!rects || rects->empty())
        return std::nullopt;
    const pf::Rect r = rects->front();
    const pf::Point origin = strikeBox_->box().origin;
    return pf::makeRect(std::floor(origin.x + r.origin.x), std::floor(origin.y + r.origin.y), 1, std::ceil(r.size.height));
}
