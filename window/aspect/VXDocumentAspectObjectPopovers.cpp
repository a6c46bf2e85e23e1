// The edit popover of a picture, equation or text box selected in the pane:
// which popover an object gets, and how each change made in it goes back
// into the document (as one change), moving the object between its line
// and its page when its placement changed.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/accessors/VXTextFrameAccessor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/objects/VXFloatingElement.h"
#include "structures/objects/VXInlineImage.h"
#include "structures/objects/VXTextBox.h"
#include "text/parts/VXDocumentPart.h"
#include "rendering/page/VXTextShowingPage.h"
#include "palettes/objects/VXImageEditPopover.h"
#include "palettes/objects/VXTextBoxEditPopover.h"

#include "pf/ui/Application.h"
#include "multipart-editing/controller/VXEditorController.h"
#include "window/views/VXTextDocumentView.h"

namespace {

// Turns an edit request at a text location into the right popover and writes the popover's changes
// back through the document model. A location in a floating element's part or on an inline leads
// to showObjectEditPopover, whose apply block calls the floating or the inline apply method. Those
// replace the object first and convert it between line and page afterwards, so the converted copy
// carries the edit. An edit that changes the object's location or kind retires the popover,
// selects the new place and opens a fresh popover there. The helper below reads a missing object
// or wrap type as 0, and callers test only zero against non-zero.
int32_t dapWrapValue(const VXGraphicObject* object)
{
    return object && object->wrapAroundType() ? object->wrapAroundType()->value() : 0;
}

} // namespace

void VXDocumentAspect::editObjectAtLocationForEditorController(const VXDocumentTextRange* location, VXEditorController*)
{
    if (!location || !editingEnabled())
        return;
    // The part decides before the inline type is looked at: a location in a floating element's
    // part goes to the floating path whatever its inline type. Inline types not listed below do
    // nothing.
    if (location->documentPart()->type() == kDP_FloatingElement) {
        editFloatingElementInLocation(location);
        return;
    }
    const VXInlineLocationType type = location->inlineType();
    if (type == kILT_InlineElement || type == kILT_WrappableInline)
        editInlineElementInLocation(location);
    else if (type == kILT_Autotitle)
        editAutotitleAtLocation(location);
    else if (type == kILT_Hyperlink)
        editHyperlinkAtLocation(location);
    else if (type == kILT_Bookmark)
        editBookmarkAtLocation(location);
    else if (type == kILT_XRef)
        editReferenceAtLocation(location);
    else if (type == kILT_TableFormula)
        editTableFormulaAtLocation(location);
    else if (type == kILT_IndexMark)
        editIndexMarkAtLocation(location);
    else if (type == kILT_StoryPoint)
        editStoryPointAtLocation(location);
}

void VXDocumentAspect::editInlineElementInLocation(const VXDocumentTextRange* location)
{
    pf::Ref<VXGraphicObject> object(pf::as<VXGraphicObject>(documentModel_->inlineAtLocation(location).get()));
    showObjectEditPopover(object, location, false);
}

void VXDocumentAspect::editFloatingElementInLocation(const VXDocumentTextRange* location)
{
    const VXDocumentPart* part = location->documentPart();
    // The element is looked up by the part's ID together with its page range start; both are
    // needed again in the apply step, which repeats this lookup.
    pf::Ref<VXFloatingElement> element =
        documentModel_->floatingElementWithIdentificationPageRangeStart(part->uniqueID(), part->pageRangeStart());
    showObjectEditPopover(element ? pf::Ref<VXGraphicObject>(element->graphicObject()) : nullptr, location, true);
}

