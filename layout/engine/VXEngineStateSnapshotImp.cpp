/*
 * Builds the snapshot from copies of the note and list states while sharing the last line, then
 * moves its note counters on as pages are crossed. Both the construction and the first crossing
 * copy note states through one checked helper.
 */
#include "layout/engine/VXEngineStateSnapshotImp.h"

#include "foundation/logging/VXLog.h"

namespace {

// A note state whose copy is of another class cannot serve the engine;
// the snapshot then holds none rather than a wrong object.
pf::Ref<VXNoteState> copiedNoteState(const VXNoteState* noteState)
{
    if (!noteState)
        return nullptr;
    pf::Ref<pf::Object> copy = noteState->copy();
    auto* copied = dynamic_cast<VXNoteState*>(copy.get());
    if (!copied)
        VXLog_imp(1, "Engine snapshot: the copy of the note state is a %s", copy ? copy->className() : "(none)");
    // The returned reference keeps the object alive once the local copy is released; after a
    // failed cast it is null.
    return pf::Ref<VXNoteState>(copied);
}

} // namespace

VXEngineStateSnapshotImp::VXEngineStateSnapshotImp(pf::Ref<VXNoteState> noteState, pf::Ref<VXListStatus> listStatus,
                                                   pf::Ref<pf::Object> lastLine)
    : noteState_(std::move(noteState)), listStatus_(std::move(listStatus)), lastLine_(std::move(lastLine))
{
}

pf::Ref<VXEngineStateSnapshotImp> VXEngineStateSnapshotImp::initWithNoteStateListStatusLastLine(
    const VXNoteState* noteState, const VXListStatus* listStatus, pf::Object* lastLine)
{
    return pf::make<VXEngineStateSnapshotImp>(copiedNoteState(noteState), listStatus ? pf::Ref<VXListStatus>(static_cast<VXListStatus*>(listStatus->copy().get())) : nullptr,
                                              pf::Ref<pf::Object>(lastLine));
}

void VXEngineStateSnapshotImp::didCrossPages()
{
    if (!noteState_)
        return;
    // Saved before the counters move on, and only once, so after several crossings it still holds
    // the state before the first.
    if (!noteStateBeforeCrossing_)
        noteStateBeforeCrossing_ = copiedNoteState(noteState_.get());
    noteState_->startNewPageAndStoreState();
}
