// The mouse side of the paged document view: presses, drags and releases on
// the pages become selections asked of the pane's multipart editor; right
// clicks become the editor's context menu; moves show the pointer of the
// zone under the mouse.

#include "window/views/VXTextDocumentView.h"

#include "window/controls/VXValuePopupBox.h"
#include "window/fields/VXHooterEditingOverlay.h"
#include "window/pages/VXPageView.h"
#include "window/views/VXContextMenuItems.h"
#include "window/views/VXFieldViewInlineClicks.h"
#include "window/views/VXMouseWaiting.h"
#include "window/views/VXTextBoxEdgeClick.h"
#include "window/trackers/VXDocumentViewFloaterDrag.h"
#include "window/trackers/VXDocumentViewObjectHandles.h"
#include "window/trackers/VXDocumentViewTableClicks.h"
#include "window/trackers/VXDocumentViewTableEdges.h"

#include "multipart-editing/controller/VXEditorController.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/accessors/VXTransformFunctions.h"
#include "text-editing/accessors/VXTextFrameHitTesting.h"
#include "text-editing/selection/VXSelection.h"
#include "text-editing/typing/VXTextEditor.h"

#include "rendering/annotations/VXAnnotationsPane.h"
#include "rendering/flachtas/VXSuperContainer.h"
#include "rendering/page/VXTextShowingPage.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "text/parts/VXDocumentPart.h"
#include "text/ranges/VXQuantizing.h"
#include "text/vocabulary/VXPlaceholderCharacters.h"
#include "strikes/features/VXViewFeatureZone.h"

#include "pf/ui/Menu.h"
#include "pf/ui/ScrollView.h"
#include "pf/ui/TrackingLoop.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kDocumentViewClickScroll = 1;
// A press that keeps changing the selection under itself is handled again
// only so many times, so that it can never loop.
constexpr int kDocumentViewMaxReentries = 8;
constexpr double kDocumentViewFloaterHoldSeconds = 0.5;

// The editor's modifier bits (those of the selection and of contextual
// actions) for the keys held with a click.
uint64_t documentViewEditorModifierFlags(uint32_t modifiers)
{
    uint64_t flags = 0;
    if (modifiers & pf::ui::ModifierShift)
        flags |= VXShiftKeyMask;
    if (modifiers & pf::ui::ModifierControl)
        flags |= 0x40000;
    if (modifiers & pf::ui::ModifierOption)
        flags |= VXEventModifierFlagOption;
    if (modifiers & pf::ui::ModifierCommand)
        flags |= VXEventModifierFlagCommand;
    return flags;
}

VXDocumentPartType documentViewPartType(const VXDocumentTextRange* location)
{
    return location && location->documentPart() ? location->documentPart()->type() : kDP_MainColumn;
}

// A rectangle of the page view's space in the document view's.
pf::Rect documentViewRectFromPageView(VXPageView& pageView, const pf::Rect& r, pf::ui::View* documentView)
{
    const pf::Point a = pageView.convertPointToView(r.origin, documentView);
    const pf::Point b = pageView.convertPointToView({pf::maxX(r), pf::maxY(r)}, documentView);
    return pf::makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Adds each zone, its rectangle taken into the page view's space by
// `toPageView`, to the map in the document view's space. Empty zones
// cover no point and are left out.
template <typename ToPageView>
void documentViewAddZones(VXCursorMap& map, const pf::MutableArray& zones, VXPageView& pageView,
                          pf::ui::View* documentView, ToPageView toPageView)
{
    for (uint64_t i = 0; i < zones.count(); ++i)
        if (auto* zone = dynamic_cast<VXCursorRect*>(zones.objectAtIndex(i))) {
            const pf::Rect r = toPageView(zone->rect());
            if (!pf::rectIsNull(r) && !pf::rectIsEmpty(r))
                map.addRectCursorType(documentViewRectFromPageView(pageView, r, documentView), zone->cursorType());
        }
}

} // namespace

// ---- presses ----

