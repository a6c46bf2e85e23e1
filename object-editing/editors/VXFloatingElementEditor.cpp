/*
 * Edits one floating element that is looked up anew by page range start and identification on each
 * call, so no pointer to the element is kept between calls. A drag or resize runs begin, then
 * changes, then end: begin puts a copy of the stored element in the document model as the
 * override, the changes replace that override, and end writes the result back and clears it.
 * Fitting, restacking and pasting skip the override and change the stored element directly;
 * fitting and pasting refuse to run during a session. Geometry, drawing and scrolling start from
 * the rendered page, which is found through the override in a session and through the stored
 * location otherwise.
 */
#include "object-editing/editors/VXFloatingElementEditor.h"

#include "object-editing/editors/VXElementPasteboard.h"
#include "object-editing/graphics/VXGraphicObjectResizeTracker.h"
#include "text-editing/accessors/VXTransformFunctions.h"

#include "object-editing/guides/VXTrackingGuideLocation.h"

#include "rendering/page/VXTextShowingPage.h"
#include "strikes/placed/VXFloatingElementRendering.h"
#include "typesetting/glyphs/VXRenderingDelegate.h"

#include "document/model/VXFloatingElementDocumentModel.h"
#include "structures/objects/VXFloatingElementsContainer.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "structures/shared/VXContextualActionItem.h"
#include "text/parts/VXDocumentPart.h"

#include "foundation/logging/VXLog.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// The owner is asked for the attributes owner while this editor is still being constructed: at
// that moment the identification is empty and the page range start is 0, so the owner can't look
// the element up through the editor yet.
VXFloatingElementEditor::VXFloatingElementEditor(VXFloatingElementEditorOwner* owner) : owner_(owner)
{
    installBlockerFacets(owner ? owner->attributesEditorOwnerForFloatingElementEditor(this) : nullptr);
}

// The two values form one key and must change together, since the lookup of the stored element
// uses both. After a drop in another page range, endDirectManipulationSession updates the start
// itself.
void VXFloatingElementEditor::setPageRangeStartFloatingElementID(uint64_t pageRangeStart, const QString& identification)
{
    pageRangeStart_ = pageRangeStart;
    floatingElementID_ = identification;
}

VXFloatingElementDocumentModel* VXFloatingElementEditor::documentModel()
{
    return owner_ ? owner_->documentModelForFloatingElementEditor(this) : nullptr;
}

// Null without an owner. Methods that already hold a page from renderedPage() use the result
// unchecked, because that page could only come from a non-null container.
VXRenderedPageContainer* VXFloatingElementEditor::container()
{
    return owner_ ? owner_->renderedPageContainerForFloatingElementEditor(this) : nullptr;
}

// Gives null without a container, a model or an identification, and callers treat that as nothing
// to show or edit.
VXTextShowingPage* VXFloatingElementEditor::renderedPage()
{
    VXRenderedPageContainer* pages = container();
    VXFloatingElementDocumentModel* model = documentModel();
    if (!pages || !model || floatingElementID_.isEmpty())
        return nullptr;
    // In a session the element may have been dragged to another page, while the stored location
    // still names the page it left. The page therefore has to come from the override.
    if (inSession_)
        return pages->renderedPageWithIndex(model->pageIndexForOverrideFloatingElement());
    auto location = VXDocumentTextRange::documentTextRangeWithDocumentPart(
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(pageRangeStart_,
                                                                                      floatingElementID_));
    return pages->renderedPageAtDocumentLocation(location.get());
}

// A non-null result implies a non-null document model. fitSizeToAccomodateWidth and
// pasteFromPasteboardSelect rely on this when they call documentModel() without a check.
pf::Ref<VXFloatingElement> VXFloatingElementEditor::storedElement()
{
    VXFloatingElementDocumentModel* model = documentModel();
    return model ? model->floatingElementWithIdentificationPageRangeStart(floatingElementID_, pageRangeStart_) : nullptr;
}

// Inside a session this answers the override even when that is null; it does not fall back to the
// stored element.
pf::Ref<VXFloatingElement> VXFloatingElementEditor::element()
{
    VXFloatingElementDocumentModel* model = documentModel();
    if (inSession_ && model)
        return model->getFloatingElementOverride();
    return storedElement();
}

// ---- geometry ----

