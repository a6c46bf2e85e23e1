// Bookmarks in the pane's text: inserting one at the selection, and the
// popover that edits the bookmark in the page. Every change goes to the
// document model, one undo step each.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/records/VXGeometryFunctions.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "foundation/undo/VXUndoManager.h"
#include "attributes/enums/VXCharacterEnums.h"
#include "attributes/keys/VXTextAttributeKeys.h"
#include "structures/objects/VXBookmark.h"
#include "text/locations/VXDocumentTextRange.h"
#include "window/outline/VXBookmarkEditController.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/AttributedString.h"
#include "pf/Dictionary.h"
#include "pf/ui/Application.h"
#include "pf/ui/ScrollView.h"

bool VXDocumentAspect::validateInsertBookmark()
{
    VXMultipartEditor* editor = multipartEditor();
    return editor && editingEnabled() && editor->canInsertBookmark();
}

bool VXDocumentAspect::performInsertBookmark()
{
    // The same test that validates the command is made again here, so a call that did not go
    // through validation is refused too.
    if (!validateInsertBookmark()) {
        VXInterfaceServices::shared().beep();
        return false;
    }
    if (owner_)
        owner_->documentAspectWillPerformAction(*this);
    VXUndoManager* undo = documentModel_->undoManager();
    undo->closeAllOpenGroups();
    // The editor opens the new bookmark's popover through this pane.
    multipartEditor()->insertBookmark();
    // The insertion ends as a step here. What is changed later in the popover becomes a second
    // step, because the completion block closes the groups around its own edit.
    undo->closeAllOpenGroups();
    return true;
}

// Tries three places in turn: the selected object, the paragraph being typed in, then a spot in
// the visible text. Without a document view the result is the zero rectangle.
pf::Rect VXDocumentAspect::inlinePopoverAnchor()
{
    pf::Rect anchor = documentView_ ? documentView_->selectedObjectRect() : pf::ZeroRect;
    if (documentView_ && anchor.size.width <= 0 && anchor.size.height <= 0)
        anchor = documentView_->currTypingParagraphRect(false);
    if (documentView_ && scrollView_ && anchor.size.width <= 0) {
        const pf::Rect visible = scrollView_->documentVisibleRect();
        // A point-like anchor in the horizontal middle, a third of the way down: a visible area
        // 600 wide and 450 high starting at 0, 900 gives 300, 1050.
        anchor = pf::makeRect(pf::midX(visible), visible.origin.y + visible.size.height / 3, 1, 1);
    }
    return anchor;
}

void VXDocumentAspect::editBookmarkAtLocation(const VXDocumentTextRange* location)
{
    VXMultipartEditor* editor = multipartEditor();
    // A set member means that a popover is already open, and the request is dropped. The
    // completion block empties the member.
    if (!location || !editor || !documentModel_ || !editingEnabled() || bookmarkEditPopover_)
        return;
    pf::Ref<VXBookmark> bookmark(pf::as<VXBookmark>(documentModel_->inlineAtLocation(location).get()));
    if (!bookmark)
        return;
    // The marker belongs to the surrounding text, so it is read at the offset outside the inline.
    const pf::Ref<VXDocumentTextRange> place = location->locationBySteppingOutOfInline();
    const pf::Ref<pf::AttributedString> text = documentModel_->attributedStringAtRange(place.get());
    const uint64_t at = place->fineOffset();
    pf::Ref<pf::Dictionary> surrounding(text && at < text->length() ? text->attributesAtIndex(at, nullptr) : nullptr);
    pf::Ref<VXMarkerType> marker(surrounding ? pf::as<VXMarkerType>(surrounding->objectForKey(kMarkerKey)) : nullptr);
    if (!marker)
        marker = pf::Ref<VXMarkerType>(VXMarkerType::markerTypeWithValue(0));

    pf::Ref<VXBookmarkEditPopover> popover = VXBookmarkEditPopover::create();
    popover->setBookmark(bookmark);
    popover->setMarker(marker);
    popover->setXrefMap(pf::Ref<VXXRefMap>(documentModel_->xrefMap()));
    // Keeps the caller's location until the completion block has run.
    const pf::Ref<VXDocumentTextRange> held(const_cast<VXDocumentTextRange*>(location));
    popover->setCompletionBlock([this, bookmark, marker, held, alive = std::weak_ptr<bool>(alive_)](VXPopoverController&) {
        if (alive.expired() || !bookmarkEditPopover_)
            return;
        // Emptied before the returns below, so a cancelled or refused edit also leaves the pane
        // ready to open the next popover.
        pf::Ref<VXBookmarkEditPopover> closed = std::move(bookmarkEditPopover_);
        // Freed after the current event: its own controls may be running.
        pf::ui::Application::shared()->performLater([closed] {});
        if (closed->cancelled())
            return;
        const pf::Ref<pf::Object> found = documentModel_->inlineAtLocation(held.get());
        const auto* there = pf::as<VXBookmark>(found.get());
        // The text may have changed while the popover was open: only the
        // same bookmark, still at its place, is edited.
        if (!there || there->runtimeIdentification() != bookmark->runtimeIdentification()) {
            VXInterfaceServices::shared().beep();
            return;
        }
        // Null stands for deletion from here on: it counts as a change, leads to the delete call
        // and suppresses the alert about the target ID.
        VXBookmark* edited = closed->doDelete() ? nullptr : closed->bookmark();
        const bool changed = !edited || !edited->isDeeplyEqualIgnoreStyleIDs(bookmark.get(), false)
                             || !VXObjectsOrNilsEqual(closed->marker(), marker.get());
        // Closing the popover without a change neither tells the owner nor closes an undo group.
        if (changed) {
            if (owner_)
                owner_->documentAspectWillPerformAction(*this);
            VXUndoManager* undo = documentModel_->undoManager();
            undo->closeAllOpenGroups();
            if (edited)
                documentModel_->replaceBookmarkAtLocationWithBookmarkMarker(held.get(), edited, closed->marker());
            else
                documentModel_->deleteInlineAtLocation(held.get());
            undo->closeAllOpenGroups();
        }
        // Outside the test for changes: a target ID that was turned down is reported even when the
        // bookmark stayed as it was.
        if (edited && closed->targetIDNotUniqueFlag())
            VXBookmarkEditController::showUniquenessWarningAlert(closed->offendingTargetID());
    });
    bookmarkEditPopover_ = popover;
    // Scrolled before the anchor is worked out, so that the popover points at where the text is
    // after scrolling.
    editor->scrollToShowSelection(1);
    popover->showInParentRectInParent(documentView_, inlinePopoverAnchor());
}