void VXTextDocumentView::mouseDown(const pf::ui::MouseEvent& event)
{
    if (makeFirstResponder() && becameFirstResponder)
        becameFirstResponder();
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!editor || !owner_->documentModel())
        return;
    bool mouseWentUp = false;
    tableObjectPressedCell_ = nullptr;
    for (int round = 0; round < kDocumentViewMaxReentries; ++round)
        if (!mouseDownOnce(event, *editor, mouseWentUp))
            return;
    qWarning("mouseDown: the selection kept changing under the click; gave up");
}

bool VXTextDocumentView::pressHooterOverlayControl(const pf::ui::MouseEvent& event)
{
    // The grip is the page view's own press; the strip's buttons sit in a
    // view the pages let the mouse through, so the press comes here.
    for (VXPageView* page : madePageViews()) {
        VXHooterEditingOverlay* overlay = page->hooterOverlay();
        if (overlay && !page->isHidden() && overlay->pressControlAtPoint(convertPointToView(event.location, page)))
            return true;
    }
    return false;
}


// True when the press is to be handled again from the start.
bool VXTextDocumentView::mouseDownOnce(const pf::ui::MouseEvent& event, VXMultipartEditor& editor, bool& mouseWentUp)
{
    VXTarsinDocumentModel& model = *owner_->documentModel();
    // The page's own controls (the bubbles and buttons of its annotations
    // pane, a pending indicator popup) come before everything else.
    if (!mouseWentUp)
        if (VXPageView* page = pageViewAtLocalPoint(event.location, false))
            if (page->checkAndHandleDirectClickClick(event))
                return false;
    // The strip of a header or footer being edited: its controls come
    // before the text under them.
    if (!mouseWentUp && pressHooterOverlayControl(event))
        return false;
    // The handles of the selected picture or text box come before what
    // lies under them.
    if (VXHandleGraphicObjectHandlePress(*this, event, editor, mouseWentUp))
        return false;
    if (!mouseWentUp) {
        VXEditorController* controller = owner_->editorControllerForDocumentView(*this);
        if (VXHandleTableObjectHandlePress(*this, event, editor, controller ? controller->renderingAccessor() : nullptr))
            return false;
    }
    if (selectTextBoxAtItsEdge(event, editor))
        return false;
    pf::Ref<VXDocumentTextRange> p = documentLocationAtPointLimitingLocation(event.location, nullptr);
    if (!p)
        return false;
    const int64_t clickCount = event.clickCount;
    const uint64_t modifiers = documentViewEditorModifierFlags(event.modifiers);
    const VXDocumentPartType partType = documentViewPartType(p.get());

    if (partType == kDP_FloatingElement) {
        const int32_t result = handleFloatingElementClick(event, p, mouseWentUp, editor);
        if (result == VXInlineClickHandled)
            return false;
        if (result == VXInlineClickSelectionChanged)
            return true;
        if (result == VXInlineClickToOwner) {
            owner_->handleInlineClickClickCountModifiers(p.get(), clickCount, modifiers);
            return false;
        }
    }
    if (partType == kDP_NoteSymbol) {
        if (clickCount == 2)
            editor.selectDocumentTextRangeScroll(p.get(), kDocumentViewClickScroll);
        return false;
    }
    if (p->inTableCell() && p->inlineType() != kILT_Annotation) {
        // The first press in a table selects it as an object; the next one
        // goes into the cell.
        pf::Ref<VXDocumentTextRange> current = VXCurrentSelectionAsObject(editor);
        pf::Ref<VXDocumentTextRange> currentTable =
            current && current->isTableLocation() ? model.rangeOfTableAtLocation(current.get()) : nullptr;
        pf::Ref<VXDocumentTextRange> clickedTable = model.rangeOfTableAtLocation(p.get());
        const bool sameTable = currentTable && clickedTable && currentTable->isEqualToDocumentTextRange(clickedTable.get());
        if (!sameTable) {
            if (VXSelectObjectLocation(editor, model, VXTableObjectLocation(p.get()).get(), kDocumentViewClickScroll)) {
                // Where in the cell's own lines the press was, as a click
                // there would place the caret.
                pf::Ref<VXDocumentTextRange> inCell = documentLocationAtPointLimitingLocation(event.location, p.get());
                tableObjectPressedCell_ = inCell ? inCell : p;
            }
            return false;
        }
    }

    int32_t result = VXInlineClickContinueAsTextClick;
    switch (p->inlineType()) {
    case kILT_Autotitle:
    case kILT_Citation:
    case kILT_Hyperlink:
        result = VXHandleEditableTextInlineClick(*this, event, p, editor, model, partType == kDP_MainColumn,
                                                 mouseWentUp);
        break;
    case kILT_InlineElement:
    case kILT_WrappableInline:
    case kILT_TextBox:
        result = VXViewHandleGraphicInlineClick(*this, event, p, editor, model, mouseWentUp);
        break;
    case kILT_Table:
        // The page names a table's own location on the lines of its grid.
        if (!mouseWentUp)
            handleTableEdgePress(event, p.get(), editor);
        return false;
    case kILT_XRef:
    case kILT_Bookmark:
    case kILT_IndexMark:
    case kILT_StoryPoint:
    case kILT_NoteReference:
    case kILT_TableFormula:
        result = VXHandleNonEditableTextInlineClick(*this, event, p, editor, model, mouseWentUp);
        break;
    default:
        break;
    }
    switch (result) {
    case VXInlineClickHandled:
        return false;
    case VXInlineClickSelectionChanged:
        return true;
    case VXInlineClickToOwner:
        owner_->handleInlineClickClickCountModifiers(p.get(), clickCount, modifiers);
        return false;
    default:
        return handleTextClickAtLocation(p.get(), mouseWentUp, event, editor);
    }
}