VXEditorView* VXFloatingElementEditor::getObjectFrameAndView(pf::Rect* frame)
{
    // Page and rendering are both needed: an element whose page is not rendered, or which has no
    // rendering on that page, gives a null view and leaves the caller's frame untouched.
    VXTextShowingPage* page = renderedPage();
    VXFloatingElementRendering* rendering = page ? VXFloatingElementRenderingOnPage(page, floatingElementID_) : nullptr;
    if (!rendering)
        return nullptr;
    const VXTransformAndView tv = container()->transformAndViewForPageAtIndex(page->textPageIndex());
    if (frame) {
        // The rendering's frame counts from the page's own origin, so the origin of the page
        // bounds is added before the transform to the view. With page bounds starting at (0, 800),
        // a frame at (50, 100) becomes (50, 900) and is then transformed. Transforming first would
        // scale the frame but not the page offset.
        const pf::Rect onPage = pf::offsetRect(rendering->frame(), page->textPageBounds().origin.x, page->textPageBounds().origin.y);
        *frame = VXAffineTransformApplyToRect(tv.transform, onPage);
    }
    return tv.view;
}

VXTransformAndView VXFloatingElementEditor::elementRootContainerTransformAndView()
{
    VXTextShowingPage* page = renderedPage();
    return page ? container()->transformAndViewForPageAtIndex(page->textPageIndex()) : VXTransformAndView{};
}

// The frame in page coordinates, without the page offset and view transform that
// getObjectFrameAndView applies. An element that is not rendered gives the zero rectangle.
pf::Rect VXFloatingElementEditor::elementFrameInRootContainer()
{
    VXTextShowingPage* page = renderedPage();
    VXFloatingElementRendering* rendering = page ? VXFloatingElementRenderingOnPage(page, floatingElementID_) : nullptr;
    return rendering ? rendering->frame() : pf::ZeroRect;
}

// Answers 0 for the first page and also when no page is found; a caller that must tell these apart
// has to ask renderedPage().
uint64_t VXFloatingElementEditor::elementPageIndex()
{
    VXTextShowingPage* page = renderedPage();
    return page ? page->textPageIndex() : 0;
}

bool VXFloatingElementEditor::shouldConstrainProportions()
{
    // Despite the local's name this is the override during a session, so the answer follows the
    // object being resized. Text boxes resize freely, as does an image whose fitting value is 1;
    // other objects keep their proportions.
    pf::Ref<VXFloatingElement> stored = element();
    VXGraphicObject* object = stored ? stored->graphicObject() : nullptr;
    if (!object || dynamic_cast<VXTextBox*>(object))
        return false;
    auto* image = dynamic_cast<VXInlineImage*>(object);
    return !(image && image->fittingValue() == 1);
}

// Offers a height only for a text box pulled by its top or bottom edge; other parts and other
// objects get the zero size.
pf::Size VXFloatingElementEditor::snapToSizeForRectPart(VXGraphicObjectRectPart part)
{
    pf::Ref<VXFloatingElement> stored = element();
    auto* box = stored ? dynamic_cast<VXTextBox*>(stored->graphicObject()) : nullptr;
    VXTextShowingPage* page = renderedPage();
    if (!box || !page || (part != VXGraphicObjectRectPartTop && part != VXGraphicObjectRectPartBottom))
        return pf::ZeroSize;
    // The bleed is taken off the limits before fitting and added back to the result, since the
    // text is measured without it. With a bleed of 10 and page content of 500 by 700, the text is
    // fitted within 490 by 690; a fitting height of 120 then gives a snap height of 130.
    const double bleed = box->bleed();
    const pf::Size content = page->textPageContentBounds().size;
    const pf::Size fitting =
        box->fittingSizeForWidthLimit(box->frameSize().width, pf::makeSize(content.width - bleed, content.height - bleed));
    return pf::makeSize(0, fitting.height + bleed);
}

// ---- manipulation ----

