/*
 * Keeps the process-wide list of slots and walks it to name, save, restore or empty them. A slot
 * enters the list through join() and is not removed by anything here, so the pointers must stay
 * valid while the list is in use.
 */
#include "foundation/services/VXProcessSlot.h"

#include <algorithm>
#include <mutex>

namespace {

struct ProcessSlotList {
    std::mutex lock;
    std::vector<VXProcessSlotRecord*> members;
};

ProcessSlotList& processSlotList()
{
    // Built on first call, so a static initialiser in another file can join before this file's own
    // statics are set up.
    static ProcessSlotList list;
    return list;
}

std::vector<VXProcessSlotRecord*> joinedProcessSlots()
{
    ProcessSlotList& list = processSlotList();
    std::lock_guard<std::mutex> guard(list.lock);
    // Returns a copy, so the virtual calls on the slots run with the mutex released.
    return list.members;
}

} // namespace

void VXProcessSlotRecord::join()
{
    if (joined_.load(std::memory_order_acquire))
        return;
    ProcessSlotList& list = processSlotList();
    std::lock_guard<std::mutex> guard(list.lock);
    // Two threads can both pass the first test; checking again under the lock keeps the slot from
    // being listed twice.
    if (!joined_.load(std::memory_order_relaxed)) {
        list.members.push_back(this);
        joined_.store(true, std::memory_order_release);
    }
}

QStringList VXFilledProcessSlots()
{
    QStringList names;
    for (VXProcessSlotRecord* slot : joinedProcessSlots())
        if (slot->isFilled())
            names.append(slot->name());
    names.sort();
    return names;
}

VXProcessSlotsSnapshot::VXProcessSlotsSnapshot()
{
    for (VXProcessSlotRecord* slot : joinedProcessSlots())
        saved_.push_back({slot, slot->saved()});
}

void VXProcessSlotsSnapshot::restore() const
{
    // Walks the current list, not saved_, so slots that joined after the snapshot are found too
    // and get an empty value.
    for (VXProcessSlotRecord* slot : joinedProcessSlots()) {
        auto found = std::find_if(saved_.begin(), saved_.end(), [slot](const Saved& s) { return s.slot == slot; });
        slot->restore(found != saved_.end() ? found->value : std::any());
    }
}

void VXProcessSlotsSnapshot::emptyAll()
{
    for (VXProcessSlotRecord* slot : joinedProcessSlots())
        slot->restore(std::any());
}
