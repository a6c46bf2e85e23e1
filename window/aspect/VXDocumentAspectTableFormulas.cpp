// The popover that edits a table formula in its cell; a confirmed change
// goes to the document model as one undo step.

#include "window/aspect/VXDocumentAspect.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/tables/VXTableFormula.h"
#include "text/locations/VXDocumentTextRange.h"
#include "palettes/tables/VXTableFormulaEditPopover.h"
#include "window/views/VXTextDocumentView.h"

#include "pf/ui/Application.h"

void VXDocumentAspect::editTableFormulaAtLocation(const VXDocumentTextRange* location)
{
    VXMultipartEditor* editor = multipartEditor();
    // A popover that is still open blocks a second one: the member stays set from showing until
    // the completion block takes it out.
    if (!location || !editor || !documentModel_ || !editingEnabled() || tableFormulaEditPopover_)
        return;
    pf::Ref<VXTableFormula> formula(pf::as<VXTableFormula>(documentModel_->inlineAtLocation(location).get()));
    if (!formula)
        return;
    pf::Ref<VXTableFormulaEditPopover> popover = VXTableFormulaEditPopover::create();
    popover->setTableFormula(formula);
    // The completion block runs after this call has returned, so it needs a reference of its own
    // to the location; the cast only makes the pointer fit that reference.
    const pf::Ref<VXDocumentTextRange> held(const_cast<VXDocumentTextRange*>(location));
    // `alive` is tested before any member is read, because the block may outlive the aspect.
    // `formula` is the formula as found at opening, the yardstick for both comparisons below.
    popover->setCompletionBlock([this, formula, held, alive = std::weak_ptr<bool>(alive_)](VXPopoverController&) {
        if (alive.expired() || !tableFormulaEditPopover_)
            return;
        pf::Ref<VXTableFormulaEditPopover> closed = std::move(tableFormulaEditPopover_);
        // Freed after the current event: its own controls may be running.
        pf::ui::Application::shared()->performLater([closed] {});
        // Cancelled, empty or unchanged edits leave here, before the owner is told or an undo
        // group is closed.
        VXTableFormula* edited = closed->tableFormula();
        if (!closed->confirmed() || !edited || edited->isEqualToTableFormula(formula.get()))
            return;
        // Only the same formula, still at its place, is replaced.
        const pf::Ref<pf::Object> found = documentModel_->inlineAtLocation(held.get());
        const auto* there = pf::as<VXTableFormula>(found.get());
        if (!there || !there->isEqualToTableFormula(formula.get()))
            return;
        if (owner_)
            owner_->documentAspectWillPerformAction(*this);
        VXUndoManager* undo = documentModel_->undoManager();
        // The first call ends whatever group was open, so earlier typing stays out of this step;
        // the second keeps later edits out of it.
        undo->closeAllOpenGroups();
        documentModel_->replaceTableFormulaAtLocationWithTableFormula(held.get(), edited);
        undo->closeAllOpenGroups();
    });
    // Set before showing, since the completion block ignores a close while this member is empty.
    tableFormulaEditPopover_ = popover;
    editor->scrollToShowSelection(1);
    popover->setFocusRectGetterBlock([this](VXPopoverController&) { return inlinePopoverAnchor(); });
    popover->showInParent(documentView_);
}
