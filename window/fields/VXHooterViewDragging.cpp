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

#include "editing/text/accessors/VXTextFrameAccessorProvider.h"
#include "editing/text/pasteboard/VXPasteboard.h"
#include "model/structures/objects/VXTextBox.h"
#include "model/structures/tables/VXTablePasteboardTypes.h"
#include "model/text/locations/VXDocumentTextRange.h"
#include "model/text/locations/VXTextLocation.h"
#include "model/text/parts/VXDocumentPart.h"
#include "strikes/base/VXStrikeContainer.h"
#include "model/text/vocabulary/VXPlaceholderCharacters.h"
#include "ui/controls/images/VXImageFileReading.h"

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
    dragFromTextBox_ = source == boxEditor_.get();
    dragFromCell_ = source == cellEditor_.get();
    // Control held as the drag starts leaves the selection where it is.
    dragCopiesSelection_ = (press.modifiers & pf::ui::ModifierControl) != 0;
    if (startDrag)
        startDrag(contents);
    else
        beginDragging(contents, nullptr, pf::ZeroPoint);
    draggingSelection_ = false;
    dragFromTextBox_ = false;
    dragFromCell_ = false;
    dragCopiesSelection_ = false;
    return true;
}

VXTextEditor* VXHooterView::dragSourceEditor() const
{
    if (dragFromTextBox_ && boxText_)
        return boxEditor_.get();
    return dragFromCell_ && cellText_ ? cellEditor_.get() : editor_.get();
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
    if (draggingSelection_ && edge.offset > selected.location && edge.offset < pf::maxRange(selected))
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

// Pictures, text boxes and tables go into no cell; nor does the dragged
// selection when the cell's table lies in it, nor a cell's selection onto
// itself.
bool VXHooterView::dropRefusedInCell(const VXDocumentTextRange* cell) const
{
    if (dragContentFlags_ & kFieldDragObjectContent)
        return true;
    if (draggingSelection_ && dragFromCell_) {
        const uint64_t at = cell->characterEdge().offset;
        const pf::Range selected = cellEditor_->selectedRange();
        return cellText_ && cellText_->isCellAt(cell->tableOffset(), cell->cellIndex()) && at > selected.location
               && at < pf::maxRange(selected);
    }
    const pf::Range selected = editor_->selectedRange();
    return draggingSelection_ && selected.length > 0 && pf::locationInRange(cell->tableOffset(), selected);
}

// Pictures, text boxes and tables go into no box (its text takes no
// objects); the field's selection does not go into a box it holds, nor
// the box's selection onto itself.
bool VXHooterView::dropRefusedInTextBox(const VXDocumentTextRange* box) const
{
    if ((dragContentFlags_ & kFieldDragObjectContent) || !textBoxAtLocation(box))
        return true;
    if (!draggingSelection_)
        return false;
    if (!dragFromTextBox_) {
        const pf::Range selected = editor_->selectedRange();
        return selected.length > 0 && pf::locationInRange(box->inlineOffset(), selected);
    }
    const uint64_t at = box->characterEdge().offset;
    const pf::Range selected = boxEditor_->selectedRange();
    return boxText_ && boxText_->boxOffset() == box->inlineOffset() && at > selected.location
           && at < pf::maxRange(selected);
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
        if (dropRefusedInTextBox(box.get())) {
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
        if (!tableCellAtLocation(cell.get()) || dropRefusedInCell(cell.get())) {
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
    if (cell)
        return dropIntoCell(cell, contents.get());
    if (box)
        return dropIntoTextBox(box, contents.get());
    // One bracket: the move (the selection leaving its place, the text going
    // in at the spot) is one step of undo.
    disableTriggers();
    if (dragOperationForSource() == pf::ui::DragOperation::Move) {
        pf::Range moved;
        const pf::Range removed = clearDraggedSelection(&moved);
        // Under tracked changes the text stays, marked deleted: only what
        // really left moves the spot back. What left a box's or a cell's
        // text leaves the field's length as it was.
        if (!dragFromTextBox_ && !dragFromCell_ && removed.length > 0 && at.offset >= pf::maxRange(moved))
            at.offset -= std::min<uint64_t>(at.offset, removed.length);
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

// The text goes in at the cell's edge through the cell's editor, the caret
// then in the cell; a move of the dragged selection takes it from its place
// first, in the same step of undo.
bool VXHooterView::dropIntoCell(pf::Ref<VXDocumentTextRange> cell, VXPasteboard* contents)
{
    const VXCharacterEdge edge = cell->characterEdge();
    uint64_t tableOffset = cell->tableOffset();
    uint64_t fine = edge.offset;
    disableTriggers();
    if (dragOperationForSource() == pf::ui::DragOperation::Move && (dragFromTextBox_ || dragFromCell_)) {
        // Out of a box's or a cell's text: the field's length, and the
        // table's place, stay as they were; what left the same cell before
        // the spot moves it back.
        const bool sameCell = dragFromCell_ && cellText_ && cellText_->isCellAt(tableOffset, cell->cellIndex());
        pf::Range moved;
        const pf::Range removed = clearDraggedSelection(&moved);
        if (sameCell && removed.length > 0 && fine >= pf::maxRange(moved))
            fine -= std::min<uint64_t>(fine, removed.length);
    } else if (dragOperationForSource() == pf::ui::DragOperation::Move) {
        const pf::Range moved = editor_->selectedRange();
        leaveTableCell(moved);
        const pf::Range removed = editor_->clear();
        // The table stands after the moved text: it moves back with it.
        if (removed.length > 0 && tableOffset >= pf::maxRange(moved))
            tableOffset -= std::min<uint64_t>(tableOffset, removed.length);
    }
    pf::Ref<VXDocumentTextRange> target = VXDocumentTextRange::documentTextRangeWithDocumentPartRange(
        VXDocumentPart::mainColumnPart(),
        VXTextLocationRangeMake(VXTextLocationMakeTableCell(tableOffset, cell->cellIndex(), fine), 0));
    bool done = selectTableCellRange(target.get());
    if (done) {
        // The edge as the cell's text allows it (before its closing mark).
        const pf::Range at = cellEditor_->selectedRange();
        done = cellEditor_->userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(
            contents, VXCharacterEdgeMake(at.location, at.location == fine ? edge.leadingEdge : true), false, 0);
    }
    enableTriggers();
    return done;
}

// The text goes in at the box text's edge through the box's editor, the
// caret then in the box; a move takes the dragged selection from its place
// first (from the field's text, a box's or a cell's), in the same step of
// undo.
bool VXHooterView::dropIntoTextBox(pf::Ref<VXDocumentTextRange> box, VXPasteboard* contents)
{
    const VXCharacterEdge edge = box->characterEdge();
    uint64_t boxOffset = box->inlineOffset();
    uint64_t fine = edge.offset;
    disableTriggers();
    if (dragOperationForSource() == pf::ui::DragOperation::Move) {
        const bool sameBox = dragFromTextBox_ && boxText_ && boxText_->boxOffset() == boxOffset;
        pf::Range moved;
        const pf::Range removed = clearDraggedSelection(&moved);
        // What left before the spot moves it back: in the box's text when
        // it came from there, in the field's when the box stood after it.
        if (sameBox && removed.length > 0 && fine >= pf::maxRange(moved))
            fine -= std::min<uint64_t>(fine, removed.length);
        else if (!dragFromTextBox_ && !dragFromCell_ && removed.length > 0 && boxOffset >= pf::maxRange(moved))
            boxOffset -= std::min<uint64_t>(boxOffset, removed.length);
    }
    bool done = selectTextBoxRange(textBoxLocationAtOffset(boxOffset, pf::makeRange(fine, 0)).get());
    if (done) {
        // The edge as the box's text allows it (before its end mark).
        const pf::Range at = boxEditor_->selectedRange();
        done = boxEditor_->userDroppedPasteboardCharacterEdgeCitationDropCitationGroupIndex(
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
