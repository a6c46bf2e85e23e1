#pragma once
// Random edit scripts across the texts of a small flowed document (a
// paragraph with a footnote, a table of two rows, a right-to-left
// paragraph), for the fuzz target and the tests: each byte pair is one step
// (type, delete, Return, Tab and Shift-Tab, arrow keys with and without
// Shift, a click into the main text, the note or a cell, the table selected
// as an object or a run of its cells, a table command, undo, redo, or a
// misuse: a click past a text, into a note or a cell that is not there).
// After every step the pane's editor and the model must still agree: the
// main text ends in its end-of-text character, an editor is current and its
// selection lies inside its text, the range it reports is in the document,
// and the document flows into pages that cover the main text.

#include "multipart-editing/editor/VXMultipartEditor.h"
#include "text-editing/testing/HeadlessViews.h"

#include "document/model/VXHeadlessDocumentModelOwner.h"
#include "document/model/VXTarsinDocumentModel.h"

#include <QString>

#include <cstdint>
#include <memory>

class VXNoteStreamContainer;

namespace multipartscript {

class MultipartEditScriptDocument : public VXMultipartEditorOwner {
public:
    MultipartEditScriptDocument();
    ~MultipartEditScriptDocument() override;
    // Runs the script; the first broken invariant, described, or empty.
    QString run(const uint8_t* data, size_t size, size_t maximumSteps = 48);
    VXTarsinDocumentModel* model() const { return model_.get(); }
    VXMultipartEditor* editor() const { return editor_.get(); }

    VXUndoManager* undoManagerForMultipartEditor(VXMultipartEditor*) override;
    pf::Ref<VXTextFrameAccessorProvider> textFrameAccessorProviderForLocationForMultipartEditor(
        const VXDocumentTextRange* range, VXMultipartEditor*) override;

private:
    QString check(const char* step);
    QString checkTableEditor(VXTableEditor* table, const char* step);
    void tableCommand(int32_t command);
    // The steps of op bytes 238 and up: drops, table styles, the menu.
    const char* paneCommand(uint8_t op, uint8_t arg);
    void press(int32_t direction, int32_t granularity, bool extend);
    pf::Ref<VXDocumentPart> notePart() const;

    // The document of one pane: every recorded change records the pane's
    // editing state too, which undo and redo bring back.
    class PaneDocument : public VXHeadlessDocumentModelOwner {
    public:
        PaneDocument() : VXHeadlessDocumentModelOwner(QStringLiteral("Script")) {}
        void snapshotEditingStateForDocumentModel(VXPlatformUndoManager* undoManager, VXTarsinDocumentModel*) override
        {
            if (editor)
                editor->takeSnapshot(undoManager);
        }
        VXMultipartEditor* editor = nullptr;
    };

    PaneDocument paneDocument_;
    pf::Ref<VXNoteStreamContainer> noteStreams_;
    pf::Ref<VXTarsinDocumentModel> model_;
    std::unique_ptr<editingtest::HeadlessDocumentView> view_;
    pf::Ref<VXMultipartEditor> editor_;
};

} // namespace multipartscript