void VXFloatingElementEditor::beginDirectManipulationSession()
{
    // A second begin would overwrite the override with the stored element and lose the changes
    // made so far.
    if (inSession_) {
        VXLog_imp(1, "beginDirectManipulationSession: called while in session");
        return;
    }
    // The page must be found before inSession_ is set: from then on renderedPage() asks for the
    // override's page, and there is no override yet.
    VXTextShowingPage* page = renderedPage();
    pf::Ref<VXFloatingElement> stored = storedElement();
    VXFloatingElementDocumentModel* model = documentModel();
    if (!page || !stored || !model) {
        VXLog_imp(1, "beginDirectManipulationSession: could not find page rendering for floating element");
        return;
    }
    inSession_ = true;
    changedInSession_ = false;
    // The stored element counts its page within its page range, but the override counts it among
    // all pages of the container, so the index is converted here and converted back at the end. A
    // page can be index 1 in its range and index 6 in the container. The model is called directly
    // because setOverride would mark the session as changed before anything has moved.
    model->setFloatingElementOverridePageRangeStart(stored->floatingElementBySettingPageIndex(page->textPageIndex()),
                                                    pageRangeStart_);
}

// Call only in a session and with a document model, which the callers check first. Setting the
// flag here is what makes the end of the session write the element back.
void VXFloatingElementEditor::setOverride(pf::Ref<VXFloatingElement> element)
{
    changedInSession_ = true;
    documentModel()->setFloatingElementOverridePageRangeStart(std::move(element), pageRangeStart_);
}