VXTextEditor* VXTextDocumentView::enterPressedTableCell(VXMultipartEditor& editor)
{
    const pf::Ref<VXDocumentTextRange> cell = std::move(tableObjectPressedCell_);
    VXTarsinDocumentModel* model = owner_ ? owner_->documentModel() : nullptr;
    const pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    if (!cell || !model || !current || current->inlineType() != kILT_TableObject)
        return nullptr;
    // Still the table of the press, as it stands now.
    const pf::Ref<VXDocumentTextRange> selected = model->rangeOfTableAtLocation(current.get());
    const pf::Ref<VXDocumentTextRange> pressed = model->rangeOfTableAtLocation(cell.get());
    if (!selected || !pressed || !selected->isEqualToDocumentTextRange(pressed.get()))
        return nullptr;
    pf::Ref<pf::AttributedString> text = model->attributedStringAtRange(cell.get());
    pf::Ref<VXDocumentTextRange> entry = cell->locationBySettingCharacterEdge(
        text ? quantizeCharacterEdgeDontTrailParagraphEnd(text.get(), cell->characterEdge(), true) : cell->characterEdge());
    if (!editor.selectDocumentTextRangeScroll(entry.get(), kDocumentViewClickScroll))
        return nullptr;
    VXTextEditor* cellEditor = editor.currentEditor();
    if (cellEditor) {
        cellEditor->userClickedEdgeClickCountClickForMenuModifierFlags(entry->characterEdge(), 1, false, 0);
        cellEditor->userReleasedMouseButton();
    }
    return cellEditor;
}

// A press on the edge of the box whose text is typed in takes the box as
// an object: the whole floating element, or the object in its line.
bool VXTextDocumentView::selectTextBoxAtItsEdge(const pf::ui::MouseEvent& event, VXMultipartEditor& editor)
{
    pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    if (!current || current->inlineType() != kILT_TextBox
        || !VXCheckTextBoxEdgeClick(*this, event.location, editor.currentEditor()))
        return false;
    pf::Ref<VXDocumentTextRange> box =
        documentViewPartType(current.get()) == kDP_FloatingElement
            ? VXDocumentTextRange::documentTextRangeWithDocumentPart(current->documentPartRef())
            : VXGraphicInlineObjectLocation(current.get(), *owner_->documentModel());
    editor.selectDocumentTextRangeScroll(box.get(), kDocumentViewClickScroll);
    return true;
}

