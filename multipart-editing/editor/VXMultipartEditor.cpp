/*
 * Creates the sub-editors of a pane, keeps track of which one is current and passes much of what
 * they ask on to the owner. What is current is spread over currentEditor_, currentTableEditor_,
 * currentInlineEditor_ and floatingElementCurrent_, so code that asks what is being edited has to
 * look at all four. disableTriggers and enableTriggers suspend and resume the sub-editors
 * together, and the second also restores the state kept in lastState_. flushPendingChanges carries
 * the model's copy of a header, footer or comment back into the text.
 */
#include "multipart-editing/editor/VXMultipartEditor.h"

#include "text-editing/accessors/VXTextFrameAccessorProvider.h"
#include "text-editing/typing/VXTextEditor.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "foundation/logging/VXLog.h"
#include "foundation/undo/VXPlatformUndoManager.h"
#include "foundation/undo/VXUndoManager.h"
#include "structures/notes/VXNote.h"
#include "multipart-editing/adapters/VXAutotitleInlineEditorAdapter.h"
#include "multipart-editing/adapters/VXCitationEditorAdapter.h"
#include "multipart-editing/adapters/VXHyperlinkEditorAdapter.h"
#include "multipart-editing/adapters/VXTextBoxEditorAdapter.h"
#include "multipart-editing/editor/VXEditingState.h"
#include "multipart-editing/tablecell/VXTableCellEditor.h"
#include "object-editing/editors/VXDocumentInlineElementModel.h"
#include "object-editing/editors/VXFloatingElementEditor.h"
#include "object-editing/editors/VXInlineElementEditor.h"
#include "object-editing/tables/VXTableEditorPresentation.h"
#include "table-editing/editor/VXTableEditor.h"

namespace {

pf::Ref<VXTextEditor> makeTextEditor(VXTextEditorOwner* owner)
{
    return VXTextEditor::initWithOwner(owner);
}

} // namespace

VXMultipartEditor::VXMultipartEditor(VXMultipartEditorOwner* owner, VXTarsinDocumentModel* documentEditor,
                                     uint64_t configurationMask)
    : owner_(owner), configurationMask_(configurationMask), documentEditor_(documentEditor),
      currentNotePointer_(VXNotePointerMakeEmpty())
{
    mainFlowEditor_ = makeTextEditor(this);
    // Without a document model the main editor exists but is given no text here.
    if (documentEditor_)
        mainFlowEditor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
            documentEditor_->mainTextWrapper(), true, false, true, true);
    // Starts with no text, since a header or footer is bound only when it is entered. Its flags
    // differ from the main text's in the last one: no page and section attributes.
    hooterEditor_ = makeTextEditor(this);
    hooterEditor_->setStringModelProviderAllowNormalInlinesAllowCustomInlinesAllowParagraphsPageAndSectionAttributes(
        nullptr, true, false, true, false);
    noteEditor_ = makeTextEditor(this);
    tableCellEditor_ = VXTableCellEditor::initWithOwner(this);
    // The flag tells the two apart: false for cells selected as cells, true for the table selected
    // as one object.
    tableEditor_ = VXMakeTableEditor(this, false);
    tableObjectEditor_ = VXMakeTableEditor(this, true);
    // Each presentation keeps a plain pointer to its table editor, so both editors must be made
    // first.
    tablePresentation_ = makeTablePresentation(tableEditor_.editor);
    tableObjectPresentation_ = makeTablePresentation(tableObjectEditor_.editor);
    textBoxEditor_ = makeTextEditor(this);
    annotationEditor_ = makeTextEditor(this);
    autotitleEditor_ = makeTextEditor(this);
    citationEditor_ = makeTextEditor(this);
    hyperlinkEditor_ = makeTextEditor(this);
    inlineEditor_ = VXInlineElementEditor::initWithOwner(this);
    wrappableInlineEditor_ = VXInlineElementEditor::initWithOwner(this);
    floatingElementEditor_ = VXFloatingElementEditor::initWithOwner(this);
    installFacets();
    currentEditor_ = mainFlowEditor_.get();
    setNavigationHistory(VXNavigationHistory::initWithOwner(this));
}

