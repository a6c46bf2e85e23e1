// Dragging on the pages: the selected text dragged out of the view (to
// another program, or to another place of the same pages), and the pages
// as a destination for what is dropped on them. A drop of text inserts it
// at the location under the pointer (the pane's editor does it); dropping
// the view's own selection moves it, and it cannot be dropped inside
// itself. A picture becomes a floating picture centred on the drop point,
// or, dropped from another source onto a picture, that picture's image;
// document files open in windows of their own; an address is inserted as
// its text. Files are judged by their first bytes, never by their names,
// and only files of this machine are read.

#include "window/views/VXTextDocumentView.h"
#include "strikes/base/VXStrikeContainer.h"
#include "window/views/VXDocumentViewPageContainer.h"
#include "window/views/VXDropSpotRules.h"

#include "window/aspect/VXDesktopEditingServices.h"
#include "window/trackers/VXWindowTrackingEvents.h"

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/accessors/VXTextFrameHitTesting.h"
#include "text-editing/pasteboard/VXPasteboard.h"
#include "text-editing/typing/VXTextEditor.h"

#include "attributes/colors/VXFColorGraphics.h"
#include "structures/objects/VXTextBox.h"
#include "structures/tables/VXTablePasteboardTypes.h"
#include "text/parts/VXDocumentPart.h"

#include "paragraph/drawing/VXRenderingColors.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "controls/colors/VXInterfaceColors.h"
#include "controls/drawing/VXControlDrawing.h"
#include "controls/images/VXImageFileReading.h"

#include "document/model/VXFloatingElementDocumentModel.h"
#include "text-editing/accessors/VXTransformFunctions.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXInlineImage.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "rendering/page/VXTextShowingPage.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "window/pages/VXPageView.h"

#include "pf/ui/Application.h"
#include "pf/ui/Pasteboard.h"
#include "pf/ui/Timer.h"
#include "pf/ui/Window.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/citations/VXExternalCitation.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "text/vocabulary/VXTextKeyLists.h"
#include "unicode/database/VXNormalizationFixup.h"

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
    return file.open(QIODevice::ReadOnly) && VXBytesBeginAPicture(file.read(VXPictureSignatureLength));
}

// A citation dragged from a reference manager, and the flavour that names
// its source there.
const QString kReferenceManagerCitationFlavour = QStringLiteral("CorePasteboardFlavorType 0x52454658");
const QString kReferenceManagerSourceFlavour = QStringLiteral("CorePasteboardFlavorType 0x53524345");

std::function<void(const QStringList&)>& droppedDocumentOpener()
{
    static std::function<void(const QStringList&)> opener;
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
    return QStringList{VXTarsinPasteboardType,       pf::ui::PasteboardTypeRTF,     pf::ui::PasteboardTypeString,
                       pf::ui::PasteboardTypeHTML,   VXTarsinTextBoxPasteboardType, VXTarsinTableObjectPasteboardType,
                       pf::ui::PasteboardTypeURL,    pf::ui::PasteboardTypePNG,     pf::ui::PasteboardTypeTIFF,
                       pf::ui::PasteboardTypePDF}
           + citationDraggingTypes();
}

void VXTextDocumentView::setDroppedDocumentOpener(std::function<void(const QStringList& paths)> opener)
{
    droppedDocumentOpener() = std::move(opener);
}

