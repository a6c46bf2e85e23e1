// Dragging on the pages: the selected text dragged out of the view (to
// another program, or to another place of the same pages), and the pages
// as a destination for text dropped on them. A drop inserts the dropped
// text at the location under the pointer (the pane's editor does it);
// dropping the view's own selection moves it, and it cannot be dropped
// inside itself.

#include "window/views/VXTextDocumentView.h"

#include "window/aspect/VXDesktopEditingServices.h"
#include "window/trackers/VXWindowTrackingEvents.h"

#include "editing/multipart/editor/VXMultipartEditor.h"
#include "editing/text/accessors/VXTextFrameHitTesting.h"
#include "editing/text/pasteboard/VXPasteboard.h"
#include "editing/text/typing/VXTextEditor.h"

#include "model/attributes/colors/VXFColorGraphics.h"
#include "model/structures/objects/VXTextBox.h"
#include "model/structures/tables/VXTablePasteboardTypes.h"
#include "model/text/parts/VXDocumentPart.h"

#include "strikes/colours/VXRenderingColors.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "pf/ui/Pasteboard.h"

#include <QDebug>

#include <cmath>

namespace {

// Whether the drop lands where the dragged selection itself stands.
bool documentViewDropInsideSelection(const VXDocumentTextRange* current, const VXDocumentTextRange* drop)
{
    if (!current || !drop || current->length() == 0 || !current->fitsWithDocumentTextRange(drop))
        return false;
    const pf::Range r = current->fineRange();
    const uint64_t at = drop->characterEdge().offset;
    return at > r.location && at < r.location + r.length;
}

} // namespace

QStringList VXTextDocumentView::draggedTypes()
{
    return {VXTarsinPasteboardType,           pf::ui::PasteboardTypeRTF,     pf::ui::PasteboardTypeString,
            pf::ui::PasteboardTypeHTML,       VXTarsinTextBoxPasteboardType, VXTarsinTableObjectPasteboardType};
}

// ---- the source ----

bool VXTextDocumentView::dragSelectedTextFromPress(const pf::ui::MouseEvent& press, const VXDocumentTextRange* at,
                                                   VXMultipartEditor& editor)
{
    VXTextEditor* responder = editor.currentEditor();
    if (!responder || !responder->hasSelection() || !at)
        return false;
    pf::ui::MemoryPasteboard contents;
    responder->copyToPasteboard(
        VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&contents)).get());
    if (contents.types().isEmpty())
        return false;
    // The picture of the selected text (its part in the frame where it
    // begins), where it stands in the view.
    const pf::Range selected = responder->selectedRange();
    pf::Ref<VXTextFrameAccessorImp> frame;
    pf::Ref<pf::Array> frames = allTextFramesAtPointLimitingLocation(press.location, at);
    for (uint64_t i = 0; frames && i < frames->count() && !frame; ++i) {
        auto* candidate = dynamic_cast<VXTextFrameAccessorImp*>(frames->objectAtIndex(i));
        if (candidate && candidate->strikeContainer()
            && pf::locationInRange(selected.location, candidate->strikeContainer()->logicalRange()))
            frame = pf::Ref<VXTextFrameAccessorImp>(candidate);
    }
    VXDragImage picture = VXImageForRangeInTextFrameAccessor(selected.location, selected.length, frame.get(), false);
    pf::Point hotSpot = pf::ZeroPoint;
    if (picture.image && frame && frame->view()) {
        const pf::Point inWindow = frame->view()->convertPointToView(picture.origin, nullptr);
        const pf::Point origin = VXWindowTrackingEvents::viewPointOfWindowPoint(*this, inWindow);
        // The picture's top left in this flipped view.
        hotSpot = pf::makePoint(press.location.x - origin.x, press.location.y - (origin.y - picture.size.height));
        if (hotSpot.x < 0 || hotSpot.y < 0 || hotSpot.x > picture.size.width || hotSpot.y > picture.size.height)
            hotSpot = pf::makePoint(picture.size.width / 2, picture.size.height / 2);
    }
    draggingSelection_ = true;
    if (startDrag)
        startDrag(contents, picture.image.get(), hotSpot);
    else
        beginDragging(contents, picture.image.get(), hotSpot);
    draggingSelection_ = false;
    return true;
}

// ---- the destination ----

pf::ui::DragOperation VXTextDocumentView::draggingEntered(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    setDropSpotLocation(nullptr, location);
    if (pasteboard.availableTypeFromArray(draggedTypes()).isEmpty())
        return pf::ui::DragOperation::None;
    return draggingUpdated(pasteboard, location);
}

