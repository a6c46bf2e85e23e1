#include "foundation/undo/VXUndoManager.h"

void VXNSUndoManager::undo()
{
    if (owner_)
        owner_->undo();
    else
        pleaseUndoWithSugerOnTop();
}

VXUndoManager::VXUndoManager(VXUndoManagerOwner* owner, bool ignoreFirstLeaveOpen)
    : undoManager_(pf::make<VXNSUndoManager>()),
      owner_(owner),
      ignoreFirstLeaveOpen_(ignoreFirstLeaveOpen),
      cutBeforeNextChange_(ignoreFirstLeaveOpen)
{
    undoManager_->setOwner(this);
    undoManager_->setGroupsByEvent(false);
    VXIdleBeatManager::sharedManager()->registerForIdleBeat(this);
}

VXUndoManager::~VXUndoManager()
{
    undoManager_->removeAllActions();
    undoManager_->setOwner(nullptr);   // anyone still holding it undoes directly
    VXIdleBeatManager::sharedManager()->unregisterForIdleBeat(this);
}

pf::Ref<VXUndoManager> VXUndoManager::initWithUndoManagerOwnerIgnoreFirstLeaveOpen(VXUndoManagerOwner* owner,
                                                                                   bool ignoreFirstLeaveOpen)
{
    return pf::make<VXUndoManager>(owner, ignoreFirstLeaveOpen);
}

void VXUndoManager::endAllGroupings()
{
    if (closingStep_)
        return;
    if (owner_ && changeCount_ > 0 && undoManager_->groupingLevel() > 0 && !undoManager_->isUndoing() &&
        !undoManager_->isRedoing()) {
        closingStep_ = true;
        owner_->undoManagerWillCloseStep();
        closingStep_ = false;
    }
    while (undoManager_->groupingLevel() > 0)
        undoManager_->endUndoGrouping();
}

VXPlatformUndoManager* VXUndoManager::willChange()
{
    const bool keptOpenThisBeat = leaveOpenForBeat_ == beatCount_;
    if (closingStep_ || joiningStep_) {
        // The owner's write-back as the step closes joins that step, as do
        // changes made within a step asked for.
    } else if (cutBeforeNextChange_ || (leaveOpenForBeat_ != NoBeat && !keptOpenThisBeat)) {
        // The group was kept open in an earlier beat and no keystroke of this
        // beat asked to keep it, or a save cut the run: this change starts a
        // new step. A keystroke of this beat still keeps that new step open.
        if (changeCount_ > 0)
            endAllGroupings();
        changeCount_ = 0;
        leaveOpenForBeat_ = keptOpenThisBeat ? beatCount_ : NoBeat;
        cutBeforeNextChange_ = false;
    }
    if (undoManager_->groupingLevel() == 0) {
        undoManager_->beginUndoGrouping();
        changeCount_ = 0;
    }
    if (owner_)
        owner_->snapshotEditingState(undoManager_.get());
    ++changeCount_;
    return undoManager_.get();
}

void VXUndoManager::leaveOpen() { leaveOpenForBeat_ = beatCount_; }

void VXUndoManager::setIgnoreNextLeaveOpen(bool ignore)
{
    // The run is cut before the next change rather than by dropping the next
    // request to keep a step open: that request may be the one of the first
    // keystroke of a run, which would then stand alone as a step of one
    // letter.
    cutBeforeNextChange_ = ignore;
}

void VXUndoManager::closeAllOpenGroups()
{
    endAllGroupings();
    changeCount_ = 0;
}

bool VXUndoManager::changeWithinStep(uint64_t serial, const std::function<void()>& changes)
{
    if (joiningStep_ || closingStep_)
        return false;
    const bool wasOpen = undoManager_->groupingLevel() > 0;
    if (!undoManager_->reopenStep(serial))
        return false;
    // A reopened step was counted as it was made: its owner sees these
    // changes as ones of a step under way, not of a new one.
    if (!wasOpen)
        changeCount_ = 1;
    joiningStep_ = true;
    try {
        changes();
    } catch (...) {
        joiningStep_ = false;
        if (!wasOpen)
            closeAllOpenGroups();
        throw;
    }
    joiningStep_ = false;
    if (!wasOpen)
        closeAllOpenGroups();
    return true;
}

void VXUndoManager::changeInStepOfItsOwn(const std::function<void()>& changes)
{
    closeAllOpenGroups();
    try {
        changes();
    } catch (...) {
        closeAllOpenGroups();
        throw;
    }
    closeAllOpenGroups();
}

void VXUndoManager::idleBeat()
{
    if (changeCount_ > 0 && leaveOpenForBeat_ == NoBeat)
        closeAllOpenGroups();
    ++beatCount_;
}

void VXUndoManager::undo()
{
    if (changeCount_ > 0)
        endAllGroupings();
    changeCount_ = 0;
    undoManager_->pleaseUndoWithSugerOnTop();
}

void VXUndoManager::reset()
{
    undoManager_->removeAllActions();
    changeCount_ = 0;
    beatCount_ = 0;
    leaveOpenForBeat_ = NoBeat;
    cutBeforeNextChange_ = ignoreFirstLeaveOpen_;
}