int32_t VXTextDocumentView::handleFloatingElementClick(const pf::ui::MouseEvent& event,
                                                       pf::Ref<VXDocumentTextRange>& location, bool& mouseWentUp,
                                                       VXMultipartEditor& editor)
{
    pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    const bool samePart = current && current->documentPart() && location->documentPart()
                          && current->documentPart()->isEqualToDocumentPart(location->documentPart());
    pf::Ref<VXDocumentTextRange> whole = VXDocumentTextRange::documentTextRangeWithDocumentPart(location->documentPartRef());
    if (location->inlineType() == kILT_TextBox && samePart) {
        if (current->inlineType() == kILT_TextBox)
            return handleTextClickAtLocation(location.get(), false, event, editor) ? VXInlineClickSelectionChanged
                                                                                  : VXInlineClickHandled;
        if (current->isEqualToDocumentTextRange(whole.get())
            && (mouseWentUp
                || VXWaitForMouseWithEventTimeout(*this, event, kDocumentViewFloaterHoldSeconds) == VXMouseWaitReleased)) {
            // A click released soon on the selected box enters its text.
            mouseWentUp = true;
            return handleTextClickAtLocation(location.get(), true, event, editor) ? VXInlineClickSelectionChanged
                                                                                 : VXInlineClickHandled;
        }
    }
    location = whole;
    if (current && current->isEqualToDocumentTextRange(location.get())) {
        if (event.clickCount == 2)
            return VXInlineClickToOwner;
        if (mouseWentUp)
            return VXInlineClickHandled;
        // Option moves a cropped picture inside its frame; otherwise the
        // element itself follows the press.
        VXFloatingElementEditor* floater = editor.floatingElementEditor();
        pf::Ref<VXFloatingElement> element = floater ? floater->element() : nullptr;
        if (VXInlineClickWithOption(event) && element && element->isCropped())
            VXHandleFloaterCropDrag(*this, event, editor);
        else
            VXHandleFloaterDrag(*this, event, editor);
        return VXInlineClickHandled;
    }
    if (mouseWentUp)
        return VXInlineClickHandled;
    if (!editor.selectDocumentTextRangeScroll(location.get(), kDocumentViewClickScroll))
        return VXInlineClickSelectionChanged;
    VXHandleFloaterDrag(*this, event, editor);
    return VXInlineClickHandled;
}

// True when the press is to be handled again (the selection could not be
// set while the button is still down).
bool VXTextDocumentView::handleTextClickAtLocation(const VXDocumentTextRange* location, bool mouseWentUp,
                                                   const pf::ui::MouseEvent& event, VXMultipartEditor& editor)
{
    pf::Ref<VXDocumentTextRange> current = editor.currentDocumentTextRange();
    if (!current || !current->fitsWithDocumentTextRange(location)) {
        // Into another text part: the caret goes there first, on an edge
        // the text can hold.
        pf::Ref<pf::AttributedString> text = owner_->documentModel()->attributedStringAtRange(location);
        pf::Ref<VXDocumentTextRange> entry = location->locationBySettingCharacterEdge(
            text ? quantizeCharacterEdgeDontTrailParagraphEnd(text.get(), location->characterEdge(), true)
                 : location->characterEdge());
        if (!editor.selectDocumentTextRangeScroll(entry.get(), kDocumentViewClickScroll))
            return !mouseWentUp;
    }
    pf::Ref<VXDocumentTextRange> limit = editor.currentDocumentTextRange();
    pf::Ref<VXDocumentTextRange> q = documentLocationAtPointLimitingLocation(event.location, limit.get());
    VXTextEditor* responder = editor.currentEditor();
    if (!q || !responder)
        return false;
    if (event.clickCount == 1 && !mouseWentUp && responder->characterEdgeInsideSelection(q->characterEdge())
        && !VXWaitMouseMovedMouseWentUp(*this, event, &mouseWentUp)) {
        // Held or moved inside the selection: the selected text is dragged.
        dragSelectedTextFromPress(event, q.get(), editor);
        return false;
    }
    // In a cell the table tracker follows the press: the cell's text while
    // the mouse stays in it, whole cells once it leaves.
    if (q->inTableCell() && q->inlineType() == kILT_None) {
        VXEditorController* controller = owner_->editorControllerForDocumentView(*this);
        VXDocumentViewTableClicks clicks(editor, editor.tableEditor(),
                                         controller ? controller->renderingAccessor() : nullptr);
        if (clicks.handleTableCellClick(*this, event, q.get(), mouseWentUp,
                                        documentViewEditorModifierFlags(event.modifiers)))
            return false;
    }
    responder->userClickedEdgeClickCountClickForMenuModifierFlags(q->characterEdge(), event.clickCount, false,
                                                                  documentViewEditorModifierFlags(event.modifiers));
    if (mouseWentUp) {
        responder->userReleasedMouseButton();
        return false;
    }
    followTextDrag(event, limit.get(), editor);
    return false;
}

