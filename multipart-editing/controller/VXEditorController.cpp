/*
 * Connects a multipart editor to the document model and to the owner of the pane. Calls run two
 * ways: selection requests go down into the editor, while the editor's questions and notices come
 * back through the ForMultipartEditor methods, which answer from the document model or pass them
 * to the owner with this controller as the sender. The owner and the rendering accessor may be
 * null, so the answers that need them have a fallback, and notices without an owner are dropped.
 * The document model is used without a null check, so it has to be there from construction to
 * destruction.
 */
#include "multipart-editing/controller/VXEditorController.h"

#include "find/document/VXDocumentSearch.h"

#include "document/flow/VXPlannedPage.h"
#include "document/model/VXTarsinDocumentModel.h"
#include "rendering/page/VXTextShowingPage.h"
#include "foundation/ui/VXInterfaceServices.h"
#include "structures/autotitles/VXAutotitleConfiguration.h"
#include "structures/textmodel/VXEditableTextModel.h"
#include "text/editing/VXString.h"
#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/typing/VXTextEditor.h"
#include "text-editing/accessors/VXTextFrameAccessorProvider.h"

VXEditorController::VXEditorController(VXEditorControllerOwner* owner, VXTarsinDocumentModel* documentModel)
    : documentModel_(documentModel), owner_(owner)
{
    // Made without an owner so that nothing reaches the controller before
    // it is whole.
    editor_ = VXMultipartEditor::initWithOwnerDocumentEditorConfigurationMask(nullptr, documentModel, 15);
    // From here on the editor can call back, so the members those callbacks read, documentModel_
    // and owner_, have to be set by now.
    editor_->setOwner(this);
}

// The owner link is cut before the current sub-editor stops. In the other order, a notice sent
// during the stop would arrive at a controller that is being destroyed.
VXEditorController::~VXEditorController()
{
    editor_->setOwner(nullptr);
    if (VXTextEditor* current = editor_->currentEditor())
        current->stopWorking(false);
}

pf::Ref<VXEditorController> VXEditorController::initWithOwnerDocumentModel(VXEditorControllerOwner* owner,
                                                                           VXTarsinDocumentModel* documentModel)
{
    return pf::make<VXEditorController>(owner, documentModel);
}

// The returned pointer is borrowed: documentSearch_ holds the reference, and a later
// setDocumentSearch may release the object behind it.
VXDocumentSearch* VXEditorController::documentSearch()
{
    if (!documentSearch_)
        documentSearch_ = VXDocumentSearch::initWithDocumentModel(documentModel_);
    return documentSearch_.get();
}

// Setting null drops the present search, and the next documentSearch() call then makes a new one.
void VXEditorController::setDocumentSearch(VXDocumentSearch* search)
{
    documentSearch_ = pf::Ref<VXDocumentSearch>(search);
}

pf::Ref<VXDocumentTextRange> VXEditorController::currentDocumentTextRange()
{
    return editor_->currentDocumentTextRange();
}

// The focus is asked for before the selection is made. The result speaks for the selection alone,
// so a false answer does not mean that the focus stayed where it was.
bool VXEditorController::selectDocumentTextRangeScrollMakeFirstResponder(const VXDocumentTextRange* range,
                                                                         uint32_t scroll, bool makeFirstResponder)
{
    if (makeFirstResponder && owner_)
        owner_->makeFirstResponderForEditorController(this);
    return editor_->selectDocumentTextRangeScroll(range, scroll);
}

// The object argument is null for each change reported here, so an owner has to read what it needs
// from the controller it is handed.
void VXEditorController::notifyOwner(int32_t type)
{
    if (owner_)
        owner_->beNotifiedOfChangeOfTypeObjectEditorController(type, nullptr, this);
}

void VXEditorController::beep() const
{
    VXInterfaceServices::shared().beep();
}

// ---- VXMultipartEditorOwner ----

bool VXEditorController::multipartEditorWillSwitchToDocumentTextRange(VXMultipartEditor*,
                                                                      const VXDocumentTextRange* range)
{
    // Without an owner the switch is refused, unlike editingEnabledForMultipartEditor, which
    // answers true in that case.
    return owner_ && owner_->editorControllerWillSwitchToDocumentTextRange(this, range);
}

// Tells whether the place a range points to can be edited now. What is checked depends on the type
// of the document part.
bool VXEditorController::validateDocumentTextRangeForMultipartEditor(const VXDocumentTextRange* range,
                                                                     VXMultipartEditor*)
{
    const VXDocumentPart* part = range ? range->documentPart() : nullptr;
    // A null range, or one without a part, names nothing that could be absent, so it passes.
    if (!part)
        return true;
    switch (part->type()) {
    case kDP_Header:
    case kDP_Footer:
        return documentModel_->verifyHooterExistsForDocumentPart(part);
    case kDP_FloatingElement:
        // A floating element counts as valid only while a page is rendered for it. Before a
        // rendering accessor is set, such a range is therefore refused.
        return renderingAccessor_ && renderingAccessor_->renderedPageAtDocumentLocation(range);
    default:
        return true;
    }
}

