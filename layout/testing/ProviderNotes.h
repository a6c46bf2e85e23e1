#pragma once
// Notes for the line provider tests: a note with a one-character text in a
// stream, and a flow's note counters that also number notes, as note
// layout's do.

#include "layout/notes/VXNoteState.h"
#include "structures/notes/VXNote.h"
#include "structures/notes/VXNoteStream.h"

#include "pf/AttributedString.h"

namespace providertest {

class PlainNote : public VXNote {
public:
    explicit PlainNote(VXNoteStream* stream) : VXNote(pf::AttributedString::create(QStringLiteral("\u0003"), nullptr).get(), stream, 0) {}
    VXString* vxStringWrapper() override { return nullptr; }
};

class NumberingNoteState : public VXNoteState {
public:
    void startNewPageAndStoreState() override {}
    uint64_t stepNote(VXNoteStream*) override { return next++; }
    uint64_t next = 0;
};

} // namespace providertest