void VXDocumentAspect::showObjectEditPopover(const pf::Ref<VXGraphicObject>& object, const VXDocumentTextRange* location,
                                             bool floating)
{
    std::unique_ptr<VXGraphicObjectEditPopover> popover;
    if (pf::as<VXInlineImage>(object.get())) {
        auto image = std::make_unique<VXImageEditPopover>();
        image->setXrefMap(documentModel_->xrefMap());
        popover = std::move(image);
    } else if (pf::as<VXTextBox>(object.get())) {
        popover = std::make_unique<VXTextBoxEditPopover>();
    } else {
        // Returning here, before the current popover is retired, leaves an open popover as it is
        // when the new object has none to offer.
        return;
    }
    retireObjectEditPopover();
    // The apply methods read this location back from the popover to find what to replace, so a
    // popover must not outlive a change of the object's location; they retire it and open another.
    popover->setLocation(const_cast<VXDocumentTextRange*>(location));
    popover->setGraphicObject(object.get());
    popover->setFloating(floating);
    popover->setIsAllowedToFloat(true);
    popover->setCompletionBlock([this](VXPopoverController& closed) {
        // Only the current popover retires itself. One already replaced closes with a different
        // popover, or none, in objectEditPopover_, and so cannot take its successor down.
        if (&closed == objectEditPopover_.get())
            retireObjectEditPopover();
    });
    // The captured floating is how the object stood when the popover opened and picks the path;
    // edited.floating() is what is wanted now. When the two differ, the apply method converts the
    // object.
    popover->setApplyBlock([this, floating](VXGraphicObjectEditPopover& edited) {
        // Each change in the popover is one undo step of its own: a step
        // left open before it (typing at the caret) does not take it in,
        // and the next change starts another.
        VXUndoManager* undo = documentModel_->undoManager();
        undo->closeAllOpenGroups();
        if (floating)
            applyFloatingObjectEdit(edited);
        else
            applyInlineObjectEdit(edited);
        undo->closeAllOpenGroups();
    });
    // The rectangle comes from the view's selection, which is why the apply methods select a moved
    // object before they open its new popover.
    popover->setFocusRectGetterBlock([this](VXPopoverController&) { return documentView_->selectedObjectRect(); });
    objectEditPopover_ = std::move(popover);
    objectEditPopover_->showInParent(documentView_);
}

void VXDocumentAspect::adjustObjectEditPopover()
{
    if (objectEditPopover_)
        objectEditPopover_->refreshPosition();
}

void VXDocumentAspect::retireObjectEditPopover()
{
    if (!objectEditPopover_)
        return;
    VXGraphicObjectEditPopover* closing = objectEditPopover_.get();
    // The popover is kept, not destroyed, because this may run inside its own apply or completion
    // block. Moving it out first also empties objectEditPopover_, which stops the completion block
    // from retiring again.
    retiredObjectEditPopovers_.push_back(std::move(objectEditPopover_));
    // Dismissing runs the completion block, which finds nothing current now.
    closing->dismiss();
    // The list is emptied in a later turn, once the popover's blocks have returned. The weak
    // pointer covers a pane that is gone by then.
    pf::ui::Application::shared()->performLater([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            retiredObjectEditPopovers_.clear();
    });
}

void VXDocumentAspect::applyInlineObjectEdit(VXGraphicObjectEditPopover& popover)
{
    pf::Ref<VXDocumentTextRange> old(popover.location());
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    // The wrap must be read before the replacement, since afterwards the old object is no longer
    // at this location.
    const int32_t oldWrap = dapWrapValue(pf::as<VXGraphicObject>(documentModel_->inlineAtLocation(old.get()).get()));
    // The model gets a copy, so the object the popover goes on editing is not the one in the
    // document.
    pf::Ref<VXDocumentTextRange> placed =
        documentModel_->replaceInlineGraphicObjectAtLocationWithGraphicObject(old.get(), popover.graphicObject()->copyGraphicObject());
    if (!placed)
        return;
    // Only crossing zero counts. From 0 to 2 the object becomes a wrappable inline and the popover
    // is reopened; from 1 to 2 it keeps its kind and the popover stays.
    const bool wrapChanged = (oldWrap == 0) != (dapWrapValue(popover.graphicObject()) == 0);
    if (!placed->isEqualToDocumentTextRange(old.get()) || wrapChanged) {
        // Placed in its line or wrapped, the object is another kind of
        // inline: select it as that and open a popover over it.
        const VXInlineLocationType kind = dapWrapValue(popover.graphicObject()) != 0 ? kILT_WrappableInline : kILT_InlineElement;
        pf::Ref<VXDocumentTextRange> at = placed->locationBySteppingOutOfInline()->locationByMakingInline(kind);
        retireObjectEditPopover();
        editorController_->selectDocumentTextRangeScrollMakeFirstResponder(at.get(), 2, true);
        editInlineElementInLocation(at.get());
        return;
    }
    if (popover.floating()) {
        retireObjectEditPopover();
        // The old location still holds here, because a replacement that landed elsewhere has
        // returned above. If the conversion gives null, the edit stays in the document and no
        // popover is open.
        if (pf::Ref<VXDocumentTextRange> lifted = convertGraphicElementFloating(old.get(), true)) {
            editorController_->selectDocumentTextRangeScrollMakeFirstResponder(lifted.get(), 2, true);
            editFloatingElementInLocation(lifted.get());
        }
        return;
    }
    adjustObjectEditPopover();
}