void VXEditorController::editorChangedForMultipartEditor(VXMultipartEditor*)
{
    // The range is read afresh, since the editor has just changed. The comments pane is made
    // visible before the owner hears of the change, so an owner that looks at the pane's state in
    // its handler finds it already updated.
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (current && current->inlineType() == kILT_Annotation)
        documentModel_->setAnnotationsPaneVisible(true);
    notifyOwner(VXEditorControllerChangeEditor);
}

void VXEditorController::willStopCurrentEditorForMultipartEditor(VXMultipartEditor*)
{
    notifyOwner(VXEditorControllerChangeWillStopEditor);
}

void VXEditorController::adjustToStatusForMultipartEditor(VXMultipartEditor*)
{
    notifyOwner(VXEditorControllerChangeStatus);
}

void VXEditorController::selectionChangedForMultipartEditor(VXMultipartEditor*)
{
    notifyOwner(VXEditorControllerChangeSelectionChanging);
}

void VXEditorController::selectionDidChangeForMultipartEditor(VXMultipartEditor*)
{
    notifyOwner(VXEditorControllerChangeSelectionChanged);
}

bool VXEditorController::shouldFocusEditorAfterSwitchForMultipartEditor(VXMultipartEditor*)
{
    return owner_ && owner_->shouldFocusEditorAfterSwitchForEditorController(this);
}

bool VXEditorController::editingEnabledForMultipartEditor(VXMultipartEditor*)
{
    // A controller without an owner leaves editing enabled; an owner is needed to turn it off.
    return !owner_ || owner_->editingEnabledForEditorController(this);
}

const VXAutotitleConfiguration* VXEditorController::autotitleConfigurationForMultipartEditor(VXMultipartEditor*)
{
    return documentModel_->autotitleConfiguration();
}

const VXTrackChangesDisplayMode* VXEditorController::trackChangesDisplayModeForMultipartEditor(VXMultipartEditor*)
{
    return documentModel_->trackChangesDisplayMode();
}

VXSpellChecker* VXEditorController::spellCheckerForMultipartEditor(VXMultipartEditor*)
{
    return owner_ ? owner_->spellCheckerForEditorController(this) : nullptr;
}

VXEditUIProvider* VXEditorController::editUIProviderForMultipartEditor(VXMultipartEditor*)
{
    return owner_ ? owner_->editUIProviderForEditorController(this) : nullptr;
}

VXSnippetExpander* VXEditorController::snippetExpanderForMultipartEditor(VXMultipartEditor*)
{
    return owner_ ? owner_->snippetExpanderForEditorController(this) : nullptr;
}

void VXEditorController::editObjectAtLocationForMultipartEditor(const VXDocumentTextRange* location,
                                                                 VXMultipartEditor*)
{
    if (owner_)
        owner_->editObjectAtLocationForEditorController(location, this);
}

VXTableRowColumnAdditionDetails VXEditorController::promptForRowColumnAdditionDetailsForMultipartEditor(VXMultipartEditor*)
{
    // With no owner to prompt, the answer is a value-initialised details struct.
    return owner_ ? owner_->promptForRowColumnAdditionDetailsForEditorController(this) : VXTableRowColumnAdditionDetails{};
}

void VXEditorController::editTableAttributesForMultipartEditor(VXMultipartEditor*)
{
    if (owner_)
        owner_->editTableAttributesForEditorController(this);
}

void VXEditorController::willPerformEditForMultipartEditor(VXMultipartEditor*)
{
    documentModel_->willPerformEdit();
}

void VXEditorController::wrapAtomicModificationForMultipartEditor(VXMultipartEditor*,
                                                                   const std::function<void()>& block)
{
    VXEditableTextModel* textModel = documentModel_->textModel();
    textModel->startModification();
    // The bracket closes even when the block throws, or every later change
    // of the document would stay pending.
    try {
        // An empty block is allowed and gives a modification that opens and closes with nothing in
        // it.
        if (block)
            block();
    } catch (...) {
        // Each path out of the block meets exactly one endModification, here or after the try, so
        // the start and end calls stay balanced. The exception then goes on to the caller.
        textModel->endModification();
        throw;
    }
    textModel->endModification();
}

VXUndoManager* VXEditorController::undoManagerForMultipartEditor(VXMultipartEditor*)
{
    return documentModel_->undoManager();
}

VXXRefMap* VXEditorController::xrefMapForMultipartEditor(VXMultipartEditor*)
{
    return documentModel_->xrefMap();
}

