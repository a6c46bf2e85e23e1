/*
 * Runs work at once, or holds it by key while the blocking level is above zero. The unblock that
 * brings the level back to zero flushes what was held, and wrap() pairs the two calls around a
 * callback. In both cases the delegate hears the keys before the work runs.
 */
#include "foundation/undo/VXTriggerManager.h"

#include "foundation/containers/VXExceptionNames.h"

#include "pf/Error.h"
#include "pf/Exception.h"

#include <algorithm>
#include <stdexcept>

void VXTriggerManager::doTriggerForKeyPriority(std::function<void()> block, const pf::Ref<pf::Object>& key,
                                               uint64_t priority)
{
    if (isFlushing_)
        throw pf::Exception(VXInternalInconsistencyExceptionName, QStringLiteral("do trigger called while flushing"));
    if (!key)
        throw std::invalid_argument("VXTriggerManager: null key");
    if (blockingLevel_ > 0) {
        // Keys match by equality, not identity. Triggers for A, B and A again keep two entries: A
        // stays first but carries the newer work and priority.
        auto same = std::find_if(triggers_.begin(), triggers_.end(),
                                 [&](const Trigger& t) { return pf::isEqual(t.key.get(), key.get()); });
        if (same != triggers_.end()) {
            same->block = std::move(block);
            same->priority = priority;
        } else {
            triggers_.push_back({key, std::move(block), priority});
        }
        return;
    }
    if (delegate_) {
        auto keys = pf::Array::withObjects({key});
        delegate_->triggerManagerWillExecuteTriggerBlocksForTriggers(this, keys.get());
    }
    block();
}

void VXTriggerManager::unblock()
{
    // Each call must match an earlier block(); going from 2 to 1 runs nothing.
    if (--blockingLevel_ == 0)
        flushTriggers();
}

void VXTriggerManager::wrap(const std::function<void()>& callback)
{
    block();
    try {
        callback();
    } catch (...) {
        // Kept work is flushed even when the callback throws, and the level is restored before the
        // exception goes on.
        unblock();
        throw;
    }
    unblock();
}

void VXTriggerManager::flushTriggers()
{
    struct FlushingScope {
        explicit FlushingScope(bool& flag) : flag(flag) { flag = true; }
        ~FlushingScope() { flag = false; }
        bool& flag;
    } flushing(isFlushing_);

    // Taken out first, so a purge() from the work or the delegate leaves this batch as it is.
    std::vector<Trigger> due = std::move(triggers_);
    triggers_.clear();
    // Filled before the sort, so the delegate gets the keys in arrival order, not running order.
    auto keys = pf::MutableArray::create();
    for (const Trigger& t : due)
        keys->addObject(t.key);
    // Equal priorities keep the order their keys came in.
    std::stable_sort(due.begin(), due.end(), [](const Trigger& a, const Trigger& b) { return a.priority > b.priority; });
    // One call covers the whole batch, and it comes with an empty array when nothing was kept.
    if (delegate_)
        delegate_->triggerManagerWillExecuteTriggerBlocksForTriggers(this, keys.get());
    // If one piece throws, the rest of the batch is dropped, while the scope above still resets
    // the flag.
    for (const Trigger& t : due)
        t.block();
}