VXTextDocumentView::DropKind VXTextDocumentView::dropKindOfPasteboard(const pf::ui::Pasteboard& pasteboard)
{
    // Our own rich text and the other program's text come first: a drag
    // that carries text and an address as well is text.
    if (!pasteboard.availableTypeFromArray(QStringList{VXTarsinPasteboardType, pf::ui::PasteboardTypeRTF,
                                                       pf::ui::PasteboardTypeHTML, VXTarsinTextBoxPasteboardType,
                                                       VXTarsinTableObjectPasteboardType}
                                           + citationDraggingTypes())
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
    dragContentFlags_ = dropKind_ == DropKind::None
                            ? 0
                            : VXDragContentFlagsOfTypes(pasteboard.types(),
                                                        dropKind_ == DropKind::Picture && !dropFiles_.isEmpty());
    if (dropKind_ == DropKind::None)
        return pf::ui::DragOperation::None;
    return draggingUpdated(pasteboard, location);
}

// The place under the pointer that takes the drag, by what it carries.
pf::Ref<VXDocumentTextRange> VXTextDocumentView::dropSpotAtPoint(pf::Point location, VXMultipartEditor& editor)
{
    pf::Ref<VXDocumentTextRange> under = documentLocationAtPointLimitingLocation(location, nullptr);
    pf::Ref<VXDocumentTextRange> selection = editor.currentDocumentTextRange();
    VXDropSpotModelDocument document(editor.documentEditor());
    pf::Ref<VXDocumentTextRange> q =
        VXDropSpotForLocation(under.get(), {dragContentFlags_, draggingSelection_, selection.get()}, document);
    dropSpotForImage_ = q && (dragContentFlags_ & kVXDragContentImage) && document.locationIsImage(q.get());
    if (dropSpotForImage_)
        return q;
    // The inline objects that hold no text of their own take the drop
    // before them.
    if (q && q->inlineType() != kILT_None && !q->isTextInline() && q->inlineType() != kILT_TextBox && !q->isTableLocation())
        q = q->locationBySteppingOutOfInline();
    // Nor onto a part that holds no text.
    if (!q || q->isTableLocation() != q->inTableCell() || !q->isTextLocation())
        return nullptr;
    return q;
}

pf::ui::DragOperation VXTextDocumentView::draggingUpdated(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    (void)pasteboard;
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (dropKind_ == DropKind::Documents) {
        setDropSpotLocation(nullptr, location);
        return pf::ui::DragOperation::Copy;
    }
    if (!editor || dropKind_ == DropKind::None || (owner_ && !owner_->editingEnabledForDocumentView(*this))) {
        setDropSpotLocation(nullptr, location);
        return pf::ui::DragOperation::None;
    }
    pf::Ref<VXDocumentTextRange> q = dropSpotAtPoint(location, *editor);
    if (dropKind_ == DropKind::Picture && !dropSpotForImage_) {
        // Anywhere on a page; the picture shows where it lands once dropped.
        setDropSpotLocation(nullptr, location);
        return pageViewAtLocalPoint(location, false) ? pf::ui::DragOperation::Copy : pf::ui::DragOperation::None;
    }
    setDropSpotLocation(q, location);
    if (!q)
        return pf::ui::DragOperation::None;
    return draggingSelection_ ? pf::ui::DragOperation::Move : pf::ui::DragOperation::Copy;
}

void VXTextDocumentView::draggingExited()
{
    setDropSpotLocation(nullptr, pf::ZeroPoint);
    dropKind_ = DropKind::None;
    dragContentFlags_ = 0;
    dropFiles_.clear();
}

bool VXTextDocumentView::performDragOperation(const pf::ui::Pasteboard& pasteboard, pf::Point location)
{
    // What is dropped from another program is worked on next: the window
    // takes the keyboard from the program the drag came from, the pages
    // within it.
    struct TakeKeyboard {
        VXTextDocumentView* view;
        ~TakeKeyboard()
        {
            if (!view)
                return;
            if (pf::ui::Window* window = view->window()) {
                window->makeKeyAndShow();
                view->makeFirstResponder();
            }
        }
    } takeKeyboard{draggingSelection_ ? nullptr : this};
    // A drop whose entry was not seen (or whose kind an exit forgot) is
    // classed now; the view's own selection is text.
    if (dropKind_ == DropKind::None)
        draggingEntered(pasteboard, location);
    const DropKind kind = dropKind_;
    const QStringList files = dropFiles_;
    const int32_t flags = dragContentFlags_;
    dropKind_ = DropKind::None;
    dropFiles_.clear();
    if (kind == DropKind::Documents) {
        setDropSpotLocation(nullptr, location);
        dragContentFlags_ = 0;
        // They open after the drop has ended, so that the drag's source
        // hears of the drop before a window (or the question whether to
        // open so many) comes up.
        QStringList documents;
        for (const QString& file : files)
            if (beginsAsDocument(file))
                documents << file;
        if (!documents.isEmpty())
            pf::ui::Application::shared()->performLater([documents] {
                if (droppedDocumentOpener())
                    droppedDocumentOpener()(documents);
            });
        return true;
    }
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!dropSpot_ && kind != DropKind::None) {
        dropKind_ = kind;
        draggingUpdated(pasteboard, location);
        dropKind_ = DropKind::None;
    }
    pf::Ref<VXDocumentTextRange> q = dropSpot_;
    const bool ontoPicture = q && dropSpotForImage_;
    setDropSpotLocation(nullptr, location);
    dragContentFlags_ = 0;
    if (!editor || (owner_ && !owner_->editingEnabledForDocumentView(*this)))
        return false;
    if (ontoPicture)
        return dropPictureOntoPicture(pasteboard, files, q.get(), location, *editor);
    if (kind == DropKind::Picture)
        return dropPictureAtPoint(pasteboard, files, location, *editor);
    if (!q || kind == DropKind::None)
        return false;
    if (kind == DropKind::Address)
        return dropAddressAtSpot(pasteboard, q.get(), *editor);
    // A reference manager's citation is resolved once its drag has ended.
    if ((flags & kVXDragContentCitation) && !draggingSelection_ && pasteboard.hasType(kReferenceManagerCitationFlavour)
        && pasteboard.hasType(pf::ui::PasteboardTypeString)) {
        const QString string = precomposedStringWithCanonicalMapping_WithAdditionalFixes(
            pasteboard.stringForType(pf::ui::PasteboardTypeString));
        const QString source = pasteboard.hasType(kReferenceManagerSourceFlavour)
                                   ? pasteboard.stringForType(kReferenceManagerSourceFlavour)
                                   : QString();
        pf::Ref<VXDocumentTextRange> at = q;
        citationDropTimer_ = std::shared_ptr<pf::ui::Timer>(
            pf::ui::Timer::scheduled(0.1, false, [this, string, source, at] { invokeCitationDrop(string, source, at); }));
        return true;
    }
    // The engine reads the drag's contents as it reads the clipboard.
    pf::ui::MemoryPasteboard dropped;
    for (const QString& type : pasteboard.types())
        dropped.setDataForType(pasteboard.dataForType(type), type);
    pf::Ref<VXPasteboard> contents = VXPasteboard::pasteboardWithPlatformPasteboard(pf::make<VXDesktopPasteboard>(&dropped));
    return dropTextAtSpot(contents.get(), q.get(), flags, draggingSelection_, *editor);
}

