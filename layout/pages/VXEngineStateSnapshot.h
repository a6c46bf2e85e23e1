#pragma once
// The layout engine's state frozen when a flachta begins, as the column
// provider keeps it: the engine returns to it before it balances that
// flachta's columns.

class VXListStatus;
class VXNoteState;
namespace pf {
class Object;
}

class VXEngineStateSnapshot {
public:
    virtual ~VXEngineStateSnapshot() = default;

    virtual VXNoteState* noteState() const = 0;
    virtual VXListStatus* listStatus() const = 0;
    // The line laid out before the snapshot (a VXLayoutLine), or none.
    virtual pf::Object* lastLine() const = 0;
    // The flachta begins a new page: the note counters restart as they do
    // at a page.
    virtual void didCrossPages() = 0;
};