// The callback looks up the table's place each time it runs, so it follows a table that moved. It
// captures plain pointers to this object and the editor, so neither may go before the last call.
pf::Ref<VXTableEditorPresentation> VXMultipartEditor::makeTablePresentation(VXTableEditor* editor)
{
    return pf::make<VXTableEditorPresentation>(editor, [this, editor] {
        // The frames wanted are those of the text around the table, hence the step out of it; with
        // no owner or no table there are none.
        const VXDocumentTextRange* table = editor->tableRange();
        return owner_ && table ? owner_->textFrameAccessorProviderForLocationForMultipartEditor(
                                     table->locationBySteppingOutOfTable().get(), this)
                               : pf::Ref<VXTextFrameAccessorProvider>();
    });
}

VXTableEditorPresentation* VXMultipartEditor::currentTablePresentation() const
{
    if (!currentTableEditor_)
        return nullptr;
    return currentTableEditor_ == tableObjectEditor_.editor ? tableObjectPresentation_.get()
                                                            : tablePresentation_.get();
}

// Picks by what is current: an inline object first, then a floating element, then a table taken as
// an object. Selected cells also set currentTableEditor_, but to the other table editor, so they
// fall through to none.
VXObjectEditor* VXMultipartEditor::currentObjectEditor() const
{
    if (currentInlineEditor_)
        return currentInlineEditor_;
    if (floatingElementCurrent_ && floatingElementEditor_)
        return floatingElementEditor_.get();
    if (currentTableEditor_ && currentTableEditor_ == tableObjectEditor_.editor)
        return tableObjectPresentation_.get();
    return nullptr;
}

VXMultipartEditor::~VXMultipartEditor()
{
    // The editors hold this object as their owner; they must not call it
    // back while they go.
    for (VXTextEditor* editor : allEditors())
        editor->resignClients();
    inlineEditor_->resignClients();
    floatingElementEditor_->resignClients();
    wrappableInlineEditor_->resignClients();
    // Recorded undo actions name this object as their target and would otherwise be run on it
    // after it is gone.
    if (registeredUndoManager_)
        registeredUndoManager_->removeAllActionsWithTarget(this);
}

bool VXMultipartEditor::isEditingTableCell() const
{
    return currentEditor_ && currentEditor_ == tableCellEditor_.get();
}

void VXMultipartEditor::setNavigationHistory(pf::Ref<VXNavigationHistory> history)
{
    navigationHistory_ = std::move(history);
}

pf::Ref<VXMultipartEditor> VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(
    VXMultipartEditorOwner* owner, VXTarsinDocumentModel* documentEditor, uint64_t configurationMask)
{
    return pf::make<VXMultipartEditor>(owner, documentEditor, configurationMask);
}

// The destructor and both trigger methods loop over this list. A new text editor left out of it
// would keep its triggers running during model changes and its owner link after this object goes;
// the array size is part of the type and must grow too.
std::array<VXTextEditor*, 9> VXMultipartEditor::allEditors() const
{
    return {mainFlowEditor_.get(), hooterEditor_.get(),  noteEditor_.get(),    tableCellEditor_.get(), autotitleEditor_.get(),
            citationEditor_.get(), hyperlinkEditor_.get(), textBoxEditor_.get(), annotationEditor_.get()};
}

const VXAutotitleConfiguration* VXMultipartEditor::autotitleConfiguration()
{
    return owner_ ? owner_->autotitleConfigurationForMultipartEditor(this) : nullptr;
}

// ---- lifecycle ----

void VXMultipartEditor::reset()
{
    // Plain main text needs no stop; any other editor, or a selected table or object, is left
    // first.
    if (currentEditor_ != mainFlowEditor_.get() || currentTableEditor_ || currentInlineEditor_ || floatingElementCurrent_)
        stopCurrentEditor(false);
    // The old selection may lie beyond the new text, say at 500 when only 20 characters remain, so
    // it goes to 0 before the editor adapts.
    mainFlowEditor_->setSelectedRange(pf::makeRange(0, 0));
    mainFlowEditor_->adaptToNewString(true);
    currentEditor_ = mainFlowEditor_.get();
}

// Reaches all fourteen sub-editors, current or not: nine for text, two for tables, three for
// objects. Keep the list in step with enableTriggers, or an editor stays suspended.
void VXMultipartEditor::disableTriggers()
{
    for (VXTextEditor* editor : allEditors())
        editor->disableEditorTriggers();
    tableEditor_.editor->disableEditorTriggers();
    tableObjectEditor_.editor->disableEditorTriggers();
    floatingElementEditor_->disableEditorTriggers();
    wrappableInlineEditor_->disableEditorTriggers();
    inlineEditor_->disableEditorTriggers();
}