void VXTextDocumentView::invokeCitationDrop(const QString& string, const QString& sourceFlavour,
                                            pf::Ref<VXDocumentTextRange> dropLocation)
{
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!editor || !dropLocation)
        return;
    pf::Ref<VXPasteboard> privatePasteboard = VXPasteboard::pasteboardWithName(VXTarsinPrivatePasteboardName);
    privatePasteboard->startAdd();
    privatePasteboard->addStringForType(string, pf::ui::PasteboardTypeString);
    if (!sourceFlavour.isEmpty())
        privatePasteboard->addStringForType(sourceFlavour, kReferenceManagerSourceFlavour);
    privatePasteboard->addStringForType(QStringLiteral("hello"), kReferenceManagerCitationFlavour);
    privatePasteboard->endAdd();
    dropTextAtSpot(privatePasteboard.get(), dropLocation.get(), kVXDragContentCitation, false, *editor);
}

// Dropped contents go in at the spot through the editor of its part; a
// citation dropped on a citation joins its group at the nearest member, and
// a dropped table stays selected as an object.
bool VXTextDocumentView::dropTextAtSpot(VXPasteboard* contents, const VXDocumentTextRange* q, int32_t flags,
                                        bool movesSelection, VXMultipartEditor& editor)
{
    if ((flags & kVXDragContentCitation) && q->inlineType() == kILT_Citation) {
        VXDropSpotModelDocument document(editor.documentEditor());
        pf::Ref<VXExternalCitation> citation = document.citationAtLocation(q);
        const uint64_t member = citation ? citation->closestComponentIndexForOffset(q->characterEdge().offset) : 0;
        return editor.userDroppedPasteboardAtDocumentTextRange(contents, q->locationBySteppingOutOfInline().get(),
                                                               movesSelection, true, member);
    }
    // The editor of the part under the spot takes the drop; the view's own
    // selection leaves its place first, in the same undo step.
    if (!editor.userDroppedPasteboardAtDocumentTextRange(contents, q, movesSelection))
        return false;
    if (flags & kVXDragContentTableObject)
        selectDroppedTableAsObject(editor);
    return true;
}