pf::ui::DragOperation VXTextDocumentView::draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!editor || pasteboard.availableTypeFromArray(draggedTypes()).isEmpty()
        || (owner_ && !owner_->editingEnabledForDocumentView(*this))) {
        setDropSpotLocation(nullptr, location);
        return pf::ui::DragOperation::None;
    }
    pf::Ref<VXDocumentTextRange> q = documentLocationAtPointLimitingLocation(location, nullptr);
    if (q && q->inlineType() != kILT_None && q->inlineType() != kILT_TextBox && !q->isTableLocation())
        q = q->locationBySteppingOutOfInline();
    // Text is not dropped onto itself, nor onto a part that holds no text.
    if (!q || q->isTableLocation() != q->inTableCell() || !q->isTextLocation()
        || (draggingSelection_ && documentViewDropInsideSelection(editor->currentDocumentTextRange().get(), q.get()))) {
        setDropSpotLocation(nullptr, location);
        return pf::ui::DragOperation::None;
    }
    setDropSpotLocation(q, location);
    return draggingSelection_ ? pf::ui::DragOperation::Move : pf::ui::DragOperation::Copy;
}

void VXTextDocumentView::draggingExited() { setDropSpotLocation(nullptr, pf::ZeroPoint); }

bool VXTextDocumentView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    if (!dropSpot_ && draggingUpdated(pasteboard, location) == pf::ui::DragOperation::None)
        return false;
    pf::Ref<VXDocumentTextRange> q = dropSpot_;
    setDropSpotLocation(nullptr, location);
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!editor || !q)
        return false;
    // The engine reads the drag's contents as it reads the clipboard.
    pf::ui::MemoryPasteboard dropped;
    for (const QString& type : pasteboard.types())
        dropped.setDataForType(pasteboard.dataForType(type), type);
    pf::Ref<VXPasteboard> contents = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&dropped));
    // The editor of the part under the spot takes the drop; the view's own
    // selection leaves its place first, in the same undo step.
    return editor->userDroppedPasteboardAtDocumentTextRange(contents.get(), q.get(), draggingSelection_);
}

// ---- the insertion line where the drop would land ----

void VXTextDocumentView::setDropSpotLocation(pf::Ref<VXDocumentTextRange> location, pf::Point point)
{
    if (dropSpotView_) {
        if (!pf::rectIsEmpty(dropSpotIndicatorRect_))
            dropSpotView_->refreshExtraDrawingInRect(pf::insetRect(dropSpotIndicatorRect_, -5, -5));
        dropSpotView_->removeExtraDrwingHandler(this);
        dropSpotView_ = nullptr;
    }
    dropSpot_ = std::move(location);
    dropSpotIndicatorRect_ = pf::ZeroRect;
    if (!dropSpot_)
        return;
    // The caret's place at the spot, one point wide, in the frame that holds
    // it among those under the pointer.
    const VXCharacterEdge edge = dropSpot_->characterEdge();
    pf::Ref<pf::Array> frames = allTextFramesAtPointLimitingLocation(point, dropSpot_.get());
    for (uint64_t i = 0; frames && i < frames->count(); ++i) {
        auto* frame = dynamic_cast<VXTextFrameAccessorImp*>(frames->objectAtIndex(i));
        const VXStrikeContainer* container = frame ? frame->strikeContainer() : nullptr;
        if (!container || !frame->view() || edge.offset < container->logicalRange().location
            || edge.offset > container->logicalRange().location + container->logicalRange().length)
            continue;
        std::optional<std::vector<pf::Rect>> rects =
            container->getSelectionRectsForRangeLeadingEdgeUnifyHeight(pf::makeRange(edge.offset, 0), edge.leadingEdge, true);
        VXExtraDrawingView* drawing = VXExtraDrawingViewOf(frame->view());
        if (!rects || rects->empty() || !drawing)
            continue;
        const pf::Rect r = rects->front();
        const pf::Rect inView =
            frame->transRectToView(pf::makeRect(r.origin.x - 0.5, r.origin.y, 1, r.size.height), nullptr);
        // Whole points, so that the line is sharp (a half rounds down).
        dropSpotIndicatorRect_ = pf::makeRect(std::ceil(inView.origin.x - 0.5), std::ceil(inView.origin.y - 0.5),
                                              inView.size.width, std::ceil(inView.size.height - 0.5));
        dropSpotView_ = drawing;
        drawing->setExtraDrawingHandler(this);
        drawing->refreshExtraDrawingInRect(pf::insetRect(dropSpotIndicatorRect_, -5, -5));
        return;
    }
}

void VXTextDocumentView::extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool darkMode)
{
    if (!context || pf::rectIsEmpty(dropSpotIndicatorRect_))
        return;
    context->saveGState();
    VXFColorSetFillIn(context, VXFColor_DropIndicatorColor(darkMode ? VXRenderOptionDarkAppearance : 0));
    context->fillRect(dropSpotIndicatorRect_);
    context->restoreGState();
}
