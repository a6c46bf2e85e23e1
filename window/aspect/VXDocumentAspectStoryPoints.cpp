// Story points in the pane's text: a new one at the selection, one undo
// step, from the Insert menu or the story pane's plus button; and the
// popover that edits one in the page.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "text/locations/VXDocumentTextRange.h"
#include "structures/story/VXStory.h"
#include "structures/story/VXStoryPoint.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "structures/textmodel/VXTextModel.h"
#include "window/story/VXStoryPointEditPopover.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/ui/Application.h"

bool VXDocumentAspect::validateInsertStoryPoint()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->canInsertStoryPoint();
}

pf::Ref<VXDocumentTextRange> VXDocumentAspect::insertStoryPointAtSelection()
{
    if (!validateInsertStoryPoint())
        return nullptr;
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    // The paragraph break a story point may need in front of it and the
    // point itself are one step.
    undo->closeAllOpenGroups();
    pf::Ref<VXDocumentTextRange> inserted = multipartEditor()->insertStoryPoint();
    undo->closeAllOpenGroups();
    return inserted;
}

bool VXDocumentAspect::performInsertStoryPoint()
{
    pf::Ref<VXDocumentTextRange> inserted = insertStoryPointAtSelection();
    if (!inserted) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    editStoryPointAtLocation(inserted.get());
    return true;
}

void VXDocumentAspect::editStoryPointAtLocation(const VXDocumentTextRange* location)
{
    VXMultipartEditor* editor = multipartEditor();
    if (!location || !editor || !documentModel_ || !documentModel_->textModel() || !editingEnabled()
        || storyPointEditPopover_)
        return;
    pf::Ref<pf::Object> markerObject;
    pf::Ref<VXStoryPoint> point(pf::as<VXStoryPoint>(documentModel_->inlineAtLocationMarker(location, &markerObject).get()));
    if (!point)
        return;
    pf::Ref<VXMarkerType> marker(pf::as<VXMarkerType>(markerObject.get()));
    if (!marker)
        marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(0));
    const uint64_t runtimeID = point->runtimeIdentification();
    pf::Ref<VXStoryPointEditPopover> popover =
        VXStoryPointEditPopover::create(point, marker, pf::Ref<VXStory>(documentModel_->textModel()->story()));
    const pf::Ref<VXDocumentTextRange> held(const_cast<VXDocumentTextRange*>(location));
    // The same point, still at its place: the text may have changed while
    // the popover was open.
    const auto stillThere = [this, held, runtimeID] {
        const pf::Ref<pf::Object> found = documentModel_->inlineAtLocation(held.get());
        const auto* there = pf::as<VXStoryPoint>(found.get());
        return there && there->runtimeIdentification() == runtimeID;
    };
    popover->setCommitBlock([this, held, stillThere, alive = std::weak_ptr<bool>(alive_)](VXStoryPointEditPopover& edited) {
        if (alive.expired() || !edited.storyPoint())
            return;
        if (!stillThere()) {
            VXInterfaceServices::shared().beep();
            return;
        }
        if (owner_)
            owner_->documentAspectWillPerformAction(*this);
        VXUndoManager* undo = documentModel_->undoManager();
        undo->closeAllOpenGroups();
        documentModel_->replaceStoryPointAtLocationWithStoryPointMarker(held.get(), edited.storyPoint(), edited.marker());
        undo->closeAllOpenGroups();
    });
    popover->setCompletionBlock([this, held, stillThere, alive = std::weak_ptr<bool>(alive_)](VXPopoverController&) {
        if (alive.expired() || !storyPointEditPopover_)
            return;
        pf::Ref<VXStoryPointEditPopover> closed = std::move(storyPointEditPopover_);
        closed->setCommitBlock({});
        // Freed after the current event: its own controls may be running.
        pf::ui::Application::shared()->performLater([closed] {});
        if (!closed->doDelete())
            return;
        if (!stillThere()) {
            VXInterfaceServices::shared().beep();
            return;
        }
        if (owner_)
            owner_->documentAspectWillPerformAction(*this);
        VXUndoManager* undo = documentModel_->undoManager();
        undo->closeAllOpenGroups();
        // The point's whole run goes, as many characters as its name
        // shows in the text.
        documentModel_->replaceStoryPointAtLocationWithStoryPointMarker(held.get(), nullptr, nullptr);
        undo->closeAllOpenGroups();
    });
    storyPointEditPopover_ = popover;
    editor->scrollToShowSelection(1);
    popover->showInParentRectInParent(documentView_, inlinePopoverAnchor());
}
