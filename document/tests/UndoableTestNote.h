#pragma once
// A note that edits its own text through a wrapper on the document's undo
// manager, as the editing layer's notes do, so that edits in notes undo
// with the rest of the document. Tests install it as the concrete note class
// and point it at their model's undo manager.

#include "structures/notes/VXNote.h"
#include "text/editing/VXString.h"

class UndoableTestNote : public VXNote {
public:
    UndoableTestNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
        : VXNote(text, stream, runtimeID)
    {
    }
    static pf::Ref<VXNote> make(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID)
    {
        return pf::make<UndoableTestNote>(text, stream, runtimeID);
    }
    VXString* vxStringWrapper() override
    {
        if (!wrapper_)
            wrapper_ = VXString::initWithMutableAttributedStringNoCopyUndoManagerHasPageAndSectionInsideTable(
                text(), nullptr, false, false);
        wrapper_->setUndoManager(undoManagerForNotes);
        return wrapper_.get();
    }
    static inline VXUndoManager* undoManagerForNotes = nullptr;

private:
    pf::Ref<VXString> wrapper_;
};