void VXTextDocumentView::handleTableEdgePress(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location,
                                              VXMultipartEditor& editor)
{
    if (event.clickCount == 2) {
        openTableEdgeValueBox(event, location);
        return;
    }
    VXEditorController* controller = owner_->editorControllerForDocumentView(*this);
    VXHandleTableEdgeClick(*this, event, location, editor, *owner_->documentModel(),
                           controller ? controller->renderingAccessor() : nullptr,
                           uint32_t(documentViewEditorModifierFlags(event.modifiers)));
}

void VXTextDocumentView::openTableEdgeValueBox(const pf::ui::MouseEvent& event, const VXDocumentTextRange* location)
{
    VXEditorController* controller = owner_->editorControllerForDocumentView(*this);
    VXTarsinDocumentModel* model = owner_->documentModel();
    const VXTableEdgeValue line = VXTableEdgeValueAtViewPoint(*this, event.location, location, *model,
                                                             controller ? controller->renderingAccessor() : nullptr);
    if (!line.valid)
        return;
    if (valueBox_)
        valueBox_->close();
    valueBox_ = std::make_unique<VXValuePopupBox>(this);
    valueBox_->setInputEnabled(true);
    valueBox_->setValue(line.value);
    valueBox_->setPopupPosition(line.boxPosition);
    const uint32_t modifiers = uint32_t(documentViewEditorModifierFlags(event.modifiers));
    valueBox_->setAction([model, line, modifiers](VXValuePopupBox& box) {
        // A row keeps at least two points.
        const double value = line.horizontal ? std::max(box.value(), 2.0) : box.value();
        VXResizeTableDimension(*model, line.table.get(), value, line.horizontal, line.index,
                               VXTableEdgeResizeMode(modifiers, line.horizontal), line.maxTableWidth);
        box.close();
    });
    valueBox_->setEscape([](VXValuePopupBox& box) { box.close(); });
    valueBox_->show();
}

void VXTextDocumentView::followTextDrag(const pf::ui::MouseEvent& event, const VXDocumentTextRange* limit,
                                        VXMultipartEditor& editor)
{
    pf::ui::TrackingLoop loop(*this);
    pf::ui::MouseEvent last = event;
    for (pf::ui::MouseEvent e = loop.nextEvent(); e.type != pf::ui::EventType::MouseUp; e = loop.nextEvent()) {
        if (e.type == pf::ui::EventType::Periodic) {
            if (!autoscroll(last))
                continue;
            // The pages moved under a mouse that stood still.
            last.location = convertPointFromScreen(last.screenLocation);
        } else {
            last = e;
        }
        pf::Ref<VXDocumentTextRange> at = documentLocationAtPointLimitingLocation(last.location, limit);
        VXTextEditor* responder = editor.currentEditor();
        if (at && responder)
            responder->userDraggedToEdge(at->characterEdge());
    }
    if (VXTextEditor* responder = editor.currentEditor())
        responder->userReleasedMouseButton();
}

bool VXTextDocumentView::autoscroll(const pf::ui::MouseEvent& event)
{
    if (!scrollView_)
        return false;
    const pf::Rect before = visibleRect();
    if (pf::rectContainsPoint(before, event.location))
        return false;
    scrollView_->scrollRectToVisible(pf::makeRect(event.location.x - 1, event.location.y - 1, 2, 2));
    const pf::Rect after = visibleRect();
    return after.origin.x != before.origin.x || after.origin.y != before.origin.y;
}

// ---- locations under the mouse ----

pf::Ref<VXDocumentTextRange> VXTextDocumentView::documentLocationAtPointLimitingLocation(
    pf::Point point, const VXDocumentTextRange* limit)
{
    VXPageView* page = pageViewAtLocalPoint(point, true);
    if (!page)
        return nullptr;
    if (!limit)
        return page->documentLocationAtPoint(point);
    pf::Ref<pf::Array> frames = allTextFramesAtPointLimitingLocation(point, limit);
    if (!frames || frames->count() == 0)
        return nullptr;
    // Every frame converts through the window, so any page's space serves.
    const VXEditorView* pageSpace = page->documentPageView();
    const VXCharacterEdge edge =
        VXHitTestPointInTextFramesWithParentView(frames.get(), pageSpace, convertPointToView(point, page));
    if (edge.offset == pf::NotFound)
        return nullptr;
    return limit->locationBySettingCharacterEdge(edge);
}

