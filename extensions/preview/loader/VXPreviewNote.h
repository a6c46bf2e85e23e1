#pragma once
// The notes of a document that is only laid out and drawn: no note is ever
// edited, so a note offers no editable text wrapper.

#include "model/structures/notes/VXNote.h"

class VXPreviewNote : public VXNote {
public:
    VXPreviewNote(const pf::AttributedString* text, VXNoteStream* stream, uint64_t runtimeID);
    VXString* vxStringWrapper() override { return nullptr; }
    // Every note read from now on is one of these.
    static void registerAsConcreteNote();
};
