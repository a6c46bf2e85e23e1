/*
 * Puts a real window around an already opened document, so that tests can drive its panes without
 * the program's own controller. One object plays both go-betweens: as the window's owner it
 * answers from the document, and as the document's window side it hands requests for every pane on
 * to the window. The document is connected and flowed before the window is made, so some requests
 * arrive while there is no window, and the methods that test the pointer drop them. On destruction
 * the document is closed and disconnected first, and the window goes last.
 */
#pragma once
// What the program's open document does between its document and its
// window, reduced to the panes: a document's window on the offscreen
// platform, shown, with the pages of the document's flow.

#include "window/aspect/VXDocumentAspect.h"
#include "window/container/VXTarsinDocumentWindow.h"
#include "window/document/VXTarsinDocument.h"
#include "window/pages/VXPageView.h"
#include "window/views/VXTextDocumentView.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "document/model/VXTarsinDocumentModelOwner.h"

#include <memory>

namespace doctest {

class PaneWindowFixture : public VXTarsinDocumentWindowOwner, public VXTarsinDocumentWindowSide {
public:
    explicit PaneWindowFixture(pf::Ref<VXTarsinDocument> document) : document_(std::move(document))
    {
        // Connected before the flow, because the flow already reports to the window side.
        document_->setWindowSide(this);
        document_->documentModel()->flowTextAndUpdateXrefs();
        window_ = std::make_unique<VXTarsinDocumentWindow>(this, pf::makeRect(0, 0, 800, 900));
        window_->configureAspects(false);
        window_->show();
        // The notice sent during the flow found no window and was dropped, so it is repeated here
        // for the new panes.
        window_->textWasRendered();
    }
    // Closing may still call back into this object, so the connection is cut only afterwards. It
    // has to be cut because a test can hold the document longer than the fixture. The window is
    // released last, since closing can still reach its panes.
    ~PaneWindowFixture() override
    {
        document_->close();
        document_->setWindowSide(nullptr);
        window_.reset();
    }

    VXTarsinDocument* document() const { return document_.get(); }
    VXTarsinDocumentModel* model() const { return document_->documentModel(); }
    VXTarsinDocumentWindow& window() { return *window_; }
    // Panes count from 0. The reference points into the window and ends with the fixture.
    VXDocumentAspect& pane(size_t index) { return *window_->allAspects().at(index); }

    VXTarsinDocumentModel* documentModelForWindow() override { return model(); }
    QString displayNameForWindow() override { return QStringLiteral("test"); }
    void undoForWindow() override { document_->undo(); }
    void redoForWindow() override { document_->redo(); }
    void setStyleSetForWindow(VXStyleSet* styleSet) override { document_->setStyleSet(styleSet); }

    // Needs the window to exist, so it can be asked for only after the constructor has made it.
    pf::ui::Window* textEditorWindow() override { return &window_->window(); }
    bool inFullScreenMode() override { return window_ && window_->inFullScreenMode(); }
    VXForwardedEditor* currentEditor() override { return window_->currentAspect(); }
    void flushChanges() override { window_->flushChangesInEveryPane(); }
    void selectDocumentStartInEveryPane() override { window_->selectDocumentStartInEveryPane(); }
    void parkSelectionAtTextStartInEveryPane() override { window_->parkSelectionAtTextStartInEveryPane(); }
    // Null tells the document that there is no window yet, and so no selection to record.
    pf::Ref<pf::Array> selectionInEveryPane() override { return window_ ? window_->selectionInEveryPane() : nullptr; }
    void loadFindActionInFindStrip(const VXFindAction* action, const QString& findActionID,
                                   const QString& findSetID) override
    {
        window_->loadFindActionInFindStrip(action, findActionID, findSetID);
    }
    // The first pane speaks for the document when pages are counted.
    uint64_t primaryPaneViewCount() override { return pane(0).documentView()->pageCount(); }
    // The document flows before the window exists.
    void textWasRenderedInEveryPane() override
    {
        if (window_)
            window_->textWasRendered();
    }
    void documentTextChangedInEveryPane() override { window_->documentTextChangedInEveryPane(); }
    void resetMarkedTextInEveryPane() override
    {
        if (window_)
            window_->resetMarkedTextInEveryPane();
    }
    void spellingMarksChangedInEveryPane() override
    {
        if (window_)
            window_->spellingMarksChangedInEveryPane();
    }
    void didLoadDocumentDictionaryInEveryPane() override
    {
        if (window_)
            window_->didLoadDocumentDictionaryInEveryPane();
    }
    void snapshotEditingStateInEveryPane(VXPlatformUndoManager* undo) override
    {
        if (window_)
            window_->snapshotEditingStateInEveryPane(undo);
    }
    void setTriggersDisabledInEveryPane(bool disabled) override
    {
        if (window_)
            window_->setTriggersDisabledInEveryPane(disabled);
    }
    void reactToModelChange(int32_t kind) override
    {
        if (window_)
            window_->reactToModelChange(kind);
    }

private:
    // Shared with the test that opened it, which is why the destructor disconnects it instead of
    // relying on its end.
    pf::Ref<VXTarsinDocument> document_;
    std::unique_ptr<VXTarsinDocumentWindow> window_;
};

} // namespace doctest
