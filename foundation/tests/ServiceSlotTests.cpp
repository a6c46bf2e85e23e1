/*
 * Checks which service a slot answers when a process-wide installed service and scoped activations
 * compete, including activations that end out of order and calls from another thread. The slot is
 * static and outlives each test, so both tests install a local service and clear it before
 * returning.
 */
#include "foundation/services/VXServiceSlot.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct SlotTestService {
    int id;
    using Slot = VXServiceSlot<const SlotTestService*, SlotTestService>;
    static Slot& slot()
    {
        static Slot installedAndActive;
        return installedAndActive;
    }
};

} // namespace

TEST(ServiceSlot, TheInnermostLivingActivationAnswersElseTheInstalledService)
{
    const SlotTestService installed{1}, first{2}, second{3};
    SlotTestService::slot().install(&installed);
    EXPECT_EQ(SlotTestService::slot().current(), &installed);
    {
        // Held by pointer so that it can end before the inner one, which plain nested scopes could
        // not do.
        auto outer = std::make_unique<VXServiceScope<SlotTestService>>(&first);
        {
            VXServiceScope<SlotTestService> inner(&second);
            EXPECT_EQ(SlotTestService::slot().current(), &second);
            // Ending the outer activation first leaves the inner one answering.
            outer.reset();
            EXPECT_EQ(SlotTestService::slot().current(), &second);
        }
        EXPECT_EQ(SlotTestService::slot().current(), &installed);
    }
    {
        // An activation of none hides the installed service.
        VXServiceScope<SlotTestService> none(nullptr);
        EXPECT_EQ(SlotTestService::slot().current(), nullptr);
    }
    SlotTestService::slot().install(nullptr);
}

TEST(ServiceSlot, ActivationsBelongToTheirThread)
{
    const SlotTestService installed{1}, active{2};
    SlotTestService::slot().install(&installed);
    VXServiceScope<SlotTestService> scope(&active);
    const SlotTestService* seenElsewhere = nullptr;
    // Joined at once, so the variable is written before it is read. The new thread has no
    // activation of its own and falls back to the installed service.
    std::thread([&] { seenElsewhere = SlotTestService::slot().current(); }).join();
    EXPECT_EQ(seenElsewhere, &installed);
    EXPECT_EQ(SlotTestService::slot().current(), &active);
    SlotTestService::slot().install(nullptr);
}
