// Dragging on the pages: the selected text dragged out of the view (to
// another program, or to another place of the same pages), and the pages
// as a destination for what is dropped on them. A drop of text inserts it
// at the location under the pointer (the pane's editor does it); dropping
// the view's own selection moves it, and it cannot be dropped inside
// itself. A picture becomes a floating picture centred on the drop point;
// document files open in windows of their own; an address is inserted as
// its text. Files are judged by their first bytes, never by their names,
// and only files of this machine are read.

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

#include "ui/controls/images/VXImageFileReading.h"

#include "document/model/VXFloatingElementDocumentModel.h"
#include "editing/text/accessors/VXTransformFunctions.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "model/structures/objects/VXFloatingElement.h"
#include "model/structures/objects/VXInlineImage.h"
#include "rendering/pages/page/VXTextShowingPage.h"
#include "window/pages/VXPageView.h"

#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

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

// Whether the file begins as a document the program opens: RTF, or a zip
// archive (a zipped package or a DOCX; the reader tells them apart and
// refuses any other archive with its reason).
bool beginsAsDocument(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(5);
    return head.startsWith("{\\rtf") || head.startsWith("PK\x03\x04");
}

bool beginsAsPicture(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !VXImageExtensionForBytes(file.read(16)).isEmpty();
}

std::function<void(const QString&)>& droppedDocumentOpener()
{
    static std::function<void(const QString&)> opener;
    return opener;
}

// The picture types a drag may carry as bytes.
const QStringList& pictureTypes()
{
    static const QStringList types = {pf::ui::PasteboardTypePNG, pf::ui::PasteboardTypeTIFF, pf::ui::PasteboardTypePDF};
    return types;
}

} // namespace

QStringList VXTextDocumentView::draggedTypes()
{
    return {VXTarsinPasteboardType,       pf::ui::PasteboardTypeRTF,     pf::ui::PasteboardTypeString,
            pf::ui::PasteboardTypeHTML,   VXTarsinTextBoxPasteboardType, VXTarsinTableObjectPasteboardType,
            pf::ui::PasteboardTypeURL,    pf::ui::PasteboardTypePNG,     pf::ui::PasteboardTypeTIFF,
            pf::ui::PasteboardTypePDF};
}

void VXTextDocumentView::setDroppedDocumentOpener(std::function<void(const QString& path)> opener)
{
    droppedDocumentOpener() = std::move(opener);
}

VXTextDocumentView::DropKind VXTextDocumentView::dropKindOfPasteboard(const pf::ui::Pasteboard& pasteboard)
{
    // Our own rich text and the other program's text come first: a drag
    // that carries text and an address as well is text.
    if (!pasteboard.availableTypeFromArray({VXTarsinPasteboardType, pf::ui::PasteboardTypeRTF,
                                            pf::ui::PasteboardTypeHTML, VXTarsinTextBoxPasteboardType,
                                            VXTarsinTableObjectPasteboardType})
             .isEmpty())
        return DropKind::Text;
    if (!pasteboard.availableTypeFromArray(pictureTypes()).isEmpty())
        return DropKind::Picture;
    if (pasteboard.hasType(pf::ui::PasteboardTypeURL)) {
        if (!dropFiles_.isEmpty()) {
            if (beginsAsPicture(dropFiles_.first()))
                return DropKind::Picture;
            for (const QString& file : dropFiles_)
                if (!beginsAsDocument(file))
                    return DropKind::None;
            return droppedDocumentOpener() ? DropKind::Documents : DropKind::None;
        }
        // Files of another machine are not taken; an address is its text.
        for (const QString& line : pasteboard.stringForType(pf::ui::PasteboardTypeURL).split(QLatin1Char('\n')))
            if (QUrl(line.trimmed()).isLocalFile())
                return DropKind::None;
        return DropKind::Address;
    }
    return pasteboard.hasType(pf::ui::PasteboardTypeString) ? DropKind::Text : DropKind::None;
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
    // A drop from another program may come without its data on X: what the
    // drag named at its entry is what the drop takes.
    dropFiles_ = VXLocalFilesOfPasteboard(pasteboard);
    dropKind_ = draggingSelection_ ? DropKind::Text : dropKindOfPasteboard(pasteboard);
    if (dropKind_ == DropKind::None)
        return pf::ui::DragOperation::None;
    return draggingUpdated(pasteboard, location);
}