// The recorded state is restored while the triggers are still off, and is moved out of lastState_
// so that it applies once.
void VXMultipartEditor::enableTriggers()
{
    // The model is whole again: the state an undo or redo recorded applies.
    if (pf::Ref<VXEditingState> state = std::move(lastState_))
        setEditingState(state.get());
    for (VXTextEditor* editor : allEditors())
        editor->enableEditorTriggers();
    tableEditor_.editor->enableEditorTriggers();
    tableObjectEditor_.editor->enableEditorTriggers();
    floatingElementEditor_->enableEditorTriggers();
    wrappableInlineEditor_->enableEditorTriggers();
    inlineEditor_->enableEditorTriggers();
    // Comes last, when the recorded state is back and the triggers run again.
    retakeReplacedTable();
}

void VXMultipartEditor::flushPendingChanges()
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    // A header or footer is known by the part of the current range, a comment by its editor being
    // current. With neither, nothing is written and the undo groups stay open.
    const bool hooter = current && current->documentPart() && current->documentPart()->isHooterType();
    const bool comment = currentEditor_ && currentEditor_ == annotationEditor_.get();
    if (!hooter && !comment)
        return;
    // The step of the copy's last edits closes first: closing it writes the
    // copy back inside it. Written back after it closed (typing keeps its
    // step open from beat to beat), the write-back would be a step of its
    // own, which the next undo would take back alone, the copy keeping
    // words the text no longer has.
    if (VXUndoManager* undo = undoManagerForTextEditor(nullptr))
        undo->closeAllOpenGroups();
    if (hooter)
        documentEditor_->applyHooterChanges();
    else
        documentEditor_->applyAnnotationOverrideChanges();
}

void VXMultipartEditor::setCurrentNoteObject(VXNote* note) { currentNoteObject_ = note; }

// ---- owner services of the text editors ----

VXUndoManager* VXMultipartEditor::undoManagerForTextEditor(VXTextEditor*)
{
    // The editor asking is ignored, which is why flushPendingChanges can pass none.
    return owner_ ? owner_->undoManagerForMultipartEditor(this) : nullptr;
}

void VXMultipartEditor::editSelectedStoryPointForTextEditor(VXTextEditor*)
{
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    // The owner gets the selection recast as a story point location, so it knows which kind of
    // object to open.
    if (owner_ && current)
        owner_->editObjectAtLocationForMultipartEditor(current->locationByMakingInline(kILT_StoryPoint).get(), this);
}

pf::Ref<VXDocumentTextRange> VXMultipartEditor::documentTextRangeForTextEditor(VXTextEditor*)
{
    return currentDocumentTextRange();
}

VXDocumentStyleEnvironment* VXMultipartEditor::styleEnvironmentForTextEditor(VXTextEditor*)
{
    return owner_ ? owner_->styleEnvironmentForMultipartEditor(this) : nullptr;
}

pf::Ref<VXTextFrameAccessorProvider> VXMultipartEditor::textFrameAccessorProviderForTextEditor(VXTextEditor* editor)
{
    // While cells are selected, the text around their table is laid out in
    // the frames the table stands in (a screen reader reads it so).
    const VXDocumentTextRange* table = currentTableEditor_ ? currentTableEditor_->tableRange() : nullptr;
    // Only the main text editor gets the place around the table; any other editor is answered for
    // the current range, even while cells are selected.
    pf::Ref<VXDocumentTextRange> at = table && editor && editor == mainFlowEditor_.get()
                                          ? table->locationBySteppingOutOfTable()
                                          : currentDocumentTextRange();
    return owner_ && at ? owner_->textFrameAccessorProviderForLocationForMultipartEditor(at.get(), this) : nullptr;
}

// The default for an owner that has no frames to offer; callers must expect none.
pf::Ref<VXTextFrameAccessorProvider> VXMultipartEditorOwner::textFrameAccessorProviderForLocationForMultipartEditor(
    const VXDocumentTextRange*, VXMultipartEditor*)
{
    return nullptr;
}
