#pragma once
// Defers and coalesces work: while blocked, each piece of work is kept under a
// key (the latest per key wins); when the last block is lifted the kept work
// runs once, highest priority first. Unblocked, work runs at once. Browser
// panes, documents and the style-set manager refresh once after a burst of
// changes this way. Main thread only.

#include "pf/Array.h"
#include "pf/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

class VXTriggerManager;

class VXTriggerManagerDelegate {
public:
    virtual ~VXTriggerManagerDelegate() = default;
    // Told just before the work stored under the keys runs.
    virtual void triggerManagerWillExecuteTriggerBlocksForTriggers(VXTriggerManager* manager, const pf::Array* keys) = 0;
};

class VXTriggerManager : public pf::Object {
public:
    static pf::Ref<VXTriggerManager> create() { return pf::make<VXTriggerManager>(); }

    VXTriggerManagerDelegate* delegate() const { return delegate_; }
    void setDelegate(VXTriggerManagerDelegate* delegate) { delegate_ = delegate; }

    // Runs the work now, or keeps it under the key while blocked. Work must
    // not trigger on the manager that is running it (an internal-inconsistency
    // exception).
    void doTriggerForKeyPriority(std::function<void()> block, const pf::Ref<pf::Object>& key, uint64_t priority);
    void block() { ++blockingLevel_; }
    // Runs the kept work when the last block is lifted.
    void unblock();
    // Blocks around the callback, so that what it triggers runs once after it.
    void wrap(const std::function<void()>& callback);
    // Drops the kept work without running it.
    void purge() { triggers_.clear(); }
    void flushTriggers();

    int64_t blockingLevel() const { return blockingLevel_; }
    bool isFlushing() const { return isFlushing_; }
    const char* className() const override { return "VXTriggerManager"; }

private:
    struct Trigger {
        pf::Ref<pf::Object> key;
        std::function<void()> block;
        uint64_t priority;
    };

    VXTriggerManagerDelegate* delegate_ = nullptr;
    int64_t blockingLevel_ = 0;
    std::vector<Trigger> triggers_;   // in the order their keys first came
    bool isFlushing_ = false;
};