pf::Ref<pf::Array> VXTextDocumentView::allTextFramesAtPointLimitingLocation(pf::Point point,
                                                                           const VXDocumentTextRange* limit)
{
    if (documentViewPartType(limit) == kDP_MainColumn && limit->isPlain()) {
        // A drag in the main text crosses columns and pages.
        VXPageView* page = pageViewAtLocalPoint(point, true);
        return page ? VXTextFrameAccessorProviderImp::allMainFlowContainersForPageView(page) : nullptr;
    }
    VXEditorController* controller = owner_ ? owner_->editorControllerForDocumentView(*this) : nullptr;
    VXRenderingAccessor* accessor = controller ? controller->renderingAccessor() : nullptr;
    pf::Ref<VXTextFrameAccessorProvider> provider =
        accessor ? accessor->textFrameAccessorProviderForLocation(limit) : nullptr;
    return provider ? provider->allTextFrameAccessors() : nullptr;
}

// ---- the context menu ----

void VXTextDocumentView::rightMouseDown(const pf::ui::MouseEvent& event)
{
    if (makeFirstResponder() && becameFirstResponder)
        becameFirstResponder();
    // Validated now, as it opens, and shown where the pointer is.
    std::unique_ptr<pf::ui::Menu> menu = menuForEvent(event);
    if (menu)
        menu->popUp(*this, event.location);
}

std::unique_ptr<pf::ui::Menu> VXTextDocumentView::menuForEvent(const pf::ui::MouseEvent& event)
{
    VXMultipartEditor* editor = owner_ ? owner_->multipartEditorForDocumentView(*this) : nullptr;
    if (!editor || !owner_->documentModel())
        return nullptr;
    for (int round = 0; round < kDocumentViewMaxReentries; ++round) {
        pf::Ref<VXDocumentTextRange> p = documentLocationAtPointLimitingLocation(event.location, nullptr);
        if (!p)
            return nullptr;
        const VXInlineClickResult result = VXHandleContextMenuRequestClick(event, p, *editor, *owner_->documentModel());
        if (result == VXInlineClickSelectionChanged)
            continue;
        if (result != VXInlineClickContinueAsTextClick)
            return nullptr;
        pf::Ref<pf::MutableArray> items = pf::MutableArray::create();
        editor->addItemsForContextualActions(items.get());
        auto menu = std::make_unique<pf::ui::Menu>();
        if (owner_->addSelectedObjectItemsToContextMenuForDocumentView(*menu, *this) && items->count() > 0)
            menu->addSeparator();
        if (items->count() == 0)
            return menu->items().empty() ? nullptr : std::move(menu);
        VXDocumentViewOwner* owner = owner_;
        const VXChainedActions chain{
            [this, owner](VXCommand command) { return owner->validateChainedCommandForDocumentView(command, *this); },
            [this, owner](VXCommand command) { return owner->performChainedCommandForDocumentView(command, *this); }};
        VXAddContextualActionItemsToMenu(*menu, items.get(), &chain);
        return menu;
    }
    return nullptr;
}

// ---- the pointer ----

void VXTextDocumentView::mouseMoved(const pf::ui::MouseEvent& event)
{
    VXPageView* page = pageViewAtLocalPoint(event.location, false);
    if (mouseOverPage_ && mouseOverPage_ != page)
        clearMouseOverPage();
    if (page) {
        mouseOverPage_ = page;
        page->mouseOverUpdateWithPoint(convertPointToView(event.location, page));
    }
    VXCursorMap* map = cursorMapForPageView(page);
    if (map)
        map->updateCursorForPoint(event.location);
}

void VXTextDocumentView::mouseExited(const pf::ui::MouseEvent&)
{
    clearMouseOverPage();
    if (cursorMap_)
        cursorMap_->resetCursor();
}

