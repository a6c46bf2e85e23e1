#pragma once
// The committed sample opened and flowed as a document window opens it, a
// multipart editor's owner over it that records what it is told, and the
// package written out and read back.

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/testing/HeadlessViews.h"

#include "document/model/VXTarsinDocumentModel.h"
#include "extensions/sample/SampleDocumentOwner.h"

#include <QStringList>

#include <memory>

namespace multiparttest {

struct OpenedDocument {
    pf::Ref<VXTarsinDocumentModel> model;
    std::unique_ptr<SampleDocumentOwner> owner;
    std::unique_ptr<editingtest::HeadlessDocumentView> documentView;
};
// Registers what a program that edits and draws documents registers.
void prepareProgram();
OpenedDocument openAndFlow(const QString& path);
QString committedSamplePath();
// Written as a package into a temporary folder and opened again.
OpenedDocument saveAndReopen(VXTarsinDocumentModel* model);

class RecordingOwner : public VXMultipartEditorOwner {
public:
    explicit RecordingOwner(OpenedDocument* document) : document_(document) {}
    bool validateDocumentTextRangeForMultipartEditor(const VXDocumentTextRange* range, VXMultipartEditor*) override;
    void editorChangedForMultipartEditor(VXMultipartEditor*) override
    {
        events << QStringLiteral("changed");
        if (onChange)
            onChange();
    }
    void willStopCurrentEditorForMultipartEditor(VXMultipartEditor*) override { events << QStringLiteral("stop"); }
    void wrapAtomicModificationForMultipartEditor(VXMultipartEditor*, const std::function<void()>& block) override
    {
        events << QStringLiteral("atomic");
        if (block)
            block();
    }
    VXUndoManager* undoManagerForMultipartEditor(VXMultipartEditor*) override;
    VXDocumentStyleEnvironment* styleEnvironmentForMultipartEditor(VXMultipartEditor*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForMultipartEditor(
        const VXDocumentTextRange* range, VXMultipartEditor*) override;

    VXXRefMap* xrefMapForMultipartEditor(VXMultipartEditor*) override;
    void beepForMultipartEditor(VXMultipartEditor*) override { ++beeps; }
    VXEditUIProvider* editUIProviderForMultipartEditor(VXMultipartEditor*) override { return uiProvider; }
    bool shouldFocusEditorAfterSwitchForMultipartEditor(VXMultipartEditor*) override { return focusAfterSwitch; }
    void runWarningAlertForMultipartEditor(const QString& message, const QString&, VXMultipartEditor*) override
    {
        events << QStringLiteral("alert: ") + message;
    }

    QStringList events;
    int beeps = 0;
    bool refuseValidation = false;
    VXEditUIProvider* uiProvider = nullptr;   // the palettes, none by default
    bool focusAfterSwitch = false;             // as a pane that has the keyboard
    // Run inside the validation and the editor-changed notice.
    std::function<void()> onValidate;
    std::function<void()> onChange;

private:
    OpenedDocument* document_;
};

// Counts the edits the model tells its editor clients of.
class EditCounter : public VXDocumentEditorClient {
public:
    explicit EditCounter(VXTarsinDocumentModel* model) : model_(model) { model_->registerDocumentEditorClient(this); }
    ~EditCounter() override { model_->resignDocumentEditorClient(this); }
    void documentEditorChangedInRangeDelta(VXDocumentEditor*, VXDocumentTextRange*, int64_t) override { ++edits; }
    void documentEditorUnderlyingDocumentStringChanged(VXDocumentEditor*, bool) override { ++wholeChanges; }
    int edits = 0;
    int wholeChanges = 0;

private:
    VXTarsinDocumentModel* model_;
};

} // namespace multiparttest
