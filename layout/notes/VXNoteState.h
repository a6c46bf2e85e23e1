#pragma once
// The note counters of a flow: how many notes of each stream were numbered
// so far, in the document, the section, the page range and the page. The
// layout engine keeps one and freezes a copy in its snapshots (copy()). Note
// layout fills this class in; what the engine's snapshots need of it is
// declared here.

#include "pf/Object.h"

class VXNoteState : public pf::Object {
public:
    // The counters that restart at a page do so; the others are kept.
    virtual void startNewPageAndStoreState() = 0;

    const char* className() const override { return "VXNoteState"; }
};
