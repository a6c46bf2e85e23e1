#pragma once
// The document-level editor of a pane. It owns one text editor for each kind
// of text part (main text, headers and footers, notes, table cells), keeps
// one of them current, binds it to the part being edited (through the
// model's header/footer copy, the note's text or a cell adapter) and answers
// as their owner what they ask about the document around them.

#include "editing/multipart/adapters/VXNewTableCellEditorAdapter.h"
#include "editing/multipart/adapters/VXTextBoxEditorAdapter.h"
#include "editing/multipart/editor/VXEditingState.h"
#include "editing/multipart/editor/VXMultipartEditorOwner.h"
#include "editing/text/typing/VXTextEditor.h"
#include "editing/text/typing/VXTextEditorOwner.h"

#include "document/adaptors/VXTrackChangesInfoProvider.h"
#include "model/text/parts/VXDocumentPart.h"

#include <array>

class VXNote;
class VXPlatformUndoManager;
class VXTarsinDocumentModel;

class VXMultipartEditor : public pf::Object, public VXTextEditorOwner, public VXTrackChangesInfoProvider {
public:
    VXMultipartEditor(VXMultipartEditorOwner* owner, VXTarsinDocumentModel* documentEditor,
                      uint64_t configurationMask);
    ~VXMultipartEditor() override;
    static pf::Ref<VXMultipartEditor> initWithOwnerDocumentEditorConfigurationMask(VXMultipartEditorOwner* owner,
                                                                                   VXTarsinDocumentModel* documentEditor,
                                                                                   uint64_t configurationMask);

    void setOwner(VXMultipartEditorOwner* owner) { owner_ = owner; }
    uint64_t configurationMask() const { return configurationMask_; }
    void setConfigurationMask(uint64_t mask) { configurationMask_ = mask; }
    VXTarsinDocumentModel* documentEditor() const { return documentEditor_; }

    // ---- lifecycle ----
    // The owner replaced the whole text: back to the start of the main text.
    void reset();
    void stop() { stopCurrentEditor(false); }
    void disableTriggers();
    void enableTriggers();
    // Writes a pending header/footer or comment copy back into the model.
    void flushPendingChanges();

    // ---- the sub-editors ----
    VXTextEditor* currentEditor() const { return currentEditor_; }
    VXTextEditor* mainFlowEditor() const { return mainFlowEditor_.get(); }
    VXTextEditor* hooterEditor() const { return hooterEditor_.get(); }
    VXTextEditor* noteEditor() const { return noteEditor_.get(); }
    VXTextEditor* cellEditor() const { return tableCellEditor_.get(); }
    VXNewTableCellEditorAdapter* tableCellEditorAdapter() const { return tableCellEditorAdapter_.get(); }
    VXTextEditor* textBoxEditor() const { return textBoxEditor_.get(); }
    VXTextBoxEditorAdapter* textBoxAdapter() const { return textBoxAdapter_.get(); }
    bool isEditingMainFlow() const { return currentEditor_ && currentEditor_ == mainFlowEditor_.get(); }
    bool isEditingTableCell() const { return currentEditor_ && currentEditor_ == tableCellEditor_.get(); }
    VXNote* currentNoteObject() const { return currentNoteObject_.get(); }
    void setCurrentNoteObject(VXNote* note);
    VXNotePointer currentNotePointer() const { return currentNotePointer_; }
    void setCurrentNotePointer(VXNotePointer pointer) { currentNotePointer_ = pointer; }

    // ---- switching the edited part ----
    // The entry of every command: the owner may take the range itself.
    bool selectDocumentTextRangeScroll(const VXDocumentTextRange* range, uint32_t scroll);
    // False when the switch was refused; the previous editor stays current.
    bool selectDocumentTextRangeScrollCachedAdaptorCanApplyChangesGraceful(const VXDocumentTextRange* range,
                                                                            uint32_t scroll,
                                                                            pf::Ref<pf::Object> cachedAdaptor,
                                                                            bool canApplyChanges, bool graceful);
    // Whether the range lies in another text than the current one.
    bool needToSwitchForDocumentTextRange(const VXDocumentTextRange* range);
    void stopCurrentEditor(bool graceful);
    // The text of the part (none: of the current part) to edit.
    pf::Ref<VXString> currentDocumentPartWrapperWithOverrideDocumentPart(const VXDocumentPart* part);
    // None while no editor is current.
    pf::Ref<VXDocumentTextRange> currentDocumentTextRange();
    // The range of the main text that stands for the current selection.
    pf::Range currentMainDocumentRange();
    void scrollToShowSelection(uint32_t scroll);