// Takes over Return when automatic indenting is on and the selection is plain. Any other command,
// or a missing configuration or selection, answers false; otherwise the answer is the editor's
// own.
bool VXEditorController::doCommandForMultipartEditor(VXCommand command, VXMultipartEditor*)
{
    if (command != VXCommand::InsertNewline)
        return false;
    VXAutotitleConfiguration* configuration = documentModel_->autotitleConfiguration();
    pf::Ref<VXDocumentTextRange> current = currentDocumentTextRange();
    if (!configuration || !configuration->autoIndent() || !current || !current->isPlain())
        return false;
    return editor_->applyAutotitleLevelManipulationTypeStreamIdentification(kAutotitleLevelForParagraphBreak, QString());
}

VXDocumentStyleEnvironment* VXEditorController::styleEnvironmentForMultipartEditor(VXMultipartEditor*)
{
    return documentModel_->styleEnvironment();
}

VXChangeAuthor* VXEditorController::changeAuthorForMultipartEditor(VXMultipartEditor*)
{
    return documentModel_->changeAuthor();
}

pf::Ref<VXTextFrameAccessorProvider> VXEditorController::textFrameAccessorProviderForLocationForMultipartEditor(
    const VXDocumentTextRange* range, VXMultipartEditor*)
{
    return owner_ ? owner_->textFrameAccessorProviderForLocationForEditorController(range, this) : nullptr;
}

void VXEditorController::lookupSelectedWordInDictionaryForMultipartEditor(VXMultipartEditor*)
{
    VXTextEditor* current = editor_->currentEditor();
    VXString* text = current ? current->stringModel() : nullptr;
    // A text model is found only through a current editor, so this test also covers the use of
    // current below.
    if (!text || !owner_)
        return;
    const pf::Range selected = current->selectedRange();
    const QString& string = text->attributedString()->string();
    // The selection has to lie inside the string before it is cut out. In a string of 10, location
    // 7 with length 3 ends at 10 and passes, while length 4 ends at 11 and is dropped. An empty
    // selection looks nothing up.
    if (selected.length == 0 || selected.location + selected.length > uint64_t(string.size()))
        return;
    owner_->lookupWordInDictionaryForEditorController(string.mid(qsizetype(selected.location),
                                                                 qsizetype(selected.length)),
                                                      this);
}

double VXEditorController::contentHeightOfPageAtIndex(uint64_t index) const
{
    const pf::Array* pages = documentModel_->plannedPages();
    // The index is compared with the count before the array is read, so a page that is rendered
    // but not yet planned gives a height of 0.
    auto* page = pages && index < pages->count() ? pf::as<VXPlannedPage>(pages->objectAtIndex(index)) : nullptr;
    return page ? page->contentBounds().size.height : 0;
}

// The width comes from the text frame at the caret and the height from the content area of the
// page showing that frame. Either stays 0 when its source is not found.
pf::Size VXEditorController::limitingSizeForInlineObjectForMultipartEditor(VXMultipartEditor*)
{
    pf::Ref<VXDocumentTextRange> at = currentDocumentTextRange();
    if (!at || !renderingAccessor_)
        return pf::Size{0, 0};
    // From inside an inline element the measuring moves out to the text around it, whose frame
    // sets the width. A table cell is left as it is.
    if (at->inlineType() != kILT_None && !at->inTableCell())
        at = at->locationBySteppingOutOfInline();
    double width = 0;
    double height = 0;
    if (pf::Ref<VXTextFrameAccessorProvider> provider = renderingAccessor_->textFrameAccessorProviderForLocation(at.get()))
        if (pf::Ref<VXTextFrameAccessorImp> frame = provider->textFrameAccessorAtOffset(at->fineOffset())) {
            width = frame->textFrameSize().width;
            if (VXTextShowingPage* shown = frame->enclosingRenderedPage())
                height = contentHeightOfPageAtIndex(shown->textPageIndex());
        }
    // A location without a part is measured as main text, which takes the full height.
    const VXDocumentPartType part = at->documentPart() ? at->documentPart()->type() : kDP_MainColumn;
    // Headers, footers and notes get a share of the page height, and the width is untouched. With
    // a content height of 720, a header or footer allows 240 and a note 360.
    if (part == kDP_Header || part == kDP_Footer)
        height /= 3;
    else if (part == kDP_Note)
        height *= 0.5;
    return pf::Size{width, height};
}

// The default for owners that have no accessors to offer. It gives the same null that the
// controller answers when it has no owner, so callers meet a single empty case.
pf::Ref<VXTextFrameAccessorProvider> VXEditorControllerOwner::textFrameAccessorProviderForLocationForEditorController(
    const VXDocumentTextRange*, VXEditorController*)
{
    return nullptr;
}
