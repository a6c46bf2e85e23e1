#include "foundation/undo/VXIdleBeatManager.h"

#include "pf/RunLoop.h"

VXIdleBeatManager::VXIdleBeatManager() : clients_(VXMutableNonRetainingArray<VXIdleBeatManagerClient>::create()) {}

VXIdleBeatManager* VXIdleBeatManager::sharedManager()
{
    // Made once and never destroyed: clients unregister in their destructors,
    // which may run after static destruction has begun.
    static VXIdleBeatManager* shared = [] {
        auto* manager = new VXIdleBeatManager;
        manager->retain();
        return manager;
    }();
    return shared;
}

void VXIdleBeatManager::registerForIdleBeat(VXIdleBeatManagerClient* client)
{
    clients_->addObject(client);
}

void VXIdleBeatManager::unregisterForIdleBeat(VXIdleBeatManagerClient* client)
{
    clients_->removeObjectAtIndex(clients_->indexOfObject(client));
}

void VXIdleBeatManager::scheduleNextBeat()
{
    // One beat per pass: calling idleBeat by hand while a beat is scheduled
    // does not schedule a second one.
    if (beatScheduled_)
        return;
    beatScheduled_ = true;
    pf::RunLoop::main().performOnNextPass(BeatOrder, [this] {
        beatScheduled_ = false;
        idleBeat();
    });
}

void VXIdleBeatManager::idleBeat()
{
    scheduleNextBeat();
    for (VXIdleBeatManagerClient* client : clients_->allObjects())
        if (clients_->containsObject(client))
            client->idleBeat();
}

void VXIdleBeatManager::applicationDidFinishLaunching()
{
    scheduleNextBeat();
}