    // ---- the editing state of undo and redo ----
    pf::Ref<VXEditingState> getEditingState();
    // Back to the recorded part, copy and selection; a range that is gone
    // leaves the selection where it is (logged).
    void setEditingState(const VXEditingState* state);
    // Records on the undo manager the state of now, to be ensured when the
    // step is undone; with `doIt`, keeps `state` to restore at the next
    // enableTriggers.
    void ensureStateUndoManagerDoIt(pf::Ref<VXEditingState> state, VXPlatformUndoManager* undoManager, bool doIt);
    void takeSnapshot(VXPlatformUndoManager* undoManager);
    VXEditingState* pendingEditingState() const { return lastState_.get(); }

    // ---- drawing into the pages: the current editor's selection, caret
    // and marks (rendering/VXMultipartEditorDrawing.cpp) ----
    void drawBackgroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* range);
    void drawForegroundForObjectContextRenderOptionsDocumentTextRange(pf::Object* object, pf::GraphicsContext* context,
                                                                      uint32_t renderOptions,
                                                                      const VXDocumentTextRange* range);
    void addViewFeatureZonesForObjectViewTranslation(pf::MutableArray* zones, pf::Object* object,
                                                     pf::Point translation);

    // ---- VXTextEditorOwner ----
    void willPerformEditForTextEditor(VXTextEditor*) override {}
    VXUndoManager* undoManagerForTextEditor(VXTextEditor*) override;
    VXTrackChangesInfoProvider* trackChangesInfoProviderForTextEditor(VXTextEditor*) override { return this; }
    pf::Ref<VXDocumentTextRange> documentTextRangeForTextEditor(VXTextEditor*) override;
    VXDocumentStyleEnvironment* styleEnvironmentForTextEditor(VXTextEditor*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForTextEditor(VXTextEditor*) override;
    // ---- VXTrackChangesInfoProvider ----
    VXChangeAuthor* changeAuthor() override;

    const char* className() const override { return "VXMultipartEditor"; }

private:
    void bindTextEditor(VXTextEditor* editor, pf::Ref<VXString> text);
    bool chooseEditorForRange(const VXDocumentTextRange* range);
    bool chooseEditorForInline(const VXDocumentTextRange* range);
    // The sub-editors in the order triggers are suspended and resumed.
    std::array<VXTextEditor*, 5> allEditors() const;
    pf::Ref<VXDocumentPart> currentPart();

    VXMultipartEditorOwner* owner_;
    uint64_t configurationMask_;
    VXTarsinDocumentModel* documentEditor_;
    VXTextEditor* currentEditor_ = nullptr;
    pf::Ref<VXTextEditor> mainFlowEditor_;
    pf::Ref<VXTextEditor> hooterEditor_;
    pf::Ref<VXTextEditor> noteEditor_;
    pf::Ref<VXNote> currentNoteObject_;
    pf::Ref<VXTextEditor> tableCellEditor_;
    pf::Ref<VXNewTableCellEditorAdapter> tableCellEditorAdapter_;
    pf::Ref<VXTextEditor> textBoxEditor_;
    pf::Ref<VXTextBoxEditorAdapter> textBoxAdapter_;
    // The text the hooter or note editor edits, kept while it is current.
    pf::Ref<VXString> partWrapper_;
    VXNotePointer currentNotePointer_;
    bool switching_ = false;
    pf::Ref<VXEditingState> lastState_;
    // Where this editor's states are recorded; they go with the editor.
    pf::Ref<VXPlatformUndoManager> registeredUndoManager_;
};