// The first table of what went in (the editor selects it) becomes the
// selection, as an object.
void VXTextDocumentView::selectDroppedTableAsObject(VXMultipartEditor& editor)
{
    pf::Ref<VXDocumentTextRange> dropped = editor.currentDocumentTextRange();
    VXTarsinDocumentModel* model = editor.documentEditor();
    if (!dropped || !model || dropped->isTableLocation() || dropped->inlineType() != kILT_None)
        return;
    const VXDocumentPart* part = dropped->documentPart();
    if (part->type() != kDP_MainColumn && part->type() != kDP_Header && part->type() != kDP_Footer && part->type() != kDP_Note)
        return;
    pf::Ref<pf::AttributedString> text = model->stringForDocumentPart(part);
    const pf::Range range = dropped->fineRange();
    for (uint64_t i = range.location; text && i < range.location + range.length && i < text->length(); ++i)
        if (text->attributeAtIndex(kInlineTableRowGroupKey, i, nullptr)) {
            pf::Ref<VXDocumentTextRange> table =
                dropped->locationBySettingRangeLength(0)->locationBySettingFineOffset(i)->locationByMakingInline(kILT_TableObject);
            editor.selectDocumentTextRangeScroll(table.get(), 1);
            return;
        }
}

// A picture from another source dropped onto a picture replaces its image:
// an inline picture keeps its place, a floating one stays centred where it
// was; its size is limited to the page's content area.
bool VXTextDocumentView::dropPictureOntoPicture(const pf::ui::Pasteboard& pasteboard, const QStringList& filesAtEntry,
                                                const VXDocumentTextRange* target, pf::Point location,
                                                VXMultipartEditor& editor)
{
    VXTarsinDocumentModel* model = editor.documentEditor();
    VXPageView* pageView = pageViewAtLocalPoint(location, false);
    VXTextShowingPage* page = pageView ? static_cast<const VXPageView*>(pageView)->documentPageRendering() : nullptr;
    pf::Ref<VXImageData> data = VXImageDataFromPasteboard(pasteboard, nullptr, filesAtEntry);
    if (!model || !page || !data)
        return false;
    const pf::Size limit = page->textPageContentBounds().size;
    const VXDocumentPart* part = target->documentPart();
    if (part->type() == kDP_FloatingElement && target->inlineType() == kILT_None) {
        pf::Ref<VXFloatingElement> old = model->floatingElementWithIDPageRangeStart(part->uniqueID(), part->pageRangeStart());
        auto* image = old ? dynamic_cast<VXInlineImage*>(old->graphicObject()) : nullptr;
        if (!image)
            return false;
        const pf::Rect frame = old->frame();
        const pf::Point centre = pf::makePoint(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
        pf::Ref<VXGraphicObject> replaced = image->inlineImageByReplacingImageDataAndAdjustingLimitingSize(data, limit);
        model->replaceFloatingElementPageRangeStartWithElement(
            old.get(), part->pageRangeStart(), old->floatingElementByReplacingGraphicObjectReferenceCenter(replaced, &centre));
        return true;
    }
    auto* image = pf::as<VXInlineImage>(model->inlineAtLocation(target).get());
    if (!image)
        return false;
    return model->replaceInlineGraphicObjectAtLocationWithGraphicObject(
               target, image->inlineImageByReplacingImageDataAndAdjustingLimitingSize(data, limit))
           != nullptr;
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
        dropSpotForImage_ = false;
    if (!dropSpot_)
        return;
    if (dropSpotForImage_) {
        showImageDropSpot();
        return;
    }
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

// The picture the drop would replace, outlined where its page shows it.
void VXTextDocumentView::showImageDropSpot()
{
    VXEditorView* view = nullptr;
    pf::Rect frame = pf::ZeroRect;
    const VXDocumentPart* part = dropSpot_->documentPart();
    if (part->type() == kDP_FloatingElement && dropSpot_->inlineType() == kILT_None) {
        VXDocumentViewPageContainer pages(*this);
        VXTextShowingPage* page = pages.renderedPageAtDocumentLocation(dropSpot_.get());
        VXFloatingElementRendering* shown = page ? VXFloatingElementRenderingOnPage(page, part->uniqueID()) : nullptr;
        if (shown) {
            const VXTransformAndView tv = pages.transformAndViewForPageAtIndex(page->textPageIndex());
            const pf::Rect onPage =
                pf::offsetRect(shown->frame(), page->textPageBounds().origin.x, page->textPageBounds().origin.y);
            frame = VXAffineTransformApplyToRect(tv.transform, onPage);
            view = tv.view;
        }
    } else if (owner_) {
        pf::Ref<VXDocumentTextRange> outside = dropSpot_->locationBySteppingOutOfInline();
        pf::Ref<VXTextFrameAccessorProviderImp> provider =
            VXTextFrameAccessorProviderImp::initWithDocumentViewDocumentModelLocation(this, owner_->documentModel(), outside.get());
        const bool wrappable = dropSpot_->inlineType() == kILT_WrappableInline;
        pf::Ref<VXTextFrameAccessorImp> accessor =
            provider ? provider->textFrameAccessorForInlineAtOffsetWrappable(outside->fineOffset(), wrappable) : nullptr;
        if (accessor && accessor->view()) {
            frame = accessor->transRectToView(accessor->inlineFrameAtOffsetWrappable(outside->fineOffset(), wrappable), nullptr);
            view = accessor->view();
        }
    }
    VXExtraDrawingView* drawing = view ? VXExtraDrawingViewOf(view) : nullptr;
    if (!drawing || pf::rectIsEmpty(frame))
        return;
    dropSpotIndicatorRect_ = frame;
    dropSpotView_ = drawing;
    drawing->setExtraDrawingHandler(this);
    drawing->refreshExtraDrawingInRect(pf::insetRect(dropSpotIndicatorRect_, -5, -5));
}

void VXTextDocumentView::extraDrawingHandlerDrawInContextDarkMode(pf::GraphicsContext* context, bool darkMode)
{
    if (!context || pf::rectIsEmpty(dropSpotIndicatorRect_))
        return;
    if (dropSpotForImage_) {
        // A shade over the picture inside a frame of the accent colour.
        context->saveGState();
        const pf::Rect frame = pf::insetRect(dropSpotIndicatorRect_, 0.5, 0.5);
        context->setFillColor(0, 0, 0, 0.25);
        VXFillRoundedRect(context, 4, frame);
        VXFColorSetStrokeIn(context, VXFColor_AccentColor(false));
        context->setLineWidth(4);
        VXStrokeRoundedRect(context, 4, frame);
        context->restoreGState();
        return;
    }
    context->saveGState();
    VXFColorSetFillIn(context, VXFColor_DropIndicatorColor(darkMode ? uint32_t(VXRenderOptionDarkAppearance) : 0u));
    context->fillRect(dropSpotIndicatorRect_);
    context->restoreGState();
}
