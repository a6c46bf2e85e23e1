#pragma once
// The note class of the programs that edit documents: layout's note with an
// editable wrapper over its own text. The wrapper edits the note's text in
// place with the undo manager of the document that holds the note now, and
// every edit through it drops the note's laid-out lines that it touched and
// tells the note's stream, so that the document flows again.

#include "layout/notes/VXNoteLayoutImp.h"
#include "text/editing/VXString.h"

class VXUndoManager;

class VXNoteEditingImp : public VXNoteLayoutImp, public VXStringClient {
public:
    static pf::Ref<VXNoteEditingImp> initWithTextStreamRuntimeID(const pf::AttributedString* text, VXNoteStream* stream,
                                                                uint64_t runtimeID);
    // Makes every new note a VXNoteEditingImp.
    static void registerAsConcreteNoteClass();

    ~VXNoteEditingImp() override;
    // Made on first use, attached to the note's own text; each call points it
    // at the undo manager of the note's current stream.
    VXString* vxStringWrapper() override;
    // The whole text replaced, undoably in the note's document.
    void setTextWithUndo(const pf::AttributedString* text) override;
    // Moved to another stream, undoably in the document of the old stream.
    void setStreamWithUndo(VXNoteStream* stream) override;

    // ---- VXStringClient
    void vxStringClientStringChangedDemage(VXString* string, VXTextModelDemage demage) override;

    const char* className() const override { return "VXNoteEditingImp"; }

    // Use initWithTextStreamRuntimeID; public only for pf::make.
    VXNoteEditingImp(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID);

private:
    VXUndoManager* streamUndoManager() const;
    void tellStreamNoteChanged(VXNoteChange change);

    pf::Ref<VXString> stringWrapper_;
};