void VXDocumentAspect::applyFloatingObjectEdit(VXGraphicObjectEditPopover& popover)
{
    pf::Ref<VXDocumentTextRange> location(popover.location());
    const VXDocumentPart* part = location->documentPart();
    pf::Ref<VXFloatingElement> element =
        documentModel_->floatingElementWithIdentificationPageRangeStart(part->uniqueID(), part->pageRangeStart());
    // The element may no longer be found under this ID and page range; then nothing is changed.
    if (!element)
        return;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    documentModel_->replaceFloatingElementPageRangeStartWithElement(
        element.get(), part->pageRangeStart(),
        element->floatingElementByReplacingGraphicObject(popover.graphicObject()->copyGraphicObject()));
    if (!popover.floating()) {
        retireObjectEditPopover();
        // The conversion looks the element up again and so copies the object as just replaced, not
        // the one from before the edit.
        if (pf::Ref<VXDocumentTextRange> placed = convertGraphicElementFloating(location.get(), false)) {
            editorController_->selectDocumentTextRangeScrollMakeFirstResponder(placed.get(), 2, true);
            editInlineElementInLocation(placed.get());
        }
        return;
    }
    // The object stays where it is anchored, but its rectangle may have changed, so the open
    // popover is placed anew.
    adjustObjectEditPopover();
}

// Gives the object's new location, or null when something needed is not found, in which case it
// returns before the model is asked to convert. It opens no undo group; the apply block's closing
// calls keep replacement and conversion together.
pf::Ref<VXDocumentTextRange> VXDocumentAspect::convertGraphicElementFloating(const VXDocumentTextRange* location, bool floating)
{
    if (!floating) {
        const VXDocumentPart* part = location->documentPart();
        pf::Ref<VXFloatingElement> element =
            documentModel_->floatingElementWithIdentificationPageRangeStart(part->uniqueID(), part->pageRangeStart());
        pf::Ref<VXDocumentTextRange> target = documentModel_->equivalentInlineLocationForFloatingElementAtTextLocation(location);
        if (!element || !target)
            return nullptr;
        // The model answers the object's inline location, of the kind its
        // wrap asks for.
        return documentModel_->convertFloatingElementInLocationToInlineElementAtLocation(
            location, element->graphicObject()->copyGraphicObject(), target->locationByForcingLeadingEdge().get());
    }

    // The object floats where it stood on its page.
    pf::Ref<VXDocumentTextRange> outside = location->locationBySteppingOutOfInline();
    pf::Ref<VXTextFrameAccessorProvider> provider = textFrameAccessorProviderForLocation(outside.get());
    // The same flag must go to both accessor calls below, as it tells which kind of inline is
    // meant at that offset.
    const bool wrappable = location->inlineType() == kILT_WrappableInline;
    pf::Ref<VXTextFrameAccessor> accessor(
        provider ? provider->textFrameAccessorForInlineAtOffsetWrappable(outside->fineOffset(), wrappable).get() : nullptr);
    VXTextShowingPage* page = accessor ? accessor->enclosingRenderedPage() : nullptr;
    pf::Ref<VXGraphicObject> object(pf::as<VXGraphicObject>(documentModel_->inlineAtLocation(location).get()));
    // Without a rendered page there is neither a page range nor a position to give the floating
    // element.
    if (!page || !object)
        return nullptr;
    // The frame is measured while the object is still in its line. Only its origin is passed on to
    // the new element.
    const pf::Rect frame =
        accessor->transRectToFloaterSpace(accessor->inlineFrameAtOffsetWrappable(outside->fineOffset(), wrappable));
    const QString identification = VXFloatingElement::generateUniqueElementID();
    pf::Ref<VXFloatingElement> element = VXFloatingElement::initWithGraphicObjectIdentificationIndexInPageRangeOrigin(
        object->copyGraphicObject(), identification, page->textPageIndexInPageRange(), frame.origin);
    // The part carries the same identification as the element, and the start of the page range in
    // which the element's page index counts. The lookups by ID and page range start depend on this
    // match.
    pf::Ref<VXDocumentPart> part =
        VXDocumentPart::documentPartWithFloatingElementAtPageRangeStartFloatingElementID(page->textPageRangeStart(), identification);
    pf::Ref<VXDocumentTextRange> target =
        VXDocumentTextRange::documentTextRangeWithDocumentPartLocation(part, VXTextLocationMakePlain(0));
    return documentModel_->convertInlineElementInLocationToFloatingElementAtLocation(location, element, target.get());
}