void VXFloatingElementEditor::dragElementToPageIndexOrigin(uint64_t pageIndex, pf::Point origin)
{
    // Without a session (it could not begin) there is no override to move:
    // the drag changes nothing.
    VXFloatingElementDocumentModel* model = documentModel();
    pf::Ref<VXFloatingElement> current = inSession_ && model ? model->getFloatingElementOverride() : nullptr;
    // A NaN compares unequal to everything, itself included, so it would pass the equality test
    // below and end up in the override.
    if (!current || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return;
    // Mouse moves that change nothing stop here, which spares a new layout and leaves the session
    // unchanged if this was the only move.
    if (current->indexInPageRange() == pageIndex && current->origin().x == origin.x && current->origin().y == origin.y)
        return;
    // A page index past the end lands on the last page and keeps the current origin, because the
    // given origin was meant for a page that does not exist. With 3 pages, index 5 becomes index
    // 2. A page count of 0 turns this limit off.
    const uint64_t pages = container() ? container()->pageCount() : 0;
    if (pages > 0 && pageIndex >= pages)
        setOverride(current->floatingElementByChangingOriginIndexInPageRange(current->origin(), pages - 1));
    else
        setOverride(current->floatingElementByChangingOriginIndexInPageRange(origin, pageIndex));
}

void VXFloatingElementEditor::setElementFrameInRootContainer(pf::Rect frame)
{
    VXFloatingElementDocumentModel* model = documentModel();
    pf::Ref<VXFloatingElement> current = inSession_ && model ? model->getFloatingElementOverride() : nullptr;
    if (!current || !std::isfinite(frame.size.width) || !std::isfinite(frame.size.height) ||
        !std::isfinite(frame.origin.x) || !std::isfinite(frame.origin.y))
        return;
    // Never smaller than a point, never larger than the page.
    VXTextShowingPage* page = renderedPage();
    // The lower limit comes first, so the page's size wins if the two conflict. On a page 600
    // wide, a width of 0.2 becomes 1 and a width of 900 becomes 600. Only the size is limited; the
    // origin is taken as given.
    frame.size.width = std::max(1.0, frame.size.width);
    frame.size.height = std::max(1.0, frame.size.height);
    if (page) {
        frame.size.width = std::min(frame.size.width, page->textPageBounds().size.width);
        frame.size.height = std::min(frame.size.height, page->textPageBounds().size.height);
    }
    // Compared after limiting, so pulling further on an element that has already reached a limit,
    // with its origin unmoved, causes no new override.
    const pf::Rect old = current->frame();
    if (old.origin.x == frame.origin.x && old.origin.y == frame.origin.y && old.size.width == frame.size.width &&
        old.size.height == frame.size.height)
        return;
    setOverride(current->floatingElementByChangingFrame(frame));
}

void VXFloatingElementEditor::setElementOffsetFromOrigin(pf::Point offset)
{
    VXFloatingElementDocumentModel* model = documentModel();
    pf::Ref<VXFloatingElement> current = inSession_ && model ? model->getFloatingElementOverride() : nullptr;
    if (!current || (current->offsetFromOrigin().x == offset.x && current->offsetFromOrigin().y == offset.y))
        return;
    setOverride(current->floatingElementBySettingOffsetFromOrigin(offset));
}

// Writes the override back as a single change of the document, then drops it. A session in which
// nothing changed, or whose target page can't be found, leaves the stored element as it was.
// Calling this without a session does nothing.
void VXFloatingElementEditor::endDirectManipulationSession()
{
    if (!inSession_)
        return;
    VXFloatingElementDocumentModel* model = documentModel();
    pf::Ref<VXFloatingElement> dragged = model ? model->getFloatingElementOverride() : nullptr;
    // Looked up with the old page range start, so this must come before pageRangeStart_ is changed
    // below.
    pf::Ref<VXFloatingElement> stored = storedElement();
    if (changedInSession_ && dragged && stored) {
        VXTextShowingPage* page = container() ? container()->renderedPageWithIndex(dragged->indexInPageRange()) : nullptr;
        if (page) {
            const uint64_t start = page->textPageRangeStart();
            // Turns the container-wide page index of the override back into an index within the
            // page range, the form stored elements use.
            pf::Ref<VXFloatingElement> placed = dragged->floatingElementBySettingPageIndex(page->textPageIndexInPageRange());
            if (start == pageRangeStart_) {
                model->replaceFloatingElementPageRangeStartWithElement(stored.get(), pageRangeStart_, placed);
            } else {
                // A drop in another page range moves the element from one range's container to the
                // other's. The editor's own start must follow, or storedElement() would go on
                // searching the old range.
                model->moveFloatingElementFromPageRangeStartingAtToPageRangeStartingAt(placed, pageRangeStart_, start);
                pageRangeStart_ = start;
            }
        }
    }
    // Cleared before the override is removed, so that lookups made while the model reacts already
    // go to the stored element instead of a missing override.
    inSession_ = false;
    if (model)
        model->setFloatingElementOverridePageRangeStart(nullptr, 0);
}

// Works on the stored element and only for a text box on a rendered page, outside a session. The
// width is the limit handed to the box's fitting, without bleed; fitWidth() passes 0.
void VXFloatingElementEditor::fitSizeToAccomodateWidth(double width)
{
    pf::Ref<VXFloatingElement> stored = storedElement();
    auto* box = stored ? dynamic_cast<VXTextBox*>(stored->graphicObject()) : nullptr;
    VXTextShowingPage* page = renderedPage();
    if (!box || !page || inSession_)
        return;
    const double bleed = box->bleed();
    const pf::Size content = page->textPageContentBounds().size;
    const pf::Size size =
        box->fittingSizeForWidthLimit(width, pf::makeSize(content.width - bleed, content.height - bleed));
    const pf::Rect old = stored->frame();
    // The bleed goes back on for the frame. The left edge and the edge at maxY stay put while the
    // other two move: a frame with y 100 and height 80 has maxY 180, so a new height of 50 gives y
    // 130.
    const double w = size.width + bleed, h = size.height + bleed;
    documentModel()->replaceFloatingElementPageRangeStartWithElement(
        stored.get(), pageRangeStart_,
        stored->floatingElementByChangingFrame(pf::makeRect(pf::minX(old), pf::maxY(old) - h, w, h)));
}

// Hands the object's present width back as the limit, so that the height is what follows the text.
// For an object that is not a text box the called method does nothing.
void VXFloatingElementEditor::fitHeight()
{
    pf::Ref<VXFloatingElement> stored = storedElement();
    if (stored)
        fitSizeToAccomodateWidth(stored->graphicObject()->frameSize().width);
}

// ---- stacking order ----

std::vector<pf::Ref<VXFloatingElement>> VXFloatingElementEditor::elementsOfItsPage()
{
    VXFloatingElementDocumentModel* model = documentModel();
    pf::Ref<VXFloatingElement> stored = storedElement();
    // This reference keeps the container alive while its list is read. The list is returned as a
    // copy because the pointer to it must not outlive the container.
    pf::Ref<VXFloatingElementsContainer> elements =
        model && stored ? model->getfloatingElementContainerForPageRangeStart(pageRangeStart_) : nullptr;
    const std::vector<pf::Ref<VXFloatingElement>>* onPage =
        elements ? elements->floatingElementsForPageIndexInPageRange(stored->indexInPageRange()) : nullptr;
    return onPage ? *onPage : std::vector<pf::Ref<VXFloatingElement>>{};
}

// Only the four stacking commands are judged here; any other command is reported as valid. A page
// with fewer than two elements has nothing to restack.
bool VXFloatingElementEditor::validateCommand(VXCommand command)
{
    const bool forward = command == VXCommand::BringForward || command == VXCommand::BringToFront;
    const bool backward = command == VXCommand::SendBackward || command == VXCommand::SendToBack;
    if (!forward && !backward)
        return true;
    const std::vector<pf::Ref<VXFloatingElement>> onPage = elementsOfItsPage();
    if (onPage.size() < 2)
        return false;
    // The list runs from back to front. Of A, B, C, the last one, C, can't go further forward and
    // A can't go further back, while B can go both ways.
    const VXFloatingElement* edge = forward ? onPage.back().get() : onPage.front().get();
    return edge->identification() != floatingElementID_;
}

// Takes a StackingOption value. The container builds a rearranged container, and that one replaces
// the old one for the whole page range.
void VXFloatingElementEditor::rearrange(int32_t option)
{
    VXFloatingElementDocumentModel* model = documentModel();
    pf::Ref<VXFloatingElement> stored = storedElement();
    pf::Ref<VXFloatingElementsContainer> elements =
        model && stored ? model->getfloatingElementContainerForPageRangeStart(pageRangeStart_) : nullptr;
    if (!elements)
        return;
    model->setFloatingElementContainerPageRangeStart(
        elements->floatingElementsContainerByRearrangingElementOption(stored.get(), option), pageRangeStart_);
}

// ---- actions ----

pf::Range VXFloatingElementEditor::clear()
{
    if (owner_)
        owner_->deleteFloatingElementForEditor(this);
    return {pf::NotFound, 0};
}

void VXFloatingElementEditor::editElement()
{
    if (owner_)
        owner_->editFloatingElementForEditor(this);
}

bool VXFloatingElementEditor::pasteFromPasteboardSelect(VXPasteboard* pasteboard, bool)
{
    pf::Ref<VXFloatingElement> stored = storedElement();
    VXTextShowingPage* page = renderedPage();
    const VXPasteboardImageReading reading(pasteboard);
    // In a session nothing is offered, so the paste is refused: the end of the session would write
    // the override over the new object. Without a rendered page the limiting size is zero.
    VXPastedGraphicObject pasted =
        stored && !inSession_
            ? VXPastedGraphicObjectForObject(&reading, stored->graphicObject(),
                                             page ? page->textPageContentBounds().size : pf::ZeroSize)
            : VXPastedGraphicObject{};
    // A refusal changes nothing in the document; it is only counted, and beeps() reports the
    // count.
    if (!pasted.object) {
        ++beeps_;
        return false;
    }
    // The wrap has to be set before the object goes into the element below. New picture data for
    // the selected image skips this step, as it keeps the image's settings.
    if (pasted.wholeObject)
        pasted.object->setWrapAroundType(VXWrapAroundType::wrapAroundTypeWithValue(stored->wrapAroundType()));
    const pf::Rect old = stored->frame();
    // An old frame at (100, 100) sized 200 by 100 has its centre at (200, 150), and the new object
    // is centred there whatever its size.
    const pf::Point centre = pf::makePoint(pf::midX(old), pf::midY(old));
    documentModel()->replaceFloatingElementPageRangeStartWithElement(
        stored.get(), pageRangeStart_, stored->floatingElementByReplacingGraphicObjectReferenceCenter(pasted.object, &centre));
    return true;
}

void VXFloatingElementEditor::copyToPasteboard(VXPasteboard* pasteboard)
{
    pf::Ref<VXFloatingElement> stored = storedElement();
    VXCopyGraphicObjectToPasteboard(stored ? stored->graphicObject() : nullptr, pasteboard);
}

pf::Ref<pf::Array> VXFloatingElementEditor::overlayContextActions()
{
    auto items = pf::MutableArray::create();
    auto add = [&](const QString& title, const QString& image, VXCommand command) {
        items->addObject(VXContextualActionItem::contextualActionItemWithTitleImageTargetCommandRepresentedObject(
            title, image, this, command, nullptr));
    };
    // The list depends on the kind of the stored object. With no element found, both casts below
    // give null and only the delete and edit actions remain.
    pf::Ref<VXFloatingElement> stored = storedElement();
    VXGraphicObject* object = stored ? stored->graphicObject() : nullptr;
    add(QStringLiteral("delete"), QStringLiteral("graphic_object_overlay_delete"), VXCommand::DeleteElement);
    add(QStringLiteral("edit"), QStringLiteral("graphic_object_overlay_edit"), VXCommand::EditElement);
    if (auto* image = dynamic_cast<VXInlineImage*>(object); image && image->isEquation())
        add(QStringLiteral("edit equation"), QStringLiteral("graphic_object_overlay_edit_equation"),
            VXCommand::EditElementEquation);
    if (dynamic_cast<VXTextBox*>(object)) {
        add(QStringLiteral("fit width"), QStringLiteral("graphic_object_overlay_fit_width"), VXCommand::FitWidth);
        add(QStringLiteral("fit height"), QStringLiteral("graphic_object_overlay_fit_height"), VXCommand::FitHeight);
    }
    return items;
}

// Keep these cases in step with performContextualCommandWithItem: a command accepted here must be
// carried out there.
bool VXFloatingElementEditor::respondsToContextualCommand(VXCommand command) const
{
    switch (command) {
    case VXCommand::DeleteElement:
    case VXCommand::EditElement:
    case VXCommand::FitWidth:
    case VXCommand::FitHeight:
        return true;
    default:
        return false;
    }
}

bool VXFloatingElementEditor::performContextualCommandWithItem(VXCommand command, VXContextualActionItem*)
{
    switch (command) {
    case VXCommand::DeleteElement:
        deleteElement();
        return true;
    case VXCommand::EditElement:
        editElement();
        return true;
    case VXCommand::FitWidth:
        fitWidth();
        return true;
    case VXCommand::FitHeight:
        fitHeight();
        return true;
    default:
        return false;
    }
}

// ---- drawing ----

void VXFloatingElementEditor::drawForegroundForObjectContextRenderOptionsDocumentTextRange(
    pf::Object* object, pf::GraphicsContext* context, uint32_t renderOptions, const VXDocumentTextRange*)
{
    // This is called with arbitrary objects, so anything that is not the rendering of the edited
    // element is passed over. Handles belong to the screen only and appear only while the editor
    // is working.
    auto* rendering = dynamic_cast<VXFloatingElementRendering*>(object);
    if (!(renderOptions & VXRenderOptionOnScreen) || !isWorking() || !rendering ||
        rendering->identification() != floatingElementID_)
        return;
    VXTextShowingPage* page = renderedPage();
    if (!page)
        return;
    // The frame stays in page coordinates here, and the page's transform to the view is handed
    // over beside it.
    VXGraphicObjectResizeTracker::drawHandlesForRectContextCtmRenderOptions(
        rendering->frame(), context, container()->transformAndViewForPageAtIndex(page->textPageIndex()).transform,
        renderOptions);
}

// Uses the same test as the drawing of the handles, apart from the on-screen option, so that zones
// exist only for the element being edited. The translation shifts the frame into the coordinates
// the zones are collected in.
void VXFloatingElementEditor::addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                                          pf::Point translation)
{
    auto* rendering = dynamic_cast<VXFloatingElementRendering*>(object);
    if (!isWorking() || !rendering || rendering->identification() != floatingElementID_)
        return;
    VXGraphicObjectResizeTracker::addViewFeatureZonesForHandlesWithRect(
        zones, pf::offsetRect(rendering->frame(), translation.x, translation.y));
}

void VXFloatingElementEditor::invalidateSelection()
{
    pf::Rect frame{};
    // The negative inset grows the area by 10 on each side, so a frame of 100 by 50 repaints 120
    // by 70. Handles reaching past the frame's edge would otherwise leave traces when they move or
    // vanish.
    if (VXEditorView* view = getObjectFrameAndView(&frame))
        view->setNeedsDisplayInRect(pf::insetRect(frame, -10, -10));
}

void VXFloatingElementEditor::adjustOwnerToStatus()
{
    if (owner_)
        owner_->adjustToEditorStatus(this);
}

// Reached through the scroll trigger, which takes no argument; the behaviour therefore comes from
// the field that scrollToShowSelection sets beforehand. An element without a rendering is not
// scrolled to.
void VXFloatingElementEditor::doScrollToSelection()
{
    pf::Rect frame{};
    if (VXEditorView* view = getObjectFrameAndView(&frame))
        view->scrollToShowRectForceCenter(frame, scrollToShowBehavior_ == 2, false);
}
