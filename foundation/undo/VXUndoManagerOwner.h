#pragma once
// What an undo manager asks of the model it serves: a snapshot of the
// editing state at the start of each step, and a last word before a step
// closes. Kept apart from the manager so that models can serve it without
// reading the manager and the idle beat.

class VXPlatformUndoManager;

class VXUndoManagerOwner {
public:
    virtual ~VXUndoManagerOwner() = default;
    // Registers, in the open group, an action that restores the owner's
    // current editing state.
    virtual void snapshotEditingState(VXPlatformUndoManager* undoManager) = 0;
    // Called while a step is still open, just before it closes: a change
    // held in a copy (a header being edited on its page) is written back
    // here, so that it belongs to the step that made it. A step closed
    // without it would leave the write-back to the next undo, which would
    // take back that write-back alone and show nothing.
    virtual void undoManagerWillCloseStep() {}
};
