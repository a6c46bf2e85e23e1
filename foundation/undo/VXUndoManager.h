#pragma once
// Decides where undo steps begin and end. A model calls willChange before
// each change and registers the change's inverse on the undo manager it
// returns. The step opens at the first change and is closed by the idle beat
// after the event, unless the editor asked to keep it open (leaveOpen) so
// that consecutive typing at the caret becomes one step. Each step starts
// with a snapshot of the owner's selection, so undo restores it as well.

#include "foundation/undo/VXUndoManagerOwner.h"
#include "foundation/undo/VXIdleBeatManager.h"
#include "foundation/undo/VXPlatformUndoManager.h"

#include "pf/Object.h"

#include <cstdint>
#include <functional>

class VXUndoManager;

// The undo manager models register on. Every undo, the menu's included, goes
// through its owner first, so that open groups are closed before undoing.
class VXNSUndoManager : public VXPlatformUndoManager {
public:
    VXUndoManager* owner() const { return owner_; }
    void setOwner(VXUndoManager* owner) { owner_ = owner; }

    void undo() override;
    // The undo itself, once the owner has closed its groups.
    void pleaseUndoWithSugerOnTop() { VXPlatformUndoManager::undo(); }

    const char* className() const override { return "VXNSUndoManager"; }

private:
    VXUndoManager* owner_ = nullptr;
};

class VXUndoManager : public pf::Object, public VXIdleBeatManagerClient {
public:
    // No beat asked to keep the group open.
    static constexpr uint64_t NoBeat = UINT64_MAX;

    VXUndoManager(VXUndoManagerOwner* owner, bool ignoreFirstLeaveOpen);
    ~VXUndoManager() override;
    static pf::Ref<VXUndoManager> initWithUndoManagerOwnerIgnoreFirstLeaveOpen(VXUndoManagerOwner* owner,
                                                                                bool ignoreFirstLeaveOpen);

    VXNSUndoManager* undoManager() const { return undoManager_.get(); }

    // Opens a group when none is open (closing one left open in an earlier
    // beat first), has the owner snapshot its state, and returns the undo
    // manager to register the change's inverse on.
    VXPlatformUndoManager* willChange();
    // Keeps the open group open through this beat.
    void leaveOpen();
    // With true, the next change starts a step of its own, whatever kept the
    // open one open: typing after a save never joins the step before it.
    void setIgnoreNextLeaveOpen(bool ignore);
    void closeAllOpenGroups();
    // The step that is open or newest now (see currentStepSerial).
    uint64_t currentStepSerial() const { return undoManager_->currentStepSerial(); }
    // Runs the changes inside the step with this serial when it is still the
    // open or the newest one (a result worked out in the background for the
    // step that asked for it): one undo takes back both. A step reopened for
    // them closes again after them; an open one stays open. False, running
    // nothing, when that step is gone or another came after it.
    bool changeWithinStep(uint64_t serial, const std::function<void()>& changes);
    // Runs the changes as one undo step of their own, apart from the typing
    // before and after them (a menu command's changes).
    void changeInStepOfItsOwn(const std::function<void()>& changes);
    void idleBeat() override;
    void undo();
    void redo() { undoManager_->redo(); }
    // Forgets every step and starts counting afresh.
    void reset();

    uint64_t changeCount() const { return changeCount_; }
    uint64_t beatCount() const { return beatCount_; }
    const char* className() const override { return "VXUndoManager"; }

private:
    void endAllGroupings();

    pf::Ref<VXNSUndoManager> undoManager_;
    VXUndoManagerOwner* owner_;
    uint64_t changeCount_ = 0;
    uint64_t beatCount_ = 0;
    uint64_t leaveOpenForBeat_ = NoBeat;
    // Whether a new undo manager, and one reset, starts with a cut.
    bool ignoreFirstLeaveOpen_;
    bool cutBeforeNextChange_;
    // While the owner writes back before a step closes: its changes join
    // the open step.
    bool closingStep_ = false;
    // While changeWithinStep runs: its changes join that step, whatever
    // would otherwise start a new one.
    bool joiningStep_ = false;
};