// The page the pointer was over, if it is still made.
void VXTextDocumentView::clearMouseOverPage()
{
    const std::vector<VXPageView*> made = madePageViews();
    if (mouseOverPage_ && std::find(made.begin(), made.end(), mouseOverPage_) != made.end())
        mouseOverPage_->clearMouseOverTracking();
    mouseOverPage_ = nullptr;
}

std::optional<pf::ui::View::PointToolTip> VXTextDocumentView::toolTipAtPoint(pf::Point point)
{
    // The page views let the pointer through to this view: the page under
    // it answers in its own space.
    VXPageView* page = pageViewAtLocalPoint(point, false);
    std::optional<PointToolTip> tip = page ? page->toolTipAtPoint(convertPointToView(point, page)) : std::nullopt;
    if (!tip)
        return PointToolTip{};
    tip->rect = pageViewRectToDocumentView(*page, tip->rect);
    return tip;
}

void VXTextDocumentView::invalidateCursorMap()
{
    cursorMap_.reset();
    cursorMapPage_ = nullptr;
}

int32_t VXTextDocumentView::cursorTypeAtPoint(pf::Point point)
{
    VXCursorMap* map = cursorMapForPageView(pageViewAtLocalPoint(point, false));
    return map ? map->cursorTypeAtPoint(point) : -1;
}

// The zones of the page under the mouse in this view's coordinates: the
// page's own (links, objects, table edges, the editor's), then its text
// area with the I-beam. The smallest zone under the mouse wins.
VXCursorMap* VXTextDocumentView::cursorMapForPageView(VXPageView* pageView)
{
    if (pageView == cursorMapPage_)
        return cursorMap_.get();
    cursorMap_.reset();
    cursorMapPage_ = pageView;
    if (!pageView)
        return nullptr;
    cursorMap_ = std::make_unique<VXCursorMap>();
    VXRenderedPage* rendered = pageView->documentPageRendering();
    auto* page = dynamic_cast<VXTextShowingPage*>(rendered);
    auto* containers = dynamic_cast<VXSuperContainer*>(rendered);
    const pf::Rect visible = visibleRect();
    if (!page || !containers || visible.size.width <= 0 || visible.size.height <= 0)
        return cursorMap_.get();
    // Page space grows upwards from the page's bottom, as page views do.
    auto fromPage = [pageView](const pf::Rect& pageRect) { return pageView->pageRectToView(pageRect); };
    auto* delegate = owner_ ? owner_->renderingDelegate() : nullptr;
    pf::Ref<pf::MutableArray> zones = pf::MutableArray::create();
    containers->addViewFeatureZonesViewTranslationRenderingDelegate(zones.get(), pf::ZeroPoint, delegate);
    documentViewAddZones(*cursorMap_, *zones, *pageView, this, fromPage);
    // The grip of a header or footer being edited, and its strip; the
    // overlay's zones stand in the page view's space.
    if (VXHooterEditingOverlay* overlay = pageView->hooterOverlay()) {
        pf::Ref<pf::MutableArray> overlayZones = pf::MutableArray::create();
        overlay->addViewFeatureZones(overlayZones.get());
        documentViewAddZones(*cursorMap_, *overlayZones, *pageView, this, [](const pf::Rect& r) { return r; });
    }
    // The bubbles' buttons and links of the annotations pane, in its space.
    if (VXAnnotationsPane* pane = pageView->documentPageAnnotationsPane()) {
        pf::Ref<pf::MutableArray> paneZones = pf::MutableArray::create();
        pane->addViewFeatureZonesRenderingDelegate(paneZones.get(), delegate);
        const VXAffineTransform paneToView = pageView->documentPageAnnotationsPaneTransform();
        documentViewAddZones(*cursorMap_, *paneZones, *pageView, this,
                             [&](const pf::Rect& r) { return VXAffineTransformApplyToRect(paneToView, r); });
    }
    const pf::Rect content =
        pf::rectIntersection(documentViewRectFromPageView(*pageView, fromPage(page->textPageContentBounds()), this), visible);
    if (!pf::rectIsNull(content) && !pf::rectIsEmpty(content))
        cursorMap_->addRectCursorType(content, VXCursorTypeIBeam);
    return cursorMap_.get();
}
