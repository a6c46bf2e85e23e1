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
      ignoreNextLeaveOpen_(ignoreFirstLeaveOpen)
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
    while (undoManager_->groupingLevel() > 0)
        undoManager_->endUndoGrouping();
}

VXPlatformUndoManager* VXUndoManager::willChange()
{
    if (leaveOpenForBeat_ != NoBeat && leaveOpenForBeat_ != beatCount_) {
        // The group was kept open in an earlier beat, and no keystroke of this
        // beat asked to keep it: this change starts a new step.
        if (changeCount_ > 0)
            endAllGroupings();
        changeCount_ = 0;
        leaveOpenForBeat_ = NoBeat;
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

void VXUndoManager::leaveOpen()
{
    if (!ignoreNextLeaveOpen_)
        leaveOpenForBeat_ = beatCount_;
    ignoreNextLeaveOpen_ = false;
}

void VXUndoManager::closeAllOpenGroups()
{
    endAllGroupings();
    changeCount_ = 0;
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
    ignoreNextLeaveOpen_ = ignoreFirstLeaveOpen_;
}
