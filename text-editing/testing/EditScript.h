#pragma once
// Random edit scripts on a small flowed document, for the fuzz target and
// the tests: each byte pair is one step (type, delete, move, select, undo,
// redo, or a misuse: a caret past the text, a selection past its end,
// marked text over deleted text, an edit while the triggers are disabled),
// and after every step the editor and the model must still agree: the text
// ends in its end-of-text character, the selection lies inside it, the
// document flows into pages that cover it, and the caret's frame is found.

#include "text-editing/testing/ModelEditorOwner.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace editingtest {

class EditScriptDocument {
public:
    // Two short paragraphs, left to right and right to left, flowed.
    EditScriptDocument();
    ~EditScriptDocument();
    // Back to the document as made, without undo (a fuzz target makes one
    // document and runs every input on it).
    void reset();
    // Runs the script; the first broken invariant, described, or empty.
    QString run(const uint8_t* data, size_t size, size_t maximumSteps = 48);
    VXTarsinDocumentModel* model() const { return model_.get(); }

private:
    QString check(const char* step);

    pf::Ref<pf::AttributedString> original_;
    pf::Ref<VXTarsinDocumentModel> model_;
    std::unique_ptr<HeadlessDocumentView> view_;
    std::unique_ptr<ModelEditorOwner> owner_;
    pf::Ref<VXTextEditor> editor_;
};

// What a program that edits registers before it makes a document (safe to
// call more than once): fonts, notes, the layout and the rendered pages.
void prepareEditScripts();

} // namespace editingtest
