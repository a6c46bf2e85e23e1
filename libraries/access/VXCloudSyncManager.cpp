/*
 * Holds the library managers sorted by order number and passes a reconnect on to them in that
 * order. Cloud notifications do not reconnect at once: each usable one restarts a single one-shot
 * timer, and its firing reaches all the clients. Clients are held as bare pointers, so one must be
 * unregistered before it is destroyed.
 */
#include "libraries/access/VXCloudSyncManager.h"

#include "libraries/access/VXCloudManager.h"

#include "pf/RunLoop.h"

#include <algorithm>

VXCloudSyncManager* VXCloudSyncManager::sharedManager()
{
    // Never destroyed: its timer belongs to a run loop that may be gone at exit.
    static auto* shared = new pf::Ref<VXCloudSyncManager>(pf::make<VXCloudSyncManager>());
    return shared->get();
}

VXCloudSyncManager::VXCloudSyncManager()
{
    auto& center = pf::NotificationCenter::defaultCenter();
    tokens_[0] = center.addObserver(VXCloudManager::cloudSyncStatusChangedNotificationName(), nullptr,
                                    [this](const pf::Notification&) { cloudNotification(); });
    tokens_[1] = center.addObserver(VXCloudManager::cloudAvailabilityStatusChangedNotificationName(), nullptr,
                                    [this](const pf::Notification&) { cloudNotification(); });
}

VXCloudSyncManager::~VXCloudSyncManager()
{
    for (auto token : tokens_)
        pf::NotificationCenter::defaultCenter().removeObserver(token);
    // The timer's callback holds a bare this, so a pending one must not outlive the manager.
    if (timer_)
        pf::RunLoop::main().invalidateTimer(timer_);
}

void VXCloudSyncManager::registerClient(int order, VXCloudSyncClientProtocol* client)
{
    // Removing the client first keeps it from being listed twice when it moves. If A is at 2 and B
    // at 5, registering A at 5 removes both entries and leaves A alone at 5.
    unregisterClient(client);
    auto taken = std::find_if(clients_.begin(), clients_.end(), [order](const auto& c) { return c.first == order; });
    if (taken != clients_.end())
        clients_.erase(taken);
    clients_.emplace_back(order, client);
    std::sort(clients_.begin(), clients_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

void VXCloudSyncManager::unregisterClient(VXCloudSyncClientProtocol* client)
{
    std::erase_if(clients_, [client](const auto& c) { return c.second == client; });
}

std::vector<VXCloudSyncClientProtocol*> VXCloudSyncManager::allManagers() const
{
    // A copy, so a client that registers or unregisters while a caller loops over the result does
    // not disturb the loop.
    std::vector<VXCloudSyncClientProtocol*> result;
    for (const auto& c : clients_)
        result.push_back(c.second);
    return result;
}

bool VXCloudSyncManager::cloudEmpty() const
{
    for (auto* client : allManagers()) {
        // isEmpty is also true for the null string that stands for an unreachable folder.
        if (!client->cloudSyncClientCloudSummary().isEmpty())
            return false;
    }
    return true;
}

void VXCloudSyncManager::reconnectToRepo()
{
    for (auto* client : allManagers())
        client->reconnectToRepo();
}

void VXCloudSyncManager::triggerReconnectToRepo()
{
    auto& loop = pf::RunLoop::main();
    // Restarting the wait merges a burst of changes: with the 5 second delay, notifications at 0
    // and 3 seconds give one reconnect at 8.
    if (timer_)
        loop.invalidateTimer(timer_);
    timer_ = loop.addTimer(reconnectDelay_, false, [this] { reconnectToRepoTimerFired(); });
}

void VXCloudSyncManager::reconnectToRepoTimerFired()
{
    // Cleared before the clients are called, since the one-shot timer is spent; a client that
    // triggers another reconnect then starts a new timer and does not invalidate the old one.
    timer_ = 0;
    reconnectToRepo();
}

void VXCloudSyncManager::cloudNotification()
{
    auto* cloud = VXCloudManager::sharedManager();
    if (cloud->cloudSyncOn() && cloud->availabilityStatus() == VXCloudAvailable)
        triggerReconnectToRepo();
}
