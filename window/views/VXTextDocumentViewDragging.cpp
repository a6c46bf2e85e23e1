// Dragging on the pages: the selected text dragged out of the view (to
// another program, or to another place of the same pages), and the pages
// as a destination for text dropped on them. A drop inserts the dropped
// text at the location under the pointer; dropping the view's own
// selection moves it, and it cannot be dropped inside itself.

#include "window/views/VXTextDocumentView.h"

#include "window/aspect/VXDesktopEditingServices.h"
#include "window/trackers/VXWindowTrackingEvents.h"

#include "editing/multipart/editor/VXMultipartEditor.h"
#include "editing/text/accessors/VXTextFrameHitTesting.h"
#include "editing/text/pasteboard/VXPasteboard.h"
#include "editing/text/typing/VXTextEditor.h"

#include "model/structures/objects/VXTextBox.h"
#include "model/structures/tables/VXTablePasteboardTypes.h"
#include "model/text/parts/VXDocumentPart.h"

#include "pf/ui/Pasteboard.h"

#include <QDebug>

namespace {

constexpr uint32_t kDocumentViewDropScroll = 1;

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
    dropSpot_ = nullptr;
    if (pasteboard.availableTypeFromArray(draggedTypes()).isEmpty())
        return pf::ui::DragOperation::None;
    return draggingUpdated(pasteboard, location);
}

pf::ui::DragOperation VXTextDocumentView::draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!editor || pasteboard.availableTypeFromArray(draggedTypes()).isEmpty()
        || (owner_ && !owner_->editingEnabledForDocumentView(*this))) {
        dropSpot_ = nullptr;
        return pf::ui::DragOperation::None;
    }
    pf::Ref<VXDocumentTextRange> q = documentLocationAtPointLimitingLocation(location, nullptr);
    if (q && q->inlineType() != kILT_None && q->inlineType() != kILT_TextBox && !q->isTableLocation())
        q = q->locationBySteppingOutOfInline();
    // Text is not dropped onto itself, nor onto a part that holds no text.
    if (!q || q->isTableLocation() != q->inTableCell() || !q->isTextLocation()
        || (draggingSelection_ && documentViewDropInsideSelection(editor->currentDocumentTextRange().get(), q.get()))) {
        dropSpot_ = nullptr;
        return pf::ui::DragOperation::None;
    }
    dropSpot_ = q;
    return draggingSelection_ ? pf::ui::DragOperation::Move : pf::ui::DragOperation::Copy;
}

void VXTextDocumentView::draggingExited() { dropSpot_ = nullptr; }

bool VXTextDocumentView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    if (!dropSpot_ && draggingUpdated(pasteboard, location) == pf::ui::DragOperation::None)
        return false;
    pf::Ref<VXDocumentTextRange> q = dropSpot_;
    dropSpot_ = nullptr;
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!editor || !q)
        return false;
    // The engine reads the drag's contents as it reads the clipboard.
    pf::ui::MemoryPasteboard dropped;
    for (const QString& type : pasteboard.types())
        dropped.setDataForType(pasteboard.dataForType(type), type);
    pf::Ref<VXPasteboard> contents = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&dropped));
    if (draggingSelection_) {
        // A move: the selection goes from its place first, and the drop
        // point still names the same text after it.
        pf::Ref<VXDocumentTextRange> dragged = editor->currentDocumentTextRange();
        VXTextEditor* from = editor->currentEditor();
        if (!dragged || !from)
            return false;
        const pf::Range removed = from->clear();
        if (removed.length > 0)
            q->elementLengthChangedAtTextLocationRangeDelta(dragged.get(), -int64_t(removed.length));
    }
    if (!editor->selectDocumentTextRangeScroll(q.get(), kDocumentViewDropScroll)) {
        qWarning() << "drop: the editor refused the drop location" << q->description();
        return false;
    }
    VXTextEditor* into = editor->currentEditor();
    return into && into->pasteFromPasteboardSelect(contents.get(), true);
}