pf::ui::DragOperation VXTextDocumentView::draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (dropKind_ == DropKind::Documents) {
        setDropSpotLocation(nullptr, location);
        return pf::ui::DragOperation::Copy;
    }
    if (!editor || dropKind_ == DropKind::None || (owner_ && !owner_->editingEnabledForDocumentView(*this))) {
        setDropSpotLocation(nullptr, location);
        return pf::ui::DragOperation::None;
    }
    if (dropKind_ == DropKind::Picture) {
        // Anywhere on a page; the picture shows where it lands once dropped.
        setDropSpotLocation(nullptr, location);
        return pageViewAtLocalPoint(location, false) ? pf::ui::DragOperation::Copy : pf::ui::DragOperation::None;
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

void VXTextDocumentView::draggingExited()
{
    setDropSpotLocation(nullptr, pf::ZeroPoint);
    dropKind_ = DropKind::None;
    dropFiles_.clear();
}

bool VXTextDocumentView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    // A drop whose entry was not seen (or whose kind an exit forgot) is
    // classed now; the view's own selection is text.
    if (dropKind_ == DropKind::None)
        draggingEntered(pasteboard, location);
    const DropKind kind = dropKind_;
    const QStringList files = dropFiles_;
    dropKind_ = DropKind::None;
    dropFiles_.clear();
    if (kind == DropKind::Documents) {
        setDropSpotLocation(nullptr, location);
        // Each opens after the drop has ended, so that the drag's source
        // hears of the drop before a window comes up.
        for (const QString& file : files)
            if (beginsAsDocument(file))
                pf::ui::Application::shared()->performLater([file] {
                    if (droppedDocumentOpener())
                        droppedDocumentOpener()(file);
                });
        return true;
    }
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (kind == DropKind::Picture) {
        setDropSpotLocation(nullptr, location);
        if (!editor || (owner_ && !owner_->editingEnabledForDocumentView(*this)))
            return false;
        return dropPictureAtPoint(pasteboard, files, location, *editor);
    }
    dropKind_ = kind;
    if (!dropSpot_ && draggingUpdated(pasteboard, location) == pf::ui::DragOperation::None) {
        dropKind_ = DropKind::None;
        return false;
    }
    dropKind_ = DropKind::None;
    pf::Ref<VXDocumentTextRange> q = dropSpot_;
    setDropSpotLocation(nullptr, location);
    if (!editor || !q)
        return false;
    if (kind == DropKind::Address)
        return dropAddressAtSpot(pasteboard, q.get(), *editor);
    // The engine reads the drag's contents as it reads the clipboard.
    pf::ui::MemoryPasteboard dropped;
    for (const QString& type : pasteboard.types())
        dropped.setDataForType(pasteboard.dataForType(type), type);
    pf::Ref<VXPasteboard> contents = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&dropped));
    // The editor of the part under the spot takes the drop; the view's own
    // selection leaves its place first, in the same undo step.
    return editor->userDroppedPasteboardAtDocumentTextRange(contents.get(), q.get(), draggingSelection_);
}

// An outside picture dropped on a page: a floating picture, wrapped
// around, its size limited to the page's content area, centred on the drop
// point and kept inside the page.
bool VXTextDocumentView::dropPictureAtPoint(const pf::ui::Pasteboard& pasteboard, const QStringList& filesAtEntry,
                                            pf::Point location, VXMultipartEditor& editor)
{
    VXPageView* pageView = pageViewAtLocalPoint(location, false);
    VXTextShowingPage* page = pageView ? static_cast<const VXPageView*>(pageView)->documentPageRendering() : nullptr;
    VXFloatingElementDocumentModel* model = editor.documentModelForFloatingElementEditor(nullptr);
    if (!page || !model)
        return false;
    pf::Ref<VXImageData> data = VXImageDataFromPasteboard(pasteboard, nullptr, filesAtEntry);
    if (!data)
        return false;
    const pf::Size size = VXLimitSize(data->image() ? data->image()->size() : pf::Size{0, 0}, page->textPageContentBounds().size);
    if (size.width <= 0 || size.height <= 0)
        return false;
    pf::Ref<VXInlineImage> image = VXInlineImage::initScalingInlineImageWithImageDataFrameSizeVerticalPosition(data, size, 0);
    image->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(3));
    const pf::Point inPageView = convertPointToView(location, pageView);
    const pf::Point onPage =
        VXAffineTransformApplyToPoint(VXAffineTransformInvert(pageView->documentPageRenderingTransform()), inPageView);
    const pf::Rect bounds = page->textPageBounds();
    pf::Point origin = pf::makePoint(std::max(0.0, onPage.x - size.width / 2), std::max(0.0, onPage.y - size.height / 2));
    if (origin.x + size.width > bounds.size.width)
        origin.x = bounds.size.width - size.width;
    if (origin.y + size.height > bounds.size.height)
        origin.y = bounds.size.height - size.height;
    model->addFloatingElementPageRangeStart(
        VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
            image, VXFloatingElement::generateUniqueElementID(), page->textPageIndexInPageRange(), origin),
        page->textPageRangeStart());
    return true;
}

// An address from another program that carries no text of its own: its
// text inserted at the spot (it is never followed).
bool VXTextDocumentView::dropAddressAtSpot(const pf::ui::Pasteboard& pasteboard, const VXDocumentTextRange* spot,
                                           VXMultipartEditor& editor)
{
    QStringList addresses;
    for (const QString& line : pasteboard.stringForType(pf::ui::PasteboardTypeURL).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1Char('#')))
            addresses << line.trimmed();
    if (addresses.isEmpty())
        return false;
    pf::ui::MemoryPasteboard text;
    text.setStringForType(addresses.join(QLatin1Char(' ')), pf::ui::PasteboardTypeString);
    pf::Ref<VXPasteboard> contents = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&text));
    return editor.userDroppedPasteboardAtDocumentTextRange(contents.get(), spot, false);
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
    VXFColorSetFillIn(context, VXFColor_DropIndicatorColor(darkMode ? uint32_t(VXRenderOptionDarkAppearance) : 0u));
    context->fillRect(dropSpotIndicatorRect_);
    context->restoreGState();
}
